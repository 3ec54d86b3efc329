/*
 * Connects the node stream to the system clipboard and to drops for one DocumentModel. copy and
 * cut put the outermost selected nodes on the clipboard together with a reference naming this
 * process and model, and remember the pending kind; a cut also remembers the ids of its nodes.
 * paste moves the cut nodes, found again by id, when the clipboard still carries this tree's
 * reference; otherwise it reads the stream into new nodes. insert chooses between moveNodes and
 * nodestream::read, and marks the tree modified when anything changed.
 */
#include "core/kpa/nodetransfer.h"

#include "core/kpa/nodestream.h"
#include "core/model/documentmodel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

namespace kelp {
namespace {

QString nodeMime()
{
    return QString::fromLatin1(nodestream::MimeType);
}

QString referenceMime()
{
    return QString::fromLatin1(nodestream::ReferenceMimeType);
}

} // namespace

NodeTransfer::NodeTransfer(DocumentModel &model, QObject *parent) : QObject(parent), m_model(model)
{
    // Another document's ids start again at 0: a pending cut must not move its nodes.
    connect(&model, &QAbstractItemModel::modelReset, this, &NodeTransfer::clearPending);
}

QString NodeTransfer::clipboardFailedMessage()
{
    return QStringLiteral("Clipboard operation failed.");
}

// The process id and the model's address in hex, so pid 1234 and address 0x5a0 give "1234:5a0".
QByteArray NodeTransfer::reference() const
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':'
        + QByteArray::number(quintptr(&m_model), 16);
}

QMimeData *NodeTransfer::mimeData(const QList<TreeNode *> &nodes) const
{
    auto *data = new QMimeData;
    data->setData(nodeMime(), nodestream::wrap(nodestream::write(m_model, nodes)));
    data->setData(referenceMime(), reference());
    return data;
}

bool NodeTransfer::hasNodeData(const QMimeData *data)
{
    return data && data->hasFormat(nodeMime());
}

bool NodeTransfer::isFromThisTree(const QMimeData *data) const
{
    return data && data->hasFormat(referenceMime()) && data->data(referenceMime()) == reference();
}

bool NodeTransfer::canCopy() const
{
    return m_model.selectedCount() > 0;
}

bool NodeTransfer::canPaste() const
{
    // Both are needed: a pending copy or cut, and node data still on the clipboard.
    return m_pending != Pending::None && hasNodeData(QGuiApplication::clipboard()->mimeData());
}

bool NodeTransfer::isCutMarked(const TreeNode *node) const
{
    return node && m_pending == Pending::Cut && m_cutIds.contains(node->data().id);
}

bool NodeTransfer::copy()
{
    return put(Pending::Copy);
}

bool NodeTransfer::cut()
{
    return put(Pending::Cut);
}

bool NodeTransfer::put(Pending what)
{
    // Only outermost nodes are written or marked; selected nodes inside them travel with their
    // ancestors.
    const QList<TreeNode *> nodes = nodestream::outermost(m_model.selectedNodes());
    if (nodes.isEmpty())
        return false;
    // QClipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mimeData(nodes));
    m_pending = what;
    // Cleared on a copy as well, so a copy ends the marks of an earlier cut.
    m_cutIds.clear();
    if (what == Pending::Cut) {
        for (const TreeNode *n : nodes)
            m_cutIds.insert(n->data().id);
    }
    emit pendingChanged();
    return true;
}

void NodeTransfer::clearPending()
{
    if (m_pending == Pending::None)
        return;
    m_pending = Pending::None;
    m_cutIds.clear();
    emit pendingChanged();
}

NodeTransfer::Result NodeTransfer::paste()
{
    Result result;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        result.ok = false;
        result.error = clipboardFailedMessage();
        return result;
    }
    TreeNode *target = m_model.focusedNode();
    // Cut nodes are looked up by id at paste time, so nodes deleted since the cut drop out and the
    // rest follow the tree's order.
    if (m_pending == Pending::Cut && isFromThisTree(data)) {
        QList<TreeNode *> cut;
        for (TreeNode *n : m_model.documentOrder()) {
            if (m_cutIds.contains(n->data().id))
                cut.append(n);
        }
        result = insert(data, target, AttachMode::AddChildLast, cut);
        // A cut is completed once; a later paste has nothing pending.
        clearPending();
        return result;
    }
    if (m_pending == Pending::Cut) {
        // The clipboard holds nodes from elsewhere now: this tree's cut can no longer
        // be completed, so its marks go, and paste stays offered for what is there.
        m_pending = Pending::Copy;
        m_cutIds.clear();
        emit pendingChanged();
    }
    // A pending copy stays, so the same nodes can be pasted again.
    return insert(data, target, AttachMode::AddChildLast);
}

NodeTransfer::Result NodeTransfer::insert(
    const QMimeData *data, TreeNode *target, AttachMode mode, const QList<TreeNode *> &move)
{
    Result result;
    if (mode == AttachMode::NoPosition)
        return result;
    if (!move.isEmpty()) {
        result.nodesMoved = moveNodes(move, target, mode);
    } else if (hasNodeData(data)) {
        const QByteArray bytes = data->data(nodeMime());
        QByteArrayView stream;
        // A length that does not fit the data is reported as unexpected data.
        if (!nodestream::unwrap(bytes, &stream)) {
            result.ok = false;
            result.error = nodestream::unexpectedDataMessage();
            return result;
        }
        const nodestream::ReadResult read
            = nodestream::read(m_model, stream, target ? target : nullptr, mode);
        result.ok = read.ok;
        result.error = read.error;
        result.nodesAdded = read.nodesAdded;
    }
    if (result.changed())
        m_model.setTreeModified(true);
    return result;
}

int NodeTransfer::moveNodes(const QList<TreeNode *> &nodes, TreeNode *target, AttachMode mode)
{
    if (!target) {
        // No target: after the last top-level node, where a new node would go.
        target = m_model.topLevelNode(m_model.topLevelCount() - 1);
        mode = AttachMode::InsertAfter;
        if (!target)
            return 0;
    }
    int moved = 0;
    TreeNode *previous = nullptr;
    for (TreeNode *n : nodestream::outermost(nodes)) {
        // A node that holds the target, or is the target, is skipped.
        if (target->isInSubtreeOf(n)) {
            // The node cannot go into itself; it stays, and later nodes follow it.
            if (n == target && mode == AttachMode::InsertAfter)
                previous = n;
            continue;
        }
        bool ok = false;
        switch (mode) {
        case AttachMode::InsertBefore:
            ok = m_model.moveNode(n, target, MoveMode::Before);
            break;
        case AttachMode::InsertAfter:
            // Each node goes after the one moved before it, so the moved nodes keep their order
            // rather than reversing behind the target.
            ok = m_model.moveNode(n, previous ? previous : target, MoveMode::After);
            break;
        case AttachMode::AddChildLast:
            ok = m_model.moveNode(n, target, MoveMode::LastChild);
            break;
        case AttachMode::NoPosition:
            break;
        }
        // Only successful moves count and become the anchor for the next node.
        if (ok) {
            ++moved;
            previous = n;
        }
    }
    return moved;
}

} // namespace kelp
