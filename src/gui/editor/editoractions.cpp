#include "gui/editor/editoractions.h"

#include "core/editor/rulerunits.h"
#include "core/editor/snapshotslots.h"
#include "core/page/paragraphattributes.h"
#include "core/page/textattributes.h"
#include "core/rtf/rtfreader.h"
#include "gui/editor/editorform.h"
#include "gui/editor/editoricons.h"
#include "gui/editor/formimage.h"
#include "gui/editor/kelprichedit.h"
#include "gui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace kelp::gui {

using namespace kelp::editor;
using namespace kelp::richtext;

namespace {

const char *const FontSizes[] = {
    "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// The faces pages written on Windows use; they are shown through their substitutes.
const char *const WindowsFaces[]
    = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS UI Gothic"};

// The colour grid of the colour button's drop-down.
class ColorPalette : public QWidget
{
public:
    ColorPalette(QWidget *parent, std::function<void(const QColor &)> chosen) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ColorPalette"));
        static const QRgb colors[]
            = {0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
                0x800000, 0xff6600, 0x808000, 0x008000, 0x008080, 0x0000ff, 0x666699, 0x808080,
                0xff0000, 0xff9900, 0x99cc00, 0x339966, 0x33cccc, 0x3366ff, 0x800080, 0x969696,
                0xff00ff, 0xffcc00, 0xffff00, 0x00ff00, 0x00ffff, 0x00ccff, 0x993366, 0xc0c0c0,
                0xff99cc, 0xffcc99, 0xffff99, 0xccffcc, 0xccffff, 0x99ccff, 0xcc99ff, 0xffffff};
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(2);
        int i = 0;
        for (const QRgb rgb : colors) {
            const QColor c(rgb);
            auto *b = new QToolButton(this);
            b->setAutoRaise(true);
            b->setFixedSize(16, 16);
            QPixmap pm(12, 12);
            pm.fill(c);
            b->setIcon(pm);
            b->setToolTip(c.name());
            connect(b, &QToolButton::clicked, this, [chosen, c] { chosen(c); });
            grid->addWidget(b, i / 8, i % 8);
            ++i;
        }
    }
};

} // namespace

EditorActions::EditorActions(TEditorForm &form, QWidget *window)
    : QObject(window), m_form(form), m_window(window)
{
    buildActions();
    buildToolBar();
    TKelpRichEdit *editor = m_form.editor();
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, &EditorActions::showContextMenu);
    connect(
        &m_form, &TEditorForm::selectionFormatChanged, this, &EditorActions::updateFontControls);
    connect(&m_form, &TEditorForm::defaultFontColorChanged, this, [this](const QColor &c) {
        QPixmap pm(12, 12);
        pm.fill(c);
        m_defaultColorItem->setIcon(pm);
    });
    updateColorIcon();
    updateFontControls();
    updateActions();
}

EditorActions::~EditorActions() = default;

QAction *EditorActions::add(const QString &name, const QString &caption, const QString &hint,
    const QString &shortcut, bool checkable)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    a->setToolTip(bar < 0 ? hint : hint.left(bar));
    a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    a->setProperty("hint", hint);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    a->setCheckable(checkable);
    const QIcon icon = editorIcon(name);
    if (!icon.isNull())
        a->setIcon(icon);
    m_actions.insert(name, a);
    m_order.append(a);
    return a;
}

