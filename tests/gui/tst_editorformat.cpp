/*
 * Exercises the editor's format commands in an EditorWindow: each test types or builds a page in
 * its TKelpRichEdit, runs commands by name or works the toolbar widgets, and reads the result back
 * through selectionCharAttributes and paragraphAttributes. It also checks the command ticks that
 * the window's actions show. Each test makes its own window, and the style cases rebuild the same
 * 16-character page through mixedPage before every run. SilentPrompter counts any prompt so that a
 * test can require none was shown.
 */
#include "commandcheck.h"
#include "editortestutil.h"

#include "core/editor/rulerunits.h"
#include "core/page/paragraphattributes.h"
#include "core/page/textattributes.h"
#include "core/settings/appliedsettings.h"
#include "gui/editor/editorruler.h"
#include "gui/prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kelp::gui;
using namespace kelp::editor;
using namespace kelp::richtext;
using kelp::commands::Command;
using kelp::commands::CommandDef;
using kelp::commands::findCommand;
using kelp::commands::Pane;

namespace {

// Fails the test when anything asks the user.
class SilentPrompter : public Prompter
{
public:
    // Every kind of prompt adds to this count. The size-box test expects it to stay at 0.
    int calls = 0;
    // Answers Ok without showing anything, so the calling code goes on.
    Answer message(QWidget *, const QString &, Buttons, Icon, const QString &) override
    {
        ++calls;
        return Answer::Ok;
    }
    // Returns an empty name and only counts the call.
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        ++calls;
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        ++calls;
        return {};
    }
};

