#pragma once

#include "core/model/nodedata.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kelp {

class DocumentModel;
class TreeNode;

// The tree's node stream: how nodes with their subtrees and pages travel over the
// clipboard and by drag and drop, also to and from the Windows version. Every node is a
// chunk (8-byte header: type, size; little-endian) holding a base chunk with the node's
// state and its child chunks nested inside, the node's record block and its caption in
// UTF-16. The bytes arrive from other processes, so the reader trusts no count or size:
// it never reads, allocates or recurses beyond what the data itself holds.
namespace nodestream {

// The clipboard and drag format, and the one that names the source tree.
inline constexpr char MimeType[] = "Virtual Tree Data";
inline constexpr char ReferenceMimeType[] = "Virtual Tree Reference";

enum ChunkType : qint32 {
    NodeChunk = 1,
    BaseChunk = 2,
    CaptionChunk = 3,
    UserChunk = 4,
};

// State flag bits of the base chunk; the writer keeps only the lasting ones.
inline constexpr quint16 StateInitialized = 0x0001;
inline constexpr quint16 StateExpanded = 0x0020;
inline constexpr quint16 StateSelected = 0x0100;
inline constexpr quint16 PersistentStateMask = 0xDDE9;
// Our own values for the widget fields of the base chunk; read back, never relied on.
inline constexpr qint32 DefaultNodeHeight = 18;

// The per-node block: caption, caret, image and page lines.
QByteArray nodeBlock(const TNodeData &data);

// The node chunks of `nodes` in document order, each with its whole subtree. A node
// that lies below another one of the list travels inside it and is not written twice.
QByteArray write(const DocumentModel &model, const QList<TreeNode *> &nodes);

// The clipboard form: a 4-byte length, then the stream.
QByteArray wrap(const QByteArray &stream);
// The stream inside the clipboard form; false when the length does not fit the data.
bool unwrap(QByteArrayView data, QByteArrayView *stream);

struct ReadResult
{
    bool ok = true;
    QString error; // one of the two rejection messages
    QList<TreeNode *> topNodes; // the outermost nodes built, in stream order
    int nodesAdded = 0;
};

// Builds new nodes from the stream at an insertion point: before or after the anchor
// (the nodes keep their stream order), or as its last children; no anchor puts them at
// the end of the top level, NoPosition builds nothing. Each node gets a fresh id and the
// record of its block; the defaults of a new node never overwrite them. Data that
// breaks the chunk rules is rejected with its message; the nodes built up to then stay.
ReadResult read(DocumentModel &model, QByteArrayView stream, TreeNode *anchor, AttachMode mode);

QString anchorMissingMessage();
QString unexpectedDataMessage();

// Outermost nodes of a list, in document order: the ones no other node of the list
// contains.
QList<TreeNode *> outermost(const QList<TreeNode *> &nodes);

} // namespace nodestream
} // namespace kelp
