#pragma once

#include "core/kpa/compression.h"
#include "core/model/nodedata.h"

#include <QByteArrayView>
#include <QString>

namespace kelp {

class DocumentModel;
class TreeNode;

struct ReadResult
{
    bool ok = true;
    QString error; // why the read stopped; for logs and kelptool, not for the question
    int nodesAdded = 0;
    // Read, but the file seems cut short (bytes after a NUL, or the last page ends
    // inside a rich text group): saving it would keep only what was read.
    bool incomplete = false;
    // Failed because the file needs more memory than there is (the error says so to
    // the user); reading it as text instead would not help.
    bool tooLarge = false;
};

// Reads document tagged text into the tree at an insertion point. On success the focus
// moves to the node marked focused (restoreTree) or else to the first top-level node, and
// that node is selected. On failure the read stops at once, the nodes read so far stay in
// the tree and the focus is not touched.
ReadResult readDocumentText(
    DocumentModel &model, QByteArrayView text, TreeNode *anchor, AttachMode mode, bool restoreTree);

// Reads a .kpa or .kpz file (decompressed when the extension is exactly ".kpz").
ReadResult readDocument(
    DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode, bool restoreTree);
// The same for a file whose name does not tell its form (a save left under a temporary
// name).
ReadResult readDocumentFile(DocumentModel &model, const QString &path, bool compressed,
    TreeNode *anchor, AttachMode mode, bool restoreTree);

// The whole content of a file; false with *error set when it cannot be read or holds
// more than maxBytes (a pipe or a device may never end).
bool readWholeFile(const QString &path, QByteArray *bytes, QString *error,
    qsizetype maxBytes = DefaultMaxDocumentBytes);

} // namespace kelp
