/*
 * Turns bytes of a Windows code page into a QString. decodeCodePage picks a path by code page: a
 * Latin-1 shortcut for ASCII-only input, the cp932 module, the symbol-font mapping, UTF-8, or an
 * iconv Decoder from decoderFor, then the 1252 decoder, and Latin-1 when no converter opens.
 * decoderFor keeps one Decoder per code page in a thread-local map. A code page iconv refuses is
 * stored as a null entry, so the failed open is not tried again. codePageForCharset maps \fcharset
 * values to the code pages these paths expect.
 */
#include "core/rtf/rtfcodepage.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

#include "core/system/cp932.h"

namespace kelp::richtext {

namespace {

// Empty input counts as ASCII.
bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// One iconv descriptor per code page and thread, opened on first use.
class Decoder
{
public:
    explicit Decoder(int codePage)
    {
        // Code page 10000 has a name of its own; every other number is tried as "CP" plus the
        // number, e.g. 1251 gives "CP1251".
        const QByteArray name
            = codePage == 10000 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(codePage);
        m_cd = iconv_open("UTF-16LE", name.constData());
    }
    ~Decoder()
    {
        // iconv_open returns (iconv_t)-1 on failure, and that value must not be passed to
        // iconv_close.
        if (isValid())
            iconv_close(m_cd);
    }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    bool isValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    QString decode(QByteArrayView bytes)
    {
        // One UTF-16 unit is reserved per input byte; outLeft counts bytes, hence the factor of
        // two.
        QString out(bytes.size(), Qt::Uninitialized);
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char *outStart = reinterpret_cast<char *>(out.data());
        char *outPtr = outStart;
        size_t outLeft = size_t(out.size()) * 2;
        // Resets the descriptor's shift state so that a previous call cannot change how this input
        // is read.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            const size_t r = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            // Any result other than -1 means all remaining input was converted.
            if (r != size_t(-1))
                break;
            if (errno == E2BIG) {
                // Cannot happen for the code pages read here (never more than one UTF-16
                // unit per byte), but grow rather than lose text.
                const qsizetype used = outPtr - outStart;
                // Resizing may move the buffer, so outStart and outPtr are rebuilt from the byte
                // count already written.
                out.resize(out.size() + qsizetype(inLeft) + 16);
                outStart = reinterpret_cast<char *>(out.data());
                outPtr = outStart + used;
                outLeft = size_t(out.size()) * 2 - size_t(used);
                continue;
            }
            // Invalid or incomplete sequence: one replacement character per byte.
            if (outLeft < 2) {
                const qsizetype used = outPtr - outStart;
                out.resize(out.size() + qsizetype(inLeft) + 16);
                outStart = reinterpret_cast<char *>(out.data());
                outPtr = outStart + used;
                outLeft = size_t(out.size()) * 2 - size_t(used);
            }
            const char16_t fffd = 0xFFFD;
            memcpy(outPtr, &fffd, 2);
            outPtr += 2;
            outLeft -= 2;
            // Skipping exactly one byte lets decoding resume; e.g. a lead byte followed by an
            // invalid trail byte gives one U+FFFD for the lead, then the trail byte is tried again
            // on its own.
            ++in;
            --inLeft;
            // The state is reset again so that the skipped byte leaves no partial sequence behind.
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // The string shrinks to the units actually written: bytes used divided by two.
        out.resize((outPtr - outStart) / 2);
        return out;
    }

private:
    iconv_t m_cd;
};

Decoder *decoderFor(int codePage)
{
    // thread_local, as one iconv descriptor carries conversion state and must not be used by two
    // threads at once.
    thread_local std::map<int, std::unique_ptr<Decoder>> decoders;
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        auto d = std::make_unique<Decoder>(codePage);
        // A descriptor that failed to open is stored as null, so later calls for the same code
        // page return null at once.
        if (!d->isValid())
            d.reset();
        it = decoders.emplace(codePage, std::move(d)).first;
    }
    return it->second.get();
}

} // namespace

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return CodePageSymbol;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    default:
        // 1 (default) and the rest leave the document's code page in force.
        return 0;
    }
}

QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    // Bytes below 0x80 are read as Latin-1 for every code page but the symbol mapping, which would
    // move them to U+F0xx.
    if (isAscii(bytes) && codePage != CodePageSymbol)
        return QString::fromLatin1(bytes);
    if (codePage == 932)
        return cp932::toUnicode(bytes);
    if (codePage == CodePageSymbol) {
        QString out(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // Symbol fonts keep ASCII control and plain ASCII text readable as such only
            // below 0x20; every glyph byte goes to the private area Windows uses.
            out[i] = QChar(char16_t(b < 0x20 ? b : 0xF000 + b));
        }
        return out;
    }
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    // An unknown code page falls back to the 1252 decoder, and Latin-1 is the last resort if even
    // that cannot open.
    if (Decoder *d = decoderFor(codePage))
        return d->decode(bytes);
    if (Decoder *d = decoderFor(1252))
        return d->decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace kelp::richtext
