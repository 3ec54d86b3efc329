#pragma once

#include "core/commands/commandtable.h"
#include "core/kpa/nodetransfer.h"
#include "core/model/nodedata.h"

#include <QList>

#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kelp {
class DocumentModel;
class DocumentPrompts;
class PageBinding;
class PageEditor;
class TreeNode;
} // namespace kelp

namespace kelp::gui {

class ActionRegistry;
class TTreeForm;

// The commands that move nodes and page text as a whole: node copy, cut and paste, the
// outline copy, merge and split, add from file, and the tree's drag and drop. The rules
// live in the core (NodeTransfer, mergesplit, loadFileIntoTree); this class asks the
// questions, shows failures and keeps the view in step.
class TransferActions : public QObject
{
    Q_OBJECT

public:
    // chooseFiles: the open dialog with multiple selection; an empty list is a cancel.
    using FileChooser = std::function<QStringList()>;

    TransferActions(TTreeForm &form, kelp::DocumentModel &model, kelp::PageBinding &binding,
        kelp::PageEditor &editor, kelp::DocumentPrompts &prompts, FileChooser chooseFiles,
        QWidget *window, ActionRegistry &registry);

    kelp::NodeTransfer &transfer() { return m_transfer; }
    QAction *action(kelp::commands::Command command) const;

    // Enabled states, from the window's idle pass.
    void updateActions();

    // Files into the tree at an insertion point, each through the document reader or the
    // text import, with the tree's repainting held back until the last one.
    void loadFiles(const QStringList &paths, kelp::TreeNode *anchor, kelp::AttachMode mode);

    void copyExecute();
    void cutExecute();
    void pasteExecute();
    void nodeCopyExecute();
    void mergeExecute();
    void splitExecute();
    void addFromFileExecute();

private:
    QAction *make(kelp::commands::Command command, void (TransferActions::*execute)());
    bool confirm(const QString &question);
    void showError(const QString &message);
    void revealFocused();

    TTreeForm &m_form;
    kelp::DocumentModel &m_model;
    kelp::PageBinding &m_binding;
    kelp::PageEditor &m_editor;
    kelp::DocumentPrompts &m_prompts;
    FileChooser m_chooseFiles;
    QWidget *m_window;
    ActionRegistry &m_registry;
    kelp::NodeTransfer m_transfer;
};

} // namespace kelp::gui
