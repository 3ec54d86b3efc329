// User font styles in the window: the style menu built from section UserFonts, applying a
// style with and without keeping face and size, and the style dialog's list, buttons,
// .kpf files and OK.

#include "mainformfixture.h"

#include "core/settings/settingsview.h"
#include "core/settings/userfontstyles.h"
#include "core/system/cp932.h"
#include "gui/actionregistry.h"
#include "gui/editor/editfontstyledlg.h"
#include "gui/editor/editoractions.h"
#include "gui/editor/fontstyleactions.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using kelp::UserFontStyle;
using kelp::commands::Command;
using kelp::gui::TEditFontStyleDlg;
using kelp::gui::TMainForm;

namespace {

// A failed ASSERT here returns only from this helper, not from the calling test, which then goes
// on with a missing or partial file; the QFile destructor closes and flushes the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array, so the Cancel check at
// the end of the dialog test passes whether the ini was never written or was written empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Walks the 16 commands from FontStyle0 upwards, assuming their enum values follow one another,
// and keeps the captions of the visible ones in slot order. Each caption carries its slot number
// as accelerator, so a style in slot 2 reads "見出し(&2)".
QStringList visibleStyleCaptions(TMainForm &form)
{
    QStringList captions;
    for (int n = 0; n < 16; ++n) {
        QAction *a = form.action(static_cast<Command>(static_cast<int>(Command::FontStyle0) + n));
        if (a->isVisible())
            captions << a->text();
    }
    return captions;
}

// Lists the style names in the dialog's current order, which is what the move and delete checks
// compare against.
QStringList names(const TEditFontStyleDlg &dialog)
{
    QStringList out;
    for (const UserFontStyle &s : dialog.styles())
        out << s.styleName;
    return out;
}

// Builds an expected style for EXPECT_EQ, so all five fields take part in the comparison; color
// and styles are the raw integers as stored in the ini.
UserFontStyle style(const QString &name, const QString &face, int size, int color, int styles)
{
    UserFontStyle s;
    s.styleName = name;
    s.fontName = face;
    s.size = size;
    s.color = color;
    s.styles = styles;
    return s;
}

} // namespace

// Only slot 2 is in use at start. Pressing OK in the dialog writes the list back packed from slot
// 0, so the same style moves to slot 0 and slot 2 is cleared.
TEST_F(MainFormTest, StyleMenuShowsTheUsedSlotsAndTheDialogsOkClosesTheGaps)
{
    // The file is Shift-JIS, as the program writes it.
    writeFile(home() + "/Kelpwood.ini",
        "[UserFonts]\r\nUserFont2IsUse=TRUE\r\nUserFont2StyleName="
            + kelp::cp932::fromUnicode(u"見出し")
            + "\r\nUserFont2Name=Serif\r\nUserFont2Size=16\r\n");
    // The ini is written before startForm so that the menu built at start already shows the used
    // slot.
    TMainForm &form = startForm();
    EXPECT_EQ(visibleStyleCaptions(form), QStringList({"見出し(&2)"}));

    // Where the menu and the drop-down are.
    QMenu *format = form.findChild<QMenu *>("MenuFormat");
    ASSERT_TRUE(format);
    EXPECT_EQ(format->actions().value(0), form.action(Command::FontDlg));
    QMenu *styles = format->actions().value(1)->menu();
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->title(), QString("フォントスタイル(&S)"));
    const QList<QAction *> items = styles->actions();
    // 20 items are the 16 slot actions (indexes 0 to 15), a separator at 16, the keep-font toggle
    // at 17, one item at 18 that is not checked here, and the settings command at 19.
    ASSERT_EQ(items.size(), 20);
    EXPECT_EQ(items[0], form.action(Command::FontStyle0));
    EXPECT_TRUE(items[16]->isSeparator());
    EXPECT_EQ(items[17], form.action(Command::FontStyleNoChangeFont));
    EXPECT_EQ(items[19], form.action(Command::FontStyleSetting));
    QToolBar *toolbar = form.editorActions()->formatToolBar();
    // The first toolbar entry is a tool button whose drop-down is the very same QMenu, so the menu
    // bar and the toolbar share the slot actions.
    auto *dropDown
        = qobject_cast<QToolButton *>(toolbar->widgetForAction(toolbar->actions().value(0)));
    ASSERT_TRUE(dropDown);
    EXPECT_EQ(dropDown->menu(), styles);

    // trigger() blocks inside the dialog's modal loop; the zero timer fires from that loop, finds
    // the dialog as the active modal widget and clicks OK. An ASSERT in the lambda leaves only the
    // lambda.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TEditFontStyleDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(names(*dialog), QStringList({"見出し"}));
        dialog->button("ButtonOK")->click();
    });
    form.action(Command::FontStyleSetting)->trigger();
    EXPECT_EQ(visibleStyleCaptions(form), QStringList({"見出し(&0)"}));
    const kelp::SettingsView ini(home() + "/Kelpwood.ini");
    EXPECT_TRUE(kelp::readUserFontSlot(ini, 0).isUse);
    EXPECT_FALSE(kelp::readUserFontSlot(ini, 2).isUse);
    // Color and styles come back as 0 because the ini held no Color or Styles keys for the slot.
    EXPECT_EQ(kelp::readUserFontSlot(ini, 0).style, style("見出し", "Serif", 16, 0, 0));
}