// Writes the page "aaaabbbbccccdddd": a bold, b italic, c bold+italic+underline, d plain.
void mixedPage(TKelpRichEdit *e)
{
    // Clearing first makes each case start from the same text, with runs at positions 0..3, 4..7,
    // 8..11 and 12..15.
    e->clearPage();
    QTextCursor c = e->textCursor();
    // The run styles are flag sums: bold 1, italic 2, underline 4. The expected sums in the cases
    // below bear this out, and strike-out adds 8.
    const std::pair<const char *, int> runs[]
        = {{"aaaa", 1}, {"bbbb", 2}, {"cccc", 7}, {"dddd", 0}};
    for (const auto &[text, style] : runs) {
        // A fresh format for each run, so no property of the previous run carries over into the
        // inserted text.
        QTextCharFormat f;
        f.setFontWeight(style & StyleBold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(style & StyleItalic);
        f.setFontUnderline(style & StyleUnderline);
        c.insertText(QLatin1String(text), f);
    }
}

// Uses a cursor of its own on the document, so the editor's selection is left as it is. For a
// mixed range, only the flags that the whole range shares are reported: after bold over 0..8, the
// result is 1.
int flagsOf(TKelpRichEdit *e, int from, int to)
{
    QTextCursor c(e->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return selectionCharAttributes(c).styles();
}

} // namespace

TEST(EditorFormat, StyleCommandsWriteOneStyleSetOverMixedSelections)
{
    // One command run over from..to, then the style sum expected for each of the four runs.
    struct Case
    {
        const char *command;
        int from, to;
        // style sums of the four runs afterwards
        int a, b, c, d;
    };
    // Traced: italic over 4..16 meets b=2, c=7 and d=0, which share no style, so italic alone is
    // written and each run reads 2. Bold over 8..12 finds c already bold, so it turns bold off and
    // 7 becomes 6.
    const Case cases[] = {
        // partly bold, partly italic: neither is reported, so bold alone is written
        {"ActionBold", 0, 8, 1, 1, 7, 0},
        {"ActionBold", 0, 4, 0, 2, 7, 0},
        {"ActionBold", 8, 12, 1, 2, 6, 0},
        {"ActionItalic", 4, 16, 1, 2, 2, 2},
        {"ActionUnderline", 0, 16, 4, 4, 4, 4},
        {"ActionUnderline", 8, 12, 1, 2, 3, 0},
        {"ActionStrikeOut", 12, 16, 1, 2, 7, 8},
        // a selection reaching into a run changes only the selected characters
        {"ActionBold", 2, 6, -1, -1, 7, 0},
    };
    // One window serves all cases, because mixedPage resets the page each time.
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    for (const Case &c : cases) {
        mixedPage(e);
        // setSelection takes a start and a length, so the length is to - from.
        e->setSelection(c.from, c.to - c.from);
        w.run(c.command);
        const int expected[] = {c.a, c.b, c.c, c.d};
        for (int run = 0; run < 4; ++run) {
            // A negative expected sum means the run is split by the selection and is checked piece
            // by piece below.
            if (expected[run] >= 0) {
                EXPECT_EQ(flagsOf(e, run * 4, run * 4 + 4), expected[run])
                    << c.command << " " << c.from << ".." << c.to << " run " << run;
            }
        }
        // Bold over 2..6 covers half of bold "aaaa" and half of italic "bbbb". They share nothing,
        // so bold is written: 0..2 stays 1, 2..6 becomes 1, and 6..8 keeps italic 2.
        if (c.a < 0) {
            EXPECT_EQ(flagsOf(e, 0, 2), 1);
            EXPECT_EQ(flagsOf(e, 2, 6), 1);
            EXPECT_EQ(flagsOf(e, 6, 8), 2);
        }
        // The command is ticked exactly when the whole selection now has the style.
        const int flag = QString(c.command) == "ActionBold" ? StyleBold
            : QString(c.command) == "ActionItalic"          ? StyleItalic
            : QString(c.command) == "ActionUnderline"       ? StyleUnderline
                                                            : StyleStrikeOut;
        // For example, bold over 8..12 removes bold from "cccc", so the bold command must end up
        // unticked.
        EXPECT_EQ(w.action(c.command)->isChecked(), (flagsOf(e, c.from, c.to) & flag) != 0)
            << c.command << " " << c.from << ".." << c.to;
    }
}

TEST(EditorFormat, StyleTogglesTheTypingFormatWithoutSelection)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    // The typed characters go in at the caret, at the end of the page, taking the current typing
    // format.
    QTest::keyClicks(e, "ab");
    w.run("ActionBold");
    EXPECT_TRUE(w.action("ActionBold")->isChecked());
    QTest::keyClicks(e, "cd");
    w.run("ActionBold");
    QTest::keyClicks(e, "ef");
    // Only "cd" was typed while bold was on.
    EXPECT_EQ(flagsOf(e, 0, 2), 0);
    EXPECT_EQ(flagsOf(e, 2, 4), StyleBold);
    EXPECT_EQ(flagsOf(e, 4, 6), 0);
    // One undo step per command.
    e->undo(); // "ef"
    e->undo(); // bold off
    e->undo(); // "cd"
    e->undo(); // bold on
    e->undo(); // "ab"
    EXPECT_TRUE(e->toPlainText().isEmpty());
}

