#pragma once

#include "core/commands/commandtable.h"

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace kelp::gui {

class ActionRegistry;

// The commands the main window carries itself: the document commands of the File menu,
// the Edit menu's copy, cut, paste and select all that go to the focused control, and
// the view toggles. The window connects what they do and sets their enabled and ticked
// states in its idle pass; they answer their keys anywhere in the window.
class MainActions : public QObject
{
    Q_OBJECT

public:
    MainActions(QWidget *window, ActionRegistry &registry);

    QAction *action(kelp::commands::Command command) const;
    QList<QAction *> allActions() const { return m_ordered; }

private:
    ActionRegistry &m_registry;
    QList<QAction *> m_ordered;
};

} // namespace kelp::gui
