/*
 * Builds and drives the editor pane's command actions, its format toolbar and its edit, format and
 * context menus. The constructor creates every action through add, which registers it in the
 * window's or a pane-owned ActionRegistry and records it in m_order. It then builds the toolbar,
 * wires the context menu and the form's signals, and syncs all controls once. Formatting handlers
 * read the form's cached selection format, build a CharChange and hand it to mergeFormat, which
 * merges it into the editor and marks the cache stale. updateActions and updateFontControls push
 * the selection's state back into checked and enabled states and the combo boxes.
 */
#include "gui/editor/editoractions.h"

#include "core/editor/rulerunits.h"
#include "core/editor/snapshotslots.h"
#include "core/page/paragraphattributes.h"
#include "core/page/textattributes.h"
#include "core/rtf/rtfreader.h"
#include "gui/actionregistry.h"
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
using commands::Command;

namespace {

// Stands for a separator in the item lists of menus and the toolbar.
constexpr Command Separator = Command::SetEditRect;

// The commands of the format menu after the font dialog, and of the format toolbar
// after its font controls.
const QList<Command> FormatItems
    = {Command::Bold, Command::Italic, Command::Underline, Command::StrikeOut, Separator,
        Command::SuperScript, Command::SubScript, Separator, Command::AlignLeft,
        Command::AlignCenter, Command::AlignRight, Separator, Command::Bullets, Command::Numbering};

// Menus and the toolbar list their entries as commands, a separator where Separator stands.
template<typename Widget>
void addItems(Widget *to, const QList<Command> &items, const ActionRegistry &registry)
{
    // Each entry equal to Separator becomes a separator; every other entry is looked up in the
    // registry by command and its action is added.
    for (const Command c : items) {
        if (c == Separator)
            to->addSeparator();
        else
            to->addAction(registry.action(c));
    }
}

// The clipboard and select-all commands of the page itself; buildActions gives them a
// widget-with-children shortcut context and adds them to the form instead of the window.
constexpr Command PageOnlyCommands[] = {Command::EditCopy, Command::EditCut, Command::EditPaste,
    Command::EditFormatPaste, Command::EditSelectAll};

// Point sizes listed in the size box; the box is editable, so other whole sizes can be typed and
// are checked by applyFontSizeText.
const char *const FontSizes[] = {
    "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// The faces pages written on Windows use; they are shown through their substitutes.
const char *const WindowsFaces[]
    = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS UI Gothic"};

// The colour grid of the colour button's drop-down.
class ColorPalette : public QWidget
{
public:
    // One auto-raise 16 by 16 button per entry of the colour table, each with a filled 12 by 12
    // icon and its colour's #rrggbb name as tooltip; a click passes that colour to chosen.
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
            // The lambda captures chosen and the colour by value, so each button keeps its own
            // colour after the loop moves on.
            connect(b, &QToolButton::clicked, this, [chosen, c] { chosen(c); });
            // Buttons fill rows of eight left to right: i = 9 gives row 9 / 8 = 1 and column 9 % 8
            // = 1.
            grid->addWidget(b, i / 8, i % 8);
            ++i;
        }
    }
};

} // namespace

// Without a registry a new one is made with this object as its Qt parent, so it lives exactly as
// long as these actions, and the reference member aliases it. The order of the calls matters:
// buildToolBar pulls the format actions from the registry, so buildActions must run first, and the
// update calls at the end need both the actions and the toolbar widgets.
EditorActions::EditorActions(TEditorForm &form, QWidget *window, ActionRegistry *registry)
    : QObject(window),
      m_form(form),
      m_window(window),
      m_registry(registry ? *registry : *new ActionRegistry(this))
{
    buildActions();
    buildToolBar();
    TKelpRichEdit *editor = m_form.editor();
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, &EditorActions::showContextMenu);
    connect(
        &m_form, &TEditorForm::selectionFormatChanged, this, &EditorActions::updateFontControls);
    // Only the menu's default-colour entry follows the form's default font colour; the button's
    // own icon stays with the chosen palette colour.
    connect(&m_form, &TEditorForm::defaultFontColorChanged, this, [this](const QColor &c) {
        QPixmap pm(12, 12);
        pm.fill(c);
        m_defaultColorItem->setIcon(pm);
    });
    // One initial sync, so the colour icon, the combo boxes and the checked states match the
    // current selection before any signal arrives.
    updateColorIcon();
    updateFontControls();
    updateActions();
}

