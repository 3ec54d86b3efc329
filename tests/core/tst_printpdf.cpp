// kelptool print: the PDF that document and page printing make without a printer, read
// back with poppler (pdfinfo, pdftotext, pdffonts).

#include "testutil.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

struct ToolResult
{
    // It stays -1 when the process did not exit normally.
    int exitCode = -1;
    QString out;
    QString err;
};

ToolResult run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // The program gets two minutes, then is killed; the second wait collects it after the kill.
    if (!p.waitForFinished(120000))
        p.kill();
    p.waitForFinished();
    // A crash or a kill gives exit code -1; both output streams are decoded as UTF-8.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

ToolResult kelptool(const QStringList &args)
{
    // KELPTOOL_PATH must be defined by the build as the tool's path.
    return run(QStringLiteral(KELPTOOL_PATH), args);
}

bool havePoppler()
{
    // All three poppler tools must be on the PATH, or the PDF cannot be read back.
    for (const char *tool : {"pdfinfo", "pdftotext", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// The do/while(false) wrapper makes the skip a single statement, usable anywhere a statement is.
#define REQUIRE_POPPLER()                                                                          \
    do {                                                                                           \
        if (!havePoppler())                                                                        \
            GTEST_SKIP() << "poppler-utils missing (KELP_PRINT_DEPS=1 scripts/setup.sh)";          \
    } while (false)

QStringList pageLines(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    // pdftotext prints pages n to n to stdout. Splitting at newlines together with the whitespace
    // around them, and dropping empty parts, removes blank lines and indentation.
    return run(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")})
        .out.split(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), Qt::SkipEmptyParts);
}

int pageCount(const QString &pdf)
{
    // The count is taken from pdfinfo's "Pages:" line; without it the result is -1.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(run(QStringLiteral("pdfinfo"), {pdf}).out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString withoutSpace(QString text)
{
    // Removing all whitespace lets text be compared regardless of where lines wrapped.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace

// The whole document: every page's text once and in order, a header and a footer with the
// right numbers on every page, the fonts embedded.
TEST(PrintPdf, DocumentPagesInOrderWithNumberedLines)
{
    REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QString doc = dir.filePath("gen.kpa");
    // Four generated nodes of about 30000 page bytes each, with a fixed seed so the document is
    // the same on every run.
    ASSERT_EQ(kelptool({"generate", "--nodes", "4", "--page-bytes", "30000", "--seed", "7", doc})
                  .exitCode,
        0);
    const QString pdf = dir.filePath("out.pdf");
    // The settings path names a file in the new temporary folder that this test never creates.
    const ToolResult print = kelptool({"print", "--pdf", pdf, "--settings",
        dir.filePath("none.ini"), "--header", "ヘッダ %P%", "--footer", "Page %P% / %PT%", doc});
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 5) << "every node starts a page, and the pages are longer than one";
    EXPECT_TRUE(print.out.contains(QStringLiteral("%1 pages").arg(pages)));

    QString printed;
    for (int i = 1; i <= pages; ++i) {
        QStringList lines = pageLines(pdf, i);
        ASSERT_GE(lines.size(), 3) << "page " << i;
        // Each page's first line is the header with that page's number, and its last line is the
        // footer with the total page count.
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("ヘッダ %1").arg(i));
        EXPECT_EQ(lines.takeLast(), QStringLiteral("Page %1 / %2").arg(i).arg(pages));
        printed += lines.join(QString());
    }
    // Each node: the default first title line "%s", then its page.
    QString expected;
    for (int node = 1; node <= 4; ++node) {
        const ToolResult page = kelptool({"page", doc, QString::number(node)});
        ASSERT_EQ(page.exitCode, 0);
        // kelptool page prints a node's page text; the title line "%s" is added in front of each
        // node.
        expected += QStringLiteral("%s") + page.out;
    }
    EXPECT_EQ(withoutSpace(printed), withoutSpace(expected));

    const QStringList fonts
        = run(QStringLiteral("pdffonts"), {pdf}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2);
    bool ipa = false;
    // The first two lines of pdffonts are column headings. Every font row must say yes for
    // embedded and for Unicode, with the subset column between them.
    for (const QString &row : fonts.mid(2)) {
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("\\byes\\s+\\w+\\s+yes\\b"))))
            << "font not embedded or without Unicode: " << row.toStdString();
        ipa = ipa || row.contains(QStringLiteral("IPA"));
    }
    EXPECT_TRUE(ipa) << "the Japanese text should stand in an IPA font";
}

