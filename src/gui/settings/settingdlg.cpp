/*
 * Builds a four-tab settings dialog from check boxes, colour boxes, a spin box, line edits and a
 * font preview, storing each control with its settings Key in m_checks, m_colors or m_texts. The
 * constructor builds the tabs first and then lets readKeys fill every control from m_view; the
 * lookups checkBox, colorBox and textBox search those lists, so they find nothing before the tabs
 * exist. Print boxes that must hold numbers are checked on each edit and again at OK, and accept
 * calls writeKeys only when all of them can be read; writeKeys writes every key in a fixed order
 * and flushes once. The editor font is held separately in m_font and changes only through the font
 * chooser or setEditorFont.
 */
#include "gui/settings/settingdlg.h"

#include "core/settings/inivalue.h"
#include "core/settings/settingskeys.h"
#include "gui/okcancelbuttons.h"
#include "gui/settings/colorbox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelp::gui {

using settings::Key;

namespace {

// Tooltip text shown on the header and footer boxes.
const char kMacroTip[] = "%P% PageNo %F% Docment File Name";

bool isRealKey(Key key)
{
    // The four print margins, whose text must parse as a real number.
    return key == Key::PrnEtc_Top || key == Key::PrnEtc_Left || key == Key::PrnEtc_Right
        || key == Key::PrnEtc_Bottom;
}

bool isIntegerKey(Key key)
{
    // The page and chapter number supplements, whose text must parse as an integer.
    return key == Key::PrnEtc_CPage || key == Key::PrnEtc_CStage;
}

// Whether the settings readers can convert the text as it would be stored.
bool readable(Key key, const QString &text)
{
    // Leading and trailing spaces are dropped before parsing. Keys that are neither real nor
    // integer always count as readable, so free text such as the titles is never flagged.
    const QByteArray bytes = text.trimmed().toUtf8();
    if (isRealKey(key))
        return inivalue::parseRealText(bytes).has_value();
    if (isIntegerKey(key))
        return inivalue::parseInt(bytes).has_value();
    return true;
}

int fontStyleBits(const QFont &font)
{
    // Bold is 1, italic 2, underline 4 and strike-out 8, the same bits that showFont and
    // changeFont decode; for example bold plus underline gives 5.
    return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0)
        | (font.strikeOut() ? 8 : 0);
}

} // namespace

TSettingDlg::TSettingDlg(QWidget *parent) : QDialog(parent), m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("SettingDlg"));
    setWindowTitle(QStringLiteral("設定"));
    resize(472, 446);
    // changeFont calls this chooser and treats nullopt, returned when the font dialog is
    // cancelled, as "keep the current font".
    chooseFont = [this](const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, this);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };

    // The build order fixes the tab indexes, from general at 0 to print at 3; accept relies on
    // print being index 3.
    buildGeneral();
    buildEditor();
    buildTree();
    buildPrint();
    m_pages->setCurrentIndex(0);

    QDialogButtonBox *buttons = addOkCancelButtons(this).box;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    // Reading needs every control to exist, so it runs after all the build steps.
    readKeys();
    // Centres the dialog over the parent, using the size set by resize above.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

TSettingDlg::~TSettingDlg() = default;

void TSettingDlg::buildGeneral()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    const std::pair<Key, const char *> checks[] = {
        {Key::General_AutoOpen, "起動時に、前回開いていたファイルを開く"},
        {Key::General_RestoreTree, "ファイルを開くときに、ツリーの開閉状態を復元する"},
        {Key::General_ImeMode, "起動時にIMEをオンにする"},
        {Key::General_UseMemory, "余分にメモリを使用して、動作速度を上げる"},
        {Key::General_Backup, "バックアップ作成"},
    };
    for (const auto &[key, caption] : checks) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), page);
        layout->addWidget(box);
        // Each box is stored with its key; readKeys and writeKeys reach it through checkBox.
        m_checks.emplace_back(key, box);
    }
    layout->addStretch();
    m_pages->addTab(page, QStringLiteral("全般"));
}

