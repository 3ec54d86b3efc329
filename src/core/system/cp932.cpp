#include "core/system/cp932.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include <QVarLengthArray>

namespace kelp::cp932 {
namespace {

// iconv descriptors are costly to open; each thread keeps one per direction for its
// lifetime.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) { }
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as possible; returns false on an invalid or incomplete input
    // sequence, with in/inLeft pointing at it.
    bool convert(char *&in, size_t &inLeft, char *&out, size_t &outLeft)
    {
        const size_t r = iconv(m_cd, &in, &inLeft, &out, &outLeft);
        return r != static_cast<size_t>(-1) || errno == E2BIG;
    }

private:
    iconv_t m_cd;
};

Converter &decoder()
{
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

Converter &encoder()
{
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QString toUnicode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), bytes.size());

    Converter &cv = decoder();
    if (!cv.isValid())
        return QString::fromLatin1(bytes.data(), bytes.size());
    cv.reset();

    // Every CP932 byte gives at most one UTF-16 unit.
    QString result(bytes.size(), Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *outStart = reinterpret_cast<char *>(result.data());
    char *out = outStart;
    size_t outLeft = size_t(bytes.size()) * 2;
    while (inLeft > 0) {
        if (cv.convert(in, inLeft, out, outLeft))
            continue;
        // An unknown or cut-off code: emit a replacement and step over it whole.
        const auto lead = static_cast<unsigned char>(*in);
        const size_t skip = (isLeadByte(lead) && inLeft >= 2) ? 2 : 1;
        const char16_t replacement = 0xFFFD;
        if (outLeft < 2)
            break;
        memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
        in += skip;
        inLeft -= skip;
        cv.reset();
    }
    result.truncate(int((out - outStart) / 2));
    return result;
}

QByteArray encodeChar(char32_t ucs4)
{
    char16_t units[2];
    qsizetype n = 0;
    if (ucs4 > 0x10FFFF)
        return QByteArray();
    if (ucs4 >= 0x10000) {
        units[0] = QChar::highSurrogate(ucs4);
        units[1] = QChar::lowSurrogate(ucs4);
        n = 2;
    } else {
        units[0] = char16_t(ucs4);
        n = 1;
    }
    if (n == 1 && ucs4 < 0x80)
        return QByteArray(1, char(ucs4));
    bool ok = true;
    QByteArray bytes = fromUnicode(QStringView(units, n), &ok);
    return ok ? bytes : QByteArray();
}

namespace {

// Converts a run of characters that holds no ASCII; a character the code page has no code
// for (or a lone surrogate) becomes '?' and clears *ok.
void appendConverted(Converter &cv, QStringView text, QByteArray &result, bool *ok)
{
    cv.reset();
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.data()));
    size_t inLeft = size_t(text.size()) * 2;
    QVarLengthArray<char, 4096> buffer(4096);
    while (inLeft > 0) {
        char *out = buffer.data();
        size_t outLeft = size_t(buffer.size());
        const bool good = cv.convert(in, inLeft, out, outLeft);
        result.append(buffer.data(), out - buffer.data());
        if (good)
            continue;
        const char16_t unit = *reinterpret_cast<const char16_t *>(in);
        const size_t skip = (QChar::isHighSurrogate(unit) && inLeft >= 4) ? 4 : 2;
        result.append('?');
        in += skip;
        inLeft -= skip;
        cv.reset();
        if (ok)
            *ok = false;
    }
}

} // namespace

QByteArray fromUnicode(QStringView text, bool *ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return QByteArray();

    Converter &cv = encoder();
    if (!cv.isValid()) {
        if (ok)
            *ok = false;
        return text.toLatin1();
    }
    // ASCII is the same byte in CP932 and costs the converter about ten times more per
    // character than a copy, so only the runs between ASCII go through it.
    QByteArray result;
    result.reserve(text.size() * 2);
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        while (j < text.size() && text[j].unicode() < 0x80)
            ++j;
        for (; i < j; ++i)
            result += char(text[i].unicode());
        while (j < text.size() && text[j].unicode() >= 0x80)
            ++j;
        if (j > i)
            appendConverted(cv, text.sliced(i, j - i), result, ok);
        i = j;
    }
    return result;
}

bool canEncode(QStringView text)
{
    bool ok = true;
    fromUnicode(text, &ok);
    return ok;
}

} // namespace kelp::cp932
