#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kelp::cp932 {

// Code page 932 (Windows-31J), the byte form of every document, export and settings
// file. Conversion goes through iconv's "CP932" table, which knows the NEC and IBM
// extension characters that plain Shift_JIS lacks.

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool isLeadByte(unsigned char c) noexcept
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Decodes CP932 bytes. A byte sequence that has no character in the code page becomes
// U+FFFD (one per byte of a single-byte code, one per pair of a double-byte code), so
// decoding never fails and never drops the text that follows.
QString toUnicode(QByteArrayView bytes);

// Encodes text as CP932. A character the code page cannot hold becomes "?" and, when
// ok is given, *ok is set to false (true when everything was encoded).
QByteArray fromUnicode(QStringView text, bool *ok = nullptr);

// True when every character of the text has a CP932 code.
bool canEncode(QStringView text);

// The bytes of one character (a UCS-4 code point) in CP932, or an empty array when the
// code page cannot hold it. Used by the RTF writer to choose between \'xx and \uN.
QByteArray encodeChar(char32_t ucs4);

} // namespace kelp::cp932
