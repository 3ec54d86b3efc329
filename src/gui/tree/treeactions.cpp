/*
 * Creates the tree pane's actions in an ActionRegistry and keeps its own list of them, which
 * serves the window's shortcuts and the lookup by name. It fills the tree menu and the context
 * menu from the registry. updateActions refreshes enabled states from the treecommands predicates
 * and ticks the image action that matches the focused node. The image actions form one exclusive
 * group, stored at image index + 1. Handlers call the core tree command and then reveal the
 * focused node; the confirmation and in-place edit settings are read anew on each call.
 */
#include "gui/tree/treeactions.h"

#include "core/model/documentmodel.h"
#include "core/model/treecommands.h"
#include "core/settings/settingsview.h"
#include "gui/actionregistry.h"
#include "gui/prompter.h"
#include "gui/tree/nodeimages.h"
#include "gui/tree/sortdlg.h"
#include "gui/tree/treeform.h"
#include "gui/tree/treeview.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace kelp::gui {

namespace tc = kelp::treecommands;
using commands::Command;
using settings::Key;

TreeActions::TreeActions(
    TTreeForm &form, DocumentModel &model, QWidget *window, ActionRegistry *registry)
    : QObject(window),
      m_form(form),
      m_model(model),
      m_window(window),
      m_registry(registry ? *registry : *new ActionRegistry(this))
{
    make(Command::InsertNode, &TreeActions::insertNodeExecute);
    make(Command::AddNode, &TreeActions::addNodeExecute);
    make(Command::AddChildNode, &TreeActions::addChildNodeExecute);
    make(Command::DeleteNode, &TreeActions::deleteNodeExecute);
    make(Command::MovePrev, &TreeActions::movePrevExecute);
    make(Command::MoveNext, &TreeActions::moveNextExecute);
    make(Command::MoveUp, &TreeActions::moveUpExecute);
    make(Command::MoveDown, &TreeActions::moveDownExecute);
    make(Command::ExpandAll, &TreeActions::expandAllExecute);
    make(Command::PrevFocus, &TreeActions::prevFocusExecute);
    make(Command::NextFocus, &TreeActions::nextFocusExecute);
    make(Command::SortNode, &TreeActions::sortNodeExecute);
    make(Command::ChangeCaption, &TreeActions::changeCaptionExecute);

    // The image commands tick the image the focused node carries.
    m_imageGroup = new QActionGroup(this);
    m_imageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // The loop runs from -1 to UserImageCount - 1, so slot 0 of m_imageActions is the "no image"
    // command and slot i holds image i - 1.
    for (int image = -1; image < UserImageCount; ++image) {
        QAction *a = m_registry.add(imageCommand(image));
        a->setIcon(nodeimages::userImageIcon(image));
        a->setCheckable(true);
        a->setActionGroup(m_imageGroup);
        // Each lambda captures its own index, so a single handler serves every image action.
        connect(a, &QAction::triggered, this, [this, image] { imageExecute(image); });
        m_actions.append(a);
        m_imageActions.append(a);
    }

    // The window carries every action, so that assigned keys work wherever the focus is
    // and the two focus steps work without a visible menu entry.
    if (m_window)
        m_window->addActions(m_actions);
    // Menus look commands up in the registry as they fill, so this context menu gets only the
    // commands registered at this point.
    fillContextMenu(m_form.contextMenu());
    updateActions();
}

Command TreeActions::imageCommand(int imageIndex)
{
    // The image commands must stay consecutive in the enum. For example, -1 gives NoImage, 0 gives
    // Image1 and 3 gives Image1 + 3.
    return imageIndex < 0 ? Command::NoImage : Command(int(Command::Image1) + imageIndex);
}

QAction *TreeActions::make(Command command, void (TreeActions::*execute)())
{
    QAction *a = m_registry.add(command);
    connect(a, &QAction::triggered, this, execute);
    m_actions.append(a);
    return a;
}

