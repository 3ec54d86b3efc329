/*
 * Tests the text, RTF and OPML exports, and the fast scan that extracts a page's plain text.
 * ExportTextTest gives each test its own temporary folder and reads files back from it.
 * describeTree flattens a tree into captions with depth dots plus page text, so an outline export
 * that is imported again can be compared with the original. The last test checks
 * pagePlainTextUnicode against a full load through the RTF reader. It uses hand-written pages,
 * corpus pages and pages generated by kelptool, and it also counts how often the fast scan alone
 * can answer.
 */
#include "exportfixture.h"

#include "core/export/exportformats.h"
#include "core/export/opmlexport.h"
#include "core/export/rtfexport.h"
#include "core/export/textexport.h"
#include "core/kpa/kpareader.h"
#include "core/kpa/textimport.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QXmlStreamReader>

using namespace kelp;
using kelptest::addNode;
using kelptest::rtfPage;
using kelptest::sjis;

namespace {

// The folder is created with the fixture and removed when it is destroyed, so files from one test
// never reach another.
class ExportTextTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray read(const QString &name) const { return kelptest::readAll(path(name)); }
    // The file's lines, CP932 decoded; every line must end with CR LF.
    QStringList textLines(const QString &name) const
    {
        const QByteArray bytes = read(name);
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
        QStringList lines = cp932::toUnicode(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    QStringList filesInFolder() const { return QDir(m_dir.path()).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
};

// Captions and page text of every node in document order, with the depth in dots.
QStringList describeTree(const DocumentModel &model)
{
    QStringList out;
    for (const TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
        out << QString(n->depth(), QLatin1Char('.')) + model.caption(n);
        out << cp932::toUnicode(pagePlainText(n->data().content));
    }
    return out;
}

} // namespace

TEST_F(ExportTextTest, FlatTextMarksCaptionsAndSeparatesNodes)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    ASSERT_TRUE(exportDocumentText(model, path("flat.txt")).ok());
    // B's page was never stored: its empty page is an empty line, then the separator.
    EXPECT_EQ(
        textLines("flat.txt"), (QStringList {"■A", "a1", "a2", "", "■A1", "x", "", "■B", "", ""}));
}

TEST_F(ExportTextTest, HierarchicalTextGivesDepthInDots)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    ASSERT_TRUE(exportOutlineText(model, path("outline.txt")).ok());
    // Unlike the flat export, no separator line follows a node. The trailing empty line is B's
    // empty page.
    EXPECT_EQ(textLines("outline.txt"), (QStringList {".A", "a1", "a2", "..A1", "x", ".B", ""}));
}

TEST_F(ExportTextTest, HierarchicalTextImportsBackAsTheSameTree)
{
    DocumentModel model;
    TreeNode *a = addNode(
        model, nullptr, "第一章", rtfPage({"本文です。", "", "<nlink>リンク先</nlink>を見る"}));
    TreeNode *a1 = addNode(model, a, "節 1", rtfPage({"一行"}));
    addNode(model, a1, "項", "plain page\r\nsecond line");
    addNode(model, a, "節 2");
    addNode(model, nullptr, "終わり", rtfPage({"last"}));
    ASSERT_TRUE(exportOutlineText(model, path("round.txt")).ok());
    EXPECT_EQ(textLines("round.txt").mid(0, 4),
        (QStringList {".第一章", "本文です。", "", "<nlink>リンク先</nlink>を見る"}));

    DocumentModel back;
    // The file is imported into an empty model. The tree that results, with captions, depths and
    // page text, must match the exported one.
    const ReadResult r = importText(back, path("round.txt"), nullptr, AttachMode::AddChildLast);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(describeTree(back), describeTree(model));

    // Exported again, the imported tree gives the same file.
    ASSERT_TRUE(exportOutlineText(back, path("again.txt")).ok());
    EXPECT_EQ(read("again.txt"), read("round.txt"));
}

TEST_F(ExportTextTest, PageTextIsThePlainTextOfTheEditorsPage)
{
    QTextDocument page;
    richtext::readRtf(page, rtfPage({"一行目", "<nlink>Chapter</nlink> two"}));
    // The page is marked unmodified first, so the check at the end shows whether either export
    // changed it.
    page.setModified(false);
    ASSERT_TRUE(exportPageText(page, path("page.txt")).ok());
    // The page text is written as CP932, with lines joined by CR LF and no line end after the last
    // line.
    EXPECT_EQ(read("page.txt"), sjis("一行目\r\n<nlink>Chapter</nlink> two"));
    ASSERT_TRUE(exportPageRtf(page, path("page.rtf")).ok());
    EXPECT_EQ(read("page.rtf"), richtext::writeRtf(page));
    // The page is read, never changed.
    EXPECT_FALSE(page.isModified());
}

