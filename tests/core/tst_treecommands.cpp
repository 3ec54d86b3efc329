/*
 * Tests the tree commands on DocumentModel: where new nodes go relative to the focus, which node
 * takes the focus after a delete, the moves and their enabled checks, sibling focus, expand all,
 * sorting and image index. build makes a tree from an indented outline, and find looks a node up
 * by caption. In dumpTree output, " *" marks the focused node and " +" marks an expanded one.
 */
#include "testutil.h"
#include "treedump.h"

#include "core/model/siblingselectionmodel.h"
#include "core/model/treecommands.h"

using namespace kelp;
namespace tc = kelp::treecommands;

namespace {

// A tree from an indented outline: two blanks per level.
void build(DocumentModel &m, const QStringList &outline)
{
    // last[d] holds the most recent node at depth d, so a line at depth d attaches under last[d -
    // 1]. A line may be at most one level deeper than the line before it.
    QList<TreeNode *> last;
    for (const QString &line : outline) {
        // The count covers blanks trimmed from both ends, so outline lines carry no trailing
        // blanks. "    deep" gives depth 2.
        const int depth = int(line.size() - line.trimmed().size()) / 2;
        TreeNode *n = m.addChild(depth ? last[depth - 1] : nullptr);
        m.setCaption(n, line.trimmed());
        // Resizing drops deeper entries, so a shallower line cannot attach under a stale branch.
        last.resize(depth + 1);
        last[depth] = n;
    }
    // The modified flag is cleared so that tests see only what the command itself sets.
    m.setTreeModified(false);
}

// Walks the nodes in document order and returns the first caption match, or nullptr.
TreeNode *find(const DocumentModel &m, const QString &caption)
{
    for (TreeNode *n = m.firstNode(); n; n = m.nextNode(n)) {
        if (m.caption(n) == caption)
            return n;
    }
    return nullptr;
}

} // namespace

TEST(TreeCommands, NewNodesAroundTheFocusAndOnAnEmptyTree)
{
    DocumentModel m;
    // On an empty tree, AddAfter makes the first node, focuses and selects it, and marks the tree
    // modified.
    TreeNode *first = tc::newNode(m, tc::NewNodePlace::AddAfter);
    EXPECT_EQ(m.focusedNode(), first);
    EXPECT_EQ(m.selectedNodes(), QList<TreeNode *> {first});
    EXPECT_TRUE(m.treeModified());

    DocumentModel t;
    build(t, {"A", "B"});
    t.setFocusedNode(find(t, "A"));
    t.setCaption(tc::newNode(t, tc::NewNodePlace::InsertBefore), "before");
    // The node from InsertBefore took the focus, so AddChild lands under "before".
    t.setCaption(tc::newNode(t, tc::NewNodePlace::AddChild), "child"); // of "before"
    t.setFocusedNode(find(t, "A"));
    t.setCaption(tc::newNode(t, tc::NewNodePlace::AddAfter), "after");
    // With no focus, InsertBefore puts the node first at the top level, and AddChild puts it last.
    t.setFocusedNode(nullptr);
    t.setCaption(tc::newNode(t, tc::NewNodePlace::InsertBefore), "top first");
    t.setFocusedNode(nullptr);
    t.setCaption(tc::newNode(t, tc::NewNodePlace::AddChild), "top last");
    EXPECT_EQ(dumpTree(t), QString("top first\nbefore\n  child\nA\nafter\nB\ntop last *"));
}

TEST(TreeCommands, DeleteFocusRules)
{
    struct Row
    {
        const char *name;
        QStringList select;
        QString focusBefore;
        QString after;
    };
    // Deleting the focused node moves the focus to its next sibling, else its previous sibling,
    // else its parent. Focus on a node that is not deleted stays.
    const Row rows[] = {
        {"second of three focuses the third", {"b"}, "b", "P\n  a\n  c *"},
        {"third focuses the second", {"c"}, "c", "P\n  a\n  b *"},
        {"all children focus the parent", {"a", "b", "c"}, "a", "P *"},
        {"focus elsewhere stays", {"a"}, "c", "P\n  b\n  c *"},
    };
    for (const Row &r : rows) {
        DocumentModel m;
        build(m, {"P", "  a", "  b", "  c"});
        m.setFocusedNode(find(m, r.focusBefore));
        m.clearSelection();
        for (const QString &s : r.select)
            m.selectNode(find(m, s));
        ASSERT_TRUE(tc::canDelete(m));
        EXPECT_TRUE(tc::deleteSelected(m));
        EXPECT_EQ(dumpTree(m), r.after) << r.name;
        EXPECT_TRUE(m.treeModified());
    }
}

