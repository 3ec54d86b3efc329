/*
 * Tests caption lookup, tree-order stepping and NavigationHistory. The history is fed as the
 * window feeds it: each focus change records the node left, and each nodesFreed signal purges it.
 * The back and forward lists hold node ids, most recent first; the back list keeps at most
 * BackLimit entries. Going back, forward or to a drop-down entry moves the focus and shifts
 * entries between the lists, while a move by hand clears the forward list.
 */
#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/model/nodelookup.h"
#include "core/session/navigationhistory.h"

using namespace kelp;

namespace {

class HistoryTest : public ::testing::Test
{
protected:
    DocumentModel model;
    // Built after model, which it is given, because members are built in declaration order.
    NavigationHistory history {model};

    HistoryTest()
    {
        // What the window wires: every focus move records the node left.
        QObject::connect(
            &model, &DocumentModel::focusChanging, [this](TreeNode *oldNode, TreeNode *newNode) {
                // Focusing the node already focused records nothing.
                if (oldNode != newNode)
                    history.record(oldNode);
            });
        // Without this, ids of deleted nodes would stay in both lists.
        QObject::connect(&model, &DocumentModel::nodesFreed, [this] { history.purge(); });
    }

    TreeNode *add(const char *caption, TreeNode *parent = nullptr)
    {
        TreeNode *n = model.addChild(parent);
        model.setCaption(n, QString::fromUtf8(caption));
        return n;
    }
    // The lists hold ids, not pointers, so tests compare through this.
    qint32 id(const TreeNode *n) const { return n->data().id; }
    QList<qint32> ids(std::initializer_list<const TreeNode *> nodes) const
    {
        QList<qint32> out;
        for (const TreeNode *n : nodes)
            out << id(n);
        return out;
    }
};

} // namespace

TEST(NodeLookup, CaptionIsCaseSensitiveAndTheFirstInTreeOrderWinsEvenWhenCollapsed)
{
    DocumentModel model;
    TreeNode *parent = model.addChild(nullptr);
    model.setCaption(parent, QStringLiteral("Parent"));
    TreeNode *lower = model.addChild(parent);
    model.setCaption(lower, QStringLiteral("chapter 2"));
    TreeNode *hidden = model.addChild(parent); // in a collapsed branch
    model.setCaption(hidden, QStringLiteral("Chapter 2"));
    TreeNode *later = model.addChild(nullptr);
    model.setCaption(later, QStringLiteral("Chapter 2"));
    TreeNode *empty = model.addChild(nullptr);
    model.setCaption(empty, QString());
    // New nodes start collapsed; the lookups below still reach the hidden child.
    ASSERT_FALSE(parent->isExpanded());

    // Hidden, a child of Parent, comes before the top-level node with the same caption in tree
    // order.
    EXPECT_EQ(nodeByCaption(model, u"Chapter 2"), hidden);
    EXPECT_EQ(nodeByCaption(model, u"chapter 2"), lower);
    EXPECT_EQ(nodeByCaption(model, u"CHAPTER 2"), nullptr);
    // The empty caption matches the node whose caption is empty.
    EXPECT_EQ(nodeByCaption(model, u""), empty);
    // Only whole captions match; a prefix gives nothing.
    EXPECT_EQ(nodeByCaption(model, u"Chapter"), nullptr);
    // The previous node in tree order: the last of the previous subtree, or the parent.
    EXPECT_EQ(previousNode(later), hidden);
    EXPECT_EQ(previousNode(lower), parent);
    EXPECT_EQ(previousNode(parent), nullptr);
}

TEST_F(HistoryTest, VisitsBackAndADropDownEntryGiveTheListsOfTheExample)
{
    // Focusing A to D in turn leaves A, B and C, so the back list reads C, B, A.
    TreeNode *a = add("A"), *b = add("B"), *c = add("C"), *d = add("D");
    for (TreeNode *n : {a, b, c, d})
        model.setFocusedNode(n);
    EXPECT_EQ(history.backList(), ids({c, b, a}));
    EXPECT_TRUE(history.forwardList().isEmpty());

    ASSERT_TRUE(history.back());
    EXPECT_EQ(model.focusedNode(), c);
    EXPECT_EQ(history.backList(), ids({b, a}));
    EXPECT_EQ(history.forwardList(), ids({d}));

    // Index 1 of the back list {B, A} is A; the forward list then holds B, then D, then C.
    ASSERT_TRUE(history.backTo(1));
    EXPECT_EQ(model.focusedNode(), a);
    EXPECT_TRUE(history.backList().isEmpty());
    EXPECT_EQ(history.forwardList(), ids({b, d, c}));
    EXPECT_FALSE(history.navigating());

    ASSERT_TRUE(history.forward());
    EXPECT_EQ(model.focusedNode(), b);
    EXPECT_EQ(history.backList(), ids({a}));
    EXPECT_EQ(history.forwardList(), ids({d, c}));
    // Moving forward selects the node as well as focusing it.
    EXPECT_TRUE(model.isSelected(b));

    // A move by hand after going back forgets the forward list.
    model.setFocusedNode(c);
    // The hand move from B records B on the back list.
    EXPECT_EQ(history.backList(), ids({b, a}));
    EXPECT_TRUE(history.forwardList().isEmpty());
    EXPECT_FALSE(history.forward());
    EXPECT_EQ(model.focusedNode(), c);
}

TEST_F(HistoryTest, KeepsTheSixteenMostRecentAndDropsDeletedNodes)
{
    QList<TreeNode *> nodes;
    // Focusing 21 nodes in turn leaves 20, of which the 16 most recent stay: nodes[19] down to
    // nodes[4].
    for (int i = 0; i < 21; ++i)
        nodes << add("N");
    for (TreeNode *n : nodes)
        model.setFocusedNode(n); // 20 nodes left
    ASSERT_EQ(history.backList().size(), NavigationHistory::BackLimit);
    EXPECT_EQ(history.backList().constFirst(), id(nodes[19]));
    EXPECT_EQ(history.backList().constLast(), id(nodes[4]));

    // The drop-down captions of a full list end in (&0) to (&F).
    EXPECT_EQ(history.entryCaption(history.backList()[0], 0), QStringLiteral("N(&0)"));
    // The index after the ampersand is hexadecimal: 15 gives F and 16 gives 10.
    EXPECT_EQ(history.entryCaption(history.backList()[15], 15), QStringLiteral("N(&F)"));
    EXPECT_EQ(history.entryCaption(history.backList()[15], 16), QStringLiteral("N(&10)"));

    // After two steps back nodes[18] has focus; deleting it and nodes[19] removes both ids from
    // both lists.
    history.back();
    history.back(); // forward list: [nodes[20], nodes[19]]
    const qint32 gone19 = id(nodes[19]), gone18 = id(nodes[18]);
    model.deleteNode(nodes[19]);
    model.deleteNode(nodes[18]);
    for (qint32 gone : {gone19, gone18}) {
        EXPECT_FALSE(history.backList().contains(gone));
        EXPECT_FALSE(history.forwardList().contains(gone));
    }
    // An id not in the model gives an empty caption.
    EXPECT_EQ(history.entryCaption(12345, 0), QString());
    model.clear();
    EXPECT_TRUE(history.backList().isEmpty());
    EXPECT_TRUE(history.forwardList().isEmpty());
}
