#include "gui/tree/treeview.h"

#include "core/kpa/nodestream.h"
#include "core/kpa/nodetransfer.h"
#include "core/model/documentmodel.h"
#include "core/model/siblingselectionmodel.h"
#include "gui/prompter.h"
#include "gui/tree/nodedelegate.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace kelp::gui {

TreeView::TreeView(DocumentModel &model, QWidget *parent) : QTreeView(parent), m_model(model)
{
    setObjectName(QStringLiteral("TreeView"));
    setModel(&model);
    setSelectionModel(model.selectionModel());
    setItemDelegate(new NodeDelegate(model, this));
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIndentation(18);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    // Editing starts from the rename command, the click-wait below or F2, never from a
    // double click: that one toggles the node.
    setEditTriggers(EditKeyPressed);
    setExpandsOnDoubleClick(true);
    setTextElideMode(Qt::ElideRight);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setAnimated(false);
    // Drops are handled here in full (see dropEvent); Qt's own model drop is not used.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(DragDrop);
    // Qt's own opening on a rest reads the pointer from the platform; ours follows the
    // drag's own position, so it also works for drags that come from another program.
    setAutoExpandDelay(-1);
    m_dragExpand.setSingleShot(true);
    m_dragExpand.setInterval(DragExpandDelayMs);
    connect(&m_dragExpand, &QTimer::timeout, this, [this] {
        if (TreeNode *node = m_model.nodeFromIndex(m_dragHover); node && node->hasChildren())
            m_model.setExpanded(node, true);
    });

    m_clickEdit.setSingleShot(true);
    m_clickEdit.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    m_clickEdit.setInterval(ClickEditDelayMs);
    connect(&m_clickEdit, &QTimer::timeout, this, &TreeView::startClickEdit);

    connect(this, &QTreeView::expanded, this,
        [this](const QModelIndex &index) { onViewExpanded(index, true); });
    connect(this, &QTreeView::collapsed, this,
        [this](const QModelIndex &index) { onViewExpanded(index, false); });
    connect(&model, &DocumentModel::expandedChanged, this, &TreeView::onModelExpandedChanged);
    syncExpanded(QModelIndex());
}

void TreeView::onViewExpanded(const QModelIndex &index, bool expanded)
{
    if (m_syncing)
        return;
    // A collapse by the user moves the focus onto the collapsed node (the model's rule).
    m_model.setExpanded(m_model.nodeFromIndex(index), expanded);
}

void TreeView::onModelExpandedChanged(TreeNode *node, bool expanded)
{
    const QModelIndex index = m_model.indexFromNode(node);
    if (!index.isValid() || isExpanded(index) == expanded)
        return;
    m_syncing = true;
    setExpanded(index, expanded);
    m_syncing = false;
}

void TreeView::syncExpanded(const QModelIndex &parent)
{
    // The model keeps the expanded state of every node (also of nodes the view has not
    // seen yet, such as a moved or freshly read subtree); the view follows it.
    m_syncing = true;
    QList<QModelIndex> pending {parent};
    while (!pending.isEmpty()) {
        const QModelIndex p = pending.takeLast();
        const int rows = m_model.rowCount(p);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = m_model.index(row, 0, p);
            const TreeNode *node = m_model.nodeFromIndex(child);
            if (!node || !node->hasChildren())
                continue;
            if (isExpanded(child) != node->isExpanded())
                setExpanded(child, node->isExpanded());
            pending.append(child);
        }
    }
    m_syncing = false;
}

void TreeView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTreeView::rowsInserted(parent, start, end);
    const TreeNode *p = m_model.nodeFromIndex(parent);
    m_syncing = true;
    if (p && p->isExpanded() && !isExpanded(parent))
        setExpanded(parent, true);
    m_syncing = false;
    for (int row = start; row <= end; ++row) {
        const QModelIndex child = m_model.index(row, 0, parent);
        const TreeNode *node = m_model.nodeFromIndex(child);
        if (node && node->hasChildren()) {
            m_syncing = true;
            setExpanded(child, node->isExpanded());
            m_syncing = false;
            syncExpanded(child);
        }
    }
}

void TreeView::reset()
{
    QTreeView::reset();
    syncExpanded(QModelIndex());
}

