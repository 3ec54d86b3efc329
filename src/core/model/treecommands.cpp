/*
 * Tree commands as free functions over DocumentModel, driven by its focused node and selection.
 * Each check (can…) is written from the same conditions its command tests. Commands that change
 * the tree's shape mark it modified only after the model accepted the change.
 */
#include "core/model/treecommands.h"

#include "core/model/documentmodel.h"

#include <QStringList>

namespace kelp::treecommands {

TreeNode *newNode(DocumentModel &model, NewNodePlace place)
{
    TreeNode *focused = model.focusedNode();
    TreeNode *node = nullptr;
    // With no focused node the new node goes to the top level. InsertBefore takes the first
    // top-level node as its anchor, and anything else, or an empty tree, goes through
    // addChild(nullptr).
    if (!focused) {
        node = place == NewNodePlace::InsertBefore && model.topLevelCount() > 0
            ? model.insertNode(model.topLevelNode(0), AttachMode::InsertBefore)
            : model.addChild(nullptr);
    } else {
        switch (place) {
        case NewNodePlace::InsertBefore:
            node = model.insertNode(focused, AttachMode::InsertBefore);
            break;
        case NewNodePlace::AddAfter:
            node = model.insertNode(focused, AttachMode::InsertAfter);
            break;
        case NewNodePlace::AddChild:
            node = model.insertNode(focused, AttachMode::AddChildLast);
            break;
        }
    }
    // Clearing before selecting leaves the new node as the only selected one, whatever was
    // selected before.
    model.clearSelection();
    model.setFocusedNode(node);
    model.selectNode(node);
    model.setTreeModified(true);
    return node;
}

QString deleteConfirmation()
{
    return QStringLiteral("ノードを削除します。この操作は元に戻せません。\r\nよろしいですか？");
}

bool canDelete(const DocumentModel &model)
{
    return model.selectedCount() > 0;
}

bool deleteSelected(DocumentModel &model)
{
    // A copy taken before the model frees anything, so the pointers below stay usable until
    // deleteSelected runs.
    const QList<TreeNode *> selected = model.selectedNodes();
    if (selected.isEmpty())
        return false;

    // Does the focused node go with the selection (selected itself, or below a selected
    // node)? Then choose its successor before anything is freed, and keep it by id, as
    // the chosen node may itself lie in a deleted subtree when free selection is on.
    TreeNode *focused = model.focusedNode();
    bool focusGoes = false;
    for (const TreeNode *s : selected)
        focusGoes = focusGoes || (focused && focused->isInSubtreeOf(s));
    // -1 stands for "no successor chosen". An id survives the deletion, while a pointer to a node
    // in a deleted subtree would not.
    qint32 chosenId = -1;
    if (focusGoes) {
        // The order follows the header: the sibling after the last selected node, then the one
        // before the first, then the first one's parent.
        TreeNode *chosen = selected.constLast()->nextSibling();
        if (!chosen)
            chosen = selected.constFirst()->previousSibling();
        if (!chosen)
            chosen = selected.constFirst()->parent();
        if (chosen)
            chosenId = chosen->data().id;
        // Leave the node first, so no view keeps pointing at a node being freed.
        model.setFocusedNode(nullptr);
    }

    model.deleteSelected();

    // nodeById comes back null when the chosen node was itself deleted. The fallback to firstNode
    // below then applies.
    TreeNode *next = chosenId >= 0 ? model.nodeById(chosenId) : nullptr;
    // A tree is never left empty. Deleting every node creates one fresh top-level node, and it is
    // focused below.
    if (model.topLevelCount() == 0)
        next = model.addChild(nullptr);
    // When the focus did not go with the selection it is still set and stays where it was. Only a
    // cleared focus is placed again.
    if (!model.focusedNode()) {
        if (!next)
            next = model.firstNode();
        model.setFocusedNode(next);
        model.selectNode(next);
    }
    model.setTreeModified(true);
    return true;
}

bool canMovePrev(const DocumentModel &model)
{
    const TreeNode *f = model.focusedNode();
    return f && f->previousSibling();
}

bool canMoveNext(const DocumentModel &model)
{
    const TreeNode *f = model.focusedNode();
    return f && f->nextSibling();
}

bool canMoveDown(const DocumentModel &model)
{
    // Moving down makes the previous sibling the new parent, so it needs exactly what moving
    // before that sibling needs.
    return canMovePrev(model);
}

bool canMoveUp(const DocumentModel &model)
{
    const TreeNode *f = model.focusedNode();
    return f && f->parent();
}

namespace {

bool moveFocused(DocumentModel &model, TreeNode *target, MoveMode mode)
{
    TreeNode *f = model.focusedNode();
    // Covers a missing focused node, a missing target (no such sibling or parent) and a move the
    // model refuses. Only a move that happened marks the tree modified.
    if (!f || !target || !model.moveNode(f, target, mode))
        return false;
    model.setTreeModified(true);
    return true;
}

} // namespace

bool movePrev(DocumentModel &model)
{
    TreeNode *f = model.focusedNode();
    return f && moveFocused(model, f->previousSibling(), MoveMode::Before);
}

bool moveNext(DocumentModel &model)
{
    TreeNode *f = model.focusedNode();
    return f && moveFocused(model, f->nextSibling(), MoveMode::After);
}

bool moveDown(DocumentModel &model)
{
    TreeNode *f = model.focusedNode();
    return f && moveFocused(model, f->previousSibling(), MoveMode::LastChild);
}

bool moveUp(DocumentModel &model)
{
    TreeNode *f = model.focusedNode();
    // A top-level node has parent() nullptr, so moveUp does nothing there.
    return f && moveFocused(model, f->parent(), MoveMode::After);
}

bool canExpandAll(const DocumentModel &model)
{
    return model.selectedCount() > 0;
}

bool expandAll(DocumentModel &model)
{
    const QList<TreeNode *> selected = model.selectedNodes();
    for (TreeNode *n : selected)
        model.expandAll(n);
    // True whenever something was selected, even if every selected node had already been expanded.
    return !selected.isEmpty();
}

bool focusPrevSibling(DocumentModel &model)
{
    TreeNode *f = model.focusedNode();
    TreeNode *s = f ? f->previousSibling() : nullptr;
    if (s)
        model.setFocusedNode(s);
    // The pointer turns into the result: true only when a sibling existed and took the focus.
    // Selection and the modified flag are left alone.
    return s;
}

bool focusNextSibling(DocumentModel &model)
{
    TreeNode *f = model.focusedNode();
    TreeNode *s = f ? f->nextSibling() : nullptr;
    if (s)
        model.setFocusedNode(s);
    return s;
}

bool canSortChildren(const DocumentModel &model)
{
    const TreeNode *f = model.focusedNode();
    return f && f->hasChildren();
}

bool canSortSiblings(const DocumentModel &model)
{
    const TreeNode *f = model.focusedNode();
    return f && (f->previousSibling() || f->nextSibling());
}

bool canSort(const DocumentModel &model)
{
    return canSortChildren(model) || canSortSiblings(model);
}

bool sort(DocumentModel &model, bool siblings, bool descending, bool recursive)
{
    TreeNode *f = model.focusedNode();
    // Re-tests the matching can-check, so a call the menu should not have allowed does nothing and
    // returns false.
    if (!f || (siblings ? !canSortSiblings(model) : !canSortChildren(model)))
        return false;
    // Sorting siblings means sorting the parent's children. For a top-level node that parent is
    // nullptr.
    model.sortChildren(siblings ? f->parent() : f, descending, recursive);
    model.setTreeModified(true);
    return true;
}

bool setImage(DocumentModel &model, int imageIndex)
{
    TreeNode *f = model.focusedNode();
    // Setting the image the node already has returns false and does not call the model.
    if (!f || f->data().imageIndex == imageIndex)
        return false;
    model.setImageIndex(f, imageIndex);
    return true;
}

QString outline(const DocumentModel &model)
{
    QString text;
    QStringList numbers; // the number of the node at each depth on the way down
    // nextNode walks in document order, so a node's parent is visited before it and numbers[depth
    // - 2] already holds the parent's number.
    for (const TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
        const int depth = n->depth();
        // Shrinking drops the numbers of deeper levels left over from the previous branch. For
        // example, Doc gives "1", its children "1-1" and "1-2", and the next top-level node, cut
        // back to one entry, gives "2".
        numbers.resize(depth);
        const QString own = QString::number(n->index() + 1);
        numbers[depth - 1] = depth == 1 ? own : numbers[depth - 2] + QLatin1Char('-') + own;
        text += numbers[depth - 1] + QLatin1Char(',') + model.caption(n) + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace kelp::treecommands
