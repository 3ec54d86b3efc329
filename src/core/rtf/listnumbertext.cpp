/*
 * Formats a list item's number in the style's digits: decimal, bijective base-26 letters or Roman
 * numerals; other styles give an empty string.
 */
#include "core/rtf/listnumbertext.h"

namespace kelp::richtext {
namespace {

QString alphabetic(int n, char base)
{
    // 1 a, 26 z, 27 aa: the bijective base-26 count Windows numbering uses.
    QString s;
    while (n > 0) {
        // Decrementing first makes the digits 1-based: 28 gives "b", then 1 gives "a", so "ab".
        --n;
        s.prepend(QLatin1Char(char(base + n % 26)));
        n /= 26;
    }
    return s;
}

QString roman(int n, bool upper)
{
    // Numbers outside 1..3999 fall back to decimal.
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const struct
    {
        int value;
        const char *text;
    } Digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString s;
    // Greedy subtraction from the largest value: 1994 gives "mcmxciv".
    for (const auto &d : Digits) {
        while (n >= d.value) {
            s += QLatin1String(d.text);
            n -= d.value;
        }
    }
    return upper ? s.toUpper() : s;
}

} // namespace

QString listNumberText(QTextListFormat::Style style, int number)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return QString::number(number);
    case QTextListFormat::ListLowerAlpha:
        // Zero and negative numbers are shown in decimal.
        return number > 0 ? alphabetic(number, 'a') : QString::number(number);
    case QTextListFormat::ListUpperAlpha:
        return number > 0 ? alphabetic(number, 'A') : QString::number(number);
    case QTextListFormat::ListLowerRoman:
        return roman(number, false);
    case QTextListFormat::ListUpperRoman:
        return roman(number, true);
    default:
        return QString();
    }
}

} // namespace kelp::richtext
