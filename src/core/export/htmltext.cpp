#include "core/export/htmltext.h"

#include "core/system/cp932.h"

namespace kelp::html {

QString escapeText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString escapeCssString(QStringView text)
{
    QString css;
    css.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            css += QLatin1Char('\\');
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            continue;
        css += c;
    }
    return escapeText(css);
}

QByteArray encodeHtml(QStringView text)
{
    bool ok = true;
    QByteArray bytes = cp932::fromUnicode(text, &ok);
    if (ok)
        return bytes;
    // Rare: only pages with characters outside the code page come here, one character
    // at a time, with runs of plain ASCII copied straight.
    bytes.clear();
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            bytes.append(char(u));
            continue;
        }
        char32_t ucs4 = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ucs4 = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(u)) {
            ucs4 = 0xFFFD;
        }
        const QByteArray one = ucs4 == 0xFFFD ? QByteArray() : cp932::encodeChar(ucs4);
        if (one.isEmpty())
            bytes.append("&#").append(QByteArray::number(uint(ucs4))).append(';');
        else
            bytes.append(one);
    }
    return bytes;
}

bool isSafeLinkTarget(QStringView text)
{
    const auto dropped = [](QChar c) { return c.unicode() <= 0x20; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && dropped(text[begin]))
        ++begin;
    while (end > begin && dropped(text[end - 1]))
        --end;
    QString address;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            address += c;
    }
    // A scheme is an ASCII letter followed by letters, digits, "+", "-" or "." up to a
    // colon; anything else before the first colon makes the address relative.
    qsizetype colon = -1;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool more = letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (c == ':' && i > 0) {
            colon = i;
            break;
        }
        if (i == 0 ? !letter : !more)
            return true;
    }
    if (colon < 0)
        return true;
    const QString scheme = address.first(colon).toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto") || scheme == QLatin1String("file");
}

QString fileNameAddress(QStringView fileName)
{
    QString out;
    out.reserve(fileName.size());
    for (const QChar c : fileName) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('#'))
            out += QLatin1String("%23");
        else if (c == QLatin1Char('?'))
            out += QLatin1String("%3F");
        else
            out += c;
    }
    return out;
}

} // namespace kelp::html
