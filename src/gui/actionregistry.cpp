/*
 * Makes QActions lazily from the command table and keeps them three ways: by command number, in
 * creation order, and with the key assigned to each. Every add and every key change reruns
 * settleKeys, which recomputes the live shortcut of every action. A pane command whose key equals
 * any main-window key is left with an empty shortcut, while its assignment is kept.
 */
#include "gui/actionregistry.h"

#include "gui/commandicons.h"

#include <QAction>

namespace kelp::gui {

using commands::Command;
using commands::CommandDef;
using commands::Pane;

ActionRegistry::ActionRegistry(QObject *parent) : QObject(parent) { }

QAction *ActionRegistry::add(Command command)
{
    // add is idempotent: a second call returns the first action as it is, without resetting its
    // key to the default.
    if (QAction *existing = action(command))
        return existing;
    const CommandDef &def = commands::commandDef(command);
    auto *a = new QAction(QString::fromUtf8(def.caption), this);
    a->setObjectName(QString::fromLatin1(def.name));
    if (const QIcon icon = commandIcon(command); !icon.isNull())
        a->setIcon(icon);
    const QString hint = QString::fromUtf8(def.hint);
    if (!hint.isEmpty())
        setHint(a, hint);
    m_actions.insert(int(command), a);
    m_ordered.append(a);
    // An empty defaultKey gives an empty sequence, which settleKeys never counts as a main key.
    m_keys.insert(int(command), QKeySequence(QString::fromLatin1(def.defaultKey)));
    settleKeys();
    return a;
}

QAction *ActionRegistry::action(Command command) const
{
    return m_actions.value(int(command));
}

QAction *ActionRegistry::action(const QString &name) const
{
    const QByteArray latin = name.toLatin1();
    // This pane order decides which command wins when several panes share a name.
    for (const Pane pane : {Pane::Main, Pane::Tree, Pane::Editor, Pane::Preview}) {
        if (const CommandDef *def = commands::findCommand(pane, latin)) {
            if (QAction *a = action(def->command))
                return a;
        }
    }
    return nullptr;
}

QKeySequence ActionRegistry::assignedKey(Command command) const
{
    return m_keys.value(int(command));
}

void ActionRegistry::assignKey(Command command, const QKeySequence &key)
{
    // Commands without an action are ignored, so no key is ever stored for them.
    if (!action(command))
        return;
    m_keys.insert(int(command), key);
    settleKeys();
}

void ActionRegistry::setHint(QAction *action, const QString &hint)
{
    const commands::HintParts parts = commands::splitHint(hint);
    action->setToolTip(parts.toolTip);
    action->setStatusTip(parts.statusTip);
    action->setProperty("hint", hint);
}

void ActionRegistry::settleKeys()
{
    // Empty keys are left out, so two commands without keys never shadow each other.
    QList<QKeySequence> mainKeys;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (!it.value().isEmpty() && commands::commandDef(Command(it.key())).pane == Pane::Main)
            mainKeys.append(it.value());
    }
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        const bool main = commands::commandDef(Command(it.key())).pane == Pane::Main;
        // Example: when a main command and a tree command both hold Ctrl+C, the tree action's
        // shortcut is cleared, while assignedKey still answers Ctrl+C for it.
        const bool shadowed = !main && mainKeys.contains(it.value());
        // m_keys gains an entry only for commands that have an action, so this lookup always finds
        // one.
        m_actions.value(it.key())->setShortcut(shadowed ? QKeySequence() : it.value());
    }
}

} // namespace kelp::gui
