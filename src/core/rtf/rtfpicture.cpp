/*
 * Reads a \pict group's words into RtfPicture, turns its hex text into bytes, decodes the bytes
 * into a QImage and works out the size to show it at. decodeRtfPicture dispatches on the format
 * word. PNG and JPEG go through QImageReader, DIBs and metafiles go to the metafile helpers, and
 * Windows 3 bitmaps go to a reader here. When no format is known, it looks at the leading bytes.
 * Both readers here refuse images above kMaxPixels before decoding.
 */
#include "core/rtf/rtfpicture.h"

#include "core/rtf/rtftokenizer.h"

#include <QBuffer>
#include <QImageReader>

#include "core/rtf/metafilebitmap.h"
#include "core/rtf/metafileplayer.h"

namespace kelp::richtext {

namespace {

// Larger pictures are not decoded: a page is no place for them and a damaged header
// must not make the reader allocate gigabytes.
constexpr qint64 kMaxPixels = 32LL * 1024 * 1024;

QImage readWithQt(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the image header, so an oversized image is refused before its pixels are
    // decoded. An unknown size is left to read().
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    return reader.read();
}

// A Windows 3 device-dependent bitmap: rows of wbmWidthBytes, top row first.
QImage readWBitmap(const RtfPicture &p)
{
    const int w = p.picW;
    const int h = p.picH;
    const int bpp = p.wbmBitsPixel;
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxPixels)
        return {};
    // Stride is the row length in bytes. The minimum rounds bits up to whole bytes, and without
    // \wbmwidthbytes it is padded to an even count: w = 5 at 24 bpp needs 15 bytes and gets 16.
    const qint64 minStride = (qint64(w) * bpp + 7) / 8;
    const qint64 stride = p.wbmWidthBytes > 0 ? p.wbmWidthBytes : ((minStride + 1) / 2) * 2;
    // Rows must be at least as wide as their pixels, and every row must lie inside the data.
    if (stride < minStride || stride * h > p.data.size())
        return {};
    QImage image;
    if (bpp == 1) {
        image = QImage(w, h, QImage::Format_Mono);
        // Bit 0 is black and bit 1 white.
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    } else if (bpp == 24) {
        image = QImage(w, h, QImage::Format_RGB32);
    } else if (bpp == 32) {
        // 32-bit pixels use their first three bytes and ignore the fourth.
        image = QImage(w, h, QImage::Format_RGB32);
    } else {
        return {};
    }
    const auto *src = reinterpret_cast<const uchar *>(p.data.constData());
    for (int y = 0; y < h; ++y) {
        const uchar *row = src + stride * y;
        if (bpp == 1) {
            // The packed bits are copied as they are. Only minStride bytes are copied, because the
            // image's own scan lines may be padded longer.
            memcpy(image.scanLine(y), row, size_t(minStride));
            continue;
        }
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int step = bpp / 8;
        for (int x = 0; x < w; ++x)
            out[x] = qRgb(row[x * step + 2], row[x * step + 1], row[x * step]);
    }
    return image;
}

} // namespace

// Format words only set the format. Picture sizes are clamped to 0..2^20, goal sizes to 0..2^22
// twips and scales to 1..10000 percent. Bit depth and row width are kept as given and checked in
// readWBitmap.
bool RtfPicture::apply(RtfKey key, int value)
{
    switch (key) {
    case RtfKey::PngBlip:
        format = Png;
        return true;
    case RtfKey::JpegBlip:
        format = Jpeg;
        return true;
    case RtfKey::DiBitmap:
        format = Dib;
        return true;
    case RtfKey::WBitmap:
        format = WBitmap;
        return true;
    case RtfKey::WMetafile:
        format = Wmf;
        return true;
    case RtfKey::EmfBlip:
        format = Emf;
        return true;
    case RtfKey::MacPict:
        format = MacPict;
        return true;
    case RtfKey::PicW:
        picW = qBound(0, value, 1 << 20);
        return true;
    case RtfKey::PicH:
        picH = qBound(0, value, 1 << 20);
        return true;
    case RtfKey::PicWGoal:
        goalW = qBound(0, value, 1 << 22);
        return true;
    case RtfKey::PicHGoal:
        goalH = qBound(0, value, 1 << 22);
        return true;
    case RtfKey::PicScaleX:
        scaleX = qBound(1, value, 10000);
        return true;
    case RtfKey::PicScaleY:
        scaleY = qBound(1, value, 10000);
        return true;
    case RtfKey::WbmBitsPixel:
        wbmBitsPixel = value;
        return true;
    case RtfKey::WbmWidthBytes:
        wbmWidthBytes = value;
        return true;
    default:
        return false;
    }
}

// m_high holds a first digit across calls, so a byte split between two chunks still joins: "4"
// then "1" gives 0x41.
void RtfHexCollector::add(QByteArrayView text, QByteArray &out)
{
    for (const char c : text) {
        const int v = hexDigitValue(c);
        if (v < 0)
            continue;
        if (m_high < 0) {
            m_high = v;
        } else {
            out.append(char(m_high * 16 + v));
            m_high = -1;
        }
    }
}

QImage decodeRtfPicture(const RtfPicture &p)
{
    switch (p.format) {
    case RtfPicture::Png:
        return readWithQt(p.data, "PNG");
    case RtfPicture::Jpeg:
        return readWithQt(p.data, "JPEG");
    case RtfPicture::Dib:
        return imageFromPackedDib(p.data);
    case RtfPicture::WBitmap:
        return readWBitmap(p);
    case RtfPicture::Wmf: {
        // A metafile that only holds a bitmap gives the bitmap at its own resolution;
        // any other is drawn.
        const QImage bitmap = bitmapFromWmf(p.data);
        return bitmap.isNull() ? drawWmf(p.data) : bitmap;
    }
    case RtfPicture::Emf: {
        const QImage bitmap = bitmapFromEmf(p.data);
        return bitmap.isNull() ? drawEmf(p.data) : bitmap;
    }
    case RtfPicture::Unknown:
    case RtfPicture::MacPict:
        break;
    }
    // Some writers leave the format word out; the bytes may still say what they are.
    if (p.data.startsWith("\x89PNG"))
        return readWithQt(p.data, "PNG");
    // These are the PNG signature and the JPEG start-of-image marker.
    if (p.data.startsWith("\xFF\xD8"))
        return readWithQt(p.data, "JPEG");
    // Mac PICT data and unrecognized bytes give a null image.
    return {};
}

// Each side takes the first positive value among goal size, picture size and image size, then
// applies the scale. Goal twips divide by 15, which is 1440 per inch over 96 dpi. Metafile sizes
// in 0.01 mm multiply by 96/2540. For example, \picwgoal1440 at \picscalex50 gives 96 × 0.5 = 48
// px.
QSizeF rtfPictureDisplaySize(const RtfPicture &p, QSize imageSize)
{
    const bool metafile = p.format == RtfPicture::Wmf || p.format == RtfPicture::Emf;
    auto side = [&](int goal, int pic, int scale, int image) -> qreal {
        qreal v = 0;
        if (goal > 0)
            v = goal / 15.0;
        else if (pic > 0)
            v = metafile ? pic * 96.0 / 2540.0 : pic;
        else
            v = image;
        // A scale of zero or less counts as 100 percent.
        return v * (scale > 0 ? scale : 100) / 100.0;
    };
    return {side(p.goalW, p.picW, p.scaleX, imageSize.width()),
        side(p.goalH, p.picH, p.scaleY, imageSize.height())};
}

} // namespace kelp::richtext
