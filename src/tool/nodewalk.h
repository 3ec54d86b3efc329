#pragma once

#include "core/model/documentmodel.h"

namespace kelptool {

// Visits every node in document order with its depth (1 for the top level). The depth
// is carried along the walk: asking each node for it would climb to the top every time,
// which on a deep chain of nodes costs the square of its length.
template<typename Visit> void forEachNodeWithDepth(const kelp::DocumentModel &model, Visit visit)
{
    const kelp::TreeNode *node = model.firstNode();
    int depth = 1;
    while (node) {
        visit(node, depth);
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
}

} // namespace kelptool
