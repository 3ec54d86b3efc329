#pragma once

#include "core/commands/commandtable.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace kelp::gui {

// Builds every command's QAction from the command table: its name as object name, the
// caption, the hint split into tooltip and status text, and the default key. One
// registry serves a window and its panes, so a command can be found by its table entry
// wherever it was made.
//
// Keys: Qt fires neither of two enabled actions whose shortcuts meet in the same focus,
// so a pane's command that carries the same key as a main window command (the page's
// own copy, the tree's node copy) keeps that key only as assigned; the main window's
// command, which hands the key on to whichever pane has the focus, is the one that
// answers it.
class ActionRegistry : public QObject
{
    Q_OBJECT

public:
    explicit ActionRegistry(QObject *parent = nullptr);

    // The command's action, made from its row on first use.
    QAction *add(kelp::commands::Command command);
    // Null while the command has no action yet.
    QAction *action(kelp::commands::Command command) const;
    // By name; where panes share a name the main window's command comes first, then the
    // tree's, then the page's.
    QAction *action(const QString &name) const;
    // Every action made so far, in the order they were made.
    QList<QAction *> actions() const { return m_ordered; }

    // The key the user gave the command (its default until then) and the key that is
    // live on the action after sharing keys with the main window's commands is settled.
    QKeySequence assignedKey(kelp::commands::Command command) const;
    void assignKey(kelp::commands::Command command, const QKeySequence &key);

    // The one place a "short|long" hint is spread over the action.
    static void setHint(QAction *action, const QString &hint);

private:
    void settleKeys();

    QHash<int, QAction *> m_actions;
    QHash<int, QKeySequence> m_keys;
    QList<QAction *> m_ordered;
};

} // namespace kelp::gui
