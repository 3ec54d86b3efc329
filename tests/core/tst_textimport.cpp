/*
 * Tests the plain-text import that turns lines into a node tree. A line starting with full stops
 * becomes a heading whose number of stops is its depth. Any other line joins the page of the
 * heading above it. Where a heading or body line has no parent at its level, a node captioned
 * 新規ノード fills the gap. Further tests cover where imported nodes attach next to an anchor, the
 * failure on an absurdly deep heading, UTF-8 detection with caption replacement and rich-text
 * pages, and an RTF file with binary picture bytes arriving as one page.
 */
#include "testutil.h"
#include "treedump.h"

#include "core/kpa/textimport.h"
#include "core/rtf/rtfreader.h"
#include "core/system/cp932.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

using namespace kelp;

TEST(TextImport, Cases)
{
    struct Row
    {
        const char *name;
        QByteArray text;
        QString tree;
    };
    // dumpTree indents captions two blanks per level and puts page lines in braces, separated by
    // "|". In the first row, ".A" is level 1, "..B" is level 2 under A, "text" becomes B's page,
    // and ".C" climbs back to level 1. In the "only full stops" row, "..." asks for level 3 with
    // an empty caption, so two 新規ノード nodes fill levels 1 and 2.
    const Row rows[] = {
        {"headings and a body line", ".A\r\n..B\r\ntext\r\n.C\r\n", "A\n  B {text}\nC"},
        {"no heading: one node with the whole file", "{\\rtf1 x}\r\nline 2\r\n",
            "新規ノード {{\\rtf1 x}|line 2}"},
        {"empty file", "", ""},
        {"only full stops: an empty caption", "...\r\n", "新規ノード\n  新規ノード\n    "},
        {"blank then full stop is a body line", " .x\r\n", "新規ノード { .x}"},
        {"body before the first heading takes the level-1 heading as child", "intro\r\n.A\r\n",
            "新規ノード {intro}\n  A"},
        {"first heading of level 3", "...deep\r\n", "新規ノード\n  新規ノード\n    deep"},
        {"heading text kept with its blanks", ".  spaced \r\n", "  spaced "},
        {"climbing several levels", ".A\r\n..B\r\n...C\r\n.D\r\n", "A\n  B\n    C\nD"},
        {"empty lines are body lines", ".A\r\n\r\n\r\n", "A {|}"},
        {"CR and LF line ends", ".A\rx\ny\r\n", "A {x|y}"},
        {"markup-looking lines stay page lines", "<chapter>x\r\n<group>\r\n",
            "新規ノード {<chapter>x|<group>}"},
    };
    for (const Row &r : rows) {
        DocumentModel m;
        // A null anchor with AddChildLast puts the nodes at the top level. nodesAdded must equal
        // the whole node count, so filler nodes count too: "...deep" adds three.
        const ReadResult result = importTextBytes(m, r.text, nullptr, AttachMode::AddChildLast);
        EXPECT_TRUE(result.ok) << r.name;
        EXPECT_EQ(dumpTree(m), r.tree) << r.name;
        EXPECT_EQ(result.nodesAdded, m.nodeCount()) << r.name;
    }
}

// In dumpTree, " *" marks the focused node. After the first import, X keeps both the focus and the
// selection, and the imported nodes follow X's existing child.
TEST(TextImport, GoesBelowTheAnchorAndLeavesFocusAlone)
{
    DocumentModel m;
    TreeNode *x = m.addChild(nullptr);
    m.setCaption(x, QStringLiteral("X"));
    m.setCaption(m.addChild(x), QStringLiteral("old"));
    m.setFocusedNode(x);
    m.selectNode(x);
    importTextBytes(m, ".A\r\n..B\r\n.C\r\n", x, AttachMode::AddChildLast);
    EXPECT_EQ(dumpTree(m), QString("X *\n  old\n  A\n    B\n  C"));
    EXPECT_EQ(m.selectedNodes(), QList<TreeNode *> {x});

    // With InsertBefore, the holder node for the leading body line lands before X and becomes
    // top-level node 0. H comes in as its child, as in the "body before the first heading" row.
    importTextBytes(m, "body\r\n.H\r\n", x, AttachMode::InsertBefore);
    EXPECT_EQ(m.caption(m.topLevelNode(0)), QStringLiteral("新規ノード"));
    EXPECT_EQ(m.caption(m.topLevelNode(0)->child(0)), QStringLiteral("H"));
}

TEST(TextImport, AbsurdlyDeepHeadingsFailInsteadOfMakingANodePerByte)
{
    // One 200 MB line of full stops would otherwise be 200 million nested nodes.
    QByteArray text = ".A\r\nbody\r\n";
    // 200 MiB of full stops follows one complete heading. The import must fail with a message,
    // keep the already-built "A {body}", and count only A as added.
    text.append(QByteArray(200 * 1024 * 1024, '.'));
    DocumentModel m;
    const ReadResult r = importTextBytes(m, text, nullptr, AttachMode::AddChildLast);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(dumpTree(m), QString("A {body}")); // what came before stays
    EXPECT_EQ(r.nodesAdded, 1);
}

TEST(TextImport, UnreadableFileAddsNothing)
{
    DocumentModel m;
    // A path that cannot be opened gives ok false, a non-empty error and an untouched model.
    const ReadResult r
        = importText(m, QStringLiteral("/nonexistent/file.txt"), nullptr, AttachMode::AddChildLast);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(m.nodeCount(), 0);
}

