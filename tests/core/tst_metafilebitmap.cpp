#include "metafilebuilder.h"
#include "testutil.h"

#include "core/rtf/metafilebitmap.h"

using namespace kelp::richtext;
using namespace kelptest;

namespace {

const QList<QColor> kFour = {Qt::red, Qt::green, Qt::blue, Qt::white};

void expectFour(const QImage &image)
{
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(0, 1)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::white));
}

} // namespace

TEST(MetafileBitmap, PackedDibKeepsRowOrderAndColours)
{
    expectFour(imageFromPackedDib(packedDib(2, 2, kFour)));
}

TEST(MetafileBitmap, WmfBitmapRecords)
{
    const QByteArray dib = packedDib(2, 2, kFour);
    // With and without the placeable header, through either record kind.
    expectFour(
        bitmapFromWmf(QByteArray(wmfHeader(true) + wmfStretchDib(dib, 0, 0, 2, 2) + wmfEof())));
    expectFour(
        bitmapFromWmf(QByteArray(wmfHeader(false) + wmfDibBitBlt(dib, 0, 0, 2, 2) + wmfEof())));
    // Records before the bitmap (here a SetWindowExt) are passed over.
    QByteArray ext;
    le16(ext, 100), le16(ext, 100);
    expectFour(bitmapFromWmf(QByteArray(
        wmfHeader(false) + wmfRecord(0x020C, ext) + wmfStretchDib(dib, 0, 0, 2, 2) + wmfEof())));
}

TEST(MetafileBitmap, WmfBandsAreAssembled)
{
    // A bitmap drawn as two bands, top red and bottom blue, each one pixel high.
    const QByteArray top = packedDib(2, 1, {Qt::red, Qt::red});
    const QByteArray bottom = packedDib(2, 1, {Qt::blue, Qt::blue});
    const QImage image = bitmapFromWmf(QByteArray(wmfHeader(false) + wmfStretchDib(top, 0, 0, 2, 1)
        + wmfStretchDib(bottom, 0, 1, 2, 1) + wmfEof()));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::blue));
}

TEST(MetafileBitmap, EmfStretchDiBits)
{
    expectFour(bitmapFromEmf(emfWithStretchDiBits(packedDib(2, 2, kFour), 0, 0, 2, 2)));
}

TEST(MetafileBitmap, DamagedInputGivesNoImage)
{
    const QByteArray dib = packedDib(2, 2, kFour);
    const QByteArray wmf = wmfHeader(false) + wmfStretchDib(dib, 0, 0, 2, 2) + wmfEof();
    const QByteArray emf = emfWithStretchDiBits(dib, 0, 0, 2, 2);
    // Every truncation of a good file, and the same with a huge dimension, decodes
    // without reading out of bounds (the sanitizer build checks that part).
    for (qsizetype n = 0; n < wmf.size(); ++n)
        (void)bitmapFromWmf(wmf.left(n));
    for (qsizetype n = 0; n < emf.size(); ++n)
        (void)bitmapFromEmf(emf.left(n));
    QByteArray huge = dib;
    huge.replace(4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    EXPECT_TRUE(imageFromPackedDib(huge).isNull());
    EXPECT_TRUE(bitmapFromWmf(QByteArray("\x01\x00\x09\x00", 4)).isNull());
    EXPECT_TRUE(bitmapFromEmf(QByteArray(200, '\x01')).isNull());
    // A metafile with no bitmap record (vector drawing only) gives nothing to show.
    EXPECT_TRUE(bitmapFromWmf(QByteArray(wmfHeader(true) + wmfEof())).isNull());
    // An EMF record whose offsets point outside it is refused.
    QByteArray bad = emf;
    bad.replace(88 + 48, 4, QByteArray("\x00\x00\x01\x00", 4));
    EXPECT_TRUE(bitmapFromEmf(bad).isNull());
}