void TSettingDlg::buildEditor()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    const std::pair<Key, const char *> checks[] = {
        {Key::Editor_SnapRuler, "ルーラの移動を目盛りに合わせる"},
        {Key::Editor_TabInput,
            "TABキーでタブを入力する (チェックしない場合は、Ctrl+TABでタブ入力)"},
        {Key::Editor_WordWrap, "ワードラップ"},
        {Key::Editor_InplaceEditOLE, "OLEオブジェクトをエディタ内で編集する"},
    };
    for (const auto &[key, caption] : checks) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), page);
        layout->addWidget(box);
        m_checks.emplace_back(key, box);
    }

    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(QStringLiteral("既定のフォント"), page));
    m_fontLabel = new QLabel(page);
    m_fontLabel->setObjectName(QStringLiteral("LabelFont"));
    m_fontLabel->setFrameShape(QFrame::StyledPanel);
    fontRow->addWidget(m_fontLabel, 1);
    auto *fontButton = new QPushButton(QStringLiteral("変更..."), page);
    fontButton->setObjectName(QStringLiteral("ButtonFont"));
    connect(fontButton, &QPushButton::clicked, this, &TSettingDlg::changeFont);
    fontRow->addWidget(fontButton);
    layout->addLayout(fontRow);

    auto *marks = new QGroupBox(QStringLiteral("特殊文字表示"), page);
    auto *grid = new QGridLayout(marks);
    // Each row pairs the key of a show-mark check box with the key of its colour box.
    const std::tuple<Key, Key, const char *> rows[] = {
        {Key::Editor_ShowEOF, Key::Editor_EOFColor, "EOFマークを表示する"},
        {Key::Editor_ShowTab, Key::Editor_TabColor, "タブマークを表示する"},
        {Key::Editor_ShowEnter, Key::Editor_EnterColor, "改行マークを表示する"},
        {Key::Editor_ShowSpace, Key::Editor_SpaceColor, "全角スペースを表示する"},
    };
    int row = 0;
    for (const auto &[showKey, colorKey, caption] : rows) {
        auto *check = new QCheckBox(QString::fromUtf8(caption), marks);
        auto *color = new ColorBox(marks);
        grid->addWidget(check, row, 0);
        grid->addWidget(color, row, 1);
        ++row;
        m_checks.emplace_back(showKey, check);
        m_colors.emplace_back(colorKey, color);
        // A colour matters only while its mark is shown; it is still written at OK.
        connect(check, &QCheckBox::toggled, color, &QWidget::setEnabled);
    }
    layout->addWidget(marks);
    layout->addStretch();
    m_pages->addTab(page, QStringLiteral("エディタ"));
}

void TSettingDlg::buildTree()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *treeEdit
        = new QCheckBox(QStringLiteral("新規ノード作成時にノードを編集状態にする"), page);
    layout->addWidget(treeEdit);
    m_checks.emplace_back(Key::Tree_TreeEdit, treeEdit);

    auto *indentRow = new QHBoxLayout;
    auto *indentLabel = new QLabel(QStringLiteral("ノードのインデント幅"), page);
    m_indent = new QSpinBox(page);
    m_indent->setObjectName(QStringLiteral("EditIndent"));
    // QSpinBox clamps, so a stored indent outside 18 to 108 is shown, and later written, as the
    // nearer end of the range.
    m_indent->setRange(18, 108);
    m_indent->setAlignment(Qt::AlignRight);
    indentLabel->setBuddy(m_indent);
    indentRow->addWidget(indentLabel);
    indentRow->addWidget(m_indent);
    indentRow->addStretch();
    layout->addLayout(indentRow);

    const std::pair<Key, const char *> checks[] = {
        {Key::Tree_FreeSelect, "複数ノード選択時に、同一階層以外のノードも選択可能にする"},
        {Key::Tree_Warning, "ノードの削除、結合、分割時に確認メッセージを表示する"},
    };
    for (const auto &[key, caption] : checks) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), page);
        layout->addWidget(box);
        m_checks.emplace_back(key, box);
    }
    layout->addStretch();
    m_pages->addTab(page, QStringLiteral("ツリー"));
}