void EditorActions::buildActions()
{
    TKelpRichEdit *editor = m_form.editor();
    auto on = [this](QAction *a, auto f) { connect(a, &QAction::triggered, this, f); };

    on(add(QStringLiteral("ActionBold"), QStringLiteral("ボールド(&B)"),
           QStringLiteral("ボールド|太字の設定/解除を切り替えます。"), {}, true),
        [this] { actionStyleExecute(StyleBold); });
    on(add(QStringLiteral("ActionItalic"), QStringLiteral("イタリック(&I)"),
           QStringLiteral("イタリック|斜体の設定/解除を切り替えます。"), {}, true),
        [this] { actionStyleExecute(StyleItalic); });
    on(add(QStringLiteral("ActionUnderline"), QStringLiteral("下線(&U)"),
           QStringLiteral("下線|下線の設定/解除を切り替えます。"), {}, true),
        [this] { actionStyleExecute(StyleUnderline); });
    on(add(QStringLiteral("ActionStrikeOut"), QStringLiteral("取り消し線(&S)"),
           QStringLiteral("取り消し線|取り消し線の設定/解除を切り替えます。"), {}, true),
        [this] { actionStyleExecute(StyleStrikeOut); });
    on(add(QStringLiteral("ActionAlignLeft"), QStringLiteral("左寄せ(&L)"),
           QStringLiteral("左寄せ|段落を左に揃えます。"), {}, true),
        [this] { actionAlignExecute(Alignment::Left); });
    on(add(QStringLiteral("ActionAlignRight"), QStringLiteral("右寄せ(&R)"),
           QStringLiteral("右寄せ|段落を右に揃えます。"), {}, true),
        [this] { actionAlignExecute(Alignment::Right); });
    on(add(QStringLiteral("ActionAlignCenter"), QStringLiteral("中央揃え(&C)"),
           QStringLiteral("中央揃え|段落を中央に揃えます。"), {}, true),
        [this] { actionAlignExecute(Alignment::Center); });
    on(add(QStringLiteral("ActionBullets"), QStringLiteral("箇条書き(&D)"),
           QStringLiteral("箇条書き|箇条書きの設定/解除を切り替えます。"), {}, true),
        [this] { actionBulletsExecute(); });
    on(add(QStringLiteral("ActionNumbering"), QStringLiteral("番号付け(&N)"),
           QStringLiteral("番号付け|番号付けの設定/解除を切り替えます。"), {}, true),
        [this] { actionNumberingExecute(); });
    on(add(QStringLiteral("ActionSuperScript"), QStringLiteral("上付き文字(&X)"),
           QStringLiteral("上付き文字|上付き文字の設定/解除を切り替えます。"), {}, true),
        [this] { actionSuperScriptExecute(); });
    on(add(QStringLiteral("ActionSubScript"), QStringLiteral("下付き文字(&Y)"),
           QStringLiteral("下付き文字|下付き文字の設定/解除を切り替えます。"), {}, true),
        [this] { actionSubScriptExecute(); });
    on(add(QStringLiteral("ActionFontDlg"), QStringLiteral("フォント(&F)..."),
           QStringLiteral("フォント|フォントを設定します。")),
        [this] { actionFontDlgExecute(); });
    on(add(QStringLiteral("ActionEditCopy"), QStringLiteral("コピー(&C)"),
           QStringLiteral("コピー|選択範囲をクリップボードにコピーします。"),
           QStringLiteral("Ctrl+C")),
        [editor] { editor->copy(); });
    on(add(QStringLiteral("ActionEditCut"), QStringLiteral("切り取り(&T)"),
           QStringLiteral("切り取り|選択範囲を切り取ってクリップボードに移動します。"),
           QStringLiteral("Ctrl+X")),
        [editor] { editor->cut(); });
    on(add(QStringLiteral("ActionEditPaste"), QStringLiteral("貼り付け(&P)"),
           QStringLiteral("貼り付け|クリップボードの内容を貼り付けます。"),
           QStringLiteral("Ctrl+V")),
        [editor] { editor->paste(); });
    on(add(QStringLiteral("ActionEditFormatPaste"), QStringLiteral("形式を選択して貼り付け(&S)..."),
           QStringLiteral(
               "形式を選択して貼り付け|クリップボードの内容を、形式を選択して貼り付けます。")),
        [this] { actionEditFormatPasteExecute(); });
    on(add(QStringLiteral("ActionEditUndo"), QStringLiteral("元に戻す(&U)"),
           QStringLiteral("元に戻す|直前に行った操作を取り消します。"), QStringLiteral("Ctrl+Z")),
        [editor] { editor->undo(); });
    on(add(QStringLiteral("ActionEditRedo"), QStringLiteral("やり直し(&R)"),
           QStringLiteral("やり直し|直前に取り消した操作をやり直します。"),
           QStringLiteral("Ctrl+Y")),
        [editor] { editor->redo(); });
    on(add(QStringLiteral("ActionEditSelectAll"), QStringLiteral("全て選択(&A)"),
           QStringLiteral("全て選択|ページ全体を選択します。"), QStringLiteral("Ctrl+A")),
        [editor] { editor->selectAll(); });
    on(add(QStringLiteral("ActionSetEditRect"), QStringLiteral("ActionSetEditRect"), {}),
        [this] { m_form.setEditRect(); });
    on(add(QStringLiteral("ActionDispNew"), QStringLiteral("ActionDispNew"), {}),
        [this] { openSnapshot(); });

    // The page's own clipboard commands act only while the pane has the focus (the
    // window routes its Edit menu to them); the others work from anywhere in the window.
    for (const char *name : {"ActionEditCopy", "ActionEditCut", "ActionEditPaste",
             "ActionEditFormatPaste", "ActionEditSelectAll"}) {
        QAction *a = action(QLatin1String(name));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_form.addAction(a);
    }
    if (m_window) {
        for (QAction *a : std::as_const(m_order)) {
            if (a->shortcutContext() == Qt::WindowShortcut)
                m_window->addAction(a);
        }
    }
}

