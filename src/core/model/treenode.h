#pragma once

#include "core/model/nodedata.h"

#include <vector>

namespace kelp {

class DocumentModel;

// One node of the document tree. Nodes are owned by their DocumentModel and change shape
// only through it, so that attached views always hear of every change.
class TreeNode
{
public:
    TNodeData &data() { return m_data; }
    const TNodeData &data() const { return m_data; }

    // The parent node, or nullptr for a top-level node (the invisible root is never
    // handed out).
    TreeNode *parent() const { return m_parent && m_parent->m_parent ? m_parent : nullptr; }
    int index() const { return m_row; }
    int childCount() const { return int(m_children.size()); }
    bool hasChildren() const { return !m_children.empty(); }
    TreeNode *child(int row) const
    {
        return row >= 0 && row < childCount() ? m_children[size_t(row)] : nullptr;
    }
    TreeNode *firstChild() const { return child(0); }
    TreeNode *lastChild() const { return child(childCount() - 1); }
    TreeNode *previousSibling() const { return m_parent ? m_parent->child(m_row - 1) : nullptr; }
    TreeNode *nextSibling() const { return m_parent ? m_parent->child(m_row + 1) : nullptr; }
    bool isExpanded() const { return m_expanded; }
    // Depth below the invisible root: 1 for a top-level node.
    int depth() const;
    // True when this node is `other` or lies below it.
    bool isInSubtreeOf(const TreeNode *other) const;

private:
    friend class DocumentModel;
    TreeNode() = default;
    ~TreeNode();
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    TreeNode *m_parent = nullptr;
    int m_row = 0;
    bool m_expanded = false;
    std::vector<TreeNode *> m_children;
    TNodeData m_data;
};

} // namespace kelp
