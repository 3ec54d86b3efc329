#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace kelp::richtext {

// Reads a page's \fonttbl and \colortbl: the faces by \f number with their \fcharset, and
// the colours by index. Entries end with ";"; one missing its ";" at the table's end still
// counts, as the rich edit control reads it.
class RtfFontColorBuilder
{
public:
    struct Font
    {
        QString name;
        int charset = -1;
    };

    void startFontTable();
    void setFontNumber(int number);
    void setFontCharset(int charset) { m_charset = charset; }
    // The \fcharset of the entry being read, for decoding its name.
    int pendingCharset() const { return m_charset; }
    void addFontText(QStringView text);
    void endFontTable();

    void startColorTable();
    void setRed(int value) { m_red = value; }
    void setGreen(int value) { m_green = value; }
    void setBlue(int value) { m_blue = value; }
    void addColorText(QStringView text);

    // nullptr when the page names no such face.
    const Font *font(int number) const;
    // Invalid for the automatic colour and for an index the table does not have.
    QColor color(int index) const;

private:
    void endFont();

    QHash<int, Font> m_fonts;
    int m_number = -1;
    int m_charset = -1;
    QString m_name;
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
};

} // namespace kelp::richtext
