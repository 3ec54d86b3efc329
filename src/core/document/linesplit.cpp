/*
 * Splits bytes into views without copying, stopping at the first NUL. CR, LF or CRLF each end one
 * line, so "a\r\n\nb" gives "a", "" and "b", and a final break adds no empty line.
 */
#include "core/document/linesplit.h"

#include <cstring>

namespace kelp {

QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    const char *p = text.data();
    const char *end = p + text.size();
    if (const void *nul = p ? std::memchr(p, '\0', size_t(text.size())) : nullptr)
        end = static_cast<const char *>(nul);
    while (p < end) {
        const char *start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        lines.append(QByteArrayView(start, p - start));
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return lines;
}

} // namespace kelp