void TreeView::reveal(TreeNode *node)
{
    if (!node)
        return;
    QList<TreeNode *> ancestors;
    for (TreeNode *p = node->parent(); p; p = p->parent())
        ancestors.prepend(p);
    for (TreeNode *p : ancestors) {
        if (!p->isExpanded())
            m_model.setExpanded(p, true);
    }
    scrollTo(m_model.indexFromNode(node));
}

bool TreeView::editNode(TreeNode *node)
{
    const QModelIndex index = m_model.indexFromNode(node);
    if (!index.isValid())
        return false;
    m_clickEdit.stop();
    reveal(node);
    setFocus(Qt::OtherFocusReason);
    if (state() == EditingState && indexWidget(index))
        return true;
    return edit(index, AllEditTriggers, nullptr);
}

void TreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current != m_clickIndex)
        m_clickEdit.stop();
    // Whatever moved the focus (a command, the history, find), the focused node is shown.
    if (TreeNode *node = m_model.nodeFromIndex(current)) {
        for (TreeNode *p = node->parent(); p; p = p->parent()) {
            if (!p->isExpanded()) {
                reveal(node);
                break;
            }
        }
    }
    QTreeView::currentChanged(current, previous);
}

void TreeView::mousePressEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const bool onCaption = index.isValid() && visualRect(index).contains(pos);
    const bool plainLeft
        = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    const bool wasFocused
        = onCaption && plainLeft && index == currentIndex() && state() != EditingState;
    QTreeView::mousePressEvent(event);
    m_clickIndex = wasFocused ? QPersistentModelIndex(index) : QPersistentModelIndex();
}

void TreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_clickIndex.isValid() && index == m_clickIndex && currentIndex() == m_clickIndex)
        m_clickEdit.start();
    else
        m_clickIndex = QPersistentModelIndex();
}

void TreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    m_clickIndex = QPersistentModelIndex();
    QTreeView::mouseDoubleClickEvent(event);
}

void TreeView::startClickEdit()
{
    const QModelIndex index = m_clickIndex;
    m_clickIndex = QPersistentModelIndex();
    if (index.isValid() && index == currentIndex() && state() == NoState)
        edit(index, AllEditTriggers, nullptr);
}

void TreeView::keyPressEvent(QKeyEvent *event)
{
    m_clickEdit.stop();
    // "*" opens the whole subtree; through the model, so that every node below keeps
    // its expanded state there too.
    if (event->key() == Qt::Key_Asterisk && state() != EditingState) {
        if (TreeNode *node = m_model.nodeFromIndex(currentIndex())) {
            m_model.expandAll(node);
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TreeView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenu)
        return;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRect r = visualRect(currentIndex());
        at = viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(0, 0));
    }
    m_contextMenu->popup(at);
    event->accept();
}

void TreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const TreeNode *node = m_model.nodeFromIndex(index);
    const int indent = indentation();
    if (!node || indent <= 0)
        return;
    const QColor lineColor = palette().color(QPalette::Mid);
    const int levels = rect.width() / indent;
    const int midY = rect.top() + rect.height() / 2;

    painter->save();
    // The style paints the selection under the branches too; the lines and buttons read
    // better on the plain background, with the highlight on the node alone.
    painter->fillRect(rect, palette().brush(QPalette::Base));
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(lineColor);
    // Dotted lines on even pixels of the viewport, so that they join from row to row.
    auto vline = [&](int x, int y0, int y1) {
        for (int y = y0 + ((y0 & 1) ? 1 : 0); y <= y1; y += 2)
            painter->drawPoint(x, y);
    };
    auto hline = [&](int x0, int x1, int y) {
        for (int x = x0 + (((x0 + y) & 1) ? 1 : 0); x <= x1; x += 2)
            painter->drawPoint(x, y);
    };

    // The node's own slot is the last one; the slots before it belong to its ancestors,
    // whose lines go on while they have a later sibling.
    const TreeNode *ancestor = node->parent();
    for (int level = levels - 2; level >= 0 && ancestor; --level, ancestor = ancestor->parent()) {
        if (ancestor->nextSibling()) {
            const int x = rect.left() + level * indent + indent / 2;
            vline(x, rect.top(), rect.bottom());
        }
    }
    const int x = rect.left() + (levels - 1) * indent + indent / 2;
    const bool first = !node->previousSibling() && !node->parent();
    vline(x, first ? midY : rect.top(), node->nextSibling() ? rect.bottom() : midY);
    hline(x, rect.left() + levels * indent - 2, midY);

    if (node->hasChildren()) {
        const int half = 4;
        const QRect box(x - half, midY - half, 2 * half, 2 * half);
        painter->setPen(palette().color(QPalette::Dark));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(palette().color(QPalette::Text));
        painter->drawLine(x - 2, midY, x + 2, midY);
        if (!isExpanded(index))
            painter->drawLine(x, midY - 2, x, midY + 2);
    }
    painter->restore();
}

