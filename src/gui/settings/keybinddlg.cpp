/*
 * Shows the assignable commands grouped under category rows in a two-column tree, with each
 * command's key text in the second column. A double click or Enter opens the key capture dialog;
 * assign then puts the captured key on that row and clears it from one other row. Nothing leaves
 * the list until OK calls writeKeys. Command rows are told apart from category rows by a command
 * number stored in column 0 under CommandRole. allItems gives the flat two-level order that the
 * lookups, the duplicate check and the write all walk.
 */
#include "gui/settings/keybinddlg.h"

#include "core/commands/shortcuttext.h"
#include "core/settings/settingsview.h"
#include "gui/actionregistry.h"
#include "gui/okcancelbuttons.h"
#include "gui/settings/inputkeydlg.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelp::gui {

using commands::Command;

namespace {

constexpr int CommandRole = Qt::UserRole;
constexpr int KeyColumn = 1;

// Grid lines between rows and columns, as the list is drawn on the desktop it comes from.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        // The default painting runs first so the lines are drawn over the row; save and restore
        // keep the pen change from leaking into later painting.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

// The text a list entry shows for a command: its caption up to the first "(".
QString shownText(Command command)
{
    const QString caption = commands::caption(command);
    const qsizetype paren = caption.indexOf(QLatin1Char('('));
    // For example, a caption "Find(F)" is shown as "Find"; a caption without "(" is shown whole.
    return paren < 0 ? caption : caption.left(paren);
}

bool isCommandItem(const QTreeWidgetItem *item)
{
    // Category rows never get CommandRole data, so this is false for them and for null.
    return item && item->data(0, CommandRole).isValid();
}

// Every entry in display order, categories and commands alike, collapsed ones included.
QList<QTreeWidgetItem *> allItems(const QTreeWidget *list)
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = list->topLevelItem(i);
        items.append(category);
        // Only two levels are walked, so children of child rows would not be included.
        for (int k = 0; k < category->childCount(); ++k)
            items.append(category->child(k));
    }
    return items;
}

} // namespace

TKeyBindDlg::TKeyBindDlg(
    std::function<QString(Command)> currentKey, const ActionRegistry *registry, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KeyBindDlg"));
    setWindowTitle(QStringLiteral("キー割付"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("KeyList"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("操作"), QStringLiteral("割付キー")});
    m_list->header()->setVisible(true);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(KeyColumn, 130);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setItemDelegate(new GridDelegate(m_list));
    m_list->setMinimumSize(360, 400);

    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem *category = nullptr;
    for (const commands::KeyBindEntry &entry : commands::keyBindList()) {
        const QString name = QString::fromUtf8(entry.category);
        // A new top-level row starts whenever the category name differs from the previous entry's,
        // so entries of one category must be consecutive in keyBindList to share a row.
        if (!category || category->text(0) != name) {
            category = new QTreeWidgetItem(m_list, {name});
            category->setIcon(0, closed);
            category->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        auto *item
            = new QTreeWidgetItem(category, {shownText(entry.command), currentKey(entry.command)});
        item->setData(0, CommandRole, int(entry.command));
        item->setToolTip(0, commands::name(entry.command));
        // Without a registry, or for a command the registry has no action for, the row gets no
        // icon.
        if (registry) {
            if (const QAction *a = registry->action(entry.command))
                item->setIcon(0, a->icon());
        }
    }
    // Every category starts collapsed, which matches the closed folder icons set above.
    m_list->collapseAll();
    connect(m_list, &QTreeWidget::itemExpanded, this,
        [open](QTreeWidgetItem *item) { item->setIcon(0, open); });
    connect(m_list, &QTreeWidget::itemCollapsed, this,
        [closed](QTreeWidgetItem *item) { item->setIcon(0, closed); });
    // Enter reaches the same editItem path through eventFilter.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item) { editItem(item); });
    m_list->installEventFilter(this);

    // Enter edits the focused command, so no button is the default.
    QDialogButtonBox *buttons = addOkCancelButtons(this, false, false).box;
    // The keys are written before accept, so they are saved by the time the dialog's result is
    // seen.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        writeKeys();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    m_list->setFocus();
}

bool TKeyBindDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the list edits the focused command rather than closing the dialog.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed even on a category row or when there is no current item;
            // editItem then does nothing.
            editItem(m_list->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QTreeWidgetItem *TKeyBindDlg::itemOf(Command command) const
{
    // Walks every row in turn and returns nullptr when the command is not listed.
    for (QTreeWidgetItem *item : allItems(m_list)) {
        if (isCommandItem(item) && Command(item->data(0, CommandRole).toInt()) == command)
            return item;
    }
    return nullptr;
}

QString TKeyBindDlg::keyText(Command command) const
{
    const QTreeWidgetItem *item = itemOf(command);
    return item ? item->text(KeyColumn) : QString();
}

void TKeyBindDlg::editItem(QTreeWidgetItem *item)
{
    if (!isCommandItem(item))
        return;
    // The capture dialog starts from the row's current key, parsed back from its text.
    TInputKeyDlg capture(commands::parseShortcutText(item->text(KeyColumn)), this);
    // A cancelled capture leaves the list unchanged.
    if (capture.exec() != QDialog::Accepted)
        return;
    assign(item, commands::shortcutText(capture.shortcut()));
}

void TKeyBindDlg::assign(QTreeWidgetItem *item, const QString &text)
{
    item->setText(KeyColumn, text);
    // One key, one command: the first other entry that had it gives it up.
    for (QTreeWidgetItem *other : allItems(m_list)) {
        // The match ignores case and stops at the first hit. An empty text matches rows with no
        // key, category rows included, and clearing those again changes nothing.
        if (other != item && other->text(KeyColumn).compare(text, Qt::CaseInsensitive) == 0) {
            other->setText(KeyColumn, QString());
            break;
        }
    }
}

void TKeyBindDlg::writeKeys() const
{
    SettingsView view;
    for (const QTreeWidgetItem *item : allItems(m_list)) {
        if (!isCommandItem(item))
            continue;
        const Command command = Command(item->data(0, CommandRole).toInt());
        // Every listed command is written, so a command whose key was cleared is written with
        // empty text.
        view.writeShortcut(commands::commandDef(command).name, item->text(KeyColumn));
    }
    // One flush after all commands have been written.
    view.flush();
}

} // namespace kelp::gui
