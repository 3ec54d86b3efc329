/*
 * Routes the main window's five edit commands to the control the user is working in. The
 * constructor makes those actions through the registry and connects each one to execute with its
 * slot. target finds the focused control, falling back to the last focus outside menus.
 * updateActions and execute both dispatch on that target: page and tree work goes to the pane's
 * own registered action, and title-box work is done directly on the line edit.
 */
#include "gui/editcommandrouting.h"

#include "gui/actionregistry.h"
#include "gui/editor/editorform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTreeView>

namespace kelp::gui {

using commands::Command;

namespace {

// Both arrays are indexed by Slot, so their order must match the enum: Copy, Cut, Paste,
// SelectAll, FormatPaste.
constexpr Command MainCommands[]
    = {Command::Copy, Command::Cut, Command::Paste, Command::SelectAll, Command::FormatPaste};
constexpr Command PageCommands[] = {Command::EditCopy, Command::EditCut, Command::EditPaste,
    Command::EditSelectAll, Command::EditFormatPaste};

} // namespace

EditCommandRouting::EditCommandRouting(ActionRegistry &registry, TEditorForm &editorForm,
    QLineEdit &titleBox, QTreeView &tree, QWidget *window)
    : QObject(window),
      m_registry(registry),
      m_editorForm(editorForm),
      m_titleBox(titleBox),
      m_tree(tree),
      m_window(window)
{
    // Alt+E puts the keyboard on the menu bar before the Edit menu opens; the menu's
    // entries must still answer for the control the user was working in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Menus and the menu bar are skipped so m_lastFocus still names the control in use when a
        // menu is opened by keyboard. The QPointer drops to null if that control is destroyed.
        if (now && !qobject_cast<QMenuBar *>(now) && !qobject_cast<QMenu *>(now))
            m_lastFocus = now;
    });
    // Seeds the fallback in case a menu opens before any focus change.
    m_lastFocus = QApplication::focusWidget();
    for (int slot = 0; slot < SlotCount; ++slot) {
        // add makes these main actions here, so m_routed never holds null. Pane actions are only
        // looked up later and may still be missing.
        m_routed[slot] = registry.add(MainCommands[slot]);
        connect(m_routed[slot], &QAction::triggered, this,
            [this, slot] { execute(static_cast<Slot>(slot)); });
    }
}

EditCommandRouting::Target EditCommandRouting::target() const
{
    // A floating tree pane is a window of its own: the application's focus widget knows
    // it, the main window's does not.
    QWidget *focus = QApplication::focusWidget();
    if (!focus && m_window)
        focus = m_window->focusWidget();
    // With a popup open and no focus widget at all, the remembered control also stands in.
    if (qobject_cast<QMenuBar *>(focus) || qobject_cast<QMenu *>(focus)
        || (!focus && QApplication::activePopupWidget()))
        focus = m_lastFocus;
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

QAction *EditCommandRouting::paneAction(Target where, Slot slot) const
{
    // Page slots index PageCommands directly, which has an entry for every slot except SlotCount.
    if (where == Target::Page)
        return m_registry.action(PageCommands[slot]);
    if (where == Target::Tree) {
        switch (slot) {
        case Copy:
            return m_registry.action(Command::TreeCopy);
        case Cut:
            return m_registry.action(Command::TreeCut);
        case Paste:
            return m_registry.action(Command::TreePaste);
        case SelectAll:
        case FormatPaste:
        // The tree has no select-all or format-paste command; execute selects every node itself.
        case SlotCount:
            break;
        }
    }
    return nullptr;
}

void EditCommandRouting::updateActions()
{
    const Target where = target();
    QAction *const formatPaste = m_routed[FormatPaste];
    switch (where) {
    case Target::Page:
        // Each routed action mirrors its pane action, and stays disabled while that pane action
        // does not exist yet.
        for (const Slot slot : {Copy, Cut, Paste, FormatPaste}) {
            const QAction *own = paneAction(where, slot);
            m_routed[slot]->setEnabled(own && own->isEnabled());
        }
        m_routed[SelectAll]->setEnabled(true);
        // The early return keeps the format-paste state set in the loop; every other target falls
        // through and disables it.
        return;
    case Target::Other:
        // Elsewhere the commands do nothing and keep their states.
        break;
    case Target::TitleBox: {
        const bool selected = m_titleBox.hasSelectedText();
        const bool editable = !m_titleBox.isReadOnly() && m_titleBox.isEnabled();
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        m_routed[Copy]->setEnabled(selected);
        m_routed[Cut]->setEnabled(selected && editable);
        // Paste needs text on the clipboard and an editable box; a null mimeData counts as no
        // text.
        m_routed[Paste]->setEnabled(clip && clip->hasText() && editable);
        // Select all stays disabled for the title box, and execute does nothing for it there.
        m_routed[SelectAll]->setEnabled(false);
        break;
    }
    case Target::Tree:
        // The node commands decide; select all selects every node.
        for (const Slot slot : {Copy, Cut, Paste}) {
            const QAction *own = paneAction(where, slot);
            m_routed[slot]->setEnabled(own && own->isEnabled());
        }
        m_routed[SelectAll]->setEnabled(true);
        break;
    }
    // Format paste belongs to the page alone, so it is switched off for the title box, the tree
    // and Other.
    formatPaste->setEnabled(false);
}

void EditCommandRouting::execute(Slot slot)
{
    const Target where = target();
    switch (where) {
    case Target::Page:
    case Target::Tree:
        if (where == Target::Tree && slot == SelectAll) {
            m_tree.selectAll();
        } else if (QAction *own = paneAction(where, slot); own && own->isEnabled()) {
            own->trigger();
        }
        break;
    case Target::TitleBox:
        switch (slot) {
        case Copy:
            m_titleBox.copy();
            break;
        case Cut:
            m_titleBox.cut();
            break;
        case Paste:
            m_titleBox.paste();
            break;
        case SelectAll:
        case FormatPaste:
        case SlotCount:
            break;
        }
        break;
    case Target::Other:
        break;
    }
}

} // namespace kelp::gui
