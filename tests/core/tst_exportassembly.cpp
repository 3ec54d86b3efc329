/*
 * Tests for document assembly: chapter numbering of tree nodes, cutting RTF page lines at the
 * "//=" marker, and joining every node's title lines and page into one QTextDocument or one RTF
 * byte stream. The helper lines assembles into a fresh QTextDocument and turns it into one string
 * per line through describeLines. In the expected lists, "*" marks a line in the title font, and
 * "=>" marks a line that begins after a page break. The later tests check two things. The RTF
 * streamed page by page must match the RTF written from the whole assembled buffer. A progress
 * callback must be able to cancel both paths.
 */
#include "exportfixture.h"

#include "core/export/chapternumber.h"
#include "core/export/cutmarker.h"
#include "core/export/documentassembly.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"
#include "core/settings/appliedsettings.h"

#include <QBuffer>
#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace kelp;
using kelptest::addNode;
using kelptest::rtfPage;

namespace {

// The success of assembleDocument is only expected, not asserted. A failed assembly is reported as
// a test failure, and the lines of whatever the document holds are still returned for comparison.
QStringList lines(const DocumentModel &model, const AssemblyOptions &o)
{
    QTextDocument doc;
    EXPECT_TRUE(assembleDocument(model, o, doc));
    return kelptest::describeLines(doc, titleFontFamily());
}

// With chapterTitle1 cleared, the expected lists below show no title lines at all. Each node
// contributes an empty line, its page lines and a closing empty line, so tests can look at page
// text alone.
AssemblyOptions plain()
{
    AssemblyOptions o;
    o.chapterTitle1 = QString();
    return o;
}

} // namespace

// The table gives each node's number for shifts 0, 1 and 2. For example, shift 1 turns C's 3 into
// 2, B2's 2-2 into 1-2 and A2a's 1-2-1 into 1-1. A number that the shift takes to nothing, such as
// A's 1 or A1's 1-1 under shift 1, comes out as the empty string.
TEST(ChapterNumber, NumbersTheTreeWithAndWithoutShift)
{
    // A (A1, A2 (A2a)), B (B1, B2), C
    DocumentModel model;
    TreeNode *a = addNode(model, nullptr, "A");
    TreeNode *a1 = addNode(model, a, "A1");
    TreeNode *a2 = addNode(model, a, "A2");
    TreeNode *a2a = addNode(model, a2, "A2a");
    TreeNode *b = addNode(model, nullptr, "B");
    TreeNode *b1 = addNode(model, b, "B1");
    TreeNode *b2 = addNode(model, b, "B2");
    TreeNode *c = addNode(model, nullptr, "C");
    const struct
    {
        TreeNode *node;
        const char *shift0;
        const char *shift1;
        const char *shift2;
    } cases[] = {
        {a, "1", "", ""},
        {a1, "1-1", "", ""},
        {a2, "1-2", "1", ""},
        {a2a, "1-2-1", "1-1", ""},
        {b, "2", "1", ""},
        {b1, "2-1", "1-1", ""},
        {b2, "2-2", "1-2", ""},
        {c, "3", "2", "1"},
    };
    for (const auto &k : cases) {
        const QString caption = model.caption(k.node);
        EXPECT_EQ(chapterNumber(k.node, 0), QString::fromLatin1(k.shift0)) << caption.toStdString();
        EXPECT_EQ(chapterNumber(k.node, 1), QString::fromLatin1(k.shift1)) << caption.toStdString();
        EXPECT_EQ(chapterNumber(k.node, 2), QString::fromLatin1(k.shift2)) << caption.toStdString();
    }
    EXPECT_EQ(chapterNumber(nullptr, 0), QString());
    // A negative shift numbers from beyond 1.
    EXPECT_EQ(chapterNumber(a, -2), QStringLiteral("3"));
}

