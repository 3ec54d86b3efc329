#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include "core/rtf/rtfkeywords.h"

namespace kelp::richtext {

// What a \pict group says about its picture, and the picture's bytes.
struct RtfPicture
{
    enum Format { Unknown, Png, Jpeg, Dib, WBitmap, Wmf, Emf, MacPict };
    Format format = Unknown;
    int picW = 0; // bitmaps: pixels; metafiles: 0.01 mm
    int picH = 0;
    int goalW = 0; // twips
    int goalH = 0;
    int scaleX = 100; // percent
    int scaleY = 100;
    int wbmBitsPixel = 1;
    int wbmWidthBytes = 0;
    QByteArray data;

    // Applies a picture word (format, sizes, scale); false when the word is not one.
    bool apply(RtfKey key, int value);
};

// Collects the hex digits of a picture group into bytes; characters that are not hex
// digits (line breaks, blanks) are passed over and an odd last digit is dropped.
class RtfHexCollector
{
public:
    void add(QByteArrayView text, QByteArray &out);

private:
    int m_high = -1;
};

// The picture as an image: PNG and JPEG through Qt, device-independent and Windows 3
// bitmaps, and the bitmap held by a metafile. A null image when none can be had (a vector
// metafile, damaged or absurdly large data).
QImage decodeRtfPicture(const RtfPicture &picture);

// The size the picture is shown at, in pixels at 96 dpi: the goal size scaled, else the
// metafile's or bitmap's own size scaled, else the image's size.
QSizeF rtfPictureDisplaySize(const RtfPicture &picture, QSize imageSize);

} // namespace kelp::richtext
