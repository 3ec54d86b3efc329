#pragma once

#include "core/model/nodedata.h"
#include "core/model/treenode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

namespace kelp {

class SiblingSelectionModel;

// The document tree. It owns every node and its TNodeData; the focused node and the
// selection live in its selection model (current index = focused node), so tree
// commands, page binding and the file readers work the same with or without a view.
//
// Nodes are handed out as TreeNode pointers that stay valid until the node is deleted or
// the tree is cleared.
class DocumentModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        ImageIndexRole = Qt::UserRole + 1, // int: user image, -1 none
        StructureImageRole, // int: 0 leaf, 1 collapsed parent, 2 expanded
        NodeIdRole, // int: the node's id
        FocusedRole, // bool: the node is the focused one
    };

    explicit DocumentModel(QObject *parent = nullptr);
    ~DocumentModel() override;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // What a view may take in a drop: the tree's node data and dropped files. The view
    // reads them itself; the model only tells it which drags to show a place for.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;

    TreeNode *nodeFromIndex(const QModelIndex &index) const;
    QModelIndex indexFromNode(const TreeNode *node) const;
    SiblingSelectionModel *selectionModel() const { return m_selection; }

    // Structure. A new node is initialised at once (caption "新規ノード", next id). With
    // no anchor every mode appends at the end of the top level; NoPosition does the same
    // for any anchor, so a node is never created outside the tree.
    TreeNode *insertNode(TreeNode *anchor, AttachMode mode);
    TreeNode *addChild(TreeNode *parent); // nullptr parent: a new last top-level node
    // Moves node (with its subtree) relative to target. Refuses (returns false) to move a
    // node into its own subtree or relative to itself.
    bool moveNode(TreeNode *node, TreeNode *target, MoveMode mode);
    void deleteNode(TreeNode *node);
    void deleteSelected();
    void clear();

    // Document order: depth first, a node before its children, collapsed nodes included.
    TreeNode *firstNode() const;
    TreeNode *nextNode(const TreeNode *node) const;
    QList<TreeNode *> documentOrder() const;
    TreeNode *topLevelNode(int row) const;
    int topLevelCount() const;
    int nodeCount() const { return int(m_byId.size()); }
    TreeNode *nodeById(qint32 id) const { return m_byId.value(id); }
    // 1-based position of a node in document order, 0 when it is not in the tree.
    int documentPosition(const TreeNode *node) const;

    // Expanded state. Collapsing a node clears the selection and focuses and selects the
    // collapsed node, as the tree does for a collapse by the user.
    void setExpanded(TreeNode *node, bool expanded);
    void expandAll(TreeNode *node);

    // Focus and selection.
    TreeNode *focusedNode() const;
    void setFocusedNode(TreeNode *node);
    void selectNode(TreeNode *node);
    void selectOnly(TreeNode *node);
    void clearSelection();
    QList<TreeNode *> selectedNodes() const; // in document order
    int selectedCount() const;
    bool isSelected(const TreeNode *node) const;

    // Sorts the children of parent (nullptr: the top-level nodes) by caption: byte order
    // with a-z taken as A-Z, double-byte characters by their bytes, a prefix first. Equal
    // captions keep their order.
    void sortChildren(TreeNode *parent, bool descending, bool recursive);
    static int compareCaptions(const QByteArray &a, const QByteArray &b);

    // Record defaults, once per record; the readers call it right after creating a node.
    void initializeNode(TreeNode *node);

    // The caption-edit rule: the text up to the first line break, in CP932. Returns false
    // (and changes nothing) when the text holds a character CP932 cannot hold.
    bool setCaption(TreeNode *node, const QString &text);
    void setCaptionBytes(TreeNode *node, const QByteArray &caption);
    QString caption(const TreeNode *node) const;
    void setImageIndex(TreeNode *node, int imageIndex);
    // Tells views that a node's record changed (caption, image) without marking the tree.
    void nodeChanged(TreeNode *node);

    qint32 nextId() const { return m_nextId; }
    void resetNextId() { m_nextId = 0; }
    bool treeModified() const { return m_treeModified; }
    void setTreeModified(bool modified);

signals:
    // Before and after the focus moves; old or new may be nullptr.
    void focusChanging(kelp::TreeNode *oldNode, kelp::TreeNode *newNode);
    void focusChanged(kelp::TreeNode *newNode);
    void expandedChanged(kelp::TreeNode *node, bool expanded);
    void treeModifiedChanged(bool modified);
    // Nodes were freed; holders of node ids (the navigation history) drop stale ones.
    void nodesFreed();
    // An in-place caption edit was committed (the rename has ended); `before` is the
    // caption it replaced. Links to the node may follow the new caption.
    void captionCommitted(kelp::TreeNode *node, const QString &before);

private:
    TreeNode *createNode();
    void attach(TreeNode *node, TreeNode *parent, int row);
    TreeNode *detach(TreeNode *node);
    void unregisterSubtree(TreeNode *node);
    void registerSubtree(TreeNode *node);
    void renumber(TreeNode *parent, int fromRow);
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void emitStructureImageChanged(TreeNode *node);
    TreeNode *realParent(TreeNode *node) const { return node ? node->m_parent : m_root; }

    TreeNode *m_root;
    SiblingSelectionModel *m_selection;
    QHash<qint32, TreeNode *> m_byId;
    qint32 m_nextId = 0;
    bool m_treeModified = false;
};

} // namespace kelp
