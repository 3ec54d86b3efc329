/*
 * Splits the stored attribute line into items byte by byte and parses integer items strictly.
 */
#include "core/kpa/commatext.h"

namespace kelp {
namespace {

// Bytes 1 to 32 count as blanks. NUL is excluded because it ends the list.
bool isBlank(char c)
{
    return c >= 1 && static_cast<unsigned char>(c) <= ' ';
}

} // namespace

QList<QByteArray> splitCommaText(QByteArrayView text)
{
    QList<QByteArray> items;
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    while (p < end && *p != '\0') {
        QByteArray item;
        if (*p == '"') {
            ++p;
            while (p < end) {
                // A lone quote closes the item, and whatever follows starts the next one: "a"b
                // gives a and b. A quote that is never closed takes the rest of the input.
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        item.append('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.append(*p++);
            }
        } else {
            const char *start = p;
            // An unquoted item ends at a comma or at any byte up to a space, NUL included.
            // Consecutive commas therefore give empty items: "a,,b" gives a, empty, b.
            while (p<end &&static_cast<unsigned char>(*p)> ' ' && *p != ',')
                ++p;
            item = QByteArray(start, p - start);
        }
        items.append(item);
        while (p < end && isBlank(*p))
            ++p;
        if (p < end && *p == ',') {
            // A comma followed by nothing or by NUL adds the empty trailing item, which the loop
            // would otherwise never reach.
            if (p + 1 == end || p[1] == '\0')
                items.append(QByteArray());
            do
                ++p;
            while (p < end && isBlank(*p));
        }
        // A stray NUL ends the list; any other byte starts the next item.
        if (p < end && *p == '\0')
            break;
    }
    return items;
}

bool parseInt32(QByteArrayView text, qint32 *value)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Stopping once the magnitude passes 2^31 keeps a long digit string from overflowing v.
        if (v > qint64(2147483648LL))
            return false;
    }
    if (negative)
        v = -v;
    // After the sign, "-2147483648" passes and "2147483648" fails. Blanks, an empty text or a lone
    // sign are rejected, and *value is left untouched.
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    *value = qint32(v);
    return true;
}

} // namespace kelp
