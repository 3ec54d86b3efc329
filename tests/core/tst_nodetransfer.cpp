/*
 * Exercises copy, cut and paste of tree nodes through NodeTransfer over a DocumentModel, along
 * with moves inside one tree and the numbered outline text. Each test builds a small tree with
 * add(), selects or focuses nodes, calls copy, cut, paste or insert, and checks the shape through
 * captions(), which flattens the tree into one line. Selection must be set before copy or cut, and
 * the focused node before paste, because paste attaches under the focused node. A copy builds
 * fresh nodes from the stream and stays pasteable, while a cut leaves nodes in place until paste
 * moves them with their ids. Tests that place their own data on the system clipboard rely on paste
 * reading it from there.
 */
#include "testutil.h"
#include "treedump.h"

#include "core/kpa/nodestream.h"
#include "core/kpa/nodetransfer.h"
#include "core/model/documentmodel.h"
#include "core/model/treecommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace kelp;

namespace {

// Appends a new node under parent, or at the top level for nullptr, and gives it the caption,
// which is decoded as UTF-8.
TreeNode *add(DocumentModel &m, TreeNode *parent, const char *caption)
{
    TreeNode *n = m.addChild(parent);
    m.setCaption(n, QString::fromUtf8(caption));
    return n;
}

// Joins every node in document order, each prefixed by one dot per level below the top (depth 1
// gives none), so "A .A1 B" means A holding A1, followed by B.
QString captions(const DocumentModel &m)
{
    QStringList out;
    for (const TreeNode *n : m.documentOrder())
        out << QString(n->depth() - 1, QLatin1Char('.')) + m.caption(n);
    return out.join(QLatin1Char(' '));
}

} // namespace

// canPaste stays false until a copy has actually succeeded; a copy with nothing selected returns
// false and leaves it false.
TEST(NodeTransfer, PasteOnlyWhileACopyOrCutIsPending)
{
    DocumentModel model;
    NodeTransfer transfer(model);
    TreeNode *a = add(model, nullptr, "A");
    EXPECT_FALSE(transfer.canPaste());
    EXPECT_FALSE(transfer.copy()); // nothing selected
    EXPECT_FALSE(transfer.canPaste());
    model.selectOnly(a);
    EXPECT_TRUE(transfer.copy());
    EXPECT_TRUE(transfer.canPaste());
    model.clear(); // another document: its ids start again
    EXPECT_FALSE(transfer.canPaste());
}

// With A selected and Leaf focused, the paste builds A and its child A1 again as the last child of
// Leaf, so nodesAdded is 2.
TEST(NodeTransfer, CopyPasteBuildsNewNodesUnderTheFocusedNode)
{
    DocumentModel model;
    NodeTransfer transfer(model);
    TreeNode *a = add(model, nullptr, "A");
    add(model, a, "A1");
    TreeNode *leaf = add(model, nullptr, "Leaf");
    model.selectOnly(a);
    ASSERT_TRUE(transfer.copy());
    model.setFocusedNode(leaf);
    // Cleared here so that the check below proves the paste itself marked the tree modified.
    model.setTreeModified(false);
    const NodeTransfer::Result r = transfer.paste();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.nodesAdded, 2);
    EXPECT_EQ(captions(model), "A .A1 Leaf .A ..A1");
    EXPECT_TRUE(model.treeModified());
    EXPECT_TRUE(transfer.canPaste()); // a copy can be pasted again
}

// A cut moves the nodes themselves: whoever holds their ids (the navigation history)
// still finds them, in their new place.
TEST(NodeTransfer, CutPasteMovesNodesAndKeepsIds)
{
    DocumentModel model;
    NodeTransfer transfer(model);
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *a1 = add(model, a, "A1");
    TreeNode *b = add(model, nullptr, "B");
    const qint32 idA = a->data().id;
    const qint32 idA1 = a1->data().id;
    model.selectOnly(a);
    model.selectNode(a1); // travels inside A, not twice
    ASSERT_TRUE(transfer.cut());
    EXPECT_TRUE(transfer.isCutMarked(a));
    EXPECT_EQ(captions(model), "A .A1 B"); // nothing leaves before the paste
    model.setFocusedNode(b);
    const NodeTransfer::Result r = transfer.paste();
    // A and A1 were both selected, but only A counts as moved because A1 goes with it; nothing is
    // built from the stream.
    EXPECT_EQ(r.nodesMoved, 1);
    EXPECT_EQ(r.nodesAdded, 0);
    EXPECT_EQ(captions(model), "B .A ..A1");
    // nodeById still returns the original pointers, so the nodes were moved rather than rebuilt.
    EXPECT_EQ(model.nodeById(idA), a);
    EXPECT_EQ(model.nodeById(idA1)->parent(), a);
    // A cut is consumed by its paste: nothing is left to paste and the cut mark on A is gone.
    EXPECT_FALSE(transfer.canPaste());
    EXPECT_FALSE(transfer.isCutMarked(a));
}