// Each expected output keeps the text before the first "//=" and the closing \par, and drops
// everything in between, including control words such as \b. The cut is only made when the line
// ends exactly in \par and the marker is not the first character.
TEST(CutMarker, CutsAParagraphLineAtItsFirstMarker)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"abc //= note\\par", "abc \\par"},
        {"abc //= one //= two\\par", "abc \\par"},
        {"\\f1 abc//=\\b note\\b0\\par", "\\f1 abc\\par"},
        {"x//=\\par", "x\\par"},
        // The marker at the very first character leaves the line whole.
        {"//=abc\\par", "//=abc\\par"},
        {"//=a //= b\\par", "//=a //= b\\par"},
        // Without a closing \par on the same line, nothing is cut.
        {"abc //= note", "abc //= note"},
        {"abc //= note\\par ", "abc //= note\\par "},
        {"abc / /= note\\par", "abc / /= note\\par"},
        {"", ""},
        {"\\par", "\\par"},
    };
    for (const auto &k : cases) {
        // The output starts as "<" so the test proves that appendCutLine appends to existing bytes
        // rather than replacing them.
        QByteArray out = "<";
        appendCutLine(out, k.in);
        EXPECT_EQ(out, QByteArray("<") + k.out) << k.in;
    }
}

// pageBody ends every line, the last one included, with CR LF. The cut is applied only when the
// flag is true, and a page with no lines gives no bytes, not even a line end.
TEST(CutMarker, PageBodyEndsEveryLineAndCutsOnlyWhenAsked)
{
    const PageLines page {"{\\rtf1 ", "abc //= note\\par", "}"};
    EXPECT_EQ(pageBody(page, true), QByteArray("{\\rtf1 \r\nabc \\par\r\n}\r\n"));
    EXPECT_EQ(pageBody(page, false), QByteArray("{\\rtf1 \r\nabc //= note\\par\r\n}\r\n"));
    EXPECT_EQ(pageBody(PageLines(), true), QByteArray());
}

// Each numbered caption is written as number, colon and caption, for example "1-1:A1".
// chapterTitle1 is written verbatim on its own title-font line above the caption.
TEST(DocumentAssembly, TitlesNumberedCaptionsAndPages)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    AssemblyOptions o;
    o.chapterTitle1 = QStringLiteral("//-----------------------//");
    o.chapterTitle2 = QStringLiteral("第%d章");
    EXPECT_EQ(lines(model, o),
        (QStringList {"*//-----------------------//", "*1:A", "", "a1", "a2", "",
            "=>*//-----------------------//", "*1-1:A1", "", "x", "",
            "=>*//-----------------------//", "*2:B", "", "", ""}));

    // Title3 is written as it is; a node without number shows its caption alone.
    o.chapterTitle1.clear();
    o.chapterTitle3 = QStringLiteral("---");
    // Adjust 1 applies shift 1 to the numbering. A (1) and A1 (1-1) lose their numbers and show
    // bare captions, and B (2) becomes "1:B". With page breaks off, no line carries the "=>" mark.
    o.chapterNumberAdjust = 1;
    o.pageBreakPerNode = false;
    EXPECT_EQ(lines(model, o),
        (QStringList {"*A", "*---", "", "a1", "a2", "", "*A1", "*---", "", "x", "", "*1:B", "*---",
            "", "", ""}));
}

TEST(DocumentAssembly, StoredDefaultsGiveTheTitleLineAlone)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    AppliedSettings settings;
    settings.print.chapterTitle1 = QStringLiteral("%s");
    // With both flags passed as true, the options come out with page breaks and marker cuts on. A
    // title of "%s" is written literally, and the expected lines show no caption line beneath it.
    const AssemblyOptions o = AssemblyOptions::fromSettings(settings, true, true);
    EXPECT_TRUE(o.pageBreakPerNode);
    EXPECT_TRUE(o.cutAtMarker);
    EXPECT_EQ(lines(model, o),
        (QStringList {"*%s", "", "a1", "a2", "", "=>*%s", "", "x", "", "=>*%s", "", "", ""}));
}

// The page break goes before every node except the one that comes first in document order. Node
// "first" is deleted and "third" is moved to the front. Page 3 then starts the document without a
// break, and page 2 follows one.
TEST(DocumentAssembly, OnlyTheFirstNodeInDocumentOrderHasNoPageBreak)
{
    DocumentModel model;
    TreeNode *first = addNode(model, nullptr, "first", rtfPage({"1"}));
    addNode(model, nullptr, "second", rtfPage({"2"}));
    // The node made first goes; a node made later is moved to the front.
    model.deleteNode(first);
    TreeNode *third = addNode(model, nullptr, "third", rtfPage({"3"}));
    ASSERT_TRUE(model.moveNode(third, model.firstNode(), MoveMode::Before));
    EXPECT_EQ(lines(model, plain()), (QStringList {"", "3", "", "=>", "2", ""}));

    AssemblyOptions noBreaks = plain();
    noBreaks.pageBreakPerNode = false;
    EXPECT_EQ(lines(model, noBreaks), (QStringList {"", "3", "", "", "2", ""}));

    // Printing and the RTF file follow the same rule.
    const QByteArray rtf = assembleDocumentRtf(model, plain());
    // With two nodes there is exactly one \pagebb in the RTF, and it comes after page 3's text,
    // matching the break before "2" in the QTextDocument.
    EXPECT_EQ(rtf.count("\\pagebb"), 1);
    EXPECT_LT(rtf.indexOf("3\\par"), rtf.indexOf("\\pagebb"));
}