TEST(TreeCommands, DeletingEverythingLeavesOneNewNode)
{
    DocumentModel m;
    build(m, {"A", "  A1", "B"});
    // The focused node sits inside a selected subtree. Deleting every top-level node leaves one
    // default node, which takes the focus.
    m.setFocusedNode(find(m, "A1")); // focused below a selected node
    m.selectNode(find(m, "A"));
    m.selectNode(find(m, "B"));
    EXPECT_TRUE(tc::deleteSelected(m));
    EXPECT_EQ(dumpTree(m), QString("新規ノード *"));
    EXPECT_EQ(m.nodeCount(), 1);

    // The first and last top-level nodes with the focus: the first node left takes it.
    DocumentModel t;
    build(t, {"A", "B", "C"});
    t.setFocusedNode(find(t, "A"));
    // With free select on, A and C are selected together without B, and B is left alone with the
    // focus.
    t.selectionModel()->setFreeSelect(true);
    t.selectNode(find(t, "A"));
    t.selectNode(find(t, "C"));
    tc::deleteSelected(t);
    EXPECT_EQ(dumpTree(t), QString("B *"));
}

TEST(TreeCommands, MovesAndTheirEnabledStates)
{
    DocumentModel m;
    build(m, {"A", "  A1", "B", "C"});
    // Nothing is focused yet, so no move is enabled.
    EXPECT_FALSE(
        tc::canMovePrev(m) || tc::canMoveNext(m) || tc::canMoveUp(m) || tc::canMoveDown(m));

    m.setFocusedNode(find(m, "A1"));
    EXPECT_FALSE(tc::canMoveDown(m)); // a first child
    EXPECT_TRUE(tc::canMoveUp(m));
    m.setFocusedNode(find(m, "B"));
    EXPECT_FALSE(tc::canMoveUp(m)); // top level
    ASSERT_TRUE(tc::canMoveDown(m));
    // moveDown puts B as the last child of its previous sibling A. A1 has no previous sibling, so
    // it cannot move down. moveUp puts a child back after its parent, which is why a top-level
    // node cannot move up.
    tc::moveDown(m);
    EXPECT_EQ(dumpTree(m), QString("A\n  A1\n  B *\nC"));
    tc::moveUp(m);
    EXPECT_EQ(dumpTree(m), QString("A\n  A1\nB *\nC"));
    tc::moveNext(m);
    EXPECT_EQ(dumpTree(m), QString("A\n  A1\nC\nB *"));
    tc::movePrev(m);
    tc::movePrev(m);
    EXPECT_EQ(dumpTree(m), QString("B *\nA\n  A1\nC"));
    // B is already first among its siblings, so movePrev reports false.
    EXPECT_FALSE(tc::movePrev(m));
    EXPECT_TRUE(m.treeModified());
}

TEST(TreeCommands, SiblingFocusExpandAllSortAndImages)
{
    DocumentModel m;
    build(m, {"b", "  y", "    deep", "  x", "A", "c"});
    TreeNode *b = find(m, "b");
    m.setFocusedNode(b);
    m.selectNode(b);
    // b is the first top-level node, so there is no previous sibling. focusNextSibling moves only
    // the focus.
    EXPECT_FALSE(tc::focusPrevSibling(m));
    EXPECT_TRUE(tc::focusNextSibling(m));
    EXPECT_EQ(m.caption(m.focusedNode()), QString("A"));
    EXPECT_EQ(m.selectedNodes(), QList<TreeNode *> {b}); // selection untouched

    EXPECT_TRUE(tc::expandAll(m));
    EXPECT_TRUE(b->isExpanded());
    EXPECT_TRUE(find(m, "y")->isExpanded());

    EXPECT_FALSE(tc::canSortChildren(m));
    EXPECT_TRUE(tc::canSortSiblings(m));
    // Sorting around focused A reorders the three top-level siblings to c, b, A and leaves b's
    // children y, x unchanged.
    EXPECT_TRUE(tc::sort(m, true, true, false));
    EXPECT_EQ(dumpTree(m), QString("c\nb +\n  y +\n    deep\n  x\nA *"));
    m.setFocusedNode(find(m, "b"));
    // With b focused, this call sorts b's children to x, y, and "deep" moves with y.
    EXPECT_TRUE(tc::sort(m, false, false, true));
    EXPECT_EQ(dumpTree(m), QString("c\nb + *\n  x\n  y +\n    deep\nA"));
    m.setFocusedNode(find(m, "deep"));
    // "deep" has neither siblings nor children, so there is nothing to sort.
    EXPECT_FALSE(tc::canSort(m));

    m.setTreeModified(false);
    // -1 means no image. Setting the value the node already has returns false and leaves the
    // modified flag clear.
    EXPECT_FALSE(tc::setImage(m, -1)); // already none: not modified
    EXPECT_FALSE(m.treeModified());
    EXPECT_TRUE(tc::setImage(m, 7));
    EXPECT_EQ(m.focusedNode()->data().imageIndex, 7);
    EXPECT_TRUE(m.treeModified());
}