// The clipboard holds nodes of another tree while a cut of this one is pending: the
// nodes are built from the stream and the cut nodes stay where they are.
TEST(NodeTransfer, ForeignDataDuringPendingCutBuildsNewNodes)
{
    DocumentModel other;
    NodeTransfer otherTransfer(other);
    TreeNode *o = add(other, nullptr, "O");
    add(other, o, "O1");

    DocumentModel model;
    NodeTransfer transfer(model);
    TreeNode *a = add(model, nullptr, "A");
    TreeNode *b = add(model, nullptr, "B");
    model.selectOnly(a);
    ASSERT_TRUE(transfer.cut());
    // The clipboard now holds data made by another model's transfer, so the pending cut no longer
    // applies. The paste builds O and O1 (2 added, 0 moved) and drops the cut mark on A.
    QGuiApplication::clipboard()->setMimeData(otherTransfer.mimeData({o}));
    EXPECT_FALSE(transfer.isFromThisTree(QGuiApplication::clipboard()->mimeData()));
    model.setFocusedNode(b);
    const NodeTransfer::Result r = transfer.paste();
    EXPECT_EQ(r.nodesAdded, 2);
    EXPECT_EQ(r.nodesMoved, 0);
    EXPECT_EQ(captions(model), "A B .O ..O1");
    EXPECT_FALSE(transfer.isCutMarked(a));
}

TEST(NodeTransfer, PasteOfCorruptDataKeepsWhatWasBuilt)
{
    DocumentModel model;
    NodeTransfer transfer(model);
    TreeNode *a = add(model, nullptr, "A");
    model.selectOnly(a);
    ASSERT_TRUE(transfer.copy());
    auto *data = new QMimeData;
    QByteArray stream = nodestream::write(model, {a});
    // The appended chunk makes the read fail after the first node is already built. That node
    // stays under A, the error is the anchor message, and the tree counts as modified.
    stream.append("\x02\x00\x00\x00\x00\x00\x00\x00", 8); // a second chunk that is no node
    data->setData(QString::fromLatin1(nodestream::MimeType), nodestream::wrap(stream));
    QGuiApplication::clipboard()->setMimeData(data);
    // Focusing A makes the copy of A land as A's own child, which gives "A .A1"-style output "A
    // .A".
    model.setFocusedNode(a);
    const NodeTransfer::Result r = transfer.paste();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, nodestream::anchorMissingMessage());
    EXPECT_EQ(captions(model), "A .A");
    EXPECT_TRUE(model.treeModified());
}

// Drops within the tree: a move takes the dragged nodes themselves, in their order; a
// node is never moved into its own subtree.
TEST(NodeTransfer, MoveNodesAtEachAttachMode)
{
    // Positions index documentOrder() of A, A1, B, C. For example, "before" moves B and C (2, 3)
    // in front of A (0), giving "B C A .A1". Moving A under its own child A1, or asking for
    // NoPosition, leaves the tree unchanged.
    struct Case
    {
        const char *name;
        QList<int> moved; // document positions, 0-based
        int target;
        AttachMode mode;
        const char *after;
    };
    // Tree: A(A1) B C
    const Case cases[] = {
        {"before", {2, 3}, 0, AttachMode::InsertBefore, "B C A .A1"},
        {"after", {0, 2}, 3, AttachMode::InsertAfter, "C A .A1 B"},
        {"last child", {2, 3}, 0, AttachMode::AddChildLast, "A .A1 .B .C"},
        {"into own subtree refused", {0}, 1, AttachMode::AddChildLast, "A .A1 B C"},
        {"no position", {3}, 0, AttachMode::NoPosition, "A .A1 B C"},
    };
    for (const Case &c : cases) {
        DocumentModel model;
        NodeTransfer transfer(model);
        TreeNode *a = add(model, nullptr, "A");
        add(model, a, "A1");
        add(model, nullptr, "B");
        add(model, nullptr, "C");
        const QList<TreeNode *> order = model.documentOrder();
        QList<TreeNode *> moved;
        for (int i : c.moved)
            moved.append(order[i]);
        transfer.insert(nullptr, order[c.target], c.mode, moved);
        EXPECT_EQ(captions(model), QString::fromLatin1(c.after)) << c.name;
    }
}

// outline() writes one "number,caption" line per node, each ending in CRLF, and an empty model
// gives an empty string. A node's number joins its 1-based position at each level with '-', as in
// 2-2-1. Commas in a caption are written as they are ("2-2,a,b"), and collapsed nodes are still
// listed.
TEST(Outline, NumbersFollowTheTree)
{
    DocumentModel model;
    EXPECT_EQ(treecommands::outline(model), "");
    TreeNode *doc = add(model, nullptr, "Doc");
    add(model, doc, "Part");
    EXPECT_EQ(treecommands::outline(model), "1,Doc\r\n1-1,Part\r\n");
    TreeNode *two = add(model, nullptr, "二");
    add(model, two, "x");
    TreeNode *y = add(model, two, "a,b");
    add(model, y, "深い");
    model.setExpanded(two, false); // collapsed nodes count
    EXPECT_EQ(treecommands::outline(model),
        "1,Doc\r\n1-1,Part\r\n2,二\r\n2-1,x\r\n2-2,a,b\r\n2-2-1,深い\r\n");
}