TEST(EditorFormat, SuperscriptAndSubscriptExcludeEachOther)
{
    struct Case
    {
        const char *first;
        const char *second;
        QTextCharFormat::VerticalAlignment result;
    };
    const Case cases[] = {
        {"ActionSubScript", "ActionSuperScript", QTextCharFormat::AlignSuperScript},
        {"ActionSuperScript", "ActionSubScript", QTextCharFormat::AlignSubScript},
        {"ActionSuperScript", "ActionSuperScript", QTextCharFormat::AlignNormal},
        {"ActionSubScript", "ActionSubScript", QTextCharFormat::AlignNormal},
    };
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    for (const Case &c : cases) {
        e->clearPage();
        QTest::keyClicks(e, "H2O");
        // Selects just the "2" of "H2O".
        e->setSelection(1, 1);
        w.run(c.first);
        w.run(c.second);
        QTextCursor cur(e->document());
        // A cursor's charFormat is that of the character before its position, so position 2 reads
        // the "2".
        cur.setPosition(2);
        EXPECT_EQ(cur.charFormat().verticalAlignment(), c.result) << c.first << c.second;
        EXPECT_EQ(w.action("ActionSuperScript")->isChecked(),
            c.result == QTextCharFormat::AlignSuperScript);
        EXPECT_EQ(
            w.action("ActionSubScript")->isChecked(), c.result == QTextCharFormat::AlignSubScript);
        // Position 1 reads the "H", which neither command may touch.
        cur.setPosition(1);
        EXPECT_EQ(cur.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
    }
}

TEST(EditorFormat, AlignmentCommandsTickTheParagraphsAlignment)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "one");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "two");
    // Refreshes the ticks from the caret's paragraph without running a command.
    w.actions->updateActions();
    EXPECT_TRUE(w.action("ActionAlignLeft")->isChecked());
    // Start 1 with length 4 reaches from inside "one" across the paragraph end at 3 into "two", so
    // both paragraphs are selected.
    e->setSelection(1, 4); // both paragraphs
    w.run("ActionAlignCenter");
    EXPECT_TRUE(w.action("ActionAlignCenter")->isChecked());
    EXPECT_FALSE(w.action("ActionAlignLeft")->isChecked());
    // The second paragraph is checked because the command must reach every paragraph the selection
    // touches, not only the first.
    EXPECT_EQ(e->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter,
        Qt::AlignHCenter);
    // A bare caret in the first paragraph aligns only that paragraph to the right.
    e->setSelection(0, 0);
    w.run("ActionAlignRight");
    EXPECT_TRUE(w.action("ActionAlignRight")->isChecked());
    // Position 5 is inside "two", which stays centred, so the ticks must follow that paragraph.
    e->setSelection(5, 0);
    w.actions->updateActions();
    EXPECT_TRUE(w.action("ActionAlignCenter")->isChecked());
}

TEST(EditorFormat, BulletsAndNumberingSetTheIndentAndShowOnTheRuler)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    // Reads the paragraph attributes of block n as they are now.
    auto para = [&](int n) { return paragraphAttributes(e->document()->findBlockByNumber(n)); };
    e->clearPage();
    QTest::keyClicks(e, "first");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "second");
    e->setSelection(0, 0);

    // The caret is in the first paragraph only. Numbering gives it Arabic numbers and a 10 point
    // left indent, and leaves the second paragraph untouched.
    w.run("ActionNumbering");
    EXPECT_EQ(para(0).numbering, NumberingKind::Arabic);
    EXPECT_NEAR(para(0).leftIndent, 10, 1e-6);
    EXPECT_EQ(para(1).numbering, NumberingKind::None);
    EXPECT_TRUE(w.action("ActionNumbering")->isChecked());
    EXPECT_FALSE(w.action("ActionBullets")->isChecked());
    // The ruler works in centimetres, so it shows the 10 points converted.
    EXPECT_NEAR(w.form->ruler()->leftIndent(), pointsToCm(10), 1e-6);

    w.run("ActionBullets");
    EXPECT_EQ(para(0).numbering, NumberingKind::Bullet);
    EXPECT_TRUE(w.action("ActionBullets")->isChecked());
    EXPECT_FALSE(w.action("ActionNumbering")->isChecked());

    // A larger indent stays; turning the bullet off drops it to 0.
    w.form->ruler()->setIndents(0, 1.0, 0);
    emit w.form->ruler()->indentsChanged();
    EXPECT_NEAR(para(0).leftIndent, 28, 1e-6);
    // Switching from bullets to numbering keeps the larger 28 point indent instead of going back
    // to 10.
    w.run("ActionNumbering");
    EXPECT_NEAR(para(0).leftIndent, 28, 1e-6);
    // Numbering again turns the list off, and the indent drops to 0 on both the paragraph and the
    // ruler.
    w.run("ActionNumbering");
    EXPECT_EQ(para(0).numbering, NumberingKind::None);
    EXPECT_NEAR(para(0).leftIndent, 0, 1e-6);
    EXPECT_NEAR(w.form->ruler()->leftIndent(), 0, 1e-6);
}