// Slot 0 is Serif 20 with Color=255, which must show as pure red, and Styles=9, which must set
// bold and strikeout and clear italic and underline.
TEST_F(MainFormTest, ApplyingAStyleKeepsFaceAndSizeOnlyWithTheToggle)
{
    writeFile(home() + "/Kelpwood.ini",
        "[UserFonts]\r\nUserFont0IsUse=TRUE\r\nUserFont0StyleName=red\r\nUserFont0Name=Serif\r\n"
        "UserFont0Size=20\r\nUserFont0Color=255\r\nUserFont0Styles=9\r\n");
    TMainForm &form = startForm();
    kelp::gui::TKelpRichEdit *editor = form.editorForm()->editor();
    struct Row
    {
        bool keepFont;
        const char *face;
        int size;
    };
    // With the toggle on, the selection keeps its Sans 11; with it off, it takes the style's Serif
    // 20. Color and the bold and strikeout flags are applied in both rows.
    for (const Row &r : {Row {true, "Sans", 11}, Row {false, "Serif", 20}}) {
        // Each row starts from an empty editor with italic Sans 11 text, so the first row's result
        // cannot leak into the second.
        editor->clear();
        QTextCharFormat base;
        base.setFontFamilies({QStringLiteral("Sans")});
        base.setFontPointSize(11);
        base.setFontItalic(true);
        QTextCursor cursor = editor->textCursor();
        cursor.insertText(QStringLiteral("abcdef"), base);
        // Selects characters 1 to 3, "bcd", leaving "a" and "ef" outside.
        cursor.setPosition(1);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        QAction *keep = form.action(Command::FontStyleNoChangeFont);
        // The toggle is checkable, so it is triggered only when its state differs from the row's,
        // whatever state the earlier row left it in.
        if (keep->isChecked() != r.keepFont)
            keep->trigger();
        form.action(Command::FontStyle0)->trigger();

        // charFormat gives the format of the character before the position, so position 3 reads
        // "c" inside the selection and position 6 reads "f" outside it.
        QTextCursor probe(editor->document());
        probe.setPosition(3);
        const QTextCharFormat inside = probe.charFormat();
        EXPECT_EQ(inside.fontFamilies().toStringList().value(0), QString(r.face));
        EXPECT_EQ(inside.fontPointSize(), r.size);
        EXPECT_EQ(inside.foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(inside.fontWeight(), QFont::Bold);
        EXPECT_TRUE(inside.fontStrikeOut());
        EXPECT_FALSE(inside.fontItalic());
        EXPECT_FALSE(inside.fontUnderline());
        // Outside the selection nothing changed.
        probe.setPosition(6);
        EXPECT_TRUE(probe.charFormat().fontItalic());
        EXPECT_EQ(probe.charFormat().fontPointSize(), 11);
    }
}

// The dialog is built on its own, with no form. With an empty list the preview is hidden and
// Delete and Edit are disabled.
TEST_F(MainFormTest, StyleDialogButtonsFollowTheList)
{
    TEditFontStyleDlg dialog;
    QTreeWidget *list = dialog.list();
    EXPECT_EQ(dialog.windowTitle(), QString("フォントスタイル設定"));
    EXPECT_EQ(list->headerItem()->text(0), QString("登録フォントスタイル一覧"));
    EXPECT_TRUE(dialog.preview()->isHidden());
    EXPECT_FALSE(dialog.button("ButtonDelete")->isEnabled());
    EXPECT_FALSE(dialog.button("ButtonEdit")->isEnabled());

    // addStyle makes the new entry current, so renaming currentItem names the newest style;
    // styles() follows the item text.
    for (const char *name : {"a", "b", "c"}) {
        dialog.addStyle();
        list->currentItem()->setText(0, QString::fromUtf8(name));
    }
    EXPECT_FALSE(dialog.preview()->isHidden());
    EXPECT_EQ(dialog.preview()->text(), QString("サンプルテキスト 123 abc ABC 文字"));
    // A new style starts as ＭＳ ゴシック 10 with color 0 and no style flags.
    EXPECT_EQ(dialog.styles()[0], style("a", "ＭＳ ゴシック", 10, 0, 0));
    // The last one is focused: it cannot go down.
    EXPECT_TRUE(dialog.button("ButtonUp")->isEnabled());
    EXPECT_FALSE(dialog.button("ButtonDown")->isEnabled());
    // Up swaps the current entry with the one above it and the selection follows it: a,b,c becomes
    // a,c,b, then c,a,b, after which Up is disabled at the top.
    dialog.button("ButtonUp")->click();
    EXPECT_EQ(names(dialog), QStringList({"a", "c", "b"}));
    dialog.button("ButtonUp")->click();
    EXPECT_EQ(names(dialog), QStringList({"c", "a", "b"}));
    EXPECT_FALSE(dialog.button("ButtonUp")->isEnabled());

    // Deleting focuses the one that followed, or the one before at the end.
    dialog.button("ButtonDelete")->click();
    EXPECT_EQ(names(dialog), QStringList({"a", "b"}));
    EXPECT_EQ(list->currentItem()->text(0), QString("a"));
    list->setCurrentItem(list->topLevelItem(1));
    dialog.button("ButtonDelete")->click();
    EXPECT_EQ(list->currentItem()->text(0), QString("a"));

    // The chooseFont hook stands in for the font dialog and receives the current font (size 10).
    // The italic Serif 14 it returns becomes styles value 2 while the color stays 0.
    dialog.chooseFont = [](const QFont &initial) -> std::optional<QFont> {
        EXPECT_EQ(initial.pointSize(), 10);
        QFont f(QStringLiteral("Serif"));
        f.setPointSize(14);
        f.setItalic(true);
        return f;
    };
    dialog.button("ButtonEdit")->click();
    EXPECT_EQ(dialog.styles()[0], style("a", "Serif", 14, 0, 2));
    EXPECT_EQ(dialog.preview()->font().pointSize(), 14);

    // Sixteen is the cap: Add is disabled there, and calling addStyle directly still adds nothing.
    while (dialog.styles().size() < 16)
        dialog.addStyle();
    EXPECT_FALSE(dialog.button("ButtonAdd")->isEnabled());
    dialog.addStyle();
    EXPECT_EQ(dialog.styles().size(), 16u);

    // Cancel stores nothing.
    dialog.button("ButtonCancel")->click();
    EXPECT_TRUE(readFile(home() + "/Kelpwood.ini").isEmpty());
}

TEST_F(MainFormTest, StyleDialogSavesAndLoadsKpfFiles)
{
    // The scripted prompter answers the save and open dialogs from its queued paths and records
    // messages instead of showing them; it is uninstalled at the end.
    ScriptedPrompter prompter;
    kelp::gui::Prompter::install(&prompter);
    TEditFontStyleDlg dialog;
    dialog.addStyle();
    dialog.list()->currentItem()->setText(0, QStringLiteral("一"));
    dialog.addStyle();
    dialog.list()->currentItem()->setText(0, QStringLiteral("二"));

    // A name without extension gets ".kpf".
    prompter.savePaths.push_back(home() + "/two");
    dialog.button("ButtonSave")->click();
    const QByteArray saved = readFile(home() + "/two.kpf");
    // One count line and five lines per style (name, face, size, color, styles), so two styles
    // make 1 + 2 × 5 = 11 CRLF lines.
    EXPECT_EQ(saved.count("\r\n"), 11);
    EXPECT_TRUE(saved.startsWith("2\r\n"));

    struct Row
    {
        const char *bytes;
        QStringList names;
        bool message;
    };
    // A load replaces the whole list: "0" empties it, and a count beyond the data or a negative
    // size keeps the styles read before the fault and reports once. The last row loads nothing and
    // reports once.
    const Row rows[] = {
        {"0\r\n", {}, false},
        {"1\r\nx\r\nSans\r\n9\r\n0\r\n0\r\n", {"x"}, false},
        // Count larger than what follows, and a bad size: the styles before stay.
        {"3\r\nx\r\nSans\r\n9\r\n0\r\n0\r\ny\r\n", {"x"}, true},
        {"2\r\nx\r\nSans\r\n9\r\n0\r\n0\r\ny\r\nSans\r\n-9\r\n0\r\n0\r\n", {"x"}, true},
        {"\x89\x50\x4e\x47\r\n\x1a\n", {}, true},
    };
    for (const Row &r : rows) {
        writeFile(home() + "/in.kpf", r.bytes);
        prompter.messages.clear();
        // One open path is queued for each Load click, and each click takes one.
        prompter.openPaths.push_back(home() + "/in.kpf");
        dialog.button("ButtonLoad")->click();
        EXPECT_EQ(names(dialog), r.names) << r.bytes;
        EXPECT_EQ(prompter.messages.size(), r.message ? 1 : 0) << r.bytes;
    }

    // The saved file reads back whole.
    prompter.openPaths.push_back(home() + "/two.kpf");
    dialog.button("ButtonLoad")->click();
    EXPECT_EQ(names(dialog), QStringList({"一", "二"}));

    // A file that cannot be read is reported and the list stays as it was.
    prompter.messages.clear();
    prompter.openPaths.push_back(home() + "/missing.kpf");
    dialog.button("ButtonLoad")->click();
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(names(dialog), QStringList({"一", "二"}));
    kelp::gui::Prompter::install(nullptr);
}
