/*
 * Builds the font table of a written page. index() gives each distinct family and charset pair a
 * number, in order of first request, and write() emits the pairs in that order as the \fonttbl
 * group, with each name encoded in the code page of its charset. charsetOfFace picks a charset for
 * a face when the page gives none.
 */
#include "core/rtf/rtffonttable.h"

#include "core/rtf/rtftextencoder.h"

#include <QStringList>

namespace kelp::richtext {

int RtfFontTable::index(const QString &family, int charset)
{
    // The newline keeps family and charset apart in the key, so "Arial" with 0 and with 128 become
    // two entries.
    const QString key = family + QLatin1Char('\n') + QString::number(charset);
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return *it;
    const int index = int(m_fonts.size());
    m_fonts.append({family, charset});
    m_index.insert(key, index);
    return index;
}

void RtfFontTable::write(QByteArray &out) const
{
    out.append("{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        const Font &f = m_fonts[i];
        out.append("{\\f").append(QByteArray::number(i));
        out.append("\\fnil\\fcharset").append(QByteArray::number(f.charset)).append(' ');
        // A symbol font's name is ordinary text in the document's code page.
        const auto codePage = f.charset == 2 ? RtfTextEncoder::CodePage::Cp932
                                             : RtfTextEncoder::codePageForCharset(f.charset);
        bool needDelimiter = false;
        // A ";" in a name would end the entry, so it is written as \'3b between the pieces; no
        // delimiter is then pending, because a hex escape needs no space after it.
        const QStringList parts = f.family.split(QLatin1Char(';'));
        for (int p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                out.append("\\'3b");
                needDelimiter = false;
            }
            RtfTextEncoder::appendText(out, parts[p], codePage, needDelimiter);
        }
        out.append(";}");
    }
    out.append('}');
}

int RtfFontTable::charsetOfFace(const QString &family)
{
    // Any non-ASCII character, as in a face named in Japanese, gives 128 before any list is
    // checked.
    for (const QChar c : family)
        if (c.unicode() >= 0x80)
            return 128;
    static const char *const JapaneseFaces[] = {
        "MS Gothic",
        "MS PGothic",
        "MS UI Gothic",
        "MS Mincho",
        "MS PMincho",
        "Meiryo",
        "Meiryo UI",
        "Yu Gothic",
        "Yu Gothic UI",
        "Yu Mincho",
        "IPAGothic",
        "IPAPGothic",
        "IPAMincho",
        "IPAPMincho",
        "IPAexGothic",
        "IPAexMincho",
        "HGGothicM",
        "HGMinchoE",
        "Osaka",
        "Takao Gothic",
        "TakaoPGothic",
        "VL Gothic",
        "Noto Sans CJK JP",
        "Noto Serif CJK JP",
        "Noto Sans JP",
    };
    QStringView face(family);
    // Comparison is case-insensitive and without the "@": "@MS Gothic" matches "MS Gothic".
    if (face.startsWith(QLatin1Char('@'))) // the vertical-writing variant of a face
        face = face.mid(1);
    for (const char *j : JapaneseFaces)
        if (face.compare(QLatin1String(j), Qt::CaseInsensitive) == 0)
            return 128;
    // Wingdings is matched as a prefix, so "Wingdings 2" and "Wingdings 3" also get 2.
    if (face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
        || face.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)
        || face.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

} // namespace kelp::richtext