void TSettingDlg::buildPrint()
{
    auto *page = new QWidget;
    // The whole print tab, and so every line edit on it, uses this family at the dialog's point
    // size.
    page->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), font().pointSize()));
    auto *grid = new QGridLayout(page);
    int row = 0;
    auto newBox = [&](Key key, const QString &tip = {}) {
        auto *box = new QLineEdit(page);
        // Object names are "Edit" plus the key's name, so each box can be found by name.
        box->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(settings::keyName(key)));
        if (!tip.isEmpty())
            box->setToolTip(tip);
        m_texts.emplace_back(key, box);
        // Only the number boxes re-check on each edit; the others can never be unreadable.
        if (isRealKey(key) || isIntegerKey(key))
            connect(box, &QLineEdit::textChanged, this, &TSettingDlg::checkNumbers);
        return box;
    };
    auto addRow = [&](const QString &label, QWidget *box) {
        auto *caption = new QLabel(label, page);
        caption->setBuddy(box);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    };
    auto addBox = [&](Key key, const QString &label, const QString &tip = {}) {
        addRow(label, newBox(key, tip));
    };
    addBox(Key::PrnEtc_Top, QStringLiteral("印字余白(上)"));
    addBox(Key::PrnEtc_Left, QStringLiteral("印字余白(左)"));
    addBox(Key::PrnEtc_Right, QStringLiteral("印字余白(右)"));
    addBox(Key::PrnEtc_Bottom, QStringLiteral("印字余白(下)"));
    auto *titles = new QWidget(page);
    auto *titleRow = new QHBoxLayout(titles);
    titleRow->setContentsMargins(0, 0, 0, 0);
    QLineEdit *title1 = newBox(Key::PrnEtc_Title1);
    titleRow->addWidget(title1);
    titleRow->addWidget(newBox(Key::PrnEtc_Title2));
    titleRow->addWidget(newBox(Key::PrnEtc_Title3));
    // The three title boxes share one labelled row.
    addRow(QStringLiteral("印字項目タイトル編集"), titles);
    const QString tip = QString::fromUtf8(kMacroTip);
    addBox(Key::PrnEtc_Header, QStringLiteral("ヘッダ編集"), tip);
    addBox(Key::PrnEtc_Footer, QStringLiteral("フッタ編集"), tip);
    addBox(Key::PrnEtc_CPage, QStringLiteral("ページ番号補足"));
    addBox(Key::PrnEtc_CStage, QStringLiteral("章番号補足"));
    m_numberHint = new QLabel(page);
    m_numberHint->setObjectName(QStringLiteral("LabelNumberHint"));
    m_numberHint->setStyleSheet(QStringLiteral("color: #c00000"));
    m_numberHint->setWordWrap(true);
    m_numberHint->hide();
    // The hint spans both columns under the last row; the stretch below it keeps the rows at the
    // top of the tab.
    grid->addWidget(m_numberHint, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    m_pages->addTab(page, QStringLiteral("印字"));
}

QCheckBox *TSettingDlg::checkBox(Key key) const
{
    // Linear search by key; returns nullptr when no control was built for it.
    for (const auto &[k, box] : m_checks)
        if (k == key)
            return box;
    return nullptr;
}

ColorBox *TSettingDlg::colorBox(Key key) const
{
    for (const auto &[k, box] : m_colors)
        if (k == key)
            return box;
    return nullptr;
}

QLineEdit *TSettingDlg::textBox(Key key) const
{
    for (const auto &[k, box] : m_texts)
        if (k == key)
            return box;
    return nullptr;
}

