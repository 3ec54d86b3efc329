#pragma once

#include <QMenu>
#include <QStringList>

namespace kelp::gui {

// A submenu listing recently used documents, newest first, each entry the full path with
// an access key (1-9, then A-Z). Disabled while the list is empty.
class RecentFilesMenu : public QMenu
{
    Q_OBJECT

public:
    RecentFilesMenu(const QString &title, QWidget *parent = nullptr);

    void setEntries(const QStringList &paths);
    QStringList entries() const { return m_paths; }

signals:
    void fileChosen(const QString &path);

private:
    QStringList m_paths;
};

} // namespace kelp::gui
