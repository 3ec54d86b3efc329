#include "editortestutil.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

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
    commitText(e, QString::fromUtf8("海藻　森"));
    EXPECT_EQ(e->toPlainText(), QString::fromUtf8("Kelp\n海藻　森"));
    EXPECT_TRUE(e->isModified());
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
    EXPECT_EQ(e->selectionStart(), 5);
    EXPECT_EQ(e->selectionLength(), 4);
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
    e->loadPage(QByteArray("second page"));
    EXPECT_FALSE(e->canUndo());
    w.run("ActionEditUndo");
    EXPECT_EQ(e->toPlainText(), QString("second page"));
    e->clearPage();
    EXPECT_FALSE(e->canUndo());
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
    typeSteps(e, 150);
    ASSERT_EQ(e->toPlainText().size(), 150);

    int undone = 0;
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
    while (e->canRedo() && redone < 1000) {
        w.run("ActionEditRedo");
        ++redone;
    }
    EXPECT_EQ(redone, 100);
    EXPECT_EQ(e->toPlainText().size(), 150);

    // Undo 30, then a new step: the redo steps are gone, 71 steps can be undone.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->toPlainText().size(), 120);
    typeSteps(e, 1);
    EXPECT_FALSE(e->canRedo());
    EXPECT_EQ(e->undoSteps(), 71);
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
    e->setSelection(0, 0);
    w.actions->updateActions();
    EXPECT_FALSE(w.action("ActionEditCopy")->isEnabled());
    EXPECT_FALSE(w.action("ActionEditCut")->isEnabled());

    e->setSelection(0, 6);
    w.run("ActionEditCut");
    EXPECT_EQ(e->toPlainText(), QString("beta"));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString("alpha "));
    EXPECT_TRUE(data->hasFormat("text/rtf"));
    EXPECT_TRUE(w.action("ActionEditPaste")->isEnabled());

    e->setSelection(4, 0);
    w.run("ActionEditPaste");
    EXPECT_EQ(e->toPlainText(), QString("betaalpha "));
    w.run("ActionEditSelectAll");
    EXPECT_EQ(e->selectionLength(), 10);
    w.run("ActionEditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("betaalpha "));
}