TEST_F(ExportTextTest, AFileThatCannotBeWrittenFailsClearlyAndLeavesNothing)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    QTextDocument page;
    page.setPlainText(QStringLiteral("x"));
    const QString missing = path("no such folder/out.txt");
    // path("") is the temporary folder itself, so that export meets a folder where its file should
    // be.
    const ExportResult results[] = {
        exportDocumentText(model, missing),
        exportOutlineText(model, missing),
        exportDocumentRtf(model, missing, AssemblyOptions()),
        exportOpml(model, missing, QStringLiteral("t")),
        exportPageText(page, missing),
        exportPageRtf(page, missing),
        // A folder where the file should be.
        exportDocumentText(model, path("")),
    };
    for (const ExportResult &r : results) {
        EXPECT_EQ(r.status, ExportResult::Status::Failed);
        // Each message starts with 「 and has at least one character before the line break that
        // introduces the reason.
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("「"))) << r.error.toStdString();
        EXPECT_GT(r.error.indexOf(QLatin1Char('\n')), 0) << "the reason follows";
    }
    // No failed export may leave a partial or temporary file in the folder.
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ExportTextTest, AWriteRefusedHalfwayKeepsTheOldFile)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    ASSERT_TRUE(kelptest::writeAll(path("old.txt"), "old"));
    // A cancel halfway leaves the old file as it was, and no temporary file.
    const ExportResult cancelled
        = exportDocumentText(model, path("old.txt"), [](qint64 done, qint64) { return done < 2; });
    EXPECT_EQ(cancelled.status, ExportResult::Status::Cancelled);
    EXPECT_EQ(read("old.txt"), QByteArray("old"));
    EXPECT_EQ(filesInFolder(), QStringList {"old.txt"});
    // A device that refuses the bytes.
    QFile full(QStringLiteral("/dev/full"));
    // Writing to /dev/full fails for lack of space. Unbuffered makes the failure appear at the
    // write itself. Systems without that device skip the check.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full to fill";
    EXPECT_FALSE(writeDocumentText(model, full));
}

