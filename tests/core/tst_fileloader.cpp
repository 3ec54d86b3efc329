/*
 * Tests loadFileIntoTree: how a file is dispatched by its exact extension, how a failed document
 * read falls back to a text import, and the prompts asked along the way. ScriptedPrompts answers
 * from preset fields and records every question and warning in order. That record is what the
 * tests compare, along with dumpTree of the model.
 */
#include "testutil.h"
#include "treedump.h"

#include "core/kpa/compression.h"
#include "core/kpa/documentmessages.h"
#include "core/session/documentprompts.h"
#include "core/session/fileloader.h"

using namespace kelp;

namespace {

// Scripted answers, with a record of what was asked.
class ScriptedPrompts : public DocumentPrompts
{
public:
    // restore answers restoreTree and answerYes answers askReadAsText. Both start false, so every
    // question is declined unless a test says otherwise.
    bool restore = false;
    bool answerYes = false;
    QStringList asked;

    bool restoreTree() override
    {
        asked << QStringLiteral("restoreTree");
        return restore;
    }
    bool askReadAsText(const QString &path, const QString &) override
    {
        asked << QStringLiteral("readAsText ") + QFileInfo(path).fileName();
        return answerYes;
    }
    void warnFileNotFound(const QString &path) override
    {
        asked << QStringLiteral("notFound ") + QFileInfo(path).fileName();
    }
    void warnIncompleteFile(const QString &path) override
    {
        asked << QStringLiteral("incomplete ") + QFileInfo(path).fileName();
    }
};

// Document is a one-node document captioned D with an empty page.
const QByteArray Document = "<chapter>D\r\n<attribute>-1,1,0\r\n<content>\r\n</content>\r\n";

} // namespace

TEST(FileLoader, DispatchesByExactExtension)
{
    QTemporaryDir dir;
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QString tree;
    };
    // Only the lower-case "kpa" extension is read as a document. "a.KPA" goes to the text import,
    // so its whole content becomes the page of one node with the default caption. An empty .kpz
    // still counts as Loaded, with an empty tree.
    const Row rows[] = {
        {"a.kpa", Document, "D *"},
        {"a.kpz", compressText(Document), "D *"},
        {"empty.kpz", QByteArray(), ""},
        {"a.KPA", Document, "新規ノード {<chapter>D|<attribute>-1,1,0|<content>|</content>}"},
        {"a.txt", ".T\r\nbody\r\n", "T {body}"},
    };
    for (const Row &r : rows) {
        const QString path = dir.filePath(QString::fromLatin1(r.name));
        ASSERT_TRUE(kelptest::writeAll(path, r.bytes));
        DocumentModel m;
        ScriptedPrompts prompts;
        const LoadResult result
            = loadFileIntoTree(m, path, nullptr, AttachMode::AddChildLast, prompts);
        EXPECT_EQ(result.outcome, LoadOutcome::Loaded) << r.name;
        EXPECT_EQ(dumpTree(m), r.tree) << r.name;
        EXPECT_FALSE(prompts.asked.join(QLatin1Char(',')).contains(QLatin1String("readAsText")))
            << r.name;
    }
}

TEST(FileLoader, FailedDocumentAsksAndFallsBackToText)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath("bad.kpa");
    // The second node's attribute line is empty, so the read fails after nodes A and B are already
    // in the tree.
    ASSERT_TRUE(kelptest::writeAll(damaged, "<chapter>A\r\n<attribute>\r\n<chapter>B\r\n"));

    ScriptedPrompts no;
    DocumentModel m1;
    EXPECT_EQ(loadFileIntoTree(m1, damaged, nullptr, AttachMode::AddChildLast, no).outcome,
        LoadOutcome::Declined);
    // restoreTree is asked before the read-as-text question. Declining that question gives
    // Declined and keeps the nodes that were read.
    EXPECT_EQ(no.asked, (QStringList {"restoreTree", "readAsText bad.kpa"}));
    EXPECT_EQ(dumpTree(m1), QString("A\nB")); // what was read stays; no focus
    EXPECT_EQ(messages::readAsTextQuestion(damaged),
        damaged
            + QStringLiteral("をkelpファイルとして読み込めませんでした。\r\n"
                             "テキストファイルとして読み込んでみますか？"));

    ScriptedPrompts yes;
    yes.answerYes = true;
    DocumentModel m2;
    const LoadResult r = loadFileIntoTree(m2, damaged, nullptr, AttachMode::AddChildLast, yes);
    EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(r.importedAsText);
    // Answering yes appends the text import of the whole file as one more node after A and B, and
    // importedAsText is set.
    EXPECT_EQ(dumpTree(m2), QString("A\nB\n新規ノード {<chapter>A|<attribute>|<chapter>B}"));

    // The text import goes to the same insertion point as the failed read: right after X.
    DocumentModel m3;
    TreeNode *x = m3.addChild(nullptr);
    m3.setCaption(x, QStringLiteral("X"));
    m3.setCaption(m3.addChild(nullptr), QStringLiteral("Y"));
    ASSERT_EQ(loadFileIntoTree(m3, damaged, x, AttachMode::InsertAfter, yes).outcome,
        LoadOutcome::Loaded);
    // The imported text node lands directly after X, ahead of the partly read A and B, and Y stays
    // last.
    EXPECT_EQ(dumpTree(m3), QString("X\n新規ノード {<chapter>A|<attribute>|<chapter>B}\nA\nB\nY"));

    // Not zlib at all, and a truncated stream.
    const QByteArray z = compressText(Document);
    // Bytes that are not zlib data at all and a stream cut three bytes short both fail the .kpz
    // read, and both lead to the read-as-text question.
    for (const QByteArray &bytes : {QByteArray("plain text"), z.left(z.size() - 3)}) {
        const QString path = dir.filePath("bad.kpz");
        ASSERT_TRUE(kelptest::writeAll(path, bytes));
        ScriptedPrompts p;
        DocumentModel m;
        EXPECT_EQ(loadFileIntoTree(m, path, nullptr, AttachMode::AddChildLast, p).outcome,
            LoadOutcome::Declined);
        EXPECT_EQ(p.asked.last(), QString("readAsText bad.kpz"));
    }
}

TEST(FileLoader, MissingFileWarnsAndAddsNothing)
{
    ScriptedPrompts p;
    DocumentModel m;
    // A path that does not exist gives NotFound and one warning, and adds no node.
    EXPECT_EQ(loadFileIntoTree(
                  m, QStringLiteral("/nonexistent/x.kpa"), nullptr, AttachMode::AddChildLast, p)
                  .outcome,
        LoadOutcome::NotFound);
    EXPECT_EQ(p.asked, QStringList {"notFound x.kpa"});
    EXPECT_EQ(m.nodeCount(), 0);
}

TEST(FileLoader, RestoreTreeIsAskedAtTheMomentOfReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.kpa");
    // The file stores A with B grouped beneath it, and the two attribute lines differ in their
    // last field.
    ASSERT_TRUE(kelptest::writeAll(path,
        "<chapter>A\r\n<attribute>-1,1,0\r\n<group>\r\n<chapter>B\r\n"
        "<attribute>-1,1,1\r\n</group>\r\n"));
    ScriptedPrompts p;
    p.restore = true;
    DocumentModel m;
    loadFileIntoTree(m, path, nullptr, AttachMode::AddChildLast, p);
    // With restoreTree answered yes during the read, the dump shows A and B with the marks that
    // their stored attributes give.
    EXPECT_EQ(dumpTree(m), QString("A +\n  B *"));
}
