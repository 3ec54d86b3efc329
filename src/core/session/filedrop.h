#pragma once

#include "core/model/nodedata.h"
#include "core/session/fileloader.h"

#include <QList>
#include <QStringList>

namespace kelp {

class DocumentModel;
class DocumentPrompts;
class TreeNode;

// Files dropped on the tree, each read through loadFileIntoTree at the drop's insertion
// point, so that their nodes stand in the order the files were dropped: after the anchor
// the last file is read first, before it or as its last children the first. With no
// position (below the last node) they go after the last top-level node, the end of the
// document; with no anchor either, to the end of the top level. A missing file gives its
// warning and the next one is taken. Returns each file's result, in the order read.
QList<LoadResult> loadDroppedFiles(DocumentModel &model, const QStringList &paths, TreeNode *anchor,
    AttachMode mode, DocumentPrompts &prompts);

} // namespace kelp
