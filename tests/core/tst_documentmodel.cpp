/*
 * Tests DocumentModel's tree of TreeNode records while Qt's model checker watches every signal.
 * The tests cover node creation and id numbering, placing and moving nodes, document order, the
 * sibling-only selection, focus signals, collapsing, deletion, caption editing and sorting. Each
 * fixture test starts from an empty model, builds a small tree with the add helper and compares
 * captions in child order. Captions are stored as bytes and read back as text through caption(),
 * so the expected lists are decoded strings.
 */
#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/model/siblingselectionmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace kelp;

namespace {

// Captions of the children of parent (nullptr: top level), in order.
QStringList captions(const DocumentModel &m, const TreeNode *parent = nullptr)
{
    QStringList out;
    // With no parent the top-level nodes are listed, with one its children.
    const int n = parent ? parent->childCount() : m.topLevelCount();
    for (int i = 0; i < n; ++i)
        out << m.caption(parent ? parent->child(i) : m.topLevelNode(i));
    return out;
}

TreeNode *add(DocumentModel &m, TreeNode *parent, const char *caption)
{
    // The node is created first and named afterwards, so every caption edit goes through the
    // model.
    TreeNode *n = m.addChild(parent);
    m.setCaption(n, QString::fromUtf8(caption));
    return n;
}

// The checker is declared after the model, so it is built after it and destroyed before it.
class DocumentModelTest : public ::testing::Test
{
protected:
    DocumentModel model;
    // The Qt model checker verifies every signal the model sends while a test runs.
    QAbstractItemModelTester tester {&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(DocumentModelTest, NewNodesGetDefaultsAndIdsAreNeverReissued)
{
    TreeNode *a = model.insertNode(nullptr, AttachMode::AddChildLast);
    EXPECT_EQ(model.caption(a), QStringLiteral("新規ノード"));
    EXPECT_EQ(a->data().imageIndex, -1);
    EXPECT_TRUE(a->data().content.isEmpty());
    EXPECT_TRUE(a->data().initialized);
    EXPECT_TRUE(model.treeModified());

    // These get ids 1 to 6 after the first node's 0; deleting id 5 and adding again gives 7, so a
    // freed id is not handed out again.
    for (int i = 0; i < 6; ++i)
        model.addChild(nullptr);
    TreeNode *five = model.nodeById(5);
    ASSERT_NE(five, nullptr);
    model.deleteNode(five);
    EXPECT_EQ(model.nodeById(5), nullptr);
    EXPECT_EQ(model.addChild(nullptr)->data().id, 7);

    // A record is initialised once: a second call changes nothing.
    a->data().caption = "x";
    // The record is already initialised, so the caption set by hand and id 0 both survive.
    model.initializeNode(a);
    EXPECT_EQ(a->data().caption, QByteArray("x"));
    EXPECT_EQ(a->data().id, 0);

    model.clear();
    // Only after clearing and resetting the counter does numbering start at 0 again.
    model.resetNextId();
    EXPECT_EQ(model.addChild(nullptr)->data().id, 0);
}

TEST_F(DocumentModelTest, AttachModesPlaceNodes)
{
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *b = add(model, nullptr, "B");
    model.setCaption(model.insertNode(b, AttachMode::InsertBefore), QStringLiteral("before B"));
    model.setCaption(model.insertNode(a, AttachMode::InsertAfter), QStringLiteral("after A"));
    model.setCaption(model.insertNode(a, AttachMode::AddChildLast), QStringLiteral("child 1"));
    model.setCaption(model.insertNode(a, AttachMode::AddChildLast), QStringLiteral("child 2"));
    // NoPosition ignores the anchor here: the node ends up as the last top-level node.
    model.setCaption(model.insertNode(a, AttachMode::NoPosition), QStringLiteral("nowhere"));
    EXPECT_EQ(captions(model), (QStringList {"A", "after A", "before B", "B", "nowhere"}));
    EXPECT_EQ(captions(model, a), (QStringList {"child 1", "child 2"}));
    // index() is the position among siblings, not in the whole tree.
    EXPECT_EQ(a->child(1)->index(), 1);
    EXPECT_EQ(a->child(1)->parent(), a);
    EXPECT_EQ(model.topLevelNode(3)->parent(), nullptr);
}

TEST_F(DocumentModelTest, MoveNodeInEveryModeAndRefusesOwnSubtree)
{
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *a1 = add(model, a, "A1");
    TreeNode *b = add(model, nullptr, "B");
    TreeNode *c = add(model, nullptr, "C");

    // Traced: C before A gives C, A, B; then C after B gives A, B, C; B as A's first child gives
    // B, A1 under A; C as A's last child leaves A alone at the top.
    EXPECT_TRUE(model.moveNode(c, a, MoveMode::Before));
    EXPECT_EQ(captions(model), (QStringList {"C", "A", "B"}));
    EXPECT_TRUE(model.moveNode(c, b, MoveMode::After));
    EXPECT_EQ(captions(model), (QStringList {"A", "B", "C"}));
    EXPECT_TRUE(model.moveNode(b, a, MoveMode::FirstChild));
    EXPECT_EQ(captions(model, a), (QStringList {"B", "A1"}));
    EXPECT_TRUE(model.moveNode(c, a, MoveMode::LastChild));
    EXPECT_EQ(captions(model, a), (QStringList {"B", "A1", "C"}));
    EXPECT_EQ(captions(model), (QStringList {"A"}));
    // A1 moves after its sibling C, so the order under A becomes B, C, A1.
    EXPECT_TRUE(model.moveNode(a1, c, MoveMode::After));
    EXPECT_EQ(captions(model, a), (QStringList {"B", "C", "A1"}));

    // Moving A under its own descendant, or relative to itself, is refused and leaves the tree as
    // it was.
    EXPECT_FALSE(model.moveNode(a, a1, MoveMode::LastChild));
    EXPECT_FALSE(model.moveNode(a, a, MoveMode::Before));
    EXPECT_EQ(captions(model, a), (QStringList {"B", "C", "A1"}));
}

TEST_F(DocumentModelTest, DocumentOrderIsPreOrderIncludingCollapsedNodes)
{
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *a1 = add(model, a, "A1");
    add(model, a1, "A1a");
    add(model, a, "A2");
    add(model, nullptr, "B");
    QStringList order;
    for (TreeNode *n : model.documentOrder())
        order << model.caption(n);
    EXPECT_EQ(order, (QStringList {"A", "A1", "A1a", "A2", "B"}));
    // A is still collapsed, yet its children appear in the order, so document order ignores
    // expansion.
    EXPECT_FALSE(a->isExpanded());
    // B is fifth in the order, so positions count from 1.
    EXPECT_EQ(model.documentPosition(model.topLevelNode(1)), 5);
    EXPECT_EQ(model.nodeCount(), 5);
}

TEST_F(DocumentModelTest, SelectionHoldsOnlySiblings)
{
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *a1 = add(model, a, "A1");
    TreeNode *a2 = add(model, a, "A2");
    TreeNode *b = add(model, nullptr, "B");

    model.selectNode(a1);
    model.selectNode(a2);
    // After the third call the selection still holds only A1 and A2.
    model.selectNode(b); // another parent: refused while the selection stays
    EXPECT_EQ(model.selectedNodes(), (QList<TreeNode *> {a1, a2}));

    // A range over two levels keeps the nodes of the first node's parent.
    QItemSelection range;
    range.select(model.indexFromNode(a), model.indexFromNode(a));
    range.select(model.indexFromNode(a1), model.indexFromNode(a2));
    range.select(model.indexFromNode(b), model.indexFromNode(b));
    model.selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    // A1 and A2 are dropped because their parent differs from A's.
    EXPECT_EQ(model.selectedNodes(), (QList<TreeNode *> {a, b}));

    model.selectionModel()->setFreeSelect(true);
    model.selectNode(a1);
    // With free select the mix is kept, and the list reads A, A1, B although A1 was selected last.
    EXPECT_EQ(model.selectedNodes(), (QList<TreeNode *> {a, a1, b}));
    EXPECT_EQ(model.selectedCount(), 3);
}

TEST_F(DocumentModelTest, FocusSignalsAndBoldCaption)
{
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *b = add(model, nullptr, "B");
    QList<std::pair<TreeNode *, TreeNode *>> changing;
    QList<TreeNode *> changed;
    QObject::connect(&model, &DocumentModel::focusChanging,
        [&](TreeNode *o, TreeNode *n) { changing.append(std::make_pair(o, n)); });
    QObject::connect(&model, &DocumentModel::focusChanged, [&](TreeNode *n) { changed.append(n); });

    model.setFocusedNode(a);
    model.setFocusedNode(b);
    model.setFocusedNode(b); // no change, no events
    EXPECT_EQ(changing, (QList<std::pair<TreeNode *, TreeNode *>> {{nullptr, a}, {a, b}}));
    EXPECT_EQ(changed, (QList<TreeNode *> {a, b}));
    EXPECT_TRUE(model.data(model.indexFromNode(b), Qt::FontRole).value<QFont>().bold());
    // An unfocused node gives no font at all, not a non-bold one.
    EXPECT_FALSE(model.data(model.indexFromNode(a), Qt::FontRole).isValid());
}

TEST_F(DocumentModelTest, CollapsingFocusesAndSelectsTheCollapsedNode)
{
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *a1 = add(model, a, "A1");
    TreeNode *deep = add(model, a1, "deep");
    TreeNode *b = add(model, nullptr, "B");
    // expandAll expands A and A1, but not the leaf under them.
    model.expandAll(a);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a1->isExpanded());
    EXPECT_FALSE(deep->isExpanded()); // a leaf has nothing to expand
    model.setFocusedNode(deep);
    model.selectNode(deep);
    model.selectNode(b);

    // Focus and selection inside the hidden subtree move to A, and B leaves the selection as well.
    model.setExpanded(a, false);
    EXPECT_EQ(model.focusedNode(), a);
    EXPECT_EQ(model.selectedNodes(), (QList<TreeNode *> {a}));
    // The structure image is 1 for a collapsed node with children, 0 for a leaf and 2 once
    // expanded.
    EXPECT_EQ(model.data(model.indexFromNode(a), DocumentModel::StructureImageRole).toInt(), 1);
    EXPECT_EQ(model.data(model.indexFromNode(deep), DocumentModel::StructureImageRole).toInt(), 0);
    model.setExpanded(a, true);
    EXPECT_EQ(model.data(model.indexFromNode(a), DocumentModel::StructureImageRole).toInt(), 2);
}

TEST_F(DocumentModelTest, DeleteSelectedFreesSubtreesOnce)
{
    TreeNode *a = add(model, nullptr, "A");
    add(model, a, "A1");
    TreeNode *b = add(model, nullptr, "B");
    add(model, nullptr, "C");
    QSignalSpy freed(&model, &DocumentModel::nodesFreed);
    // The flag is cleared first, so its being set afterwards shows that the deletion set it.
    model.setTreeModified(false);
    model.selectionModel()->setFreeSelect(true);
    model.selectNode(a);
    model.selectNode(a->child(0));
    model.selectNode(b);
    // A's child is selected along with A, yet the deletion frees it once, in a single nodesFreed
    // signal.
    model.deleteSelected();
    EXPECT_EQ(captions(model), (QStringList {"C"}));
    EXPECT_EQ(model.nodeCount(), 1);
    EXPECT_EQ(freed.count(), 1);
    EXPECT_TRUE(model.treeModified());
}

TEST_F(DocumentModelTest, CaptionEditRule)
{
    TreeNode *n = model.addChild(nullptr);
    const QModelIndex i = model.indexFromNode(n);
    struct Row
    {
        QString typed;
        QByteArray stored;
        bool accepted;
    };
    // The text is cut at the first CR, LF or NUL. The rows run in order: the refused row expects
    // the caption the row before stored.
    const Row rows[] = {
        {QStringLiteral("abc\r\ndef"), "abc", true},
        {QStringLiteral("abc\ndef"), "abc", true}, // a lone LF would split the file's line too
        {QStringLiteral("x\ry"), "x", true},
        {QStringLiteral("n") + QChar(0) + QStringLiteral("ul"), "n", true}, // a reader stops there
        {QString(), "", true}, {QStringLiteral("日本"), kelptest::sjis("日本"), true},
        {QStringLiteral("caf\u00e9"), kelptest::sjis("日本"), false}, // refused, unchanged
    };
    for (const Row &r : rows) {
        model.setTreeModified(false);
        EXPECT_EQ(model.setData(i, r.typed), r.accepted) << r.typed.toStdString();
        EXPECT_EQ(n->data().caption, r.stored) << r.typed.toStdString();
        // A refused edit leaves both the caption and the modified flag as they were.
        EXPECT_EQ(model.treeModified(), r.accepted);
    }
}

TEST_F(DocumentModelTest, SortChildrenByCaption)
{
    struct Row
    {
        QStringList input;
        bool descending;
        QStringList expected;
    };
    // Sorting ignores ASCII case, and the sort is stable, so "ab" and "AB" keep their input order.
    // Captions compare as stored bytes, so the single-byte "z" comes before the kana.
    const Row rows[] = {
        {{"b", "A", "c"}, false, {"A", "b", "c"}},
        {{"b", "A", "c"}, true, {"c", "b", "A"}},
        {{"ab", "a", "AB"}, false, {"a", "ab", "AB"}}, // prefix first; equal keep order
        {{"い", "あ", "z"}, false, {"z", "あ", "い"}},
    };
    for (const Row &r : rows) {
        model.clear();
        for (const QString &c : r.input)
            add(model, nullptr, c.toUtf8().constData());
        model.sortChildren(nullptr, r.descending, false);
        EXPECT_EQ(captions(model), r.expected) << r.input.join(QLatin1Char(',')).toStdString();
    }

    // Trail bytes are not folded: 0x83 0x61 (a katakana) must not equal 0x83 0x41.
    EXPECT_NE(DocumentModel::compareCaptions(QByteArray("\x83\x61"), QByteArray("\x83\x41")), 0);
    // ASCII letters compare equal regardless of case.
    EXPECT_EQ(DocumentModel::compareCaptions(QByteArray("abc"), QByteArray("ABC")), 0);

    model.clear();
    TreeNode *p = add(model, nullptr, "p");
    TreeNode *y = add(model, p, "y");
    add(model, y, "2");
    add(model, y, "1");
    add(model, p, "x");
    // The last argument sorts the children of children too, so Y's children are sorted as well as
    // P's.
    model.sortChildren(p, false, true);
    EXPECT_EQ(captions(model, p), (QStringList {"x", "y"}));
    EXPECT_EQ(captions(model, p->child(1)), (QStringList {"1", "2"}));
}

TEST(DocumentModel, DeepTreesAreFreedWithoutRecursion)
{
    DocumentModel model;
    TreeNode *n = nullptr;
    // Each node is added under the last one, giving a single chain 200000 deep.
    for (int i = 0; i < 200000; ++i)
        n = model.addChild(n);
    // A top-level node has depth 1, so the 200000th node has depth 200000.
    EXPECT_EQ(n->depth(), 200000);
    // A chain this deep is freed by clear without holding a stack frame per level.
    model.clear();
    EXPECT_EQ(model.nodeCount(), 0);
}
