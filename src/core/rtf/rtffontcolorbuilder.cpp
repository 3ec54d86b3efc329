/*
 * Collects a page's font and colour tables as the reader feeds them in. For fonts, setFontNumber
 * opens an entry, setFontCharset and addFontText fill it, and a ";" in the text (or endFontTable
 * for a last entry without one) stores it under its number. Colour components wait until a ";"
 * turns them into one colour appended to the list.
 */
#include "core/rtf/rtffontcolorbuilder.h"

namespace kelp::richtext {

void RtfFontColorBuilder::startFontTable()
{
    m_number = -1;
    m_name.clear();
}

void RtfFontColorBuilder::setFontNumber(int number)
{
    m_number = number;
    m_charset = -1;
    m_name.clear();
}

void RtfFontColorBuilder::endFont()
{
    // A later entry with the same number replaces the earlier one; the name is trimmed, and it is
    // capped at 256 characters while it is read.
    if (m_number >= 0)
        m_fonts.insert(m_number, {m_name.trimmed(), m_charset});
    m_number = -1;
    m_name.clear();
}

void RtfFontColorBuilder::addFontText(QStringView text)
{
    for (const QChar c : text) {
        if (c == u';')
            endFont();
        else if (m_name.size() < 256)
            m_name.append(c);
    }
}

void RtfFontColorBuilder::endFontTable()
{
    // An entry without its ";".
    if (m_number >= 0)
        endFont();
}

void RtfFontColorBuilder::startColorTable()
{
    m_colors.clear();
    m_red = m_green = m_blue = -1;
}

void RtfFontColorBuilder::addColorText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        // An entry without components is the automatic colour.
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.append(QColor());
        else
            m_colors.append(
                QColor(qBound(0, m_red, 255), qBound(0, m_green, 255), qBound(0, m_blue, 255)));
        // Components reset to -1 after each entry, and an unset component is clamped up to 0: an
        // entry with only \red255 gives (255, 0, 0).
        m_red = m_green = m_blue = -1;
    }
}

const RtfFontColorBuilder::Font *RtfFontColorBuilder::font(int number) const
{
    const auto it = m_fonts.constFind(number);
    return it == m_fonts.constEnd() ? nullptr : &*it;
}

QColor RtfFontColorBuilder::color(int index) const
{
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor();
}

} // namespace kelp::richtext