TEST(DocumentAssembly, CutsPagesAtTheMarkerOnlyWhenAsked)
{
    DocumentModel model;
    addNode(model, nullptr, "A", rtfPage({"keep //= private", "//=whole", "next"}));
    AssemblyOptions o = plain();
    // plain() keeps the default cutAtMarker, which cuts the first line. "//=whole" survives
    // because its marker is the first character, and "next" has no marker.
    EXPECT_EQ(lines(model, o), (QStringList {"", "keep ", "//=whole", "next", ""}));
    o.cutAtMarker = false;
    EXPECT_EQ(lines(model, o), (QStringList {"", "keep //= private", "//=whole", "next", ""}));
}

// Page A's cut falls inside the {\b ...} group and leaves it unclosed, yet its following paragraph
// "after" is still read. Page B stops in mid-word and still gives "cut sh". Page C is not RTF, so
// each text line becomes a paragraph.
TEST(DocumentAssembly, BrokenAndPlainPagesAreTakenInAsFarAsTheyRead)
{
    DocumentModel model;
    // A cut that leaves a group open, a page that ends in the middle, a plain text page.
    addNode(model, nullptr, "A",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n\\pard{\\b bold //= \\b0}rest\\par\r\n"
        "after\\par\r\n}");
    addNode(model, nullptr, "B", "{\\rtf1\\ansi\\pard cut sh");
    addNode(model, nullptr, "C", "plain one\r\nplain two");
    const QStringList got = lines(model, plain());
    EXPECT_EQ(got.mid(0, 3), (QStringList {"", "bold ", "after"}));
    EXPECT_TRUE(got.contains(QStringLiteral("cut sh")));
    // The last four described lines show page C: it begins after a page break, each plain line
    // becomes its own line, and a closing empty line follows.
    EXPECT_EQ(got.mid(got.size() - 4), (QStringList {"=>", "plain one", "plain two", ""}));

    // The RTF holds all three and reads back with the same text.
    QTextDocument back;
    // Reading the streamed RTF back must give the same plain text as the direct assembly, so no
    // broken page swallows the pages after it.
    richtext::readRtf(back, assembleDocumentRtf(model, plain()));
    QTextDocument direct;
    assembleDocument(model, plain(), direct);
    EXPECT_EQ(back.toPlainText(), direct.toPlainText());
}

namespace {

// Where two RTF texts part, for the failure message.
std::string firstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const qsizetype from = qMax<qsizetype>(0, at - 80);
    return "differ at " + std::to_string(at) + ":\n  " + a.mid(from, 200).toStdString() + "\n  "
        + b.mid(from, 200).toStdString();
}

// A round trip through the reader and the writer brings two RTF texts that read alike to the
// writer's own form. The corpus test compares through it rather than comparing raw bytes.
QByteArray rewritten(const QByteArray &rtf)
{
    QTextDocument doc;
    richtext::readRtf(doc, rtf);
    return richtext::writeRtf(doc);
}

} // namespace

