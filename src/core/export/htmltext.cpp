#include "core/export/htmltext.h"

#include "core/system/cp932.h"

#include <cstring>
#include <vector>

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

namespace {

// The CP932 code of every character of the basic plane (0: none; a single byte below
// 0x100, else lead byte * 256 + trail byte), taken from iconv once. A site export writes
// hundreds of megabytes, and a table look-up is several times faster than iconv's own.
class EncodeTable
{
public:
    EncodeTable() : m_codes(0x10000, 0)
    {
        for (char32_t u = 0x80; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const QByteArray b = cp932::encodeChar(u);
            if (b.size() == 1)
                m_codes[u] = quint16(uchar(b[0]));
            else if (b.size() == 2)
                m_codes[u] = quint16(uchar(b[0]) << 8 | uchar(b[1]));
        }
    }
    quint16 code(char16_t u) const { return m_codes[u]; }

private:
    std::vector<quint16> m_codes;
};

const EncodeTable &encodeTable()
{
    static const EncodeTable table;
    return table;
}

} // namespace

QByteArray encodeHtml(QStringView text)
{
    const EncodeTable &table = encodeTable();
    // Two bytes a unit hold every encoded character; a reference ("&#1114111;" at most,
    // for a surrogate pair) needs five a unit, so the buffer grows only when one comes.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        if (const quint16 code = QChar::isSurrogate(u) ? 0 : table.code(u)) {
            if (code >= 0x100)
                *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
            continue;
        }
        char32_t ucs4 = 0xFFFD;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ucs4 = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        } else if (!QChar::isSurrogate(u)) {
            ucs4 = u;
        }
        const QByteArray reference = "&#" + QByteArray::number(uint(ucs4)) + ';';
        const qsizetype used = out - bytes.data();
        bytes.resize(used + reference.size() + (text.size() - i - 1) * 2);
        out = bytes.data() + used;
        std::memcpy(out, reference.constData(), size_t(reference.size()));
        out += reference.size();
    }
    bytes.truncate(out - bytes.data());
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
