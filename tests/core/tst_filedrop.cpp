/*
 * Drops four files, one of them missing, at each of four positions relative to the top-level node
 * X, then checks the tree that results. QuietPrompts declines every question and records each
 * warning, so no dialog blocks the run. In every case the dropped files' nodes keep the drop
 * order. A's two headings and C's one heading become nodes, and B, with body text only, becomes
 * one node with the default caption.
 */
#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/session/documentprompts.h"
#include "core/session/filedrop.h"

#include <QFileInfo>

using namespace kelp;

namespace {

class QuietPrompts : public DocumentPrompts
{
public:
    QStringList asked;
    bool restoreTree() override { return false; }
    bool askReadAsText(const QString &, const QString &) override { return false; }
    // Each warning is recorded by its file name alone, so expectations do not depend on the
    // temporary path.
    void warnFileNotFound(const QString &path) override
    {
        asked << QStringLiteral("notFound ") + QFileInfo(path).fileName();
    }
    void warnIncompleteFile(const QString &path) override
    {
        asked << QStringLiteral("incomplete ") + QFileInfo(path).fileName();
    }
};

// Top-level nodes get no dots, and each further level adds one. The captions are joined by spaces
// into one line.
QString captions(const DocumentModel &m)
{
    QStringList out;
    for (const TreeNode *n : m.documentOrder())
        out << QString(n->depth() - 1, QLatin1Char('.')) + m.caption(n);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Three files dropped at each place around X: their nodes always stand in the order the
// files were dropped. A and C hold two and one headings, B only body text.
TEST(FileDrop, FilesKeepTheirDroppedOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(kelptest::writeAll(dir.filePath("A.txt"), ".A1\r\n.A2\r\n"));
    ASSERT_TRUE(kelptest::writeAll(dir.filePath("B.txt"), "body\r\n"));
    ASSERT_TRUE(kelptest::writeAll(dir.filePath("C.txt"), ".C1\r\n"));
    // gone.txt is never written, so it stands between A and B as a file that is missing when the
    // drop is handled.
    const QStringList paths = {dir.filePath("A.txt"), dir.filePath("gone.txt"),
        dir.filePath("B.txt"), dir.filePath("C.txt")};
    struct Case
    {
        const char *name;
        int anchor; // top-level row, -1 none
        AttachMode mode;
        const char *tree;
    };
    const Case cases[] = {
        {"below X", 0, AttachMode::InsertAfter, "X A1 A2 新規ノード C1 Y"},
        {"above X", 0, AttachMode::InsertBefore, "A1 A2 新規ノード C1 X Y"},
        {"on X", 0, AttachMode::AddChildLast, "X .A1 .A2 .新規ノード .C1 Y"},
        {"below the last node", 0, AttachMode::NoPosition, "X Y A1 A2 新規ノード C1"},
    };
    for (const Case &c : cases) {
        DocumentModel model;
        model.setCaption(model.addChild(nullptr), "X");
        model.setCaption(model.addChild(nullptr), "Y");
        QuietPrompts prompts;
        // loadDroppedFiles returns one result per dropped path, the missing one included. Anchor 0
        // is X in each case.
        const QList<LoadResult> results = loadDroppedFiles(
            model, paths, c.anchor < 0 ? nullptr : model.topLevelNode(c.anchor), c.mode, prompts);
        EXPECT_EQ(results.size(), 4) << c.name;
        EXPECT_EQ(captions(model), QString::fromUtf8(c.tree)) << c.name;
        // The missing file triggers exactly one warning, and no other prompt is recorded.
        EXPECT_EQ(prompts.asked, QStringList {"notFound gone.txt"}) << c.name;
    }
}