EditorActions::~EditorActions() = default;

// Registers the command, sets whether it can be checked, and appends it to m_order, which is what
// allActions returns, in creation order.
QAction *EditorActions::add(Command command, bool checkable)
{
    QAction *a = m_registry.add(command);
    a->setCheckable(checkable);
    // The shared icon set first; the editor draws what it has no picture for.
    if (a->icon().isNull()) {
        const QIcon icon = editorIcon(command);
        // A null icon from editorIcon leaves the action without one.
        if (!icon.isNull())
            a->setIcon(icon);
    }
    m_order.append(a);
    return a;
}

void EditorActions::buildActions()
{
    TKelpRichEdit *editor = m_form.editor();
    // on connects an action's triggered signal with this object as context, so each connection
    // ends when this object is destroyed.
    auto on = [this](QAction *a, auto f) { connect(a, &QAction::triggered, this, f); };

    on(add(Command::Bold, true), [this] { actionStyleExecute(StyleBold); });
    on(add(Command::Italic, true), [this] { actionStyleExecute(StyleItalic); });
    on(add(Command::Underline, true), [this] { actionStyleExecute(StyleUnderline); });
    on(add(Command::StrikeOut, true), [this] { actionStyleExecute(StyleStrikeOut); });
    on(add(Command::AlignLeft, true), [this] { actionAlignExecute(Alignment::Left); });
    on(add(Command::AlignRight, true), [this] { actionAlignExecute(Alignment::Right); });
    on(add(Command::AlignCenter, true), [this] { actionAlignExecute(Alignment::Center); });
    on(add(Command::Bullets, true), [this] { actionBulletsExecute(); });
    on(add(Command::Numbering, true), [this] { actionNumberingExecute(); });
    on(add(Command::SuperScript, true), [this] { actionSuperScriptExecute(); });
    on(add(Command::SubScript, true), [this] { actionSubScriptExecute(); });
    on(add(Command::FontDlg), [this] { actionFontDlgExecute(); });
    // The clipboard and undo handlers call the editor's own operations directly, without
    // mergeFormat or updateActions.
    on(add(Command::EditCopy), [editor] { editor->copy(); });
    on(add(Command::EditCut), [editor] { editor->cut(); });
    on(add(Command::EditPaste), [editor] { editor->paste(); });
    on(add(Command::EditFormatPaste), [this] { actionEditFormatPasteExecute(); });
    on(add(Command::EditUndo), [editor] { editor->undo(); });
    on(add(Command::EditRedo), [editor] { editor->redo(); });
    on(add(Command::EditSelectAll), [editor] { editor->selectAll(); });
    on(add(Command::SetEditRect), [this] { m_form.setEditRect(); });
    on(add(Command::DispNew), [this] { openSnapshot(); });

    // The page's own clipboard commands act only while the pane has the focus (the
    // window's Edit menu hands its commands on to them); the others work from anywhere
    // in the window.
    for (const Command c : PageOnlyCommands) {
        QAction *a = action(c);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_form.addAction(a);
    }
    // Every action still in the default window shortcut context is added to the window so its
    // shortcut works anywhere in it; without a window only the page-only actions are bound, to the
    // form.
    if (m_window) {
        for (QAction *a : std::as_const(m_order)) {
            if (a->shortcutContext() == Qt::WindowShortcut)
                m_window->addAction(a);
        }
    }
}

