#include "gui/editcommandrouting.h"

#include "gui/editor/editoractions.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeView>

namespace kelp::gui {

EditCommandRouting::EditCommandRouting(EditorActions &actions, TEditorForm &editorForm,
    QLineEdit &titleBox, QTreeView &tree, QWidget *window)
    : QObject(window),
      m_actions(actions),
      m_editorForm(editorForm),
      m_titleBox(titleBox),
      m_tree(tree),
      m_window(window),
      m_copy(actions.action(QStringLiteral("ActionEditCopy"))),
      m_cut(actions.action(QStringLiteral("ActionEditCut"))),
      m_paste(actions.action(QStringLiteral("ActionEditPaste"))),
      m_selectAll(actions.action(QStringLiteral("ActionEditSelectAll"))),
      m_formatPaste(actions.action(QStringLiteral("ActionEditFormatPaste")))
{
    // The page's handlers of these four would always act on the page; the window takes
    // them over and hands them on by focus.
    const std::pair<QAction *, Command> routed[] = {{m_copy, Command::Copy}, {m_cut, Command::Cut},
        {m_paste, Command::Paste}, {m_selectAll, Command::SelectAll}};
    for (const auto &[action, command] : routed) {
        if (!action)
            continue;
        disconnect(action, &QAction::triggered, &m_actions, nullptr);
        connect(action, &QAction::triggered, this, [this, c = command] { execute(c); });
    }
}

EditCommandRouting::Target EditCommandRouting::target() const
{
    // A floating tree pane is a window of its own: the application's focus widget knows
    // it, the main window's does not.
    QWidget *focus = QApplication::focusWidget();
    if (!focus && m_window)
        focus = m_window->focusWidget();
    if (!focus)
        return Target::Other;
    if (focus == &m_titleBox)
        return Target::TitleBox;
    if (focus == &m_editorForm || m_editorForm.isAncestorOf(focus))
        return Target::Page;
    // The caption editor inside the tree is a control of its own.
    if (focus == &m_tree || focus == m_tree.viewport())
        return Target::Tree;
    return Target::Other;
}

void EditCommandRouting::updateActions()
{
    const Target where = target();
    if (m_formatPaste && where != Target::Page)
        m_formatPaste->setEnabled(false);
    switch (where) {
    case Target::Page:
        // The page's own states stand; select all has something to select.
        if (m_selectAll)
            m_selectAll->setEnabled(true);
        break;
    case Target::Other:
        // Elsewhere the commands do nothing and keep their states.
        break;
    case Target::TitleBox: {
        const bool selected = m_titleBox.hasSelectedText();
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        if (m_copy)
            m_copy->setEnabled(selected);
        if (m_cut)
            m_cut->setEnabled(selected && !m_titleBox.isReadOnly() && m_titleBox.isEnabled());
        if (m_paste)
            m_paste->setEnabled(
                clip && clip->hasText() && !m_titleBox.isReadOnly() && m_titleBox.isEnabled());
        if (m_selectAll)
            m_selectAll->setEnabled(false);
        break;
    }
    case Target::Tree:
        // Nodes travel by the clipboard once node transfer is there; until then only
        // select all has something to do in the tree.
        for (QAction *a : {m_copy, m_cut, m_paste}) {
            if (a)
                a->setEnabled(false);
        }
        if (m_selectAll)
            m_selectAll->setEnabled(true);
        break;
    }
}

void EditCommandRouting::execute(Command command)
{
    TKelpRichEdit *page = m_editorForm.editor();
    switch (target()) {
    case Target::Page:
        switch (command) {
        case Command::Copy:
            page->copy();
            break;
        case Command::Cut:
            page->cut();
            break;
        case Command::Paste:
            page->paste();
            break;
        case Command::SelectAll:
            page->selectAll();
            break;
        }
        break;
    case Target::TitleBox:
        switch (command) {
        case Command::Copy:
            m_titleBox.copy();
            break;
        case Command::Cut:
            m_titleBox.cut();
            break;
        case Command::Paste:
            m_titleBox.paste();
            break;
        case Command::SelectAll:
            break;
        }
        break;
    case Target::Tree:
        if (command == Command::SelectAll)
            m_tree.selectAll();
        break;
    case Target::Other:
        break;
    }
}

} // namespace kelp::gui
