/*
 * Reads each dropped file into the tree with loadFileIntoTree, after first turning a drop with no
 * position into an insertion after the last top-level node.
 */
#include "core/session/filedrop.h"

#include "core/model/documentmodel.h"

#include <algorithm>

namespace kelp {

QList<LoadResult> loadDroppedFiles(DocumentModel &model, const QStringList &paths, TreeNode *anchor,
    AttachMode mode, DocumentPrompts &prompts)
{
    if (mode == AttachMode::NoPosition) {
        anchor = model.topLevelNode(model.topLevelCount() - 1);
        mode = AttachMode::InsertAfter;
    }
    QStringList order = paths;
    // Each file read after the same anchor lands right behind it and pushes earlier ones down, so
    // reading in reverse keeps the drop order.
    if (mode == AttachMode::InsertAfter)
        std::reverse(order.begin(), order.end());
    QList<LoadResult> results;
    for (const QString &path : std::as_const(order))
        results.append(loadFileIntoTree(model, path, anchor, mode, prompts));
    return results;
}

} // namespace kelp