TEST(DocumentAssembly, PageByPageRtfEqualsTheRtfOfTheWholeBuffer)
{
    // Pages with several faces, sizes, colours, a bulleted and a numbered list, a link
    // field and a cut note, with and without titles: the same bytes either way.
    DocumentModel model;
    kelptest::buildSmallTree(model);
    {
        // The page is built in an editor document and stored as writer RTF. It mixes two faces and
        // sizes, a red run, a cut note, and a bullet list followed by a decimal list.
        QTextDocument page;
        QTextCursor c(&page);
        QTextCharFormat red = kelptest::face(QStringLiteral("Arial"), 14);
        red.setForeground(QColor(200, 0, 0));
        c.insertText(QStringLiteral("red "), red);
        c.insertText(
            QStringLiteral("明朝 //= note"), kelptest::face(QStringLiteral("ＭＳ 明朝"), 9));
        c.insertBlock();
        c.createList(QTextListFormat::ListDisc);
        c.insertText(QStringLiteral("bullet"));
        c.insertBlock();
        c.insertText(QStringLiteral("bullet 2"));
        c.insertBlock();
        c.createList(QTextListFormat::ListDecimal);
        c.insertText(QStringLiteral("numbered"));
        addNode(model, model.firstNode(), "formats", richtext::writeRtf(page));
    }
    addNode(model, nullptr, "link",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\r\n\\pard{\\field{\\*\\fldinst{HYPERLINK "
        "\"http://example.com\"}}{\\fldrslt{\\ul\\cf1 site}}} after\\par\r\n}");
    addNode(model, nullptr, "after", rtfPage({"end //= cut"}));

    AssemblyOptions titled;
    titled.chapterTitle1 = QStringLiteral("%s");
    titled.chapterTitle2 = QStringLiteral("x");
    titled.chapterTitle3 = QStringLiteral("---");
    // For each option set, the writer's RTF of the whole assembled document is the reference. The
    // streamed bytes must equal it exactly, and writing to a device must produce the same bytes as
    // the streamed array.
    for (const AssemblyOptions &o : {plain(), titled}) {
        QTextDocument whole;
        ASSERT_TRUE(assembleDocument(model, o, whole));
        const QByteArray expected = richtext::writeRtf(whole);
        const QByteArray streamed = assembleDocumentRtf(model, o);
        EXPECT_TRUE(streamed == expected) << firstDifference(streamed, expected);
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        ASSERT_TRUE(writeDocumentRtf(model, o, file));
        EXPECT_EQ(file.data(), streamed);
    }
}

TEST(DocumentAssembly, PageByPageRtfReadsAsTheWholeBufferForEveryCorpusPage)
{
    KELP_REQUIRE_CORPUS();
    // Tables, pictures, nested lists, foreign code pages. Only the colour table may be in
    // another order (cell colours come first in a whole document, page by page they come
    // with their page), so both are compared as they read back.
    DocumentModel model;
    const QDir dir(kelptest::corpusPath(QStringLiteral("rtf")));
    // Each corpus file is read and written again before it is added, so every page is stored in
    // the writer's own form, as the editor would store it.
    for (const QString &name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        QTextDocument page;
        richtext::readRtf(page, kelptest::readAll(dir.filePath(name)));
        addNode(model, nullptr, name.toUtf8().constData(), richtext::writeRtf(page));
    }
    // The check requires more than 20 corpus pages, so that an empty or missing folder cannot pass
    // the comparison trivially.
    ASSERT_GT(model.nodeCount(), 20);
    QTextDocument whole;
    ASSERT_TRUE(assembleDocument(model, AssemblyOptions(), whole));
    const QByteArray expected = rewritten(richtext::writeRtf(whole));
    const QByteArray streamed = rewritten(assembleDocumentRtf(model, AssemblyOptions()));
    EXPECT_TRUE(streamed == expected) << firstDifference(streamed, expected);
}

TEST(DocumentAssembly, ProgressCountsNodesAndCanCancel)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    QList<qint64> seen;
    // The callback is given the number of nodes done and the total, which is 3 for the small tree.
    // Returning false stops the work. Here it returns true for 1 and false for 2, so it is called
    // exactly twice, and a cancelled stream gives no bytes.
    EXPECT_FALSE(assembleDocumentRtf(model, plain(), [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 3);
        seen.append(done);
        return done < 2;
    }).size());
    EXPECT_EQ(seen, (QList<qint64> {1, 2}));
    QTextDocument doc;
    // assembleDocument reports a cancel by returning false, and it reports success when the
    // callback always agrees.
    EXPECT_FALSE(assembleDocument(model, plain(), doc, [](qint64, qint64) { return false; }));
    EXPECT_TRUE(assembleDocument(model, plain(), doc, [](qint64, qint64) { return true; }));
}

TEST(DocumentAssembly, AnEmptyDocumentGivesAnEmptyRichText)
{
    DocumentModel model;
    // With no nodes, the RTF still has its opening group and closing brace with CR LF.
    const QByteArray rtf = assembleDocumentRtf(model, AssemblyOptions());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    // Text already in the target document is removed: assembling an empty model leaves the
    // document empty and still reports success.
    EXPECT_TRUE(assembleDocument(model, AssemblyOptions(), doc));
    EXPECT_TRUE(doc.isEmpty());
}
