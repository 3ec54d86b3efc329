// Arbitrary bytes as a .kpf font style file: the reader must neither crash nor hang nor
// allocate beyond the lines it was given, and what it read must write and read back to
// itself.
#include "core/settings/userfontstyles.h"

#include <cstdint>
#include <cstdlib>

using namespace kelp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const KpfReadResult result = parseKpf(bytes);
    // Five lines at least per style read.
    if (result.styles.size() * 5 > size_t(bytes.count('\n') + bytes.count('\r') + 5))
        std::abort();
    for (const UserFontStyle &s : result.styles)
        if (s.size < 1 || s.size > 1638)
            std::abort();

    // Names with line breaks or characters Shift-JIS cannot hold do not survive a write;
    // the numbers and the count always do.
    const KpfReadResult back = parseKpf(formatKpf(result.styles));
    if (!back.error.isEmpty() || back.styles.size() != result.styles.size())
        std::abort();
    for (size_t i = 0; i < back.styles.size(); ++i) {
        const UserFontStyle &a = result.styles[i];
        const UserFontStyle &b = back.styles[i];
        if (a.size != b.size || a.color != b.color || a.styles != b.styles)
            std::abort();
    }
    return 0;
}