QAction *TreeActions::action(const QString &name) const
{
    const QByteArray latin = name.toLatin1();
    // The tree pane's table is searched first and the main pane's second, so a name found in both
    // resolves to the tree command.
    const commands::CommandDef *def = commands::findCommand(commands::Pane::Tree, latin);
    if (!def)
        def = commands::findCommand(commands::Pane::Main, latin);
    QAction *a = def ? m_registry.action(def->command) : nullptr;
    // Filtering on m_actions returns null for commands that exist in the registry but were not
    // made by this object.
    return m_actions.contains(a) ? a : nullptr;
}

QAction *TreeActions::action(Command command) const
{
    return m_registry.action(command);
}

QList<QAction *> TreeActions::allActions() const
{
    return m_actions;
}

QAction *TreeActions::imageAction(int imageIndex) const
{
    // value() returns null out of range. For example, -1 gives slot 0 and 7 gives slot 8.
    return m_imageActions.value(imageIndex + 1);
}

void TreeActions::addImageMenu(QMenu *menu)
{
    QMenu *images = menu->addMenu(QStringLiteral("イメージ変更(&G)"));
    images->setObjectName(QStringLiteral("MenuChangeImage"));
    fillImageMenu(images);
}

// The tree menu and the context menu list these commands in the same order; the
// commands of later additions (file import, merge and split, node transfer) go between.
void TreeActions::fillTreeMenu(QMenu *menu)
{
    // A null menu is ignored so callers can pass a menu that may not exist.
    if (!menu)
        return;
    menu->addAction(action(Command::ChangeCaption));
    addImageMenu(menu);
    menu->addSeparator();
    for (const Command c : {Command::InsertNode, Command::AddNode, Command::AddChildNode})
        menu->addAction(action(c));
    // The commands of the window's node transfer join in where it has made them.
    if (QAction *fromFile = action(Command::AddFromFile))
        menu->addAction(fromFile);
    menu->addSeparator();
    for (const Command c :
        {Command::MovePrev, Command::MoveNext, Command::MoveUp, Command::MoveDown})
        menu->addAction(action(c));
    menu->addSeparator();
    menu->addAction(action(Command::DeleteNode));
    menu->addSeparator();
    menu->addAction(action(Command::ExpandAll));
    menu->addSeparator();
    QAction *merge = action(Command::TreeMergeNode);
    QAction *split = action(Command::TreeSplitNode);
    // Merge and split are added only as a pair, together with their separator.
    if (merge && split) {
        menu->addAction(merge);
        menu->addAction(split);
        menu->addSeparator();
    }
    menu->addAction(action(Command::SortNode));
}

void TreeActions::fillImageMenu(QMenu *menu)
{
    for (QAction *a : std::as_const(m_imageActions))
        menu->addAction(a);
}

void TreeActions::fillContextMenu(QMenu *menu)
{
    // Inside the main window the clipboard entries are its commands, which act on
    // whichever control has the focus (the tree, once it was right-clicked); the node
    // commands themselves where the tree stands alone.
    bool clipboard = false;
    // For each pair, the main window's routed command wins over the tree's own. The separator
    // follows only if at least one of them exists.
    for (const auto &[routed, own] :
        {std::pair {Command::Copy, Command::TreeCopy}, std::pair {Command::Cut, Command::TreeCut},
            std::pair {Command::Paste, Command::TreePaste}}) {
        QAction *a = m_registry.action(routed);
        if (!a)
            a = m_registry.action(own);
        if (a) {
            menu->addAction(a);
            clipboard = true;
        }
    }
    if (clipboard)
        menu->addSeparator();
    fillTreeMenu(menu);
    // The outline copy comes last, after the tree menu, and only if it is registered.
    if (QAction *names = m_registry.action(Command::NodeCopy))
        menu->addAction(names);
}