void TSettingDlg::readKeys()
{
    for (const auto &[key, box] : m_checks)
        box->setChecked(m_view.readBool(key));
    for (const auto &[key, box] : m_colors) {
        // Colours and texts are read by name, so the key's section is selected first.
        m_view.selectSection(settings::keyDef(key).section);
        // The fallback is the key's dialog default parsed as an integer, or 0 when that text does
        // not parse.
        const int def = inivalue::parseInt(settings::dialogDefaultString(key).toUtf8()).value_or(0);
        box->setColorValue(m_view.readColor(settings::keyName(key), def));
    }
    const std::pair<Key, Key> marks[]
        = {{Key::Editor_ShowEOF, Key::Editor_EOFColor}, {Key::Editor_ShowTab, Key::Editor_TabColor},
            {Key::Editor_ShowEnter, Key::Editor_EnterColor},
            {Key::Editor_ShowSpace, Key::Editor_SpaceColor}};
    // toggled fires only on a change, so a mark that stays unchecked would leave its colour
    // enabled; the enabled state is therefore set here directly.
    for (const auto &[show, color] : marks)
        colorBox(color)->setEnabled(checkBox(show)->isChecked());
    m_indent->setValue(m_view.readInt(Key::Tree_Indent));
    for (const auto &[key, box] : m_texts) {
        m_view.selectSection(settings::keyDef(key).section);
        // A missing key shows the key's dialog default text.
        box->setText(m_view.readString(settings::keyName(key), settings::dialogDefaultString(key)));
    }
    m_font.name = m_view.readString(Key::Editor_FontName);
    m_font.size = m_view.readInt(Key::Editor_FontSize);
    // The font colour is read here and written back at OK, but no control edits it.
    m_font.color = m_view.readInt(Key::Editor_FontColor);
    m_font.style = m_view.readInt(Key::Editor_FontStyle);
    showFont();
    // Runs once so stored values that cannot be parsed are flagged as soon as the dialog opens,
    // not only after an edit.
    checkNumbers();
}

void TSettingDlg::setEditorFont(const EditorFont &font)
{
    // Replaces the held font and refreshes its preview; it is written only when OK succeeds.
    m_font = font;
    showFont();
}

void TSettingDlg::showFont()
{
    QFont shown(m_font.name);
    // The preview is always 9 pt so a large font still fits the label; the real size appears only
    // in the text, for example "name 12pt".
    shown.setPointSize(9);
    shown.setBold(m_font.style & 1);
    shown.setItalic(m_font.style & 2);
    shown.setUnderline(m_font.style & 4);
    shown.setStrikeOut(m_font.style & 8);
    m_fontLabel->setFont(shown);
    m_fontLabel->setText(
        m_font.name + QLatin1Char(' ') + QString::number(m_font.size) + QStringLiteral("pt"));
}

void TSettingDlg::changeFont()
{
    QFont initial(m_font.name);
    // With a size of 0 or less the chooser starts from the font's default size.
    if (m_font.size > 0)
        initial.setPointSize(m_font.size);
    initial.setBold(m_font.style & 1);
    initial.setItalic(m_font.style & 2);
    initial.setUnderline(m_font.style & 4);
    initial.setStrikeOut(m_font.style & 8);
    const std::optional<QFont> chosen = chooseFont(initial);
    if (!chosen)
        return;
    m_font.name = chosen->family();
    // pointSize is -1 for a pixel-sized font, and in that case the previous size is kept.
    m_font.size = chosen->pointSize() > 0 ? chosen->pointSize() : m_font.size;
    // The colour is left as it was; only the family, size and style come from the chooser.
    m_font.style = fontStyleBits(*chosen);
    showFont();
}

QList<QLineEdit *> TSettingDlg::unreadableNumbers() const
{
    QList<QLineEdit *> bad;
    // Boxes come back in m_texts order, which is build order: margins top, left, right and bottom,
    // then titles, header, footer, and the page and chapter supplements.
    for (const auto &[key, box] : m_texts)
        if (!readable(key, box->text()))
            bad.append(box);
    return bad;
}

