#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "core/commands/commandtable.h"
#include "core/model/treecommands.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace kelp {
class DocumentModel;
}

namespace kelp::gui {

class ActionRegistry;
class TTreeForm;

// The tree commands (insert, add, delete, the moves, expand, rename, sort, the sibling
// focus steps) and the nine image commands, as actions named after their commands. The
// execute handlers call the core tree commands and then do what needs the view; the
// update handlers run from the main window's idle pass.
class TreeActions : public QObject
{
    Q_OBJECT

public:
    // The actions are made in the registry given (the window's), or in one of the pane's
    // own.
    TreeActions(TTreeForm &form, kelp::DocumentModel &model, QWidget *window,
        ActionRegistry *registry = nullptr);

    QAction *action(const QString &name) const;
    QAction *action(kelp::commands::Command command) const;
    QList<QAction *> allActions() const;
    // The image command for an image index (-1 none, 0..7).
    QAction *imageAction(int imageIndex) const;
    static kelp::commands::Command imageCommand(int imageIndex);

    // The "ツリー" menu entries, in menu order.
    void fillTreeMenu(QMenu *menu);
    // The nine image commands (the image button's drop-down, "イメージ変更").
    void fillImageMenu(QMenu *menu);
    // The tree's context menu entries of these commands.
    void fillContextMenu(QMenu *menu);

    // Enabled and ticked states.
    void updateActions();

signals:
    // An image command set the focused node's image: the image button shows it.
    void imageCommandShown(QAction *action);

private:
    QAction *make(kelp::commands::Command command, void (TreeActions::*execute)());
    void addImageMenu(QMenu *menu);

    void insertNodeExecute();
    void addNodeExecute();
    void addChildNodeExecute();
    void deleteNodeExecute();
    void movePrevExecute();
    void moveNextExecute();
    void moveUpExecute();
    void moveDownExecute();
    void expandAllExecute();
    void prevFocusExecute();
    void nextFocusExecute();
    void sortNodeExecute();
    void changeCaptionExecute();
    void imageExecute(int imageIndex);

    void newNode(kelp::treecommands::NewNodePlace place);
    void revealFocused();

    TTreeForm &m_form;
    kelp::DocumentModel &m_model;
    QWidget *m_window;
    ActionRegistry &m_registry;
    QList<QAction *> m_actions;
    QActionGroup *m_imageGroup;
    QList<QAction *> m_imageActions; // index + 1
};

} // namespace kelp::gui
