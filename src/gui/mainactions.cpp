/*
 * Creates the window's own commands in the registry, adds each to the window, and keeps them in
 * creation order for allActions; action looks a command up in the registry again.
 */
#include "gui/mainactions.h"

#include "gui/actionregistry.h"

#include <QAction>
#include <QWidget>

namespace kelp::gui {

using commands::Command;

MainActions::MainActions(QWidget *window, ActionRegistry &registry)
    : QObject(window), m_registry(registry)
{
    for (const Command c : {Command::New, Command::Open, Command::Save, Command::SaveAs,
             Command::Exit, Command::Copy, Command::Cut, Command::Paste, Command::FormatPaste,
             Command::SelectAll, Command::ShowMainToolBar, Command::ShowFormatToolBar,
             Command::ShowTreeToolBar, Command::ShowTitleBar, Command::ShowRuler,
             Command::ShowStatusBar, Command::KeySetting, Command::Setting, Command::About}) {
        QAction *a = registry.add(c);
        window->addAction(a);
        m_ordered.append(a);
    }
    // The six view toggles become checkable and start ticked; their later ticks are set by the
    // window's idle pass.
    for (const Command c :
        {Command::ShowMainToolBar, Command::ShowFormatToolBar, Command::ShowTreeToolBar,
            Command::ShowTitleBar, Command::ShowRuler, Command::ShowStatusBar}) {
        QAction *toggle = action(c);
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
}

QAction *MainActions::action(Command command) const
{
    return m_registry.action(command);
}

} // namespace kelp::gui
