#include "core/model/treenode.h"

namespace kelp {

TreeNode::~TreeNode()
{
    // Iterative, so that a pathologically deep tree read from a file cannot overflow the
    // stack when it is freed.
    std::vector<TreeNode *> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        TreeNode *n = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), n->m_children.begin(), n->m_children.end());
        n->m_children.clear();
        delete n;
    }
}

int TreeNode::depth() const
{
    int d = 0;
    for (const TreeNode *n = this; n->m_parent; n = n->m_parent)
        ++d;
    return d;
}

bool TreeNode::isInSubtreeOf(const TreeNode *other) const
{
    for (const TreeNode *n = this; n; n = n->m_parent) {
        if (n == other)
            return true;
    }
    return false;
}

} // namespace kelp