// --- drag and drop -------------------------------------------------------------------

std::pair<TreeNode *, AttachMode> TreeView::dropTarget(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    TreeNode *node = m_model.nodeFromIndex(index);
    if (!node)
        return {nullptr, AttachMode::NoPosition};
    const QRect rect = visualRect(index);
    const int margin = std::max(2, rect.height() / 4);
    if (pos.y() < rect.top() + margin)
        return {node, AttachMode::InsertBefore};
    if (pos.y() > rect.bottom() - margin)
        return {node, AttachMode::InsertAfter};
    return {node, AttachMode::AddChildLast};
}

void TreeView::startDrag(Qt::DropActions supportedActions)
{
    if (!m_transfer)
        return;
    const QList<TreeNode *> nodes = m_model.selectedNodes();
    if (nodes.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(m_transfer->mimeData(nodes));
    // A move into another copy of the program leaves the nodes here as well: nothing is
    // lost when the other side fails to take them.
    drag->exec(supportedActions & (Qt::CopyAction | Qt::MoveAction), Qt::MoveAction);
}

void TreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag is welcome; what it brings is sorted out at the drop. The dragging state
    // lets a collapsed node open while the mouse rests on it.
    QTreeView::dragEnterEvent(event);
    setState(DraggingState);
    event->acceptProposedAction();
}

void TreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class draws the indicator and opens collapsed nodes after a rest.
    QTreeView::dragMoveEvent(event);
    const QModelIndex hover = indexAt(event->position().toPoint());
    if (hover != m_dragHover) {
        m_dragHover = hover;
        m_dragExpand.start();
    }
    if (event->source() == this) {
        event->setDropAction(
            (event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void TreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dragExpand.stop();
    m_dragHover = QPersistentModelIndex();
    QTreeView::dragLeaveEvent(event);
}

void TreeView::dropEvent(QDropEvent *event)
{
    m_dragExpand.stop();
    m_dragHover = QPersistentModelIndex();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const QMimeData *data = event->mimeData();
    if (!data)
        return;
    const auto [target, mode] = dropTarget(event->position().toPoint());
    const QString nodeFormat = QString::fromLatin1(nodestream::MimeType);
    const QString uriFormat = QStringLiteral("text/uri-list");
    // The first of the two known formats in the order the data offers them decides.
    QString chosen;
    for (const QString &format : data->formats()) {
        if (format == nodeFormat || format == uriFormat) {
            chosen = format;
            break;
        }
    }
    if (chosen == nodeFormat && m_transfer) {
        const bool copy = event->modifiers() & Qt::ControlModifier;
        const bool own = m_transfer->isFromThisTree(data);
        event->setDropAction(
            own ? (copy ? Qt::CopyAction : Qt::MoveAction) : event->proposedAction());
        event->accept();
        // A move within the tree takes the dragged (selected) nodes themselves.
        const NodeTransfer::Result result = m_transfer->insert(
            data, target, mode, own && !copy ? m_model.selectedNodes() : QList<TreeNode *>());
        if (!result.ok) {
            Prompter::instance().message(
                window(), result.error, Prompter::Buttons::Ok, Prompter::Icon::Error);
        }
    } else if (chosen == uriFormat && m_fileDrop) {
        // Paths are taken whole: a path cut to a fixed length names another file or none.
        QStringList paths;
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        event->acceptProposedAction();
        if (!paths.isEmpty())
            m_fileDrop(paths, target, mode);
    }
}

} // namespace kelp::gui