void EditorActions::buildToolBar()
{
    // The toolbar and its widgets get object names so they can be found by name; the window may be
    // null, leaving the toolbar without a parent.
    m_toolBar = new QToolBar(QStringLiteral("書式"), m_window);
    m_toolBar->setObjectName(QStringLiteral("FormatToolbar"));
    m_toolBar->setIconSize(QSize(16, 16));

    m_fontBox = new QComboBox(m_toolBar);
    m_fontBox->setObjectName(QStringLiteral("FontComboBox"));
    m_fontBox->setToolTip(QStringLiteral("フォント"));
    m_fontBox->setStatusTip(QStringLiteral("選択範囲のフォントを変更します。"));
    // The Windows faces come first in the table's order, then each installed family not yet
    // listed, so no name appears twice.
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
    // textActivated fires only on a choice by the user, never on the programmatic index changes in
    // updateFontControls.
    connect(m_fontBox, &QComboBox::textActivated, this, &EditorActions::applyFontFace);

    m_sizeBox = new QComboBox(m_toolBar);
    m_sizeBox->setObjectName(QStringLiteral("FontSizeComboBox"));
    m_sizeBox->setToolTip(QStringLiteral("フォントサイズ"));
    m_sizeBox->setStatusTip(QStringLiteral("選択範囲のフォントサイズを変更します。"));
    // Editable with NoInsert: a typed size is applied but never added to the list.
    m_sizeBox->setEditable(true);
    m_sizeBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char *s : FontSizes)
        m_sizeBox->addItem(QLatin1String(s));
    m_sizeBox->setMinimumContentsLength(3);
    connect(m_sizeBox, &QComboBox::textActivated, this, &EditorActions::applyFontSizeText);
    connect(m_sizeBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A listed size also arrives through textActivated.
        const QString text = m_sizeBox->lineEdit()->text();
        // Example: typing 13 and pressing Enter applies 13 here; typing 12 finds a list entry and
        // is left to textActivated, so it is not applied twice.
        if (m_sizeBox->findText(text) < 0)
            applyFontSizeText(text);
    });

    m_colorButton = new QToolButton(m_toolBar);
    m_colorButton->setObjectName(QStringLiteral("SubmenuItemColor"));
    m_colorButton->setToolTip(QStringLiteral("フォント色"));
    m_colorButton->setStatusTip(QStringLiteral("選択範囲のフォント色を変更します。"));
    // The main part of the button reapplies the current palette colour; its arrow opens the menu.
    m_colorButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(m_colorButton);
    m_defaultColorItem = menu->addAction(QStringLiteral("既定の色(&D)"));
    m_defaultColorItem->setObjectName(QStringLiteral("ItemDefaultColor"));
    m_defaultColorItem->setStatusTip(QStringLiteral("既定のフォント色に変更します。"));
    {
        // Initial icon of the default-colour entry; later changes come through
        // defaultFontColorChanged.
        QPixmap pm(12, 12);
        pm.fill(m_form.defaultFontColor());
        m_defaultColorItem->setIcon(pm);
    }
    // The default colour goes through choosePaletteColor, so it also becomes the button's colour
    // and is applied at once.
    connect(m_defaultColorItem, &QAction::triggered, this,
        [this] { choosePaletteColor(m_form.defaultFontColor()); });
    auto *paletteAction = new QWidgetAction(menu);
    // A click inside a widget action leaves the menu open, so it is closed here before the colour
    // is chosen.
    paletteAction->setDefaultWidget(new ColorPalette(menu, [this, menu](const QColor &c) {
        menu->close();
        choosePaletteColor(c);
    }));
    menu->addAction(paletteAction);
    QAction *other = menu->addAction(QStringLiteral("他の色(&O)..."));
    other->setObjectName(QStringLiteral("ItemOtherColor"));
    other->setStatusTip(QStringLiteral("色選択ダイアログから色を選択します。"));
    connect(other, &QAction::triggered, this, [this] {
        // The dialog starts at the current palette colour, or at the default colour while none is
        // chosen; an invalid result means the dialog was cancelled and nothing changes.
        const QColor c = QColorDialog::getColor(
            m_paletteColor.isValid() ? m_paletteColor : m_form.defaultFontColor(), m_window);
        if (c.isValid())
            choosePaletteColor(c);
    });
    m_colorButton->setMenu(menu);
    // A click on the main part before any colour has been chosen does nothing.
    connect(m_colorButton, &QToolButton::clicked, this, [this] {
        if (m_paletteColor.isValid())
            applyColor(m_paletteColor);
    });

    m_toolBar->addWidget(m_fontBox);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_sizeBox);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_colorButton);
    // The format actions follow the font, size and colour controls and come from the registry, so
    // buildActions must already have made them.
    addItems(m_toolBar, FormatItems, m_registry);
}

QAction *EditorActions::action(const QString &name) const
{
    // Looks the name up among the editor pane's commands; the snapshot command is also accepted by
    // its own name when that lookup fails. Any other unknown name gives null.
    const commands::CommandDef *def
        = commands::findCommand(commands::Pane::Editor, name.toLatin1());
    if (!def && name == commands::name(Command::DispNew))
        def = &commands::commandDef(Command::DispNew);
    return def ? action(def->command) : nullptr;
}

