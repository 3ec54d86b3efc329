// Pictures inserted from files: read, put into the page as a metafile drawing the bitmap,
// saved and read back, resized without touching their bytes; the files that are refused.

#include "core/page/embeddedobject.h"
#include "core/page/pictureinsert.h"
#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace kelp::richtext;

namespace {

QImage sample()
{
    // Each pixel's colour comes from its coordinates, so every pixel differs from the others and a
    // lossless round trip can be compared exactly; the largest channel value is 6 * 30 = 180 for
    // red.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixelColor(x, y, QColor(x * 30, y * 50, (x + y) * 10));
    return image;
}

QString saveAs(const QTemporaryDir &dir, const QImage &image, const char *format)
{
    const QString path = dir.filePath(QStringLiteral("pic.") + QLatin1String(format));
    // A failed save records a test failure but still returns the path.
    EXPECT_TRUE(image.save(path, format, 100));
    return path;
}

// The position of the first picture in the document.
int picturePosition(const QTextDocument &doc)
{
    // Scans every character position and returns the first one where objectAt finds an object, or
    // -1 if there is none.
    for (int p = 0; p < doc.characterCount(); ++p)
        if (objectAt(doc, p).found)
            return p;
    return -1;
}

void be32(QByteArray &b, quint32 v)
{
    // Appends v most significant byte first: 13 becomes 00 00 00 0D.
    for (int i = 3; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A PNG that claims the size given and carries no pixels.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    QByteArray chunk = "IHDR";
    be32(chunk, width);
    be32(chunk, height);
    // The data part is 4 + 4 + 5 = 13 bytes, the length written before the chunk below.
    chunk.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    QByteArray png = "\x89PNG\r\n\x1a\n";
    be32(png, 13);
    png += chunk;
    // The chunk's CRC32 over type and data follows it. No image data chunk follows, so a reader
    // sees only the claimed size.
    be32(png,
        quint32(crc32(0, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()))));
    return png;
}

} // namespace

TEST(PictureInsert, PngAndJpegSurviveSaveAndReopenPixelForPixel)
{
    QTemporaryDir dir;
    for (const char *format : {"png", "jpg", "bmp"}) {
        SCOPED_TRACE(format);
        const QString path = saveAs(dir, sample(), format);
        // The file is loaded first, then insertPicture gets only the decoded image.
        const LoadedPicture loaded = loadPicture(path, nullptr);
        ASSERT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
        ASSERT_FALSE(loaded.image.isNull());

        QTextDocument page;
        // The page holds "ab", so position 1 lies between the two letters.
        readRtf(page, "{\\rtf1 ab\\par}");
        QTextCursor cursor(&page);
        cursor.setPosition(1);
        insertPicture(cursor, loaded.image);
        const QByteArray saved = writeRtf(page);
        EXPECT_TRUE(saved.contains("{\\pict\\wmetafile8")) << saved.toStdString();
        // The picture must be saved as a metafile group, with no PNG blip.
        EXPECT_FALSE(saved.contains("pngblip"));

        QTextDocument reopened;
        readRtf(reopened, saved);
        // The object's replacement character is removed, so only the text around the picture is
        // compared.
        EXPECT_EQ(reopened.toPlainText().remove(QChar::ObjectReplacementCharacter), QString("ab"));
        const int at = picturePosition(reopened);
        ASSERT_GE(at, 0);
        EXPECT_EQ(at, 1);
        const EmbeddedObject o = objectAt(reopened, at);
        ASSERT_FALSE(o.picture.isNull());
        // The pixels as decoded from the file (a JPEG's own losses included), no more.
        EXPECT_EQ(o.picture.convertToFormat(QImage::Format_RGB32),
            loaded.image.convertToFormat(QImage::Format_RGB32));
        // Shown at its pixels at 96 dpi unless the file says otherwise.
        EXPECT_NEAR(o.shownSize.width(), pictureTwips(loaded.image).width() / 15.0, 1);
    }
}

TEST(PictureInsert, AResizeChangesOnlyTheGoalSizeWords)
{
    QTextDocument page;
    QTextCursor cursor(&page);
    insertPicture(cursor, sample());
    const QByteArray before = writeRtf(page);

    const int at = picturePosition(page);
    ASSERT_GE(at, 0);
    QTextCursor pick(&page);
    pick.setPosition(at);
    pick.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextImageFormat f = pick.charFormat().toImageFormat();
    // The sample is 7 by 5 pixels, 105 by 75 twips; doubling the width and tripling the height
    // gives the 210 and 225 expected below.
    f.setWidth(f.width() * 2);
    f.setHeight(f.height() * 3);
    pick.setCharFormat(f);
    const QByteArray after = writeRtf(page);

    // Takes the text from "{\pict" to the first closing brace and drops everything up to the first
    // CRLF and every CRLF after it, which leaves the hex digits alone.
    auto hexOf = [](const QByteArray &rtf) {
        const qsizetype start = rtf.indexOf("{\\pict");
        const qsizetype end = rtf.indexOf('}', start);
        // The words end at the first line end; the hex digits follow.
        QByteArray group = rtf.mid(start, end - start);
        return group.mid(group.indexOf("\r\n")).replace("\r\n", "");
    };
    EXPECT_FALSE(hexOf(before).isEmpty());
    // The hex data must be byte for byte the same, so a resize rewrites only the goal sizes.
    EXPECT_EQ(hexOf(after), hexOf(before));
    EXPECT_TRUE(after.contains("\\picwgoal210\\pichgoal225")) << after.toStdString();
    EXPECT_FALSE(after.contains("pngblip"));
}

TEST(PictureInsert, DamagedHugeAndForeignFilesAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString png = saveAs(dir, sample(), "png");
    QFile full(png);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    full.close();

    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    // Each row is written to a file of its own name: half a valid PNG, its first 20 bytes, a
    // header claiming 100000 by 100000 pixels, plain text, and an empty file.
    const Row rows[] = {
        {"truncated.png", bytes.left(bytes.size() / 2)},
        {"header-only.png", bytes.left(20)},
        {"huge.png", pngHeaderClaiming(100000, 100000)},
        {"text.png", "not a picture at all"},
        {"empty.jpg", ""},
    };
    for (const Row &r : rows) {
        const QString path = dir.filePath(QLatin1String(r.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.bytes);
        f.close();
        const LoadedPicture loaded = loadPicture(path, nullptr);
        EXPECT_TRUE(loaded.image.isNull()) << r.name;
        EXPECT_FALSE(loaded.error.isEmpty()) << r.name;
        // The message must name the file that was refused.
        EXPECT_TRUE(loaded.error.contains(QLatin1String(r.name))) << loaded.error.toStdString();
    }
    // A path with no file behind it also yields an error.
    EXPECT_FALSE(loadPicture(dir.filePath("missing.png"), nullptr).error.isEmpty());
}

TEST(PicturePlugins, FilesThatAreNoQtPluginAreSkipped)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 0x7f are written, which cannot load as a Qt plugin.
    junk.write(QByteArray(4096, '\x7f'));
    junk.close();
    PicturePlugins plugins;
    plugins.load(dir.path());
    // Loading from a folder that does not exist adds nothing to the skipped list, which holds bare
    // file names.
    plugins.load(dir.filePath("no-such-folder"));
    EXPECT_EQ(plugins.count(), 0);
    EXPECT_EQ(plugins.skipped(), QStringList({"junk.so"}));
    // The filter still offers the built-in formats.
    const QString filter = pictureFilter(plugins.formats());
    EXPECT_TRUE(filter.contains(QStringLiteral("*.png")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.jpg")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.bmp")));
}