void EditorActions::buildToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("書式"), m_window);
    m_toolBar->setObjectName(QStringLiteral("FormatToolbar"));
    m_toolBar->setIconSize(QSize(16, 16));

    m_fontBox = new QComboBox(m_toolBar);
    m_fontBox->setObjectName(QStringLiteral("FontComboBox"));
    m_fontBox->setToolTip(QStringLiteral("フォント"));
    m_fontBox->setStatusTip(QStringLiteral("選択範囲のフォントを変更します。"));
    QStringList faces;
    for (const char *f : WindowsFaces)
        faces.append(QString::fromUtf8(f));
    for (const QString &f : QFontDatabase::families()) {
        if (!faces.contains(f))
            faces.append(f);
    }
    m_fontBox->addItems(faces);
    m_fontBox->setMinimumContentsLength(14);
    m_fontBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_fontBox, &QComboBox::textActivated, this, &EditorActions::applyFontFace);

    m_sizeBox = new QComboBox(m_toolBar);
    m_sizeBox->setObjectName(QStringLiteral("FontSizeComboBox"));
    m_sizeBox->setToolTip(QStringLiteral("フォントサイズ"));
    m_sizeBox->setStatusTip(QStringLiteral("選択範囲のフォントサイズを変更します。"));
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char *s : FontSizes)
        m_sizeBox->addItem(QLatin1String(s));
    m_sizeBox->setMinimumContentsLength(3);
    connect(m_sizeBox, &QComboBox::textActivated, this, &EditorActions::applyFontSizeText);
    connect(m_sizeBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A listed size also arrives through textActivated.
        const QString text = m_sizeBox->lineEdit()->text();
        if (m_sizeBox->findText(text) < 0)
            applyFontSizeText(text);
    });

    m_colorButton = new QToolButton(m_toolBar);
    m_colorButton->setObjectName(QStringLiteral("SubmenuItemColor"));
    m_colorButton->setToolTip(QStringLiteral("フォント色"));
    m_colorButton->setStatusTip(QStringLiteral("選択範囲のフォント色を変更します。"));
    m_colorButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(m_colorButton);
    m_defaultColorItem = menu->addAction(QStringLiteral("既定の色(&D)"));
    m_defaultColorItem->setObjectName(QStringLiteral("ItemDefaultColor"));
    m_defaultColorItem->setStatusTip(QStringLiteral("既定のフォント色に変更します。"));
    {
        QPixmap pm(12, 12);
        pm.fill(m_form.defaultFontColor());
        m_defaultColorItem->setIcon(pm);
    }
    connect(m_defaultColorItem, &QAction::triggered, this,
        [this] { choosePaletteColor(m_form.defaultFontColor()); });
    auto *paletteAction = new QWidgetAction(menu);
    paletteAction->setDefaultWidget(new ColorPalette(menu, [this, menu](const QColor &c) {
        menu->close();
        choosePaletteColor(c);
    }));
    menu->addAction(paletteAction);
    QAction *other = menu->addAction(QStringLiteral("他の色(&O)..."));
    other->setObjectName(QStringLiteral("ItemOtherColor"));
    other->setStatusTip(QStringLiteral("色選択ダイアログから色を選択します。"));
    connect(other, &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(
            m_paletteColor.isValid() ? m_paletteColor : m_form.defaultFontColor(), m_window);
        if (c.isValid())
            choosePaletteColor(c);
    });
    m_colorButton->setMenu(menu);
    connect(m_colorButton, &QToolButton::clicked, this, [this] {
        if (m_paletteColor.isValid())
            applyColor(m_paletteColor);
    });

    m_toolBar->addWidget(m_fontBox);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_sizeBox);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_colorButton);
    for (const char *name : {"ActionBold", "ActionItalic", "ActionUnderline", "ActionStrikeOut", "",
             "ActionSuperScript", "ActionSubScript", "", "ActionAlignLeft", "ActionAlignCenter",
             "ActionAlignRight", "", "ActionBullets", "ActionNumbering"}) {
        if (*name)
            m_toolBar->addAction(action(QLatin1String(name)));
        else
            m_toolBar->addSeparator();
    }
}