QAction *EditorActions::action(Command command) const
{
    return m_registry.action(command);
}

QList<QAction *> EditorActions::allActions() const
{
    // Only the actions made by add, in creation order; a shared registry may hold more.
    return m_order;
}

void EditorActions::fillEditMenu(QMenu *menu)
{
    // Inside the main window the clipboard entries are the window's commands, which hand
    // the key on to whichever control has the focus; a pane on its own offers its own.
    const auto pick = [this](Command routed, Command own) {
        // Example: a registry holding an action for Copy puts Copy in the menu; otherwise the
        // pane's EditCopy is used.
        QAction *a = m_registry.action(routed);
        return a ? routed : own;
    };
    addItems(menu,
        QList<Command> {Command::EditUndo, Command::EditRedo, Separator,
            pick(Command::Copy, Command::EditCopy), pick(Command::Cut, Command::EditCut),
            pick(Command::Paste, Command::EditPaste), Separator,
            pick(Command::FormatPaste, Command::EditFormatPaste), Separator,
            pick(Command::SelectAll, Command::EditSelectAll)},
        m_registry);
}

void EditorActions::fillFormatMenu(QMenu *menu)
{
    // The font dialog and a separator, then the same entries as the toolbar after its font
    // controls.
    addItems(menu, QList<Command> {Command::FontDlg, Separator} + FormatItems, m_registry);
}

void EditorActions::showContextMenu(const QPoint &pos)
{
    // States are refreshed first because the menu is built anew each time; it lives on the stack
    // and exec blocks until it closes. pos is in viewport coordinates, hence the viewport's
    // mapping.
    updateActions();
    QMenu menu(m_form.editor());
    fillEditMenu(&menu);
    menu.exec(m_form.editor()->viewport()->mapToGlobal(pos));
}

void EditorActions::updateActions()
{
    TKelpRichEdit *editor = m_form.editor();
    // Checked states come from the cached selection format and the cursor's paragraph attributes;
    // enabled states come from the editor.
    const CharAttributes &f = m_form.selectionFormat();
    action(Command::Bold)->setChecked(f.bold);
    action(Command::Italic)->setChecked(f.italic);
    action(Command::Underline)->setChecked(f.underline);
    action(Command::StrikeOut)->setChecked(f.strikeOut);
    action(Command::SuperScript)->setChecked(f.vertical == VerticalPosition::Superscript);
    action(Command::SubScript)->setChecked(f.vertical == VerticalPosition::Subscript);

    const ParagraphAttributes para = paragraphAttributes(editor->textCursor());
    action(Command::AlignLeft)->setChecked(para.alignment == Alignment::Left);
    action(Command::AlignRight)->setChecked(para.alignment == Alignment::Right);
    action(Command::AlignCenter)->setChecked(para.alignment == Alignment::Center);
    action(Command::Bullets)->setChecked(para.numbering == NumberingKind::Bullet);
    action(Command::Numbering)->setChecked(para.numbering == NumberingKind::Arabic);

    // Copy needs a non-empty selection; cut also needs a writable editor; paste and format paste
    // share canPaste.
    const bool selected = editor->selectionLength() > 0;
    action(Command::EditCopy)->setEnabled(selected);
    action(Command::EditCut)->setEnabled(selected && !editor->isReadOnly());
    const bool paste = editor->canPaste();
    action(Command::EditPaste)->setEnabled(paste);
    action(Command::EditFormatPaste)->setEnabled(paste);
    action(Command::EditUndo)->setEnabled(editor->canUndo());
    action(Command::EditRedo)->setEnabled(editor->canRedo());
}

