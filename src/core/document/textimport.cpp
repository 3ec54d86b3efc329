/*
 * Builds tree nodes from dot-indented text. A line starting with N dots opens a node at depth N,
 * captioned with the rest of the line; any other line is appended to the current node's content.
 * The first node goes at the anchor using mode, and later ones are placed relative to the current
 * node.
 */
#include "core/document/textimport.h"

#include "core/document/documentmodel.h"
#include "core/document/linesplit.h"

namespace kelp {

ReadResult importTextBytes(DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode)
{
    ReadResult result;
    TreeNode *current = anchor;
    bool atAnchor = true; // `current` is still the insertion point
    int previousLevel = 0;

    // Away from the anchor, a sibling goes after current; if climbing has left current null,
    // AddChildLast is passed instead.
    const auto createAtCurrent = [&](bool asChild) {
        TreeNode *node = nullptr;
        if (atAnchor)
            node = model.insertNode(anchor, mode);
        else if (asChild)
            node = model.addChild(current);
        else
            node = model.insertNode(current, current ? AttachMode::InsertAfter : AttachMode::AddChildLast);
        ++result.nodesAdded;
        current = node;
        atAnchor = false;
        return node;
    };

    for (const QByteArrayView line : splitLines(text)) {
        if (line.isEmpty() || line[0] != '.') {
            // Text before any dot line first creates an uncaptioned node at the anchor to hold it.
            if (atAnchor)
                createAtCurrent(false);
            current->data().content.append(line.toByteArray());
            continue;
        }
        int level = 0;
        while (level < line.size() && line[level] == '.')
            ++level;
        TreeNode *node = nullptr;
        // Example: ".A", "..B", ".C" puts A at the anchor, B as A's child, then C after A once one
        // parent step is climbed. A jump from 0 to 3 dots creates three nested nodes and captions
        // only the deepest.
        if (level == previousLevel) {
            node = createAtCurrent(false);
        } else if (level < previousLevel) {
            for (int i = level; i < previousLevel && current; ++i)
                current = current->parent();
            node = createAtCurrent(false);
        } else {
            for (int i = previousLevel; i < level; ++i)
                node = createAtCurrent(true);
        }
        node->data().caption = line.sliced(level).toByteArray();
        previousLevel = level;
    }
    return result;
}

ReadResult importText(DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode)
{
    ReadResult result;
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, &result.error)) {
        result.ok = false;
        return result;
    }
    return importTextBytes(model, bytes, anchor, mode);
}

} // namespace kelp
