#include "metafilebuilder.h"
#include "testutil.h"

#include "core/rtf/metafilebitmap.h"
#include "core/rtf/metafileplayer.h"
#include "core/rtf/rtfreader.h"

#include <QPainter>
#include <QTextDocument>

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

namespace {

// A placeable WMF of 100 x 100 units: a red-filled rectangle in its left half, nothing in
// its right half.
QByteArray redRectangleWmf()
{
    QByteArray brush;
    le16(brush, 0); // BS_SOLID
    le32(brush, 0x000000FF); // red
    le16(brush, 0);
    QByteArray select;
    le16(select, 0);
    QByteArray rect;
    le16(rect, 90), le16(rect, 45), le16(rect, 10), le16(rect, 5); // bottom, right, top, left
    return wmfHeader(true) + wmfRecord(0x02FC, brush) + wmfRecord(0x012D, select)
        + wmfRecord(0x041B, rect) + wmfEof();
}

// An EMF whose bounds are 0..99: a blue-filled ellipse in its lower half.
QByteArray blueEllipseEmf()
{
    QByteArray header;
    le32(header, 1);
    le32(header, 88);
    le32(header, 0), le32(header, 0), le32(header, 99), le32(header, 99); // bounds
    for (int i = 0; i < 4; ++i)
        le32(header, 0); // frame
    le32(header, 0x464D4520);
    le32(header, 0x10000);
    le32(header, 0);
    le32(header, 4);
    le16(header, 0), le16(header, 0);
    le32(header, 0), le32(header, 0), le32(header, 0);
    le32(header, 1024), le32(header, 768), le32(header, 320), le32(header, 240);
    header.append(QByteArray(88 - header.size(), '\0'));
    QByteArray brush;
    le32(brush, 39), le32(brush, 24), le32(brush, 1), le32(brush, 0), le32(brush, 0x00FF0000),
        le32(brush, 0);
    QByteArray select;
    le32(select, 37), le32(select, 12), le32(select, 1);
    QByteArray ellipse;
    le32(ellipse, 42), le32(ellipse, 24), le32(ellipse, 10), le32(ellipse, 55), le32(ellipse, 90),
        le32(ellipse, 95);
    QByteArray eof;
    le32(eof, 14), le32(eof, 20), le32(eof, 0), le32(eof, 0), le32(eof, 20);
    return header + brush + select + ellipse + eof;
}

bool isColour(QRgb pixel, QColor colour)
{
    const QColor c(pixel);
    return qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
        && qAbs(c.blue() - colour.blue()) < 40;
}

} // namespace

// Vector pictures on a page are drawn where their shapes are: the page, rendered into an
// image, has the shape's colour there and the background elsewhere.
TEST(MetafilePlayer, VectorPicturesAreDrawnOnThePage)
{
    struct Row
    {
        const char *name;
        QByteArray word;
        QByteArray data;
        QPointF inside; // fractions of the picture
        QPointF outside;
        QColor colour;
    };
    const Row rows[] = {
        {"WMF rectangle", "\\wmetafile8", redRectangleWmf(), {0.25, 0.5}, {0.75, 0.5}, Qt::red},
        {"EMF ellipse", "\\emfblip", blueEllipseEmf(), {0.5, 0.75}, {0.5, 0.2}, Qt::blue},
    };
    for (const Row &r : rows) {
        const QByteArray page = "{\\rtf1\\ansi{\\pict" + r.word + "\\picwgoal1500\\pichgoal1500 "
            + r.data.toHex() + "}\\par}";
        QTextDocument doc;
        doc.setDocumentMargin(0);
        readRtf(doc, page);
        QImage shot(200, 200, QImage::Format_RGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        doc.drawContents(&painter);
        painter.end();
        // The picture is 100 x 100 pixels at the page's top left.
        const QPoint in(qRound(r.inside.x() * 100), qRound(r.inside.y() * 100));
        const QPoint out(qRound(r.outside.x() * 100), qRound(r.outside.y() * 100));
        EXPECT_TRUE(isColour(shot.pixel(in), r.colour)) << r.name;
        EXPECT_TRUE(isColour(shot.pixel(out), Qt::white)) << r.name;
    }
}

TEST(MetafilePlayer, DamagedMetafilesDrawNothingAndNeverReadPastTheirEnd)
{
    const QByteArray wmf = redRectangleWmf();
    const QByteArray emf = blueEllipseEmf();
    for (qsizetype cut = 0; cut < wmf.size(); ++cut)
        (void)drawWmf(QByteArrayView(wmf).first(cut));
    for (qsizetype cut = 0; cut < emf.size(); ++cut)
        (void)drawEmf(QByteArrayView(emf).first(cut));
    EXPECT_TRUE(drawWmf("garbage").isNull());
    EXPECT_TRUE(drawEmf(QByteArray(100, '\xFF')).isNull());
    // A rectangle of a huge window still gives a bounded picture.
    QByteArray huge = wmfHeader(false);
    QByteArray ext;
    le16(ext, 32767), le16(ext, 32767);
    huge += wmfRecord(0x020C, ext);
    QByteArray rect;
    le16(rect, 30000), le16(rect, 30000), le16(rect, 0), le16(rect, 0);
    huge += wmfRecord(0x041B, rect) + wmfEof();
    const QImage big = drawWmf(huge);
    ASSERT_FALSE(big.isNull());
    EXPECT_LE(qMax(big.width(), big.height()), 1024);
}
