#pragma once

#include <QByteArrayView>
#include <QImage>

namespace kelp::richtext {

// Pictures that the Windows rich edit control stores for inserted bitmaps are metafiles
// that only draw one bitmap (or a few bands of one). These functions find those bitmap
// records and give the picture they draw; they do not render vector drawing. Input is
// untrusted: every length and offset is checked against the data, and a picture larger
// than 32 megapixels is refused.

// A packed DIB (BITMAPINFOHEADER or BITMAPCOREHEADER, colour table, bits) as an image;
// null when damaged.
QImage imageFromPackedDib(QByteArrayView dib);

// The bitmap drawn by a Windows metafile (with or without the placeable header) through
// META_STRETCHDIB, META_DIBSTRETCHBLT, META_DIBBITBLT or META_SETDIBTODEV records. Several
// bitmap records are put together at their destination rectangles. Null when there is none.
QImage bitmapFromWmf(QByteArrayView wmf);

// The same for an enhanced metafile: EMR_STRETCHDIBITS, EMR_BITBLT, EMR_STRETCHBLT and
// EMR_SETDIBITSTODEVICE records.
QImage bitmapFromEmf(QByteArrayView emf);

} // namespace kelp::richtext
