/*
 * Drives the rich-text editor of an EditorWindow the way a user does, through key clicks, mouse
 * clicks and the window's named actions, and checks the page text, caret, undo history, clipboard,
 * caret panel and applied settings that result. Each test builds its own window, and most start
 * from clearPage(). Commands go either through w.run() with an action name or straight to the
 * editor's methods. updateActions() is called where a check reads an action's enabled or checked
 * state without a command having run first.
 */
#include "editortestutil.h"

#include "core/page/textattributes.h"
#include "core/settings/appliedsettings.h"
#include "gui/editor/editorruler.h"

#include <QClipboard>
#include <QFontInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace kelp::gui;

TEST(EditorPane, TypingWritesThePageAndMarksItModified)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->setModified(false);
    QTest::keyClicks(e, "Kelp");
    QTest::keyClick(e, Qt::Key_Return);
    // commitText puts in the Japanese text as committed input rather than key clicks; the
    // full-width space counts as one character like the others.
    commitText(e, QString::fromUtf8("海藻　森"));
    EXPECT_EQ(e->toPlainText(), QString::fromUtf8("Kelp\n海藻　森"));
    EXPECT_TRUE(e->isModified());
    // The caret sits after all nine characters: four in "Kelp", one paragraph break and four in
    // the second line, the full-width space included.
    EXPECT_EQ(e->selectionStart(), 9);
    EXPECT_EQ(e->selectionLength(), 0);
    EXPECT_TRUE(e->pageRtf().startsWith("{\\rtf"));

    // The page goes out and comes back through the page interface with its caret.
    const QByteArray rtf = e->pageRtf();
    e->clearPage();
    EXPECT_TRUE(e->toPlainText().isEmpty());
    e->loadPage(rtf);
    e->setSelection(2, 3);
    EXPECT_EQ(e->toPlainText(), QString::fromUtf8("Kelp\n海藻　森"));
    EXPECT_EQ(e->selectionStart(), 2);
    EXPECT_EQ(e->selectionLength(), 3);
    // A selection past the end is cut to the page.
    e->setSelection(5, 100);
    // Start 5 stays as given, and the length is cut from 100 to 9 − 5 = 4.
    EXPECT_EQ(e->selectionStart(), 5);
    EXPECT_EQ(e->selectionLength(), 4);
    // A start past the end lands on the end, offset 9.
    e->setSelection(100, 1);
    EXPECT_EQ(e->selectionStart(), 9);
}

TEST(EditorPane, LoadingAPageStartsAFreshUndoHistory)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "first page");
    ASSERT_TRUE(e->canUndo());
    // loadPage also takes plain bytes, as the text read back shows, and the undo history of the
    // typed page is dropped.
    e->loadPage(QByteArray("second page"));
    EXPECT_FALSE(e->canUndo());
    // Undo through the action on a fresh history leaves the loaded text unchanged.
    w.run("ActionEditUndo");
    EXPECT_EQ(e->toPlainText(), QString("second page"));
    e->clearPage();
    EXPECT_FALSE(e->canUndo());
    // The action's enabled state follows the editor here without an explicit updateActions call.
    EXPECT_FALSE(w.action("ActionEditUndo")->isEnabled());
}

// Each step inserts at the page start, so no two steps merge into one.
static void typeSteps(TKelpRichEdit *e, int steps)
{
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(e, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_X);
    }
}

TEST(EditorPane, UndoReachesBackOnlyHundredSteps)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    // 150 steps of one character each, so the page is 150 characters long.
    typeSteps(e, 150);
    ASSERT_EQ(e->toPlainText().size(), 150);

    int undone = 0;
    // The 1000 bound only keeps the loop finite; the expected stop is the 100-step limit, and 150
    // typed minus 100 undone leaves 50 characters.
    while (e->canUndo() && undone < 1000) {
        w.run("ActionEditUndo");
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(e->toPlainText().size(), 50);
    EXPECT_FALSE(w.action("ActionEditUndo")->isEnabled());
    // The key does not get past the limit either.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->toPlainText().size(), 50);

    int redone = 0;
    // Redo also stops after 100 steps, bringing the page back to all 150 characters.
    while (e->canRedo() && redone < 1000) {
        w.run("ActionEditRedo");
        ++redone;
    }
    EXPECT_EQ(redone, 100);
    EXPECT_EQ(e->toPlainText().size(), 150);

    // Undo 30, then a new step: the redo steps are gone, 71 steps can be undone.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    // 150 − 30 = 120 characters after thirty undo keys.
    EXPECT_EQ(e->toPlainText().size(), 120);
    // The redo key reaches the editor's own redo.
    QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e->toPlainText().size(), 121);
    // Back to 120 with 70 undo steps left, so the single new step makes 71 and drops every redo
    // step.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    typeSteps(e, 1);
    EXPECT_FALSE(e->canRedo());
    EXPECT_EQ(e->undoSteps(), 71);
    // 71 + 40 = 111 is cut to the 100-step limit.
    typeSteps(e, 40);
    EXPECT_EQ(e->undoSteps(), 100);
}

