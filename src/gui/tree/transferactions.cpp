/*
 * Connects the node transfer commands to actions in the shared registry and to the tree view's
 * drag, drop and cut marking. It turns the core's results into prompts and error messages. The
 * constructor hands the view a pointer to the owned NodeTransfer and a file-drop callback, and
 * lets the delegate ask that NodeTransfer which nodes are cut-marked. Each handler repeats the
 * core's can-check, may ask for confirmation, runs the operation under a BusyCursor, reports
 * failures and then scrolls to the focused node. Enabled states change only when updateActions is
 * called.
 */
#include "gui/tree/transferactions.h"

#include "core/model/documentmodel.h"
#include "core/model/treecommands.h"
#include "core/page/pageeditor.h"
#include "core/session/filedrop.h"
#include "core/session/fileloader.h"
#include "core/session/mergesplit.h"
#include "core/settings/settingsview.h"
#include "gui/actionregistry.h"
#include "gui/busycursor.h"
#include "gui/prompter.h"
#include "gui/tree/nodedelegate.h"
#include "gui/tree/treeform.h"
#include "gui/tree/treeview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QWidget>

namespace kelp::gui {

using commands::Command;
using settings::Key;

TransferActions::TransferActions(TTreeForm &form, DocumentModel &model, PageBinding &binding,
    PageEditor &editor, DocumentPrompts &prompts, FileChooser chooseFiles, QWidget *window,
    ActionRegistry &registry)
    : QObject(window),
      m_form(form),
      m_model(model),
      m_binding(binding),
      m_editor(editor),
      m_prompts(prompts),
      m_chooseFiles(std::move(chooseFiles)),
      m_window(window),
      m_registry(registry),
      m_transfer(model)
{
    QList<QAction *> made;
    // Every action is collected so the window can carry them all; make also connects each one to
    // its handler.
    made << make(Command::TreeCopy, &TransferActions::copyExecute)
         << make(Command::TreeCut, &TransferActions::cutExecute)
         << make(Command::TreePaste, &TransferActions::pasteExecute)
         << make(Command::NodeCopy, &TransferActions::nodeCopyExecute)
         << make(Command::TreeMergeNode, &TransferActions::mergeExecute)
         << make(Command::TreeSplitNode, &TransferActions::splitExecute)
         << make(Command::AddFromFile, &TransferActions::addFromFileExecute);
    // Assigned keys work wherever the focus is.
    if (m_window)
        m_window->addActions(made);

    TreeView *view = m_form.tree();
    // The view keeps a raw pointer to m_transfer, a member of this object.
    view->setNodeTransfer(&m_transfer);
    view->setFileDropHandler([this](const QStringList &paths, TreeNode *anchor, AttachMode mode) {
        loadFiles(paths, anchor, mode);
    });
    m_form.delegate()->setCutMarked(
        [this](const TreeNode *node) { return m_transfer.isCutMarked(node); });
    // Repaints the viewport whenever the pending copy or cut changes, so the delegate's cut marks
    // appear and disappear. qOverload picks QWidget::update with no arguments.
    connect(&m_transfer, &NodeTransfer::pendingChanged, view->viewport(),
        qOverload<>(&QWidget::update));
    updateActions();
}

QAction *TransferActions::make(Command command, void (TransferActions::*execute)())
{
    QAction *a = m_registry.add(command);
    connect(a, &QAction::triggered, this, execute);
    return a;
}

QAction *TransferActions::action(Command command) const
{
    return m_registry.action(command);
}

void TransferActions::updateActions()
{
    action(Command::TreeCopy)->setEnabled(m_transfer.canCopy());
    // Cut is enabled on the same condition as copy. Node copy, split and add-from-file are never
    // disabled here.
    action(Command::TreeCut)->setEnabled(m_transfer.canCopy());
    action(Command::TreePaste)->setEnabled(m_transfer.canPaste());
    action(Command::TreeMergeNode)->setEnabled(mergesplit::canMerge(m_model));
}

bool TransferActions::confirm(const QString &question)
{
    // With the warning setting off, every question counts as answered yes and no dialog is shown.
    if (!SettingsView().readBool(Key::Tree_Warning))
        return true;
    return Prompter::instance().message(
               m_window, question, Prompter::Buttons::YesNo, Prompter::Icon::Question)
        == Prompter::Answer::Yes;
}

void TransferActions::showError(const QString &message)
{
    Prompter::instance().message(m_window, message, Prompter::Buttons::Ok, Prompter::Icon::Error);
}

void TransferActions::revealFocused()
{
    m_form.tree()->reveal(m_model.focusedNode());
}

void TransferActions::copyExecute()
{
    m_transfer.copy();
}

void TransferActions::cutExecute()
{
    m_transfer.cut();
}

void TransferActions::pasteExecute()
{
    // The action's enabled state is set only by updateActions and can lag behind the model, so the
    // check is repeated here.
    if (!m_transfer.canPaste())
        return;
    BusyCursor busy;
    const NodeTransfer::Result result = m_transfer.paste();
    if (!result.ok)
        showError(result.error);
}

void TransferActions::nodeCopyExecute()
{
    QApplication::clipboard()->setText(treecommands::outline(m_model));
}

void TransferActions::mergeExecute()
{
    // Short-circuit order: the question is asked only when a merge is possible.
    if (!mergesplit::canMerge(m_model) || !confirm(mergesplit::mergeConfirmation()))
        return;
    BusyCursor busy;
    mergesplit::merge(m_model, m_binding, m_editor);
    revealFocused();
}

void TransferActions::splitExecute()
{
    if (!m_model.focusedNode() || !confirm(mergesplit::splitConfirmation()))
        return;
    // The editor's two page replacements show as one change.
    m_editor.setUpdatesSuspended(true);
    mergesplit::split(m_model, m_editor);
    m_editor.setUpdatesSuspended(false);
    revealFocused();
}

void TransferActions::addFromFileExecute()
{
    // Without a chooser, the list is empty, nothing is loaded and only the reveal runs.
    const QStringList paths = m_chooseFiles ? m_chooseFiles() : QStringList();
    BusyCursor busy;
    for (const QString &path : paths) {
        // The focus at this moment: a document read moves it, and the next file follows.
        const LoadResult result = loadFileIntoTree(
            m_model, path, m_model.focusedNode(), AttachMode::AddChildLast, m_prompts);
        // Only failed loads are reported; other outcomes pass silently, and the loop goes on with
        // the next path.
        if (result.outcome == LoadOutcome::Failed)
            showError(result.error);
    }
    revealFocused();
}

void TransferActions::loadFiles(const QStringList &paths, TreeNode *anchor, AttachMode mode)
{
    if (paths.isEmpty())
        return;
    // A null anchor falls back to the focused node, which may itself be null.
    if (!anchor)
        anchor = m_model.focusedNode();
    // The guard turns repainting back on when the function leaves by any path. It is declared
    // before the busy cursor, so it is destroyed after it.
    struct HoldRepaint
    {
        QWidget *w;
        explicit HoldRepaint(QWidget *widget) : w(widget) { w->setUpdatesEnabled(false); }
        ~HoldRepaint() { w->setUpdatesEnabled(true); }
    } hold(m_form.tree());
    BusyCursor busy;
    // Errors are shown while repainting is still held, one message for each failed file.
    for (const LoadResult &result : loadDroppedFiles(m_model, paths, anchor, mode, m_prompts)) {
        if (result.outcome == LoadOutcome::Failed)
            showError(result.error);
    }
}

} // namespace kelp::gui
