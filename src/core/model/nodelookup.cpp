#include "core/model/nodelookup.h"

#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

namespace kelp {

TreeNode *nodeByCaption(const DocumentModel &model, QStringView caption)
{
    // Compared as text, not as bytes: CP932 has two byte forms for some characters (the
    // NEC and IBM extensions), and a caption typed in another program may use either.
    for (TreeNode *node = model.firstNode(); node; node = model.nextNode(node))
        if (cp932::toUnicode(node->data().caption) == caption)
            return node;
    return nullptr;
}

TreeNode *previousNode(const TreeNode *node)
{
    if (!node)
        return nullptr;
    TreeNode *prev = node->previousSibling();
    if (!prev)
        return node->parent();
    while (prev->hasChildren())
        prev = prev->lastChild();
    return prev;
}

} // namespace kelp