QAction *EditorActions::action(const QString &name) const
{
    return m_actions.value(name);
}

QList<QAction *> EditorActions::allActions() const
{
    return m_order;
}

void EditorActions::fillEditMenu(QMenu *menu)
{
    for (const char *name :
        {"ActionEditUndo", "ActionEditRedo", "", "ActionEditCopy", "ActionEditCut",
            "ActionEditPaste", "", "ActionEditFormatPaste", "", "ActionEditSelectAll"}) {
        if (*name)
            menu->addAction(action(QLatin1String(name)));
        else
            menu->addSeparator();
    }
}

void EditorActions::fillFormatMenu(QMenu *menu)
{
    for (const char *name : {"ActionFontDlg", "", "ActionBold", "ActionItalic", "ActionUnderline",
             "ActionStrikeOut", "", "ActionSuperScript", "ActionSubScript", "", "ActionAlignLeft",
             "ActionAlignCenter", "ActionAlignRight", "", "ActionBullets", "ActionNumbering"}) {
        if (*name)
            menu->addAction(action(QLatin1String(name)));
        else
            menu->addSeparator();
    }
}

void EditorActions::showContextMenu(const QPoint &pos)
{
    updateActions();
    QMenu menu(m_form.editor());
    fillEditMenu(&menu);
    menu.exec(m_form.editor()->viewport()->mapToGlobal(pos));
}

void EditorActions::updateActions()
{
    TKelpRichEdit *editor = m_form.editor();
    const CharAttributes &f = m_form.selectionFormat();
    action(QStringLiteral("ActionBold"))->setChecked(f.bold);
    action(QStringLiteral("ActionItalic"))->setChecked(f.italic);
    action(QStringLiteral("ActionUnderline"))->setChecked(f.underline);
    action(QStringLiteral("ActionStrikeOut"))->setChecked(f.strikeOut);
    action(QStringLiteral("ActionSuperScript"))
        ->setChecked(f.vertical == VerticalPosition::Superscript);
    action(QStringLiteral("ActionSubScript"))
        ->setChecked(f.vertical == VerticalPosition::Subscript);

    const ParagraphAttributes para = paragraphAttributes(editor->textCursor());
    action(QStringLiteral("ActionAlignLeft"))->setChecked(para.alignment == Alignment::Left);
    action(QStringLiteral("ActionAlignRight"))->setChecked(para.alignment == Alignment::Right);
    action(QStringLiteral("ActionAlignCenter"))->setChecked(para.alignment == Alignment::Center);
    action(QStringLiteral("ActionBullets"))->setChecked(para.numbering == NumberingKind::Bullet);
    action(QStringLiteral("ActionNumbering"))->setChecked(para.numbering == NumberingKind::Arabic);

    const bool selected = editor->selectionLength() > 0;
    action(QStringLiteral("ActionEditCopy"))->setEnabled(selected);
    action(QStringLiteral("ActionEditCut"))->setEnabled(selected && !editor->isReadOnly());
    const bool paste = editor->canPaste();
    action(QStringLiteral("ActionEditPaste"))->setEnabled(paste);
    action(QStringLiteral("ActionEditFormatPaste"))->setEnabled(paste);
    action(QStringLiteral("ActionEditUndo"))->setEnabled(editor->canUndo());
    action(QStringLiteral("ActionEditRedo"))->setEnabled(editor->canRedo());
}

