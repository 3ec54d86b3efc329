// The metafile and DIB decoders on arbitrary bytes: they must neither crash, hang nor
// allocate without bound, whatever lengths and offsets the records claim.
#include "core/rtf/metafilebitmap.h"

#include <cstdint>

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte picks the decoder, so that one corpus serves all three.
    if (bytes.isEmpty())
        return 0;
    const QByteArrayView rest = bytes.sliced(1);
    QImage image;
    switch (quint8(bytes[0]) % 3) {
    case 0:
        image = kelp::richtext::bitmapFromWmf(rest);
        break;
    case 1:
        image = kelp::richtext::bitmapFromEmf(rest);
        break;
    default:
        image = kelp::richtext::imageFromPackedDib(rest);
        break;
    }
    if (!image.isNull() && qint64(image.width()) * image.height() > 32LL * 1024 * 1024)
        __builtin_trap();
    return 0;
}