// Page print takes the page as it is; document print adds the titles and cuts at "//=".
TEST(PrintPdf, NodePageWithoutTitlesOrCutsAndTheDocumentWithThem)
{
    REQUIRE_POPPLER();
    QTemporaryDir dir;
    kelp::DocumentModel model;
    kelp::TreeNode *first = model.addChild(nullptr);
    model.setCaption(first, QStringLiteral("一"));
    // The first line holds "//=" with text after it, so that cutting can be seen; the second node
    // stays empty.
    first->data().content
        = {QByteArray("{\\rtf1\\ansi "), QByteArray("visible //= hidden note\\par"),
            QByteArray("second line\\par"), QByteArray("}")};
    kelp::TreeNode *empty = model.addChild(nullptr);
    model.setCaption(empty, QStringLiteral("空"));
    const QString doc = dir.filePath("cut.kpa");
    QString error;
    ASSERT_TRUE(kelp::writeDocument(model, doc, &error)) << error.toStdString();
    const QString ini = dir.filePath("none.ini");

    const QString pagePdf = dir.filePath("page.pdf");
    // Printing a single node with --node keeps the whole line, "//=" included, and adds no title;
    // the empty --footer leaves no footer line.
    ASSERT_EQ(
        kelptool({"print", "--pdf", pagePdf, "--settings", ini, "--node", "1", "--footer", "", doc})
            .exitCode,
        0);
    EXPECT_EQ(pageLines(pagePdf, 1),
        (QStringList {QStringLiteral("visible //= hidden note"), QStringLiteral("second line")}));

    const QString docPdf = dir.filePath("doc.pdf");
    ASSERT_EQ(
        kelptool({"print", "--pdf", docPdf, "--settings", ini, "--footer", "", doc}).exitCode, 0);
    // The document print gives each node its own page: the title "%s", then the text cut at "//=".
    EXPECT_EQ(pageCount(docPdf), 2);
    EXPECT_EQ(pageLines(docPdf, 1),
        (QStringList {
            QStringLiteral("%s"), QStringLiteral("visible"), QStringLiteral("second line")}));
    EXPECT_EQ(pageLines(docPdf, 2), (QStringList {QStringLiteral("%s")}));

    // The empty second page alone has nothing to print: no file, and a failure.
    const QString emptyPdf = dir.filePath("empty.pdf");
    const ToolResult nothing
        = kelptool({"print", "--pdf", emptyPdf, "--settings", ini, "--node", "2", doc});
    // Printing the empty node alone gives exit code 1, an error message and no output file.
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_FALSE(nothing.err.isEmpty());
    EXPECT_FALSE(QFile::exists(emptyPdf));
}

TEST(PrintPdf, CommandLineAndOutputErrors)
{
    QTemporaryDir dir;
    const QString doc = kelptest::dataPath("abc.kpa");
    struct Row
    {
        QStringList args;
        int exitCode;
        const char *err;
    };
    const QString out = dir.filePath("x.pdf");
    // Usage errors exit with 2 and later failures with 1. An empty expected message matches any
    // error output. No row may leave the output file behind.
    const Row rows[] = {
        {{"print", doc}, 2, "missing option: --pdf"},
        {{"print", "--pdf", out, "--node", "0", doc}, 2, "--node"},
        {{"print", "--pdf", out, "--margin", "-1", doc}, 2, "--margin"},
        {{"print", "--pdf", out, "--page-adjust", "x", doc}, 2, "--page-adjust"},
        {{"print", "--pdf", out, "--node", "99", doc}, 1, "there is no node 99"},
        {{"print", "--pdf", out, "--margin", "9", doc}, 1, ""},
        {{"print", "--pdf", dir.filePath("no/such/folder/x.pdf"), doc}, 1, ""},
        {{"print", "--pdf", out, dir.filePath("missing.kpa")}, 1, ""},
    };
    for (const Row &r : rows) {
        const ToolResult result = kelptool(r.args);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.err)))
            << r.args.join(' ').toStdString() << ": " << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << r.args.join(' ').toStdString();
    }
}