void EditorActions::updateFontControls()
{
    const CharAttributes &f = m_form.selectionFormat();
    const QSignalBlocker b1(m_sizeBox);
    const QSignalBlocker b2(m_fontBox);
    m_sizeBox->setEditText(f.sizeUniform ? QString::number(qRound(f.size)) : QString());
    if (f.faceUniform) {
        int i = m_fontBox->findText(f.face);
        if (i < 0 && !f.face.isEmpty()) {
            m_fontBox->addItem(f.face);
            i = m_fontBox->count() - 1;
        }
        m_fontBox->setCurrentIndex(i);
    } else {
        m_fontBox->setCurrentIndex(-1);
    }
}

void EditorActions::setPageTitleProvider(std::function<QString()> provider)
{
    m_titleProvider = std::move(provider);
}

void EditorActions::actionStyleExecute(int flag)
{
    if (m_form.isSyncing())
        return;
    // The selection's reported style set with the one flag flipped is written over the
    // whole selection, so a mixed selection becomes uniform.
    const int set = m_form.selectionFormat().styles() ^ flag;
    CharChange change;
    change.bold = (set & StyleBold) != 0;
    change.italic = (set & StyleItalic) != 0;
    change.underline = (set & StyleUnderline) != 0;
    change.strikeOut = (set & StyleStrikeOut) != 0;
    mergeFormat(change);
    updateActions();
}

void EditorActions::actionAlignExecute(Alignment alignment)
{
    if (m_form.isSyncing())
        return;
    setAlignment(m_form.editor()->textCursor(), alignment);
    updateActions();
}

void EditorActions::actionBulletsExecute()
{
    if (m_form.isSyncing())
        return;
    TKelpRichEdit *editor = m_form.editor();
    const QTextCursor c = editor->textCursor();
    const NumberingKind now = paragraphAttributes(c).numbering;
    setNumbering(c, now == NumberingKind::Bullet ? NumberingKind::None : NumberingKind::Bullet);
    m_form.editorSelectionChange();
    updateActions();
}

void EditorActions::actionNumberingExecute()
{
    if (m_form.isSyncing())
        return;
    TKelpRichEdit *editor = m_form.editor();
    const QTextCursor c = editor->textCursor();
    const NumberingKind now = paragraphAttributes(c).numbering;
    // Numbers start at 1 unless they continue the list right before.
    setNumbering(c, now == NumberingKind::Arabic ? NumberingKind::None : NumberingKind::Arabic, 1);
    m_form.editorSelectionChange();
    updateActions();
}

void EditorActions::actionSuperScriptExecute()
{
    if (m_form.isSyncing())
        return;
    CharChange change;
    change.vertical = m_form.selectionFormat().vertical == VerticalPosition::Superscript
        ? VerticalPosition::Normal
        : VerticalPosition::Superscript;
    mergeFormat(change);
    updateActions();
}

void EditorActions::actionSubScriptExecute()
{
    if (m_form.isSyncing())
        return;
    CharChange change;
    change.vertical = m_form.selectionFormat().vertical == VerticalPosition::Subscript
        ? VerticalPosition::Normal
        : VerticalPosition::Subscript;
    mergeFormat(change);
    updateActions();
}

void EditorActions::actionFontDlgExecute()
{
    const CharAttributes &f = m_form.selectionFormat();
    QFont initial(f.face);
    if (f.size > 0)
        initial.setPointSizeF(f.size);
    initial.setBold(f.bold);
    initial.setItalic(f.italic);
    initial.setUnderline(f.underline);
    initial.setStrikeOut(f.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, m_window);
    if (!ok)
        return;
    CharChange change;
    change.face = chosen.family();
    change.size = chosen.pointSizeF();
    change.bold = chosen.bold();
    change.italic = chosen.italic();
    change.underline = chosen.underline();
    change.strikeOut = chosen.strikeOut();
    mergeFormat(change);
    m_form.editorSelectionChange();
}