void EditorActions::updateFontControls()
{
    const CharAttributes &f = m_form.selectionFormat();
    // Signals are blocked so that showing the selection's values does not apply them back to the
    // text.
    const QSignalBlocker b1(m_sizeBox);
    const QSignalBlocker b2(m_fontBox);
    // A mixed size shows an empty box; a uniform size is rounded, so 10.5 points shows 11.
    m_sizeBox->setEditText(f.sizeUniform ? QString::number(qRound(f.size)) : QString());
    if (f.faceUniform) {
        int i = m_fontBox->findText(f.face);
        // A uniform face missing from the list is appended and selected; an empty face leaves the
        // index at -1, which clears the box, as for mixed faces.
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
    // Every formatting handler begins with this check, so none of them writes while the form
    // reports syncing.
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
    // Alignment is written straight through the cursor, not through mergeFormat.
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
    // Bullets turn numbering off; any other kind, Arabic included, becomes bullets.
    setNumbering(c, now == NumberingKind::Bullet ? NumberingKind::None : NumberingKind::Bullet);
    // The form is told of the paragraph change as for a moved selection, then the checked states
    // are refreshed.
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
    // Superscript toggles back to Normal; Normal or Subscript becomes Superscript. Subscript below
    // works the same way.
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
    // The dialog starts from the selection's format as fontDialogStart builds it; cancelling
    // leaves the text untouched.
    const QFont initial = fontDialogStart(m_form.selectionFormat());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, m_window);
    if (!ok)
        return;
    const CharChange change = fontDialogChange(initial, chosen);
    // When the change from initial to chosen sets none of face, size or the four styles, nothing
    // is merged.
    if (!change.face && !change.size && !change.bold && !change.italic && !change.underline
        && !change.strikeOut)
        return;
    mergeFormat(change);
    m_form.editorSelectionChange();
}

void EditorActions::actionEditFormatPasteExecute()
{
    TKelpRichEdit *editor = m_form.editor();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Nothing is offered for a read-only editor or when the clipboard has no data.
    if (!data || editor->isReadOnly())
        return;
    // Labels and kinds are appended in step, in the fixed order RTF, HTML, text, image, so a
    // label's position gives its kind.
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
    // value returns an empty string for index -1, and an empty kind matches no branch, so nothing
    // is inserted.
    const QString kind = kinds.value(labels.indexOf(chosen));
    QTextCursor c = editor->textCursor();
    if (kind == QLatin1String("rtf")) {
        // text/rtf is preferred when both RTF types are present.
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
    // The cursor was a copy, so it is set back to move the editor's caret past what was inserted.
    editor->setTextCursor(c);
    editor->ensureCursorVisible();
}

void EditorActions::mergeFormat(const CharChange &change)
{
    // After merging, the form's cached selection format is marked stale, so the next read of
    // selectionFormat recomputes it.
    m_form.editor()->mergeCurrentCharFormat(charChangeFormat(change));
    m_form.invalidateSelectionFormat();
}

void EditorActions::applyFontSizeText(const QString &text)
{
    bool ok = false;
    // Trimmed, then parsed as a whole number: " 12 " gives 12, while "10.5" and "abc" fail and are
    // ignored.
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
    // An empty face, as a cleared box reports it, changes nothing.
    if (face.isEmpty())
        return;
    CharChange change;
    change.face = face;
    mergeFormat(change);
}

void EditorActions::choosePaletteColor(const QColor &color)
{
    // The colour is stored even when invalid, so the button icon shows no colour; only a valid
    // colour is applied.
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
    // Redrawn from the palette colour and the button's palette; while no colour is chosen the
    // palette colour is invalid.
    m_colorButton->setIcon(colorButtonIcon(m_paletteColor, m_colorButton->palette()));
}

TFormImage *EditorActions::openSnapshot()
{
    QStringList names;
    // The free slot is found from the object names of all top-level widgets, so open snapshot
    // windows occupy their slots; -1 means every slot is taken, the user is warned and null is
    // returned.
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
    // The position comes from the slot, the window's frame (empty without a window) and the title
    // bar height.
    const QRect frame = m_window ? m_window->frameGeometry() : QRect();
    const int caption = form->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    form->move(snapshotWindowPosition(slot, frame, caption));
    QString title;
    // Title source order: the provider if set, else the window's line edit named EditTitle, else
    // an empty title.
    if (m_titleProvider) {
        title = m_titleProvider();
    } else if (m_window) {
        if (const auto *box = m_window->findChild<QLineEdit *>(QStringLiteral("EditTitle")))
            title = box->text();
    }
    form->setWindowTitle(title);
    // The image has the editor's size and starts white, so any area copyCanvas leaves unpainted
    // stays white; the window is resized to the same size.
    QImage image(editor->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    editor->copyCanvas(image);
    form->setImage(image);
    form->resize(editor->size());
    form->show();
    return form;
}

} // namespace kelp::gui