TEST(EditorPane, BelowTheLimitEveryStepIsUndone)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    typeSteps(e, 7);
    int undone = 0;
    // All 7 steps are undone down to the empty page, so clearPage itself leaves no undo step
    // behind.
    while (e->canUndo() && undone < 100) {
        e->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 7);
    EXPECT_TRUE(e->toPlainText().isEmpty());
}

TEST(EditorPane, ClipboardCommandsFollowTheSelection)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "alpha beta");
    // An empty selection leaves Copy and Cut disabled once updateActions has refreshed them.
    e->setSelection(0, 0);
    w.actions->updateActions();
    EXPECT_FALSE(w.action("ActionEditCopy")->isEnabled());
    EXPECT_FALSE(w.action("ActionEditCut")->isEnabled());

    e->setSelection(0, 6);
    // Cutting "alpha " (six characters, trailing space included) leaves "beta"; the clipboard
    // carries both plain text and an RTF copy.
    w.run("ActionEditCut");
    EXPECT_EQ(e->toPlainText(), QString("beta"));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString("alpha "));
    EXPECT_TRUE(data->hasFormat("text/rtf"));
    EXPECT_TRUE(w.action("ActionEditPaste")->isEnabled());

    // Pasting at offset 4, the end of "beta", appends the cut text, so Select All then covers 4 +
    // 6 = 10 characters.
    e->setSelection(4, 0);
    w.run("ActionEditPaste");
    EXPECT_EQ(e->toPlainText(), QString("betaalpha "));
    w.run("ActionEditSelectAll");
    EXPECT_EQ(e->selectionLength(), 10);
    w.run("ActionEditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("betaalpha "));
}

TEST(EditorPane, CaretPanelShowsLineColumnCharacterAndCode)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    QStringList shown;
    // Every text the form announces is collected, so each case can check that moving the caret
    // sent a fresh one and that the last one matches the form's getter.
    QObject::connect(
        w.form, &TEditorForm::caretPositionTextChanged, [&](const QString &t) { shown << t; });
    e->clearPage();
    QTest::keyClicks(e, "ab");
    QTest::keyClick(e, Qt::Key_Return);
    commitText(e, QString::fromUtf8("あい"));
    struct Case
    {
        int caret;
        const char *text;
    };
    // Line, column and character number are all counted from 1 and right-aligned in four places;
    // the code follows in hex without leading zeros, so 'a' gives 61 and the paragraph break d,
    // and at the page end no code is shown.
    const Case cases[] = {
        {0, "　   1行 ：   1列　(    1文字目)  61"},
        {2, "　   1行 ：   3列　(    3文字目)  d"}, // paragraph end
        {4, "　   2行 ：   2列　(    5文字目)  82a2"},
        {5, "　   2行 ：   3列　(    6文字目)"}, // end of page: no character
    };
    for (const Case &c : cases) {
        shown.clear();
        e->setSelection(c.caret, 0);
        ASSERT_FALSE(shown.isEmpty()) << c.caret;
        EXPECT_EQ(shown.last(), QString::fromUtf8(c.text));
        EXPECT_EQ(w.form->caretPositionText(), QString::fromUtf8(c.text));
    }
    // A selection reports its start.
    e->setSelection(3, 2);
    EXPECT_EQ(shown.last(), QString::fromUtf8("　   2行 ：   1列　(    4文字目)  82a0"));
}

TEST(EditorPane, CaretPanelCountsWrappedLines)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    // U+2029 makes insertText start a second paragraph, so the page is one 400-character paragraph
    // followed by "end".
    e->textCursor().insertText(QString(400, QLatin1Char('w')) + QStringLiteral("\u2029end"));
    // Lets the layout run so lineCount() reports the wrapped lines.
    QCoreApplication::processEvents();
    const QTextBlock first = e->document()->firstBlock();
    const int wrapped = first.layout()->lineCount();
    ASSERT_GT(wrapped, 1);
    e->setSelection(402, 0); // "n" of "end"
    // Lines count visual lines, not paragraphs: the first paragraph fills `wrapped` lines, so
    // "end" is on line wrapped + 1, and offset 402 is its column 2 and, counting from 1, character
    // 403.
    const QString expected = QString::asprintf("　%4d行 ：   2列　(  403文字目)  6e", wrapped + 1);
    EXPECT_EQ(w.form->caretPositionText(), expected);
    const int secondLineStart = first.layout()->lineAt(1).textStart();
    e->setSelection(secondLineStart, 0);
    EXPECT_TRUE(w.form->caretPositionText().startsWith(QString::fromUtf8("　   2行 ：   1列")));
}

