#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class QTreeView;
class QWidget;

namespace kelp::gui {

class ActionRegistry;
class TEditorForm;

// The main window's copy, cut, paste and select all act on whichever of the title box,
// the page and the tree holds the keyboard focus, so that a paste chosen from the menu
// while the caret stands in the title box lands there and not in the page. On the page
// and in the tree they run that pane's own command and take its enabled state. Pasting
// with a chosen format is for the page alone.
class EditCommandRouting : public QObject
{
    Q_OBJECT

public:
    enum class Target { Other, TitleBox, Page, Tree };

    EditCommandRouting(ActionRegistry &registry, TEditorForm &editorForm, QLineEdit &titleBox,
        QTreeView &tree, QWidget *window);

    // Where the commands go now: the control with the keyboard focus. While the menu bar
    // or a menu holds the keyboard (a menu opened with Alt and its letter), the control
    // that had the focus before it.
    Target target() const;
    // Enabled states for the current target; runs after the panes' own updates.
    void updateActions();

private:
    enum Slot { Copy, Cut, Paste, SelectAll, FormatPaste, SlotCount };
    void execute(Slot slot);
    // The pane command a slot hands on to, or null where the pane has none (yet).
    QAction *paneAction(Target where, Slot slot) const;

    ActionRegistry &m_registry;
    TEditorForm &m_editorForm;
    QLineEdit &m_titleBox;
    QTreeView &m_tree;
    QWidget *m_window;
    QPointer<QWidget> m_lastFocus; // the last control focused outside menus
    QAction *m_routed[SlotCount];
};

} // namespace kelp::gui