namespace {

// Page lines are stored one per entry, so joining them with CRLF rebuilds the page bytes for RTF
// parsing.
QByteArray pageOf(const TreeNode *node)
{
    return node->data().content.join("\r\n");
}

// Renders the RTF through readRtf, so tests compare the visible text rather than the markup.
QString shownText(const QByteArray &rtf)
{
    QTextDocument doc;
    richtext::readRtf(doc, rtf);
    return doc.toPlainText();
}

} // namespace

TEST(TextImport, Utf8FilesAreReadAsUtf8AndNothingIsLost)
{
    struct Row
    {
        const char *name;
        QByteArray file;
        TextImportEncoding encoding;
        // The last field is true when any caption had a character replaced.
        QString tree; // captions, and pages that stay plain lines
        bool captionsReplaced;
    };
    const QByteArray jp = "\xE8\xA6\x8B\xE5\x87\xBA\xE3\x81\x97"; // 見出し
    // Pages are shown byte for byte (see treedump.h).
    const auto sjisPage
        = [](const char *utf8) { return QString::fromLatin1(kelptest::sjis(utf8)); };
    const Row rows[] = {
        {"UTF-8 Japanese becomes Shift-JIS", "." + jp + "\nこんにちは\n",
            TextImportEncoding::Detect, "見出し {" + sjisPage("こんにちは") + "}", false},
        {"byte order mark with ASCII only", "\xEF\xBB\xBF.A\nx\n", TextImportEncoding::Detect,
            "A {x}", false},
        {"Shift-JIS stays as it is", kelptest::sjis(".見出し\nかな\n"), TextImportEncoding::Detect,
            "見出し {" + sjisPage("かな") + "}", false},
        {"a damaged document is always Shift-JIS", "." + jp + "\n", TextImportEncoding::ShiftJis,
            cp932::toUnicode(jp), false},
        {"a caption Shift-JIS cannot hold takes ?",
            ".A\xF0\x9F\x98\x80"
            "B\n",
            TextImportEncoding::Detect, "A?B", true},
    };
    // The process id in the file name keeps concurrent test processes from sharing one file.
    const QString path = QDir::temp().filePath(
        QStringLiteral("kelp-import-%1.txt").arg(QCoreApplication::applicationPid()));
    for (const Row &r : rows) {
        ASSERT_TRUE(kelptest::writeAll(path, r.file));
        DocumentModel m;
        bool replaced = false;
        // replaced is an out-parameter that reports whether a caption lost a character.
        const ReadResult result
            = importText(m, path, nullptr, AttachMode::AddChildLast, r.encoding, &replaced);
        EXPECT_TRUE(result.ok) << r.name;
        EXPECT_EQ(dumpTree(m), r.tree) << r.name;
        EXPECT_EQ(replaced, r.captionsReplaced) << r.name;
    }

    // A page line with a character Shift-JIS cannot hold makes the page rich text that
    // holds it; the page's other lines come along.
    ASSERT_TRUE(kelptest::writeAll(path, ".N\nfirst\nsmile \xF0\x9F\x98\x80 ok\nlast\n"));
    DocumentModel m;
    importText(m, path, nullptr, AttachMode::AddChildLast);
    ASSERT_EQ(m.nodeCount(), 1);
    // The unencodable line turns the whole page into RTF starting with "{\rtf1", and readRtf must
    // show all three lines.
    const QByteArray page = pageOf(m.firstNode());
    EXPECT_TRUE(page.startsWith("{\\rtf1")) << page.constData();
    EXPECT_EQ(shownText(page), QStringLiteral("first\nsmile \U0001F600 ok\nlast"));
    QFile::remove(path);
}

// Picture bytes in \bin form hold NUL bytes and line ends; the whole page still arrives.
TEST(TextImport, RtfFileWithBinaryPictureArrivesWhole)
{
    QImage image(3, 3, QImage::Format_RGB32);
    // The ASSERT below checks that the PNG really holds a NUL byte, which the test depends on.
    image.fill(Qt::black); // a black PNG holds NUL bytes
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    ASSERT_TRUE(png.data().contains('\0'));
    // \bin is followed by the exact byte count and one blank, then the raw PNG bytes, which may
    // include CR, LF and NUL.
    const QByteArray file = "{\\rtf1\\ansi before{\\pict\\pngblip\\picw3\\pich3 \\bin"
        + QByteArray::number(png.data().size()) + " " + png.data() + "}after\\par}\r\n";
    const QString path = QDir::temp().filePath(
        QStringLiteral("kelp-import-%1.rtf").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(kelptest::writeAll(path, file));
    DocumentModel m;
    importText(m, path, nullptr, AttachMode::AddChildLast);
    QFile::remove(path);
    ASSERT_EQ(m.nodeCount(), 1);
    const QByteArray page = pageOf(m.firstNode());
    QTextDocument doc;
    richtext::readRtf(doc, page);
    // The picture shows as U+FFFC between the two words.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("before\uFFFCafter"));
    QTextCursor c(&doc);
    // "before" is six characters, so the picture is character 6. A cursor at position 7 reports
    // the format of the character just before it, the image.
    c.setPosition(7);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    ASSERT_TRUE(f.isValid());
    // The image is looked up by its format name among the document's resources. A 3 by 3 size
    // shows that every picture byte survived the import.
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(3, 3));
}
