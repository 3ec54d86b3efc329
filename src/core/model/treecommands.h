#pragma once

#include <QString>

namespace kelp {

class DocumentModel;
class TreeNode;

// The commands that shape the tree, without any widget: the window calls them and then
// does what needs a view (starting the caption editor, repainting). Each returns whether
// it changed anything; commands that need the focused node do nothing without one.
namespace treecommands {

enum class NewNodePlace { InsertBefore, AddAfter, AddChild };

// Creates a node before or after the focused node, or as its last child; without a
// focused node at the top level (first for InsertBefore, last otherwise). The new node is
// focused and alone selected.
TreeNode *newNode(DocumentModel &model, NewNodePlace place);

// The confirmation text asked before deleting when the Warning setting is on.
QString deleteConfirmation();
bool canDelete(const DocumentModel &model);
// Deletes the selected nodes with their subtrees. When the focused node goes with them,
// the focus moves to the next sibling of the last selected node, else the previous
// sibling of the first, else the parent of the first, else the first node left; when no
// node is left a new one is made and focused. Asks nothing: the caller confirms first.
bool deleteSelected(DocumentModel &model);

bool canMovePrev(const DocumentModel &model);
bool canMoveNext(const DocumentModel &model);
bool canMoveDown(const DocumentModel &model);
bool canMoveUp(const DocumentModel &model);
bool movePrev(DocumentModel &model); // before its previous sibling
bool moveNext(DocumentModel &model); // after its next sibling
bool moveDown(DocumentModel &model); // last child of its previous sibling
bool moveUp(DocumentModel &model); // right after its parent

bool canExpandAll(const DocumentModel &model);
bool expandAll(DocumentModel &model); // every selected node and all below it

bool focusPrevSibling(DocumentModel &model);
bool focusNextSibling(DocumentModel &model);

// Sorting: the children of the focused node, or the focused node with its siblings.
bool canSortChildren(const DocumentModel &model);
bool canSortSiblings(const DocumentModel &model);
bool canSort(const DocumentModel &model);
bool sort(DocumentModel &model, bool siblings, bool descending, bool recursive);

// The outline of the whole tree for the clipboard: one line per node in document order,
// "1,Doc", "1-1,Part" (the node's 1-based place among its siblings after its parent's
// number), the caption as it is, every line ended by CR LF.
QString outline(const DocumentModel &model);

// Sets the focused node's user image (-1 none, 0..7); false when it already had it.
bool setImage(DocumentModel &model, int imageIndex);

} // namespace treecommands
} // namespace kelp