void TSettingDlg::checkNumbers()
{
    const QList<QLineEdit *> bad = unreadableNumbers();
    // Every box is restyled, so a box that has become readable loses its tint.
    for (const auto &[key, box] : m_texts)
        box->setStyleSheet(bad.contains(box) ? QStringLiteral("background: #ffd8d8") : QString());
    if (bad.isEmpty()) {
        m_numberHint->hide();
        return;
    }
    m_numberHint->setText(QStringLiteral(
        "印字余白には数値 (例: 0.5)、ページ番号補足と章番号補足には整数を入力してください。"));
    m_numberHint->show();
}

void TSettingDlg::accept()
{
    // OK checks again even though edits are checked live, because this is the only path to
    // writeKeys.
    const QList<QLineEdit *> bad = unreadableNumbers();
    if (!bad.isEmpty()) {
        // Keep the dialog open on the first box the print readers would fail on.
        checkNumbers();
        // Index 3 is the print tab, the last one built in the constructor.
        m_pages->setCurrentIndex(3);
        bad.first()->setFocus();
        bad.first()->selectAll();
        return;
    }
    writeKeys();
    QDialog::accept();
}

void TSettingDlg::writeKeys()
{
    // The order of the file's keys follows the order of the writes.
    const Key general[] = {Key::General_AutoOpen, Key::General_RestoreTree, Key::General_ImeMode,
        Key::General_UseMemory, Key::General_Backup};
    for (Key key : general)
        m_view.writeBool(key, checkBox(key)->isChecked());

    m_view.writeBool(Key::Editor_SnapRuler, checkBox(Key::Editor_SnapRuler)->isChecked());
    m_view.writeBool(Key::Editor_TabInput, checkBox(Key::Editor_TabInput)->isChecked());
    // The font keys are written between the two check groups to keep that position in the file.
    m_view.writeString(Key::Editor_FontName, m_font.name);
    m_view.writeInt(Key::Editor_FontSize, m_font.size);
    m_view.writeInt(Key::Editor_FontColor, m_font.color);
    m_view.writeInt(Key::Editor_FontStyle, m_font.style);
    const Key editorChecks[] = {Key::Editor_WordWrap, Key::Editor_InplaceEditOLE,
        Key::Editor_ShowEOF, Key::Editor_ShowTab, Key::Editor_ShowEnter, Key::Editor_ShowSpace};
    for (Key key : editorChecks)
        m_view.writeBool(key, checkBox(key)->isChecked());
    // Colours are written whether or not their mark is shown.
    for (const auto &[key, box] : m_colors)
        m_view.writeInt(key, box->colorValue());

    m_view.writeBool(Key::Tree_TreeEdit, checkBox(Key::Tree_TreeEdit)->isChecked());
    // Writes the spin box value, which is always inside its 18 to 108 range.
    m_view.writeInt(Key::Tree_Indent, m_indent->value());
    m_view.writeBool(Key::Tree_FreeSelect, checkBox(Key::Tree_FreeSelect)->isChecked());
    m_view.writeBool(Key::Tree_Warning, checkBox(Key::Tree_Warning)->isChecked());

    // The write order, not the tab order, sets the file order, so the supplements come before the
    // margins here.
    const Key print[] = {Key::PrnEtc_CPage, Key::PrnEtc_CStage, Key::PrnEtc_Top, Key::PrnEtc_Left,
        Key::PrnEtc_Right, Key::PrnEtc_Bottom, Key::PrnEtc_Title1, Key::PrnEtc_Title2,
        Key::PrnEtc_Title3, Key::PrnEtc_Header, Key::PrnEtc_Footer};
    // Texts are written as typed, without the trimming that readable applies.
    for (Key key : print)
        m_view.writeString(key, textBox(key)->text());
    // One flush after all writes.
    m_view.flush();
}

} // namespace kelp::gui
