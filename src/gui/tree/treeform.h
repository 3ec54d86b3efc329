#pragma once

#include <QDockWidget>

class QMenu;
class QTreeView;

namespace kelp {
class DocumentModel;
class TreeNode;
struct TreeSettings;
} // namespace kelp

namespace kelp::gui {

class NodeDelegate;
class TreeView;

// The tree pane: a dockable pane holding the view of the document tree. It shows and
// forwards; the tree, its focus and its selection live in the core model.
class TTreeForm : public QDockWidget
{
    Q_OBJECT

public:
    explicit TTreeForm(kelp::DocumentModel &model, QWidget *parent = nullptr);

    QTreeView *treeView() const;
    TreeView *tree() const { return m_view; }
    NodeDelegate *delegate() const;
    kelp::DocumentModel &model() const { return m_model; }
    // The tree's context menu; TreeActions fills it, the main window may add to it.
    QMenu *contextMenu() const { return m_contextMenu; }

    // The rename command: in-place editing of the focused node's caption.
    void editFocusedCaption();
    // Whether the tree can take the keyboard focus now (shown and enabled).
    bool canFocusTree() const;

    // Indentation per level and the same-parent rule of the selection.
    void applySettings(const kelp::TreeSettings &settings);

signals:
    // An in-place edit committed a caption (the title box shows it, without feeding
    // back into the caption).
    void captionEdited(kelp::TreeNode *node);

private:
    kelp::DocumentModel &m_model;
    TreeView *m_view;
    QMenu *m_contextMenu;
};

} // namespace kelp::gui
