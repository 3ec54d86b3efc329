#include "core/settings/inivalue.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace kelp::inivalue {

namespace {

bool equalsNoCase(QByteArrayView text, const char *word)
{
    return text.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;

} // namespace

std::optional<int> parseInt(QByteArrayView text)
{
    if (text.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        ++i;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

QByteArray formatInt(int value)
{
    return QByteArray::number(value);
}

std::optional<bool> parseBool(QByteArrayView text)
{
    if (equalsNoCase(text, "TRUE") || equalsNoCase(text, "YES") || equalsNoCase(text, "Y"))
        return true;
    if (equalsNoCase(text, "FALSE") || equalsNoCase(text, "NO") || equalsNoCase(text, "N"))
        return false;
    if (const auto n = parseInt(text))
        return *n != 0;
    return std::nullopt;
}

QByteArray formatBool(bool value)
{
    return value ? QByteArrayLiteral("TRUE") : QByteArrayLiteral("FALSE");
}

QByteArray doubleToExtended(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const quint16 sign = (bits >> 63) ? 0x8000 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);

    quint16 exp80 = 0;
    quint64 mantissa = 0; // the extended form keeps its integer bit explicitly (bit 63)
    if (exponent == 0x7FF) {
        exp80 = 0x7FFF;
        // Infinity, or a quiet NaN that keeps the payload bits.
        mantissa = (quint64(1) << 63) | (fraction << 11);
    } else if (exponent != 0) {
        exp80 = static_cast<quint16>(exponent - kDoubleBias + kExtendedBias);
        mantissa = (quint64(1) << 63) | (fraction << 11);
    } else if (fraction != 0) {
        // A subnormal double is a normal extended number: move its top bit up to bit 63.
        int top = 51;
        while (!(fraction & (quint64(1) << top)))
            --top;
        exp80 = static_cast<quint16>(top - 1074 + kExtendedBias);
        mantissa = fraction << (63 - top);
    }
    exp80 |= sign;

    QByteArray out(10, Qt::Uninitialized);
    qToLittleEndian(mantissa, out.data());
    qToLittleEndian(exp80, out.data() + 8);
    return out;
}

double extendedToDouble(QByteArrayView tenBytes)
{
    const quint64 mantissa = qFromLittleEndian<quint64>(tenBytes.data());
    const quint16 signExp = qFromLittleEndian<quint16>(tenBytes.data() + 8);
    const bool negative = signExp & 0x8000;
    const int exponent = signExp & 0x7FFF;
    double value;
    if (exponent == 0x7FFF) {
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa == 0) {
        value = 0.0;
    } else {
        // mantissa * 2^(exponent - bias - 63); a denormal extended number (exponent 0)
        // uses the exponent of the smallest normal one.
        const int e = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
        // The conversion to double rounds the 64 mantissa bits to nearest, as the FPU
        // does when it stores an extended number as a double; ldexp then only moves the
        // exponent (results below the normal range of a double round once more).
        value = std::ldexp(static_cast<double>(mantissa), e);
    }
    return negative ? -value : value;
}

QByteArray formatRealHex(double value)
{
    return doubleToExtended(value).toHex().toUpper();
}

std::optional<double> parseRealHex(QByteArrayView text)
{
    // An odd count of digits gets a leading "0"; only exactly ten bytes are a value.
    const qsizetype digits = text.size();
    if ((digits + 1) / 2 != 10)
        return std::nullopt;
    char bytes[10];
    qsizetype src = 0;
    for (int b = 0; b < 10; ++b) {
        int hi = 0;
        if (!(b == 0 && digits % 2 == 1)) {
            hi = hexDigit(text[src++]);
        }
        const int lo = hexDigit(text[src++]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[b] = static_cast<char>(hi * 16 + lo);
    }
    return extendedToDouble(QByteArrayView(bytes, 10));
}

std::optional<double> parseRealText(QByteArrayView text)
{
    // Strict form: sign, digits with at most one ".", optional exponent. toDouble alone
    // would also take "inf" and "nan", which no user types as a margin.
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype mantissaDigits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = text.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace kelp::inivalue
