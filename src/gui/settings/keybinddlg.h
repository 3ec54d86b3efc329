#pragma once

#include "core/commands/commandtable.h"

#include <QDialog>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace kelp::gui {

class ActionRegistry;

// The key assignment dialog: the assignable commands under their categories with the key
// each carries now. Changes live in the list until OK, which writes every command's key to
// section KeyBind; the window then applies them.
class TKeyBindDlg : public QDialog
{
    Q_OBJECT

public:
    // currentKey gives the text of the key a command carries now (as applied).
    TKeyBindDlg(std::function<QString(kelp::commands::Command)> currentKey,
        const ActionRegistry *registry, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    // The key text the list holds for a command.
    QString keyText(kelp::commands::Command command) const;
    // What a double click or Enter on a command does: the capture dialog, then the new key
    // in the list, taken away from the first other entry that had it.
    void editItem(QTreeWidgetItem *item);
    // Sets a command's key in the list as a capture would.
    void assign(QTreeWidgetItem *item, const QString &text);
    QTreeWidgetItem *itemOf(kelp::commands::Command command) const;

    // Writes every listed command's key to section KeyBind of Kelpwood.ini.
    void writeKeys() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *m_list;
};

} // namespace kelp::gui