TEST_F(ExportTextTest, OpmlIsWellFormedWithEachPageInItsNote)
{
    DocumentModel model;
    kelptest::buildSmallTree(model);
    // In the small tree the node with id 2 is B, which the expected ".B" entry confirms. C is
    // added beneath it.
    TreeNode *b = model.nodeById(2);
    ASSERT_TRUE(b);
    TreeNode *c = addNode(model, b, "C & <D> \"q\"", rtfPage({"tab\there", "x & <x>"}));
    // A control character has no place in XML and is left out.
    model.setCaptionBytes(c, "C\x07 & <D> \"q\"");
    addNode(model, c, "deep", rtfPage({"d"}));
    ASSERT_TRUE(exportOpml(model, path("tree.opml"), QStringLiteral("文書 <1>")).ok());

    QXmlStreamReader xml(read("tree.opml"));
    QStringList seen;
    // depth rises at each outline start and falls at each outline end, so each entry's dots show
    // its nesting. The _note value, when present, follows a "|".
    int depth = 0;
    QString title;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("opml")) {
            EXPECT_EQ(xml.attributes().value(QLatin1String("version")), QLatin1String("2.0"));
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("title"))
            title = xml.readElementText();
        if (xml.isStartElement() && xml.name() == QLatin1String("outline")) {
            ++depth;
            const QXmlStreamAttributes a = xml.attributes();
            seen << QString(depth, QLatin1Char('.')) + a.value(QLatin1String("text")).toString()
                    + (a.hasAttribute(QLatin1String("_note"))
                            ? QLatin1Char('|') + a.value(QLatin1String("_note")).toString()
                            : QString());
        }
        if (xml.isEndElement() && xml.name() == QLatin1String("outline"))
            --depth;
    }
    // Both the parse error check and the equality with the exported title prove that the title's <
    // and > were escaped.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(title, QStringLiteral("文書 <1>"));
    // Line ends and tabs stay.
    EXPECT_EQ(seen,
        (QStringList {
            ".A|a1\na2", "..A1|x", ".B", "..C & <D> \"q\"|tab\there\nx & <x>", "...deep|d"}));
    EXPECT_TRUE(read("tree.opml").startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

namespace {

// The full load through loadPageBytes and the reader's plainText is the reference that the fast
// scan must match.
QString loadedText(const QByteArray &page)
{
    QTextDocument doc;
    richtext::loadPageBytes(doc, page);
    return richtext::plainText(doc);
}

PageLines linesOf(const QByteArray &page)
{
    // The page is split at LF and a trailing CR is removed, so both CR LF and bare LF lines give
    // the same PageLines.
    PageLines lines;
    for (const QByteArray &line : page.split('\n'))
        lines.append(line.endsWith('\r') ? line.chopped(1) : line);
    return lines;
}

} // namespace

TEST(PagePlainText, TheFastScanGivesTheLoadedPagesTextWheneverItIsUsed)
{
    // The hand-written pages cover plain pages, a page as Windows writes it, and pages whose last
    // paragraph is unterminated. The last five use hidden text, a table, a page break, list text
    // and an unknown destination.
    QList<QByteArray> pages = {
        rtfPage({"一行目", "<nlink>Chapter</nlink> two", "", "tab\there"}),
        rtfPage({"only"}),
        rtfPage({}),
        // As Windows writes a page: its generator group, \lang words, \u with a fallback.
        "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fswiss"
        "\\fprq2\\fcharset128 \\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83"
        "\\'4e;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Msftedit "
        "5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs20 a\\cf1\\b b\\b0\\cf0 "
        "\\u8364?\\~x\\par\r\n{\\i grouped}\\line next\\par\r\n\\par\r\n}\r\n",
        // A last paragraph without its end, a page without any.
        "{\\rtf1\\ansi a\\par b}",
        "{\\rtf1\\ansi}",
        // What the scan must leave to the reader.
        "{\\rtf1\\ansi a{\\v hidden}b\\par}",
        "{\\rtf1\\ansi\\trowd\\cellx1000\\intbl a\\cell b\\cell\\row\\pard after\\par}",
        "{\\rtf1\\ansi a\\page b\\par}",
        "{\\rtf1\\ansi{\\pntext 1.\\tab}a\\par}",
        "{\\rtf1\\ansi a{\\*\\unknown x}b\\par}",
    };
    // When a corpus is present, each corpus file is added twice, once raw and once after a round
    // trip through the reader and the writer.
    if (!kelptest::corpusRoot().isEmpty()) {
        const QDir dir(kelptest::corpusPath(QStringLiteral("rtf")));
        for (const QString &name : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
            const QByteArray bytes = kelptest::readAll(dir.filePath(name));
            pages << bytes;
            QTextDocument doc;
            richtext::readRtf(doc, bytes);
            pages << richtext::writeRtf(doc);
        }
    }
    // The pages kelptool generates for the benchmarks.
    QTemporaryDir dir;
    const QString generated = dir.filePath(QStringLiteral("g.kpa"));
    // kelptool writes a 60-node document with pages of about 3000 bytes, and each node's page
    // lines are added as one page.
    ASSERT_EQ(QProcess::execute(QStringLiteral(KELPTOOL_PATH),
                  {"generate", "--nodes", "60", "--page-bytes", "3000", generated}),
        0);
    DocumentModel model;
    ASSERT_TRUE(readDocument(model, generated, nullptr, AttachMode::AddChildLast, true).ok);
    for (const TreeNode *n = model.firstNode(); n; n = model.nextNode(n))
        pages << n->data().content.join("\r\n");

    int scanned = 0;
    // Whatever path pagePlainTextUnicode takes, its text must equal the full load. scanned counts
    // the pages that scanReadsPageExactly accepts.
    for (const QByteArray &page : std::as_const(pages)) {
        const PageLines lines = linesOf(page);
        const QString expected = loadedText(lines.join("\r\n"));
        EXPECT_EQ(pagePlainTextUnicode(lines), expected) << page.left(300).toStdString();
        scanned += scanReadsPageExactly(lines.join("\r\n")) ? 1 : 0;
    }
    // The fast way is taken for the editor's ordinary pages, not only for toy ones.
    EXPECT_TRUE(scanReadsPageExactly(pages[0]));
    EXPECT_TRUE(scanReadsPageExactly(pages[3]));
    // pages[6] has a hidden {\v ...} group, which must not be accepted by the scan.
    EXPECT_FALSE(scanReadsPageExactly(pages[6]));
    // At least 65 pages must take the fast path, as many as the 60 generated pages plus five more.
    EXPECT_GE(scanned, 60 + 5);
}