TEST(EditorFormat, BackspaceAtAListItemsStartTurnsItsNumberingOff)
{
    // As the numbering command would: the paragraph leaves the list with its indent, and
    // the items after it count afresh, as they do once the page is read back.
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    // Return is pressed only before the second and third words, giving exactly three paragraphs.
    for (const char *text : {"one", "two", "three"}) {
        if (e->textLength() > 0)
            QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClicks(e, text);
    }
    e->selectAll();
    w.run("ActionNumbering");
    // The caret sits at the start of "two", the second item.
    e->setSelection(e->document()->findBlockByNumber(1).position(), 0);
    QTest::keyClick(e, Qt::Key_Backspace);

    // Lists each paragraph's list label, or "-" for a paragraph outside any list.
    auto shown = [](const QTextDocument &doc) {
        QStringList items;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            items << (b.textList() ? b.textList()->itemText(b) : QString("-"));
        return items.join(' ');
    };
    EXPECT_EQ(e->toPlainText(), QString("one\ntwo\nthree"));
    // The third item now counts afresh from 1.
    EXPECT_EQ(shown(*e->document()), QString("1. - 1."));
    EXPECT_NEAR(paragraphAttributes(e->document()->findBlockByNumber(1)).leftIndent, 0, 1e-6);
    EXPECT_NEAR(w.form->ruler()->leftIndent(), 0, 1e-6);
    // One step, undone as one.
    e->undo();
    EXPECT_EQ(shown(*e->document()), QString("1. 2. 3."));
    // Redo, then a reload from the page's RTF, must give the same labels, so the fresh count
    // survives the round trip.
    e->redo();
    e->loadPage(e->pageRtf());
    EXPECT_EQ(shown(*e->document()), QString("1. - 1."));

    // Elsewhere Backspace deletes as ever: at the start of a plain paragraph it joins it
    // to the one before.
    e->setSelection(e->document()->findBlockByNumber(1).position(), 0);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->toPlainText(), QString("onetwo\nthree"));
}

TEST(EditorFormat, LoadingTheRulerWritesNothingBack)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "plain");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "tabbed");
    // Block 1 is "tabbed". Its tab stops and indents are given in points.
    QTextCursor c(e->document()->findBlockByNumber(1));
    setTabStops(c, {36, 72, 144});
    setIndents(c, -10, 20, 0);
    // Clearing the modified flag and the history lets any write made by the ruler show up.
    e->setModified(false);
    e->clearUndoHistory();

    // Counts any indentsChanged that the ruler sends while it loads.
    QSignalSpy indents(w.form->ruler(), &EditorRuler::indentsChanged);
    // Position 7 is inside "tabbed": "plain" takes 0..4, the paragraph end is at 5, and "tabbed"
    // starts at 6.
    e->setSelection(7, 0);
    EXPECT_EQ(w.form->ruler()->tabs().size(), 3);
    EXPECT_NEAR(w.form->ruler()->tabs().at(2), pointsToCm(144), 1e-6);
    EXPECT_NEAR(w.form->ruler()->firstIndent(), pointsToCm(-10), 1e-6);
    EXPECT_NEAR(w.form->ruler()->leftIndent(), pointsToCm(20), 1e-6);
    // Position 1 is in "plain", which has no tab stops.
    e->setSelection(1, 0);
    EXPECT_TRUE(w.form->ruler()->tabs().isEmpty());
    EXPECT_FALSE(e->isModified());
    EXPECT_FALSE(e->canUndo());
    EXPECT_EQ(indents.count(), 0);
}