void EditorActions::actionEditFormatPasteExecute()
{
    TKelpRichEdit *editor = m_form.editor();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || editor->isReadOnly())
        return;
    QStringList labels;
    QStringList kinds;
    if (data->hasFormat(QStringLiteral("text/rtf"))
        || data->hasFormat(QStringLiteral("application/rtf"))) {
        labels << QStringLiteral("リッチテキスト形式 (RTF)");
        kinds << QStringLiteral("rtf");
    }
    if (data->hasHtml()) {
        labels << QStringLiteral("HTML 形式");
        kinds << QStringLiteral("html");
    }
    if (data->hasText()) {
        labels << QStringLiteral("テキスト");
        kinds << QStringLiteral("text");
    }
    if (data->hasImage()) {
        labels << QStringLiteral("ビットマップ");
        kinds << QStringLiteral("image");
    }
    if (labels.isEmpty())
        return;
    bool ok = false;
    const QString chosen = QInputDialog::getItem(m_window, QStringLiteral("形式を選択して貼り付け"),
        QStringLiteral("貼り付ける形式:"), labels, 0, false, &ok);
    if (!ok)
        return;
    const QString kind = kinds.value(labels.indexOf(chosen));
    QTextCursor c = editor->textCursor();
    if (kind == QLatin1String("rtf")) {
        const QString type = data->hasFormat(QStringLiteral("text/rtf"))
            ? QStringLiteral("text/rtf")
            : QStringLiteral("application/rtf");
        richtext::insertRtf(c, data->data(type));
    } else if (kind == QLatin1String("html")) {
        c.insertHtml(data->html());
    } else if (kind == QLatin1String("text")) {
        c.insertText(data->text());
    } else if (kind == QLatin1String("image")) {
        c.insertImage(qvariant_cast<QImage>(data->imageData()));
    }
    editor->setTextCursor(c);
    editor->ensureCursorVisible();
}

void EditorActions::mergeFormat(const CharChange &change)
{
    m_form.editor()->mergeCurrentCharFormat(charChangeFormat(change));
    m_form.invalidateSelectionFormat();
}

void EditorActions::applyFontSizeText(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Rich text sizes run from 1 to 1638 points; anything else is no size at all.
    if (!ok || size < 1 || size > 1638)
        return;
    CharChange change;
    change.size = size;
    mergeFormat(change);
}

void EditorActions::applyFontFace(const QString &face)
{
    if (face.isEmpty())
        return;
    CharChange change;
    change.face = face;
    mergeFormat(change);
}

void EditorActions::choosePaletteColor(const QColor &color)
{
    m_paletteColor = color;
    updateColorIcon();
    if (color.isValid())
        applyColor(color);
}

void EditorActions::applyColor(const QColor &color)
{
    CharChange change;
    change.color = color;
    mergeFormat(change);
}

void EditorActions::updateColorIcon()
{
    m_colorButton->setIcon(colorButtonIcon(m_paletteColor, m_colorButton->palette()));
}

TFormImage *EditorActions::openSnapshot()
{
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        names.append(w->objectName());
    const int slot = freeSnapshotSlot(names);
    if (slot < 0) {
        Prompter::instance().message(
            m_window, snapshotLimitMessage(), Prompter::Buttons::Ok, Prompter::Icon::Warning);
        return nullptr;
    }
    TKelpRichEdit *editor = m_form.editor();
    auto *form = new TFormImage(m_window);
    form->setObjectName(snapshotWindowName(slot));
    const QRect frame = m_window ? m_window->frameGeometry() : QRect();
    const int caption = form->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    form->move(snapshotWindowPosition(slot, frame, caption));
    QString title;
    if (m_titleProvider) {
        title = m_titleProvider();
    } else if (m_window) {
        if (const auto *box = m_window->findChild<QLineEdit *>(QStringLiteral("EditTitle")))
            title = box->text();
    }
    form->setWindowTitle(title);
    QImage image(editor->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    editor->copyCanvas(image);
    form->setImage(image);
    form->resize(editor->size());
    form->show();
    return form;
}

} // namespace kelp::gui
