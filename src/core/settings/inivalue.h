#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kelp::inivalue {

// The text forms of values in our ini files. Parsers take the trimmed text after "="
// and return nothing on a conversion error, so that callers can fall back to the key's
// default.

// Decimal 32-bit integer with an optional sign; an empty text is 0.
std::optional<int> parseInt(QByteArrayView text);
QByteArray formatInt(int value);

// TRUE/YES/Y and FALSE/NO/N in any letter case; any other text is read as an integer,
// non-zero meaning true (so an empty text is false).
std::optional<bool> parseBool(QByteArrayView text);
QByteArray formatBool(bool value);

// A real as the ten bytes of an 80-bit extended-precision number in little-endian order,
// 20 upper-case hex digits (0.5 is 0000000000000080FE3F). The conversion is done on the
// bits of a double, so it gives the same digits on every platform whatever long double
// is there.
QByteArray formatRealHex(double value);
// Digits are taken two by two, an odd count getting a leading "0". Nothing when a digit
// is not hexadecimal or the digits do not make exactly ten bytes.
std::optional<double> parseRealHex(QByteArrayView text);

// The 10-byte extended form of a double and back; exposed for the tests.
QByteArray doubleToExtended(double value);
double extendedToDouble(QByteArrayView tenBytes);

// A decimal number as typed ("0.5", "-1", "2.5e-1"); nothing for any other text,
// including an empty one, "inf" and "nan".
std::optional<double> parseRealText(QByteArrayView text);

} // namespace kelp::inivalue
