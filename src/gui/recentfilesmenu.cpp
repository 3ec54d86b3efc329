/*
 * Builds the menu from a path list, one action per path that emits fileChosen with that path, and
 * disables the menu when the list is empty.
 */
#include "gui/recentfilesmenu.h"

#include "core/session/recentfiles.h"

namespace kelp::gui {

RecentFilesMenu::RecentFilesMenu(const QString &title, QWidget *parent) : QMenu(title, parent)
{
    // Stays disabled until setEntries receives a non-empty list.
    setEnabled(false);
}

void RecentFilesMenu::setEntries(const QStringList &paths)
{
    m_paths = paths;
    clear();
    for (int i = 0; i < paths.size(); ++i) {
        QAction *entry = addAction(RecentFileList::menuText(i, paths[i]));
        // Copied into the lambda, so each entry emits its own path even after m_paths is replaced.
        const QString path = paths[i];
        connect(entry, &QAction::triggered, this, [this, path] { emit fileChosen(path); });
    }
    setEnabled(!paths.isEmpty());
}

} // namespace kelp::gui
