/*
 * Hosts the TreeView in a movable, floatable dock and creates the context menu the view pops up.
 * It relays the delegate's caption commits as captionEdited with the model's node. Settings and
 * the rename command are forwarded to the view and to the model's selection model.
 */
#include "gui/tree/treeform.h"

#include "core/model/documentmodel.h"
#include "core/model/siblingselectionmodel.h"
#include "core/settings/appliedsettings.h"
#include "gui/tree/nodedelegate.h"
#include "gui/tree/treeview.h"

#include <QMenu>

namespace kelp::gui {

TTreeForm::TTreeForm(DocumentModel &model, QWidget *parent)
    : QDockWidget(QStringLiteral("ツリー"), parent), m_model(model)
{
    setObjectName(QStringLiteral("TreeForm"));
    // Floats and docks at any side; no close button, so the pane cannot get lost.
    setFeatures(DockWidgetMovable | DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);

    m_view = new TreeView(model, this);
    setWidget(m_view);
    // Focusing the dock passes the keyboard focus to the view.
    setFocusProxy(m_view);

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("TreePopupMenu"));
    m_view->setContextMenu(m_contextMenu);

    connect(delegate(), &NodeDelegate::captionCommitted, this,
        [this](const QModelIndex &index) { emit captionEdited(m_model.nodeFromIndex(index)); });
}

QTreeView *TTreeForm::treeView() const
{
    return m_view;
}

NodeDelegate *TTreeForm::delegate() const
{
    // The cast relies on the NodeDelegate that TreeView installs in its constructor.
    return static_cast<NodeDelegate *>(m_view->itemDelegate());
}

void TTreeForm::editFocusedCaption()
{
    if (TreeNode *node = m_model.focusedNode())
        m_view->editNode(node);
}

bool TTreeForm::canFocusTree() const
{
    // All three conditions must hold; a hidden, disabled or no-focus view refuses the focus.
    return m_view->isVisible() && m_view->isEnabled() && m_view->focusPolicy() != Qt::NoFocus;
}

void TTreeForm::applySettings(const TreeSettings &settings)
{
    m_view->setIndentation(settings.indent);
    m_model.selectionModel()->setFreeSelect(settings.freeSelect);
}

} // namespace kelp::gui
