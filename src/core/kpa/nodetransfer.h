#pragma once

#include "core/model/nodedata.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QMimeData;

namespace kelp {

class DocumentModel;
class TreeNode;

// Copy, cut and paste of nodes over the system clipboard, and the insertion of dropped
// node data, for one document tree. The data carries the node stream (for this tree,
// other copies of the program and the Windows version) and a reference that names this
// very tree, so that a paste or drop can move its own nodes instead of building copies.
//
// A copy or cut only notes what is pending and marks cut nodes; nothing leaves the tree
// until the paste. Paste stays enabled while a copy or cut of this tree is pending and
// then takes whatever the clipboard holds, which may be nodes of another running copy.
class NodeTransfer : public QObject
{
    Q_OBJECT

public:
    enum class Pending { None, Copy, Cut };

    struct Result
    {
        bool ok = true;
        QString error;
        int nodesAdded = 0; // built from the stream
        int nodesMoved = 0; // own nodes moved, records and ids kept
        bool changed() const { return nodesAdded + nodesMoved > 0; }
    };

    explicit NodeTransfer(DocumentModel &model, QObject *parent = nullptr);

    // The clipboard and drag data of nodes (with their subtrees); owned by the caller.
    QMimeData *mimeData(const QList<TreeNode *> &nodes) const;
    // The reference of this tree: meaningful only inside this process.
    QByteArray reference() const;
    bool isFromThisTree(const QMimeData *data) const;
    static bool hasNodeData(const QMimeData *data);

    bool canCopy() const;
    // A copy or cut is pending and the clipboard still holds nodes: once something else
    // (text copied in the page) has replaced them, a paste would have nothing to add.
    bool canPaste() const;
    Pending pending() const { return m_pending; }
    bool isCutMarked(const TreeNode *node) const;

    // The selected nodes onto the system clipboard; false when nothing is selected.
    bool copy();
    bool cut();
    // The clipboard's nodes as the last children of the focused node (the top level when
    // none is focused). A cut of this tree moves the cut nodes themselves and ends; nodes
    // from elsewhere are built anew and leave this tree's cut nodes where they are.
    // "Clipboard operation failed." when the clipboard cannot be read.
    Result paste();

    // Inserts dropped or pasted node data at target with the attach mode. `move` lists
    // nodes of this tree to move instead of reading the stream (a move within the tree);
    // nodes that would land inside their own subtree stay where they are.
    Result insert(const QMimeData *data, TreeNode *target, AttachMode mode,
        const QList<TreeNode *> &move = {});
    // Moves own nodes (outermost first, in document order) to target with the attach
    // mode, keeping their order.
    int moveNodes(const QList<TreeNode *> &nodes, TreeNode *target, AttachMode mode);

    static QString clipboardFailedMessage();

signals:
    // The pending state or the cut marks changed: views repaint the marks.
    void pendingChanged();

private:
    bool put(Pending what);
    void clearPending();

    DocumentModel &m_model;
    Pending m_pending = Pending::None;
    QSet<qint32> m_cutIds;
};

} // namespace kelp