TEST(EditorFormat, SizeBoxTakesOnlyWholeNumbers)
{
    SilentPrompter prompter;
    // Installs the counting prompter, which is removed again at the end of the test.
    Prompter::install(&prompter);
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "size");
    e->setSelection(0, 4);
    QComboBox *box = w.actions->fontSizeComboBox();
    // The size box shows 10 for the text as typed.
    EXPECT_EQ(box->currentText(), QString("10"));
    const double before = selectionCharAttributes(e->textCursor()).size;
    // A non-number, a fraction, an empty entry, zero and a negative value are all rejected and
    // leave the size as it was.
    for (const char *text : {"abc", "12.5", "", "0", "-3"}) {
        box->lineEdit()->setText(QLatin1String(text));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(selectionCharAttributes(e->textCursor()).size, before) << text;
    }
    // Apart from the typing, the rejected entries may leave no undo step.
    EXPECT_FALSE(e->canUndo() && e->undoSteps() > 1);
    box->lineEdit()->setText(QStringLiteral("13"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selectionCharAttributes(e->textCursor()).size, 13);
    // setCurrentIndex does not emit textActivated, so the signal is emitted by hand, as a pick
    // from the list would.
    box->setCurrentIndex(box->findText(QStringLiteral("24")));
    emit box->textActivated(QStringLiteral("24"));
    EXPECT_EQ(selectionCharAttributes(e->textCursor()).size, 24);
    // Rejected entries are dropped without asking the user anything.
    EXPECT_EQ(prompter.calls, 0);
    Prompter::install(nullptr);
}

TEST(EditorFormat, FontControlsFollowTheSelection)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "abcd");
    // Applies the face and size to "cd" only.
    e->setSelection(2, 2);
    w.actions->applyFontFace(QString::fromUtf8("ＭＳ 明朝"));
    w.actions->applyFontSizeText(QStringLiteral("16"));
    e->setSelection(0, 1);
    // The untouched "a" shows the default face and size 10.
    EXPECT_EQ(w.actions->fontComboBox()->currentText(), QString::fromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(w.actions->fontSizeComboBox()->currentText(), QString("10"));
    e->setSelection(3, 1);
    EXPECT_EQ(w.actions->fontComboBox()->currentText(), QString::fromUtf8("ＭＳ 明朝"));
    EXPECT_EQ(w.actions->fontSizeComboBox()->currentText(), QString("16"));
    // Mixed: the size box is empty and the face box has no choice.
    e->setSelection(0, 4);
    EXPECT_EQ(w.actions->fontSizeComboBox()->currentText(), QString());
    EXPECT_EQ(w.actions->fontComboBox()->currentIndex(), -1);
}

TEST(EditorFormat, ColourButtonAppliesThePaletteColour)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "colour");
    e->setSelection(0, 3);
    // No colour chosen yet: the button part does nothing.
    w.actions->colorButton()->click();
    EXPECT_FALSE(selectionCharAttributes(e->textCursor()).color == QColor(Qt::red));
    // The chosen colour is applied at once and kept, so the later click applies red to 3..6 as
    // well.
    w.actions->choosePaletteColor(QColor(Qt::red));
    EXPECT_EQ(selectionCharAttributes(e->textCursor()).color, QColor(Qt::red));
    e->setSelection(3, 3);
    w.actions->colorButton()->click();
    EXPECT_EQ(selectionCharAttributes(e->textCursor()).color, QColor(Qt::red));
    // The default colour item takes the editor's font colour.
    kelp::EditorSettings s;
    // In 0x00BBGGRR, 0x00ff0000 puts ff in the blue byte.
    s.fontColor = 0x00ff0000; // blue as 0x00BBGGRR
    w.form->applySettings(s);
    // The default-colour item is found by its object name in the button's drop-down.
    QAction *item = w.actions->colorButton()->menu()->findChild<QAction *>("ItemDefaultColor");
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Triggering it makes the settings' font colour the palette colour and applies it to the
    // selection.
    EXPECT_EQ(w.actions->paletteColor(), QColor(Qt::blue));
    EXPECT_EQ(selectionCharAttributes(e->textCursor()).color, QColor(Qt::blue));
}

