/*
 * Edits the list of user font styles held in the settings. Each list item stores a whole style
 * under StyleRole, while its visible text is the name, which the user may rename in place. Styles
 * come in from the settings at construction or from a .kpf file. They go out to a .kpf file or, on
 * OK, back to the settings. Each change of current item reruns showPreview and updateStates, which
 * keep the sample text and the buttons in step with the focused item.
 */
#include "gui/editor/editfontstyledlg.h"

#include "core/settings/colorref.h"
#include "core/settings/settingskeys.h"
#include "core/settings/settingsview.h"
#include "gui/prompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Registers UserFontStyle with QVariant, so a whole style can be stored in an item's data.
Q_DECLARE_METATYPE(kelp::UserFontStyle)

namespace kelp::gui {

namespace {

// The item keeps the style; its text is the name as edited.
constexpr int StyleRole = Qt::UserRole;

const char kFilter[] = "Kelpフォントスタイルファイル(*.kpf)";

// The name comes from the item text rather than from the stored style, so a rename made in place
// wins over the name kept in the data.
UserFontStyle styleOf(const QTreeWidgetItem *item)
{
    UserFontStyle s = item->data(0, StyleRole).value<UserFontStyle>();
    s.styleName = item->text(0);
    return s;
}

// styles is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out, so 5 gives bold underlined
// text. A size of zero or less keeps QFont's default point size.
QFont fontOf(const UserFontStyle &s)
{
    QFont font(s.fontName);
    if (s.size > 0)
        font.setPointSize(s.size);
    font.setBold(s.styles & 1);
    font.setItalic(s.styles & 2);
    font.setUnderline(s.styles & 4);
    font.setStrikeOut(s.styles & 8);
    return font;
}

} // namespace

TEditFontStyleDlg::TEditFontStyleDlg(QWidget *parent)
    : QDialog(parent),
      m_list(new QTreeWidget(this)),
      m_previewCaption(new QLabel(QStringLiteral("プレビュー"), this)),
      m_preview(new QLabel(QStringLiteral("サンプルテキスト 123 abc ABC 文字"), this))
{
    setObjectName(QStringLiteral("EditFontStyleDlg"));
    setWindowTitle(QStringLiteral("フォントスタイル設定"));
    // The chooser answers nullopt on cancel. It is held in a replaceable member, so it can be
    // swapped for one that answers without showing a dialog.
    chooseFont = [this](const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, this);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };

    m_list->setObjectName(QStringLiteral("ListFontStyle"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("登録フォントスタイル一覧")});
    m_list->setRootIsDecorated(false);
    // Names are edited by clicking an already selected item or pressing the platform's edit key,
    // because double-click opens the font editor instead.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // The filter catches Enter on the list itself; see eventFilter.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        showPreview();
        updateStates();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TEditFontStyleDlg::editStyle);

    m_preview->setObjectName(QStringLiteral("PanelPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setAutoFillBackground(true);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setMinimumHeight(60);
    {
        QPalette p = m_preview->palette();
        // The preview's background takes the Base colour that text fields use, rather than the
        // dialog's window colour.
        p.setColor(QPalette::Window, palette().color(QPalette::Base));
        m_preview->setPalette(p);
    }

    auto *buttons = new QVBoxLayout;
    // button() later finds each button by these object names, so renaming one here breaks its
    // connection and its enabled state.
    const std::pair<const char *, const char *> specs[] = {
        {"ButtonAdd", "追加(&A)"},
        {"ButtonDelete", "削除(&D)"},
        {"ButtonUp", "上へ(&P)"},
        {"ButtonDown", "下へ(&N)"},
        {"ButtonEdit", "編集(&E)..."},
        {"ButtonLoad", "読み込み..."},
        {"ButtonSave", "保存..."},
        {"ButtonOK", "OK"},
        {"ButtonCancel", "キャンセル"},
    };
    for (const auto &[name, caption] : specs) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        // Auto-default is off so that Enter does not press whichever button last had the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // Spacing follows Edit and Save, and the stretch after Save pushes OK and Cancel to the
        // bottom.
        if (QLatin1String(name) == QLatin1String("ButtonEdit")
            || QLatin1String(name) == QLatin1String("ButtonSave"))
            buttons->addSpacing(12);
        if (QLatin1String(name) == QLatin1String("ButtonSave"))
            buttons->addStretch();
    }
    button("ButtonOK")->setDefault(true);
    connect(button("ButtonAdd"), &QPushButton::clicked, this, &TEditFontStyleDlg::addStyle);
    connect(button("ButtonDelete"), &QPushButton::clicked, this, &TEditFontStyleDlg::deleteStyle);
    connect(button("ButtonUp"), &QPushButton::clicked, this, [this] { moveStyle(-1); });
    connect(button("ButtonDown"), &QPushButton::clicked, this, [this] { moveStyle(1); });
    connect(button("ButtonEdit"), &QPushButton::clicked, this, &TEditFontStyleDlg::editStyle);
    connect(button("ButtonLoad"), &QPushButton::clicked, this, &TEditFontStyleDlg::loadStyles);
    connect(button("ButtonSave"), &QPushButton::clicked, this, &TEditFontStyleDlg::saveStyles);
    connect(button("ButtonOK"), &QPushButton::clicked, this, &TEditFontStyleDlg::accept);
    connect(button("ButtonCancel"), &QPushButton::clicked, this, &TEditFontStyleDlg::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_previewCaption);
    left->addWidget(m_preview);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    // The size is fixed at the layout's size hint, but never smaller than 420 by 360.
    setFixedSize(sizeHint().expandedTo(QSize(420, 360)));

    setStyles(readUsedUserFontStyles(SettingsView()));
    // Moves the dialog's centre onto the centre of the parent's geometry.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

QPushButton *TEditFontStyleDlg::button(const char *objectName) const
{
    // Answers null when no child has that name; each name asked for here is one made in the
    // constructor.
    return findChild<QPushButton *>(QLatin1String(objectName));
}

QTreeWidgetItem *TEditFontStyleDlg::appendStyle(const UserFontStyle &style)
{
    auto *item = new QTreeWidgetItem(m_list, {style.styleName});
    // Editable so the name can be renamed in place, while the style data stays under StyleRole.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, StyleRole, QVariant::fromValue(style));
    return item;
}

void TEditFontStyleDlg::setStyles(const std::vector<UserFontStyle> &styles)
{
    m_list->clear();
    for (const UserFontStyle &s : styles)
        appendStyle(s);
    // With an empty list no item is current, so the preview is hidden and only Add stays enabled.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    showPreview();
    updateStates();
}

std::vector<UserFontStyle> TEditFontStyleDlg::styles() const
{
    std::vector<UserFontStyle> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.push_back(styleOf(m_list->topLevelItem(i)));
    return out;
}

QTreeWidgetItem *TEditFontStyleDlg::focusedItem() const
{
    return m_list->currentItem();
}

void TEditFontStyleDlg::showPreview()
{
    const QTreeWidgetItem *item = focusedItem();
    m_preview->setVisible(item != nullptr);
    if (!item)
        return;
    const UserFontStyle s = styleOf(item);
    m_preview->setFont(fontOf(s));
    QPalette p = m_preview->palette();
    p.setColor(
        QPalette::WindowText, editor::colorFromRef(s.color, palette().color(QPalette::Text)));
    m_preview->setPalette(p);
}

void TEditFontStyleDlg::updateStates()
{
    const QTreeWidgetItem *item = focusedItem();
    const int count = m_list->topLevelItemCount();
    // row is -1 when nothing is current; Up and Down also test the item, so that case disables
    // them.
    const int row = item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
    // Add is off once the list holds kUserFontSlots styles; addStyle checks the same limit.
    button("ButtonAdd")->setEnabled(count < settings::kUserFontSlots);
    button("ButtonDelete")->setEnabled(item != nullptr);
    button("ButtonUp")->setEnabled(item && row > 0);
    // With 3 styles and row 2 current, Down is disabled because 2 is not below 2.
    button("ButtonDown")->setEnabled(item && row < count - 1);
    button("ButtonEdit")->setEnabled(item != nullptr);
}

void TEditFontStyleDlg::addStyle()
{
    if (m_list->topLevelItemCount() >= settings::kUserFontSlots)
        return;
    // A new style starts as a default UserFontStyle and goes straight into name editing.
    QTreeWidgetItem *item = appendStyle(UserFontStyle());
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->setFocus();
    m_list->editItem(item, 0);
    updateStates();
}

void TEditFontStyleDlg::deleteStyle()
{
    QTreeWidgetItem *item = focusedItem();
    if (!item)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    delete item;
    const int count = m_list->topLevelItemCount();
    if (count > 0) {
        // The row that moved up into the deleted place becomes current, or the new last row when
        // the last was deleted. Deleting row 3 of 4 leaves 3 items and selects row min(3, 2) = 2;
        // deleting row 1 selects row 1, the item that followed it.
        QTreeWidgetItem *next = m_list->topLevelItem(std::min(row, count - 1));
        m_list->setCurrentItem(next);
        next->setSelected(true);
    }
    showPreview();
    updateStates();
}

void TEditFontStyleDlg::moveStyle(int delta)
{
    QTreeWidgetItem *item = focusedItem();
    if (!item)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    const int to = row + delta;
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    // Taking and reinserting moves the item itself, so its stored style and its edited name go
    // with it.
    m_list->takeTopLevelItem(row);
    m_list->insertTopLevelItem(to, item);
    m_list->setCurrentItem(item);
    item->setSelected(true);
    updateStates();
}

void TEditFontStyleDlg::editStyle()
{
    QTreeWidgetItem *item = focusedItem();
    if (!item)
        return;
    UserFontStyle s = styleOf(item);
    // The chooser starts from the font the style currently describes.
    const std::optional<QFont> chosen = chooseFont(fontOf(s));
    if (!chosen)
        return;
    s.fontName = chosen->family();
    // A font sized in pixels reports a point size of -1, so the old size is kept.
    if (chosen->pointSize() > 0)
        s.size = chosen->pointSize();
    // Packs the flags back into the same bits that fontOf reads.
    s.styles = (chosen->bold() ? 1 : 0) | (chosen->italic() ? 2 : 0) | (chosen->underline() ? 4 : 0)
        | (chosen->strikeOut() ? 8 : 0);
    // Only the stored style changes; the item text keeps the name, and styleOf joins the two
    // again.
    item->setData(0, StyleRole, QVariant::fromValue(s));
    showPreview();
}

void TEditFontStyleDlg::loadStyles()
{
    const QString path = Prompter::instance().openFileName(this,
        QStringLiteral("フォントスタイルファイルを開く"), QString(), QString::fromUtf8(kFilter));
    if (path.isEmpty())
        return;
    const KpfReadResult result = loadKpfFile(path);
    // A file that cannot be opened at all leaves the list as it was; a bad line keeps
    // the styles read before it.
    if (!result.error.isEmpty() && result.styles.empty() && !QFileInfo(path).isReadable()) {
        Prompter::instance().message(
            this, result.error, Prompter::Buttons::Ok, Prompter::Icon::Error, windowTitle());
        return;
    }
    // A result with no styles and no error empties the list.
    setStyles(result.styles);
    // An error met partway through is reported after the styles read before it are shown.
    if (!result.error.isEmpty())
        Prompter::instance().message(
            this, result.error, Prompter::Buttons::Ok, Prompter::Icon::Error, windowTitle());
}

void TEditFontStyleDlg::saveStyles()
{
    QString path = Prompter::instance().saveFileName(
        this, QStringLiteral("フォントスタイルの保存"), QString(), QString::fromUtf8(kFilter));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".kpf"; a name with any other suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kpf");
    const QString error = saveKpfFile(path, styles());
    // saveKpfFile answers an empty string on success.
    if (!error.isEmpty())
        Prompter::instance().message(
            this, error, Prompter::Buttons::Ok, Prompter::Icon::Error, windowTitle());
}

void TEditFontStyleDlg::accept()
{
    // A name still being edited counts.
    if (QWidget *editor = QApplication::focusWidget();
        editor && editor != m_list && m_list->isAncestorOf(editor))
        m_list->setFocus();
    SettingsView view;
    writeUserFontStyles(view, styles());
    // The styles are written and flushed before the dialog closes.
    view.flush();
    QDialog::accept();
}

bool TEditFontStyleDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The name editor takes its own keys; Enter on the list itself edits the font.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            editStyle();
            // Consuming the key keeps it from reaching the dialog, where Enter would otherwise
            // press the default OK button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelp::gui
