#pragma once

#include <QStringView>

namespace kelp {

class DocumentModel;
class TreeNode;

// Node lookups shared by link following, the history and the exports. Both walk the tree
// in document order from the first node, collapsed branches included.

// The first node whose caption equals the text exactly (letter case counts).
TreeNode *nodeByCaption(const DocumentModel &model, QStringView caption);

// The node before `node` in document order (the last node of the previous sibling's
// subtree, or the parent), nullptr before the first.
TreeNode *previousNode(const TreeNode *node);

} // namespace kelp