TEST(EditorPane, SettingsReachTheEditor)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    kelp::EditorSettings s;
    s.fontName = QString::fromUtf8("ＭＳ 明朝");
    s.fontSize = 14;
    s.fontColor = 0x000000ff; // red as 0x00BBGGRR
    // The checks below expect 1 | 4 to give bold and underline, with italic off.
    s.fontStyle = 1 | 4;
    s.wordWrap = false;
    s.tabInput = true;
    s.snapRuler = false;
    s.showEof = true;
    // Showing the paragraph mark turns on both the line and the CRLF marks, while the tab mark
    // stays off.
    s.showEnter = true;
    s.enterColor = 0x00808080;
    w.form->applySettings(s);

    // wordWrap false maps to NoWrap and snapRuler false to an unsnapped ruler.
    EXPECT_EQ(e->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_FALSE(w.form->ruler()->snap());
    EXPECT_TRUE(e->editMarks().eofMark().enabled());
    EXPECT_TRUE(e->editMarks().crlfMark().enabled());
    EXPECT_TRUE(e->editMarks().lineMark().enabled());
    EXPECT_FALSE(e->editMarks().tabMark().enabled());
    EXPECT_EQ(e->editMarks().lineMark().color(), QColor(128, 128, 128));
    EXPECT_EQ(e->editMarks().eofMark().color(), QColor(192, 192, 192));
    EXPECT_EQ(w.form->defaultFontColor(), QColor(255, 0, 0));

    // A cleared page types in the default font; the face goes through the substitution.
    e->clearPage();
    QTest::keyClicks(e, "x");
    const kelp::richtext::CharAttributes f
        = kelp::richtext::selectionCharAttributes(e->textCursor());
    EXPECT_EQ(f.face, QString::fromUtf8("ＭＳ 明朝"));
    EXPECT_EQ(f.size, 14);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.italic);
    EXPECT_EQ(f.color, QColor(255, 0, 0));
    // The stored face keeps the name from the settings; only the font actually resolved from it
    // differs.
    EXPECT_EQ(QFontInfo(QFont(f.face)).family(), QStringLiteral("IPAMincho"));

    // With tab input on, Tab types a tab; off, Tab leaves and Ctrl+Tab types it.
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->toPlainText(), QString("x\t"));
    // With tab input off, plain Tab moves focus, so Ctrl+Tab is what inserts the second tab.
    s.tabInput = false;
    w.form->applySettings(s);
    QTest::keyClick(e, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(e->toPlainText(), QString("x\t\t"));
    EXPECT_TRUE(e->tabChangesFocus());
}

TEST(EditorPane, ClearedPageForgetsThePreviousPagesFormat)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "centred numbered");
    // Centre alignment, numbering and bold are put on the typed paragraph, so that clearPage has
    // them to reset.
    w.run("ActionAlignCenter");
    w.run("ActionNumbering");
    w.run("ActionBold");
    e->clearPage();
    // Check states are refreshed by hand before they are read.
    w.actions->updateActions();
    EXPECT_TRUE(w.action("ActionAlignLeft")->isChecked());
    EXPECT_FALSE(w.action("ActionNumbering")->isChecked());
    EXPECT_FALSE(w.action("ActionBold")->isChecked());
    QTest::keyClicks(e, "plain");
    EXPECT_FALSE(kelp::richtext::selectionCharAttributes(e->textCursor()).bold);
    // No text list means the numbering was not carried into the new first paragraph.
    EXPECT_EQ(e->document()->firstBlock().textList(), nullptr);
}

TEST(EditorPane, ClickLeftOfTheTextSelectsTheLine)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    QTest::keyClicks(e, "first line");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "second line");
    QCoreApplication::processEvents();
    // The second paragraph starts at offset 11: "first line" is 10 characters and the break one
    // more.
    QTextCursor second(e->document()->findBlockByNumber(1));
    const QRect line = e->cursorRect(second);
    // Left of the text, beside the second paragraph.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, line.center().y()));
    // The whole paragraph is selected, 11 characters from its start, without the paragraph break.
    EXPECT_EQ(e->selectionStart(), 11);
    EXPECT_EQ(e->selectionLength(), 11);
    EXPECT_EQ(e->textCursor().selectedText(), QString("second line"));
    // A click on the text itself only places the caret.
    QTest::mouseClick(
        e->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(line.left() + 1, line.center().y()));
    EXPECT_EQ(e->selectionLength(), 0);
    EXPECT_EQ(e->selectionStart(), 11);
}
