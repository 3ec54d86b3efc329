#pragma once

#include "core/model/documentmodel.h"

namespace kelp {

// Visits every node in document order with its depth (1 for the top level) until visit
// returns false; false then. The depth is carried along the walk rather than asked of
// each node, which on a deep chain of nodes would cost the square of its length.
template<typename Visit> bool forEachNodeWithDepth(const DocumentModel &model, Visit visit)
{
    const TreeNode *node = model.firstNode();
    int depth = 1;
    while (node) {
        if (!visit(node, depth))
            return false;
        if (node->hasChildren()) {
            node = node->firstChild();
            ++depth;
            continue;
        }
        while (node && !node->nextSibling()) {
            node = node->parent();
            --depth;
        }
        if (node)
            node = node->nextSibling();
    }
    return true;
}

} // namespace kelp
