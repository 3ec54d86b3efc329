#pragma once

#include <QObject>

class QAction;
class QLineEdit;
class QTreeView;
class QWidget;

namespace kelp::gui {

class EditorActions;
class TEditorForm;

// The Edit menu's copy, cut, paste and select all act on whichever of the title box, the
// page and the tree holds the keyboard focus, so that a paste chosen from the menu while
// the caret stands in the title box lands there and not in the page. Pasting with a
// chosen format is for the page alone.
class EditCommandRouting : public QObject
{
    Q_OBJECT

public:
    enum class Target { Other, TitleBox, Page, Tree };

    EditCommandRouting(EditorActions &actions, TEditorForm &editorForm, QLineEdit &titleBox,
        QTreeView &tree, QWidget *window);

    // Where the commands go now: the control with the keyboard focus.
    Target target() const;
    // Enabled states for the current target; runs after the page's own update.
    void updateActions();

private:
    enum class Command { Copy, Cut, Paste, SelectAll };
    void execute(Command command);

    EditorActions &m_actions;
    TEditorForm &m_editorForm;
    QLineEdit &m_titleBox;
    QTreeView &m_tree;
    QWidget *m_window;
    QAction *m_copy;
    QAction *m_cut;
    QAction *m_paste;
    QAction *m_selectAll;
    QAction *m_formatPaste;
};

} // namespace kelp::gui
