#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <QKeySequence>

class QAction;
class QMenu;
class QWidget;

namespace kelp::gui {

// The commands the main window carries itself: the document commands of the File menu
// and the view toggles. Each action is named after its command (the name the key
// assignment uses) and carries its caption, default key and hint; the window connects
// what they do and sets their enabled and ticked states in its idle pass.
class MainActions : public QObject
{
    Q_OBJECT

public:
    explicit MainActions(QWidget *window);

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QList<QAction *> allActions() const { return m_ordered; }

    QAction *newAction() const { return action(QStringLiteral("ActionNew")); }
    QAction *openAction() const { return action(QStringLiteral("ActionOpen")); }
    QAction *saveAction() const { return action(QStringLiteral("ActionSave")); }
    QAction *saveAsAction() const { return action(QStringLiteral("ActionSaveAs")); }
    QAction *exitAction() const { return action(QStringLiteral("ActionExit")); }
    QAction *showTitleBarAction() const { return action(QStringLiteral("ActionShowTitleBar")); }
    QAction *showRulerAction() const { return action(QStringLiteral("ActionShowRuler")); }
    QAction *showStatusBarAction() const { return action(QStringLiteral("ActionShowStatusBar")); }

    // A hint is "short|long": the short part is the tooltip, the long part the status
    // bar text (the whole hint when there is no "|").
    static void setHint(QAction *action, const QString &hint);

private:
    QAction *add(const char *name, const QString &caption, const QString &hint,
        const QKeySequence &key = {});

    QWidget *m_window;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_ordered;
};

} // namespace kelp::gui