TEST(EditorFormat, CommandsCarryTheirCaptionsKeysAndHints)
{
    EditorWindow w;
    // Every command of the pane shows its row of the command table.
    ASSERT_GE(w.actions->allActions().size(), 21);
    for (QAction *a : w.actions->allActions()) {
        // Each action's object name is looked up as an editor command first, then as a main
        // command. An action in neither fails the test.
        const CommandDef *def = findCommand(Pane::Editor, a->objectName().toLatin1());
        if (!def)
            def = findCommand(Pane::Main, a->objectName().toLatin1());
        ASSERT_TRUE(def) << a->objectName().toStdString();
        kelptest::expectTableRow(a, def->command);
    }
    using kelptest::Sep;
    QMenu format;
    // Fills an empty menu, so its entries are exactly what fillFormatMenu adds. Sep stands for a
    // separator.
    w.actions->fillFormatMenu(&format);
    EXPECT_EQ(kelptest::entryNames(format.actions()),
        kelptest::entryNames({Command::FontDlg, Sep, Command::Bold, Command::Italic,
            Command::Underline, Command::StrikeOut, Sep, Command::SuperScript, Command::SubScript,
            Sep, Command::AlignLeft, Command::AlignCenter, Command::AlignRight, Sep,
            Command::Bullets, Command::Numbering}));

    // A pane on its own offers its own clipboard commands.
    QMenu edit;
    w.actions->fillEditMenu(&edit);
    EXPECT_EQ(kelptest::entryNames(edit.actions()),
        kelptest::entryNames(
            {Command::EditUndo, Command::EditRedo, Sep, Command::EditCopy, Command::EditCut,
                Command::EditPaste, Sep, Command::EditFormatPaste, Sep, Command::EditSelectAll}));

    // The format toolbar: its controls in order, each with its hint.
    QStringList names;
    QStringList hints;
    // Walks the bar in order, writing each separator as "-".
    for (QAction *a : w.actions->formatToolBar()->actions()) {
        QString name = a->isSeparator() ? QString("-") : a->objectName();
        // The font and colour controls stand on the bar as widgets of their own.
        if (QWidget *widget = w.actions->formatToolBar()->widgetForAction(a);
            name.isEmpty() && widget) {
            name = widget->objectName();
            hints << widget->toolTip() + '|' + widget->statusTip();
        }
        names << name;
    }
    EXPECT_EQ(names.join(' '),
        "FontComboBox - FontSizeComboBox - SubmenuItemColor "
            + kelptest::entryNames({Command::Bold, Command::Italic, Command::Underline,
                Command::StrikeOut, Sep, Command::SuperScript, Command::SubScript, Sep,
                Command::AlignLeft, Command::AlignCenter, Command::AlignRight, Sep,
                Command::Bullets, Command::Numbering}));
    // The three widget hints appear in bar order: font face, font size, colour.
    EXPECT_EQ(hints.join('\n'),
        QString::fromUtf8("フォント|選択範囲のフォントを変更します。\n"
                          "フォントサイズ|選択範囲のフォントサイズを変更します。\n"
                          "フォント色|選択範囲のフォント色を変更します。"));
    const QStringList sizes = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
        "28", "36", "48", "72"};
    QStringList listed;
    for (int i = 0; i < w.actions->fontSizeComboBox()->count(); ++i)
        listed << w.actions->fontSizeComboBox()->itemText(i);
    EXPECT_EQ(listed, sizes);
    // The colour drop-down: default colour, the palette, other colour.
    const QList<QAction *> items = w.actions->colorButton()->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("既定の色(&D)"));
    EXPECT_EQ(items[0]->statusTip(), QString::fromUtf8("既定のフォント色に変更します。"));
    EXPECT_EQ(items[2]->text(), QString::fromUtf8("他の色(&O)..."));
    EXPECT_EQ(items[2]->statusTip(), QString::fromUtf8("色選択ダイアログから色を選択します。"));
}
