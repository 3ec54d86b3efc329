#pragma once

#include "core/kpa/kpareader.h"
#include "core/model/nodedata.h"

#include <QByteArrayView>
#include <QString>

namespace kelp {

class DocumentModel;
class TreeNode;

// Imports hierarchical text: a line starting with k full stops is a heading of level k
// that becomes a node captioned with the rest of the line; every other line goes, byte
// for byte, to the page of the node above it. Lines before the first heading go to a new
// "新規ノード" node at the insertion point. The focus and the selection are left alone.
// A heading nested deeper than any outline (100,000 levels) ends the import as a failure;
// the nodes made up to then stay.
ReadResult importTextBytes(
    DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode);

// The same for a file; fails with the system's message when the file cannot be read (no
// node is added then).
ReadResult importText(DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode);

} // namespace kelp
