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

enum class TextImportEncoding {
    // A file of valid UTF-8 that holds more than ASCII, or that starts with a UTF-8 byte
    // order mark, is read as UTF-8 (the usual encoding on Linux); any other as Shift-JIS.
    Detect,
    // Always Shift-JIS, byte for byte: for a damaged document read as text.
    ShiftJis,
};

// The same for a file; fails with the system's message when the file cannot be read (no
// node is added then). An RTF file (starting with "{\rtf") has its \bin data rewritten as
// hex first, so that its pictures survive the line splitting. A UTF-8 file's captions
// take "?" for characters Shift-JIS cannot hold (*captionsReplaced is then set); its
// pages with such characters become RTF pages that hold them as \uN.
ReadResult importText(DocumentModel &model, const QString &path, TreeNode *anchor, AttachMode mode,
    TextImportEncoding encoding = TextImportEncoding::Detect, bool *captionsReplaced = nullptr);

} // namespace kelp