void TreeActions::updateActions()
{
    // Only commands made in the constructor are passed here, so action() finds each of them.
    const auto set = [this](Command c, bool enabled) { action(c)->setEnabled(enabled); };
    set(Command::DeleteNode, tc::canDelete(m_model));
    set(Command::MovePrev, tc::canMovePrev(m_model));
    set(Command::MoveNext, tc::canMoveNext(m_model));
    set(Command::MoveUp, tc::canMoveUp(m_model));
    set(Command::MoveDown, tc::canMoveDown(m_model));
    set(Command::ExpandAll, tc::canExpandAll(m_model));
    set(Command::SortNode, tc::canSort(m_model));

    const TreeNode *focused = m_model.focusedNode();
    // -2 matches no slot, because i - 1 is at least -1, so without a focus no image action is
    // ticked. For example, imageIndex 3 ticks slot 4.
    const int image = focused ? focused->data().imageIndex : -2;
    for (int i = 0; i < m_imageActions.size(); ++i)
        m_imageActions[i]->setChecked(i - 1 == image);
}

// --- execute handlers ----------------------------------------------------------------

void TreeActions::newNode(tc::NewNodePlace place)
{
    tc::newNode(m_model, place);
    revealFocused();
    // Caption editing starts only when the setting asks for it and the tree can take the keyboard
    // focus.
    if (SettingsView().readBool(Key::Tree_TreeEdit) && m_form.canFocusTree())
        m_form.editFocusedCaption();
}

void TreeActions::insertNodeExecute()
{
    newNode(tc::NewNodePlace::InsertBefore);
}

void TreeActions::addNodeExecute()
{
    newNode(tc::NewNodePlace::AddAfter);
}

void TreeActions::addChildNodeExecute()
{
    newNode(tc::NewNodePlace::AddChild);
}

void TreeActions::deleteNodeExecute()
{
    if (!tc::canDelete(m_model))
        return;
    // The warning setting is read on every delete; when it is off, deletion goes ahead without a
    // question.
    if (SettingsView().readBool(Key::Tree_Warning)) {
        const auto answer = Prompter::instance().message(
            m_window, tc::deleteConfirmation(), Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (answer != Prompter::Answer::Yes)
            return;
    }
    tc::deleteSelected(m_model);
    revealFocused();
}

void TreeActions::movePrevExecute()
{
    tc::movePrev(m_model);
    revealFocused();
}

void TreeActions::moveNextExecute()
{
    tc::moveNext(m_model);
    revealFocused();
}

void TreeActions::moveUpExecute()
{
    tc::moveUp(m_model);
    revealFocused();
}

void TreeActions::moveDownExecute()
{
    tc::moveDown(m_model);
    revealFocused();
}

void TreeActions::expandAllExecute()
{
    tc::expandAll(m_model);
}

void TreeActions::prevFocusExecute()
{
    tc::focusPrevSibling(m_model);
}

void TreeActions::nextFocusExecute()
{
    tc::focusNextSibling(m_model);
}

void TreeActions::sortNodeExecute()
{
    if (!tc::canSort(m_model))
        return;
    // The dialog enables only the targets the model allows.
    TSortDlg dialog(tc::canSortChildren(m_model), tc::canSortSiblings(m_model), m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // tc::sort takes siblings, then descending, then recursive, which is not the order of the
    // dialog's getters.
    tc::sort(m_model, dialog.sortSiblings(), dialog.descending(), dialog.recursive());
    revealFocused();
}

void TreeActions::changeCaptionExecute()
{
    m_form.editFocusedCaption();
}

void TreeActions::imageExecute(int imageIndex)
{
    // The signal fires only when setImage reports success. The ticks are resynced in every case,
    // since clicking a checkable action has already toggled it.
    if (tc::setImage(m_model, imageIndex))
        emit imageCommandShown(imageAction(imageIndex));
    updateActions();
}

void TreeActions::revealFocused()
{
    // reveal expands every collapsed ancestor through the model before it scrolls.
    m_form.tree()->reveal(m_model.focusedNode());
}

} // namespace kelp::gui
