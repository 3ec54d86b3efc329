#include "core/rtf/rtftextencoder.h"

#include "core/system/cp932.h"

#include <array>
#include <atomic>
#include <cstring>

namespace kelp::richtext {
namespace {

const char HexDigits[] = "0123456789abcdef";

// CP932 codes of the BMP, filled on first sight of each character: 0 unknown, otherwise
// Known | (length << 16) | bytes. Asking iconv once per distinct character keeps writing a
// large Japanese page linear.
constexpr quint32 Known = 1u << 24;
std::array<std::atomic<quint32>, 0x10000> &cp932Table()
{
    static std::array<std::atomic<quint32>, 0x10000> table {};
    return table;
}

quint32 lookUpCp932(char16_t unit)
{
    QByteArray bytes;
    if (!QChar::isSurrogate(unit)) {
        bytes = cp932::encodeChar(unit);
        // iconv maps a few characters to a code that decodes as another one (YEN SIGN to
        // the backslash byte, for one); such a code would change the text on reading.
        if (!bytes.isEmpty() && cp932::toUnicode(bytes) != QString(QChar(unit)))
            bytes.clear();
    }
    if (bytes.size() == 1)
        return Known | (1u << 16) | quint8(bytes[0]);
    if (bytes.size() == 2)
        return Known | (2u << 16) | (quint32(quint8(bytes[0])) << 8) | quint8(bytes[1]);
    return Known;
}

// Windows-1252 codes 0x80-0x9F; the other high codes are Latin-1.
const char16_t Cp1252High[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

int encodeCp1252(char16_t unit)
{
    if (unit >= 0xA0 && unit <= 0xFF)
        return unit;
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == unit && unit != 0)
            return 0x80 + i;
    return -1;
}

} // namespace

RtfTextEncoder::CodePage RtfTextEncoder::codePageForCharset(int charset)
{
    switch (charset) {
    case 128:
    case 1: // DEFAULT_CHARSET: the document's \ansicpg932
        return CodePage::Cp932;
    case 0:
        return CodePage::Cp1252;
    case 2:
        return CodePage::Symbol;
    default:
        return CodePage::None;
    }
}

int RtfTextEncoder::encode(char16_t unit, CodePage codePage, char bytes[2])
{
    if (codePage == CodePage::Symbol) {
        if (unit < 0xF020 || unit > 0xF0FF)
            return 0;
        bytes[0] = char(unit - 0xF000);
        return 1;
    }
    if (unit < 0x80) {
        bytes[0] = char(unit);
        return 1;
    }
    switch (codePage) {
    case CodePage::Cp932: {
        std::atomic<quint32> &slot = cp932Table()[unit];
        quint32 v = slot.load(std::memory_order_relaxed);
        if (v == 0) {
            v = lookUpCp932(unit);
            slot.store(v, std::memory_order_relaxed);
        }
        const int len = int((v >> 16) & 0xFF);
        if (len == 1)
            bytes[0] = char(v & 0xFF);
        else if (len == 2) {
            bytes[0] = char((v >> 8) & 0xFF);
            bytes[1] = char(v & 0xFF);
        }
        return len;
    }
    case CodePage::Cp1252: {
        const int b = encodeCp1252(unit);
        if (b < 0)
            return 0;
        bytes[0] = char(b);
        return 1;
    }
    case CodePage::Symbol:
    case CodePage::None:
        break;
    }
    return 0;
}

void RtfTextEncoder::appendText(
    QByteArray &out, QStringView text, CodePage codePage, bool &needDelimiter)
{
    // Long text in pieces, so that the room made for the longest form stays small.
    constexpr qsizetype Piece = 1 << 16;
    while (text.size() > Piece) {
        appendPiece(out, text.first(Piece), codePage, needDelimiter);
        text = text.sliced(Piece);
    }
    appendPiece(out, text, codePage, needDelimiter);
}

void RtfTextEncoder::appendPiece(
    QByteArray &out, QStringView text, CodePage codePage, bool &needDelimiter)
{
    // Written through a raw pointer into room for the longest form of every unit
    // ("\u-12345?" or two \'xx), then cut to what was used.
    const qsizetype start = out.size();
    out.resize(start + text.size() * 10 + 1);
    char *const first = out.data() + start;
    char *d = first;
    const auto hex = [&d](quint8 b) {
        d[0] = '\\';
        d[1] = '\'';
        d[2] = HexDigits[b >> 4];
        d[3] = HexDigits[b & 15];
        d += 4;
    };
    const auto word = [&d](const char *w, qsizetype n) {
        memcpy(d, w, size_t(n));
        d += n;
    };
    bool delimit = needDelimiter;
    const bool symbol = codePage == CodePage::Symbol;
    for (const QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u >= 0x20 && u < 0x7F && !symbol) {
            if (u == '\\' || u == '{' || u == '}') {
                d[0] = '\\';
                d[1] = char(u);
                d += 2;
                delimit = false;
                continue;
            }
            if (delimit) {
                *d++ = ' ';
                delimit = false;
            }
            *d++ = char(u);
            continue;
        }
        if (u == '\t') {
            word("\\tab", 4);
            delimit = true;
            continue;
        }
        if (u == 0x2028) { // QChar::LineSeparator
            word("\\line", 5);
            delimit = true;
            continue;
        }
        if (u == 0x0C) { // form feed: the page break document assembly puts in a line
            word("\\page", 5);
            delimit = true;
            continue;
        }
        delimit = false;
        if (u < 0x20) {
            // NUL would end a .kpa document; other control characters carry nothing.
            if (u != 0)
                hex(quint8(u));
            continue;
        }
        char bytes[2];
        const int n = encode(u, codePage, bytes);
        if (n == 1) {
            hex(quint8(bytes[0]));
        } else if (n == 2) {
            hex(quint8(bytes[0]));
            hex(quint8(bytes[1]));
        } else {
            // RTF numbers are signed 16-bit: units above 32767 are written negative.
            const int v = u > 32767 ? int(u) - 65536 : int(u);
            word("\\u", 2);
            d += qsnprintf(d, 8, "%d", v);
            *d++ = '?';
        }
    }
    needDelimiter = delimit;
    out.truncate(start + (d - first));
}

} // namespace kelp::richtext
