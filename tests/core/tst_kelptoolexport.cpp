/*
 * Checks that the command-line tool's export subcommand writes the same bytes as the core export
 * functions, and that it refuses bad arguments with the expected exit code and message. For each
 * test, the fixture reads the abc.kpa test document into a model and gives the test its own
 * temporary folder. The kelptool helper runs the built executable and returns its exit code and
 * both output streams. The first test writes reference files through the core functions, then runs
 * the tool once per case into a shared output file and compares it with the matching reference.
 */
#include "exportfixture.h"

#include "core/export/opmlexport.h"
#include "core/export/rtfexport.h"
#include "core/export/textexport.h"
#include "core/kpa/kpareader.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfwriter.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace kelp;

namespace {

struct ToolRun
{
    // Stays -1 when the process did not exit normally, so a crash or a killed run can never match
    // an expected code of 0, 1 or 2.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 60 seconds and kills the process on timeout. The second wait makes sure the process
// has ended before its streams are read and its exit status is checked.
ToolRun kelptool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KELPTOOL_PATH), args);
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError()};
}

class KelptoolExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reads at the top level without restoring state, the same way the tool reads a document.
        // The ASSERT stops the test if the fixture cannot be read.
        ASSERT_TRUE(readDocument(model, doc, nullptr, AttachMode::AddChildLast, false).ok);
    }
    // Every path lies inside the per-test temporary folder, so files from one test never reach
    // another.
    QString out(const QString &name) const { return m_dir.filePath(name); }

    const QString doc = kelptest::dataPath(QStringLiteral("abc.kpa"));
    DocumentModel model;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(KelptoolExport, WritesWhatTheWindowsExportsWrite)
{
    // The same core code as the export dialogs: the files agree byte for byte.
    ASSERT_TRUE(exportDocumentText(model, out("flat.ref")).ok());
    ASSERT_TRUE(exportOutlineText(model, out("outline.ref")).ok());
    ASSERT_TRUE(exportOpml(model, out("opml.ref"), QStringLiteral("abc")).ok());
    AssemblyOptions defaults; // the stored settings' defaults, both boxes ticked
    // The plain rtf case below passes no title options, so the tool's own defaults must give the
    // same bytes as these options.
    defaults.chapterTitle1 = QStringLiteral("%s");
    ASSERT_TRUE(exportDocumentRtf(model, out("rtf.ref"), defaults).ok());
    // Each field mirrors one flag of the last case: --title1 ==, --title2 x, --title3 --,
    // --chapter-shift 1, --no-page-break and --no-cut.
    AssemblyOptions shaped;
    shaped.chapterTitle1 = QStringLiteral("==");
    shaped.chapterTitle2 = QStringLiteral("x");
    shaped.chapterTitle3 = QStringLiteral("--");
    shaped.chapterNumberAdjust = 1;
    shaped.pageBreakPerNode = false;
    shaped.cutAtMarker = false;
    ASSERT_TRUE(exportDocumentRtf(model, out("shaped.ref"), shaped).ok());

    const struct
    {
        QStringList args;
        const char *reference;
    } cases[] = {
        {{"--format", "text"}, "flat.ref"},
        {{"--format", "outline"}, "outline.ref"},
        {{"--format", "opml"}, "opml.ref"},
        {{"--format", "rtf"}, "rtf.ref"},
        {{"--format", "rtf", "--title1", "==", "--title2", "x", "--title3", "--", "--chapter-shift",
             "1", "--no-page-break", "--no-cut"},
            "shaped.ref"},
    };
    for (const auto &k : cases) {
        // Every run overwrites the same output file "o". The arguments are the subcommand, the
        // case's options, the input document and the output path, in that order.
        const ToolRun run = kelptool(QStringList {"export"} + k.args + QStringList {doc, out("o")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A successful export prints nothing on either stream.
        EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty());
        EXPECT_EQ(kelptest::readAll(out("o")), kelptest::readAll(out(k.reference)))
            << k.args.join(' ').toStdString();
    }
}

TEST_F(KelptoolExport, ExportsOnePageWithNode)
{
    // Node 1 is A, so the text output is A's two page lines joined by CRLF, with no break after
    // the last one.
    ASSERT_EQ(
        kelptool({"export", "--format", "text", "--node", "1", doc, out("p.txt")}).exitCode, 0);
    EXPECT_EQ(kelptest::readAll(out("p.txt")),
        QByteArray("first line of A's page\r\nsecond line of A's page"));
    // Here --node comes before --format, so the order of options must not matter.
    ASSERT_EQ(
        kelptool({"export", "--node", "1", "--format", "rtf", doc, out("p.rtf")}).exitCode, 0);
    QTextDocument page;
    // The expected RTF is built the same way for the page: A's lines are joined with CRLF, loaded
    // into a QTextDocument and written out with the RTF writer.
    richtext::loadPageBytes(page, model.firstNode()->data().content.join("\r\n"));
    EXPECT_EQ(kelptest::readAll(out("p.rtf")), richtext::writeRtf(page));
}

TEST_F(KelptoolExport, RefusesWhatItCannotDoWithAClearMessage)
{
    // Exit code 2 marks argument errors. Exit code 1 marks failures found in the data or files,
    // such as node 4 in a document with only the three nodes A, B and C.
    const struct
    {
        QStringList args;
        int exitCode;
        const char *err;
    } cases[] = {
        {{"export", doc, out("x")}, 2, "missing option: --format"},
        {{"export", "--format", "pdf", doc, out("x")}, 2, "unknown format: pdf"},
        {{"export", "--format", "outline", "--node", "1", doc, out("x")}, 2, "drop --node"},
        {{"export", "--format", "opml", "--node", "1", doc, out("x")}, 2, "drop --node"},
        {{"export", "--format", "html", doc, out("x")}, 2, "give --node N"},
        {{"export", "--format", "text", "--node", "0", doc, out("x")}, 2, "--node needs"},
        {{"export", "--format", "rtf", "--chapter-shift", "one", doc, out("x")}, 2,
            "--chapter-shift needs"},
        {{"export", "--format", "text", "--node", "4", doc, out("x")}, 1, "there is no node 4"},
        {{"export", "--format", "text", out("missing.kpa"), out("x")}, 1, "missing.kpa"},
        {{"export", "--format", "text", doc, out("no folder/x")}, 1, "no folder"},
    };
    for (const auto &k : cases) {
        const ToolRun run = kelptool(k.args);
        const std::string what = k.args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, k.exitCode) << what;
        EXPECT_TRUE(run.err.contains(k.err)) << what << ": " << run.err.toStdString();
        // No refused run may leave an output file behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(out("x"))) << what;
    }
}
