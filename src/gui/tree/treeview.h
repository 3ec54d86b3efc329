#pragma once

#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <utility>

#include "core/model/nodedata.h"

class QMenu;

namespace kelp {
class DocumentModel;
class NodeTransfer;
class TreeNode;
} // namespace kelp

namespace kelp::gui {

// The view of the document tree. It shows the core model, shares the model's selection
// model (current index = focused node), keeps the expanded state in step with the model
// both ways and starts the caption editor half a second after a click on the node that
// was already focused. Tree lines and boxed expand buttons are drawn at every level.
class TreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TreeView(kelp::DocumentModel &model, QWidget *parent = nullptr);

    // Delay between a click on the focused node and the start of the caption editor.
    static constexpr int ClickEditDelayMs = 500;

    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }
    QMenu *contextMenu() const { return m_contextMenu; }

    // Expands the ancestors of node and scrolls it into view.
    void reveal(kelp::TreeNode *node);
    // Starts the caption editor on node; false when the view cannot edit now.
    bool editNode(kelp::TreeNode *node);
    bool isEditing() const { return state() == EditingState; }
    bool clickEditPending() const { return m_clickEdit.isActive(); }

    // Drag and drop of nodes goes through the transfer; without one the tree takes no
    // node drops.
    void setNodeTransfer(kelp::NodeTransfer *transfer) { m_transfer = transfer; }
    // Files dropped on the tree, in the order dropped, with the anchor and attach mode.
    using FileDropHandler
        = std::function<void(const QStringList &paths, kelp::TreeNode *, kelp::AttachMode)>;
    void setFileDropHandler(FileDropHandler handler) { m_fileDrop = std::move(handler); }
    // The node under a point of the viewport and where a drop there attaches: above the
    // node's middle half before it, below after it, on it as its last child; no node, no
    // position.
    std::pair<kelp::TreeNode *, kelp::AttachMode> dropTarget(const QPoint &pos) const;
    // How long the mouse rests on a collapsed node during a drag before it opens.
    static constexpr int DragExpandDelayMs = 700;

protected:
    void drawBranches(
        QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void reset() override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onViewExpanded(const QModelIndex &index, bool expanded);
    void onModelExpandedChanged(kelp::TreeNode *node, bool expanded);
    void syncExpanded(const QModelIndex &parent);
    void startClickEdit();

    kelp::DocumentModel &m_model;
    QMenu *m_contextMenu = nullptr;
    QTimer m_clickEdit;
    QPersistentModelIndex m_clickIndex;
    bool m_syncing = false;
    kelp::NodeTransfer *m_transfer = nullptr;
    FileDropHandler m_fileDrop;
    QTimer m_dragExpand;
    QPersistentModelIndex m_dragHover;
};

} // namespace kelp::gui
