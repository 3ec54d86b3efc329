#include "core/kpa/linesplit.h"

#include <cstring>

namespace kelp {

QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    const char *p = text.data();
    const char *end = p + text.size();
    if (const void *nul = p ? std::memchr(p, '\0', size_t(text.size())) : nullptr)
        end = static_cast<const char *>(nul);

    // memchr scans many bytes per step; keep the next CR and the next LF and look for a
    // new one only once the scan has passed it.
    const auto find = [end](const char *from, char c) {
        const void *hit = std::memchr(from, c, size_t(end - from));
        return hit ? static_cast<const char *>(hit) : end;
    };
    const char *nextCr = p < end ? find(p, '\r') : end;
    const char *nextLf = p < end ? find(p, '\n') : end;
    while (p < end) {
        if (nextCr < p)
            nextCr = find(p, '\r');
        if (nextLf < p)
            nextLf = find(p, '\n');
        const char *stop = nextCr < nextLf ? nextCr : nextLf;
        lines.append(QByteArrayView(p, stop - p));
        p = stop;
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
    return lines;
}

} // namespace kelp
