// Files embedded as objects: the OLE 1 package form both ways, the group a page keeps,
// and damaged object data.

#include "core/page/embeddedobject.h"
#include "core/page/objectpackage.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace kelp::richtext;

namespace {

PackagedFile sampleFile()
{
    PackagedFile f;
    f.label = QStringLiteral("報告.txt");
    f.fileName = QStringLiteral("C:\\work\\報告.txt");
    // The literal holds a NUL in the middle, so the length comes from sizeof minus the literal's
    // own terminator; building the array from the pointer alone would stop at that NUL.
    static const char bytes[] = "line one\r\n\0binary\xff";
    f.contents = QByteArray(bytes, sizeof bytes - 1); // a NUL and a high byte inside
    return f;
}

} // namespace

// packageNativeData gives the package body, which starts with bytes 0x02 0x00 and ends with the
// file's raw contents. packageObjectData wraps that body in the object header and trailer, and
// packagedFileFromObjectData must restore all three fields.
TEST(ObjectPackage, ObjectDataHasTheOle1PackageLayoutAndReadsBack)
{
    const PackagedFile file = sampleFile();
    const QByteArray data = packageObjectData(file);
    // Version 0x0501, embedded, class name "Package" with its terminating NUL.
    EXPECT_TRUE(data.startsWith(
        QByteArray("\x01\x05\x00\x00\x02\x00\x00\x00\x08\x00\x00\x00Package\x00", 20)));
    EXPECT_TRUE(data.endsWith(QByteArray("\x01\x05\x00\x00\x00\x00\x00\x00", 8)));
    const QByteArray native = packageNativeData(file);
    EXPECT_TRUE(native.startsWith(QByteArray("\x02\x00", 2)));
    EXPECT_TRUE(native.endsWith(file.contents));

    const std::optional<PackagedFile> back = packagedFileFromObjectData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->label, file.label);
    EXPECT_EQ(back->fileName, file.fileName);
    EXPECT_EQ(back->contents, file.contents);
}

TEST(ObjectPackage, DamagedObjectDataGivesNothing)
{
    const QByteArray good = packageObjectData(sampleFile());
    // Every row must give an empty optional: no data, a header cut after 10 bytes, native data cut
    // short, the class name altered at offset 12 (after the three 4-byte header fields), the
    // format field changed, and bytes that are all 0xff.
    const QByteArray rows[] = {
        {},
        good.left(10),
        good.left(good.size() - 20), // native data cut short
        QByteArray(good).replace(12, 7, "Paxkage"),
        QByteArray(good).replace(4, 1, "\x01"), // a linked object
        QByteArray(64, '\xff'),
    };
    for (const QByteArray &data : rows)
        EXPECT_FALSE(packagedFileFromObjectData(data)) << data.toHex().toStdString();
}

// insertPackage places the object with the shown image as its picture. Saved RTF must carry both
// the object group and a metafile result picture, and after reading it back the kept group must
// still decode to the same file.
TEST(ObjectPackage, PageKeepsTheGroupAndShowsItsResultPicture)
{
    QImage shown(16, 12, QImage::Format_RGB32);
    shown.fill(QColor(0, 128, 255));
    QTextDocument page;
    QTextCursor cursor(&page);
    insertPackage(cursor, sampleFile(), shown);

    const QByteArray saved = writeRtf(page);
    EXPECT_TRUE(saved.contains("{\\object\\objemb{\\*\\objclass Package}")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("{\\result{\\pict\\wmetafile8"));
    QTextDocument reopened;
    readRtf(reopened, saved);
    EmbeddedObject o;
    // Scans positions until the first one where objectAt reports an object, since the object's
    // position in the reopened page is not fixed.
    for (int p = 0; p < reopened.characterCount() && !o.found; ++p)
        o = objectAt(reopened, p);
    ASSERT_TRUE(o.found);
    EXPECT_TRUE(o.isObject);
    ASSERT_FALSE(o.picture.isNull());
    EXPECT_EQ(o.picture.convertToFormat(QImage::Format_RGB32), shown);
    const std::optional<PackagedFile> back = packagedFileFromGroup(o.originalGroup);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->contents, sampleFile().contents);
    EXPECT_EQ(back->label, sampleFile().label);
}
