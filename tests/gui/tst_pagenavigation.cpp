// Links, the back and forward history and find through the document, as the user meets
// them in the window.
#include "mainformfixture.h"

#include "core/session/navigationhistory.h"
#include "core/system/cp932.h"
#include "gui/finddlg.h"
#include "gui/pagenavigation.h"
#include "gui/replacedlg.h"
#include "gui/titlepanel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using kelp::DocumentModel;
using kelp::TreeNode;
using kelp::gui::TMainForm;

namespace {

class PageNavigationTest : public MainFormTest
{
protected:
    TreeNode *addNode(TMainForm &form, const char *caption, const char *text)
    {
        DocumentModel &model = form.model();
        TreeNode *n = model.addChild(nullptr);
        model.setCaption(n, QString::fromUtf8(caption));
        n->data().content = {kelp::cp932::fromUnicode(QString::fromUtf8(text))};
        return n;
    }

    // The page as shown, without the empty paragraph a stored plain page ends with.
    QString shown(TMainForm &form)
    {
        QString text = pageText(form);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text;
    }

    // The centre of the character at a page position, in viewport pixels.
    QPoint pointAt(TMainForm &form, int position)
    {
        QTextCursor c(editor(form).document());
        c.setPosition(position);
        const QRect left = editor(form).cursorRect(c);
        c.setPosition(position + 1);
        const QRect right = editor(form).cursorRect(c);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }

    // Runs Find with the dialog answered: the text typed, options ticked, a button pressed.
    void findWithDialog(TMainForm &form, const QString &text, bool document, bool previous = false,
        bool fold = false)
    {
        kelp::gui::TFindDlg *dlg = form.navigation()->findDialog();
        QTimer::singleShot(0, dlg, [=] {
            dlg->editFindText()->setText(text);
            dlg->checkBoxDocument()->setChecked(document);
            dlg->checkBoxFoldKana()->setChecked(fold);
            (previous ? dlg->buttonPrev() : dlg->buttonNext())->click();
        });
        run(form, "ActionFind");
    }
};

} // namespace

TEST_F(PageNavigationTest, DoubleClickOnALinkJumpsAndBackAndForwardReturn)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "see <nlink>Chapter 2</nlink> now");
    addNode(form, "chapter 2", "lower case");
    TreeNode *target = addNode(form, "Chapter 2", "the target");
    model.setFocusedNode(a);
    ASSERT_EQ(shown(form), QStringLiteral("see <nlink>Chapter 2</nlink> now"));

    QWidget *viewport = editor(form).viewport();
    // The hand over the link text, not over the opening tag or after the link.
    QTest::mouseMove(viewport, pointAt(form, 13));
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewport, pointAt(form, 2));
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(viewport, pointAt(form, 30));
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointAt(form, 13));
    EXPECT_EQ(model.focusedNode(), target);
    EXPECT_EQ(shown(form), QStringLiteral("the target"));
    kelp::NavigationHistory &history = form.navigation()->history();
    EXPECT_EQ(history.backList(), QList<qint32>({a->data().id}));

    run(form, "ActionNaviPrev");
    EXPECT_EQ(model.focusedNode(), a);
    form.idlePass();
    EXPECT_FALSE(form.action(QStringLiteral("ActionNaviPrev"))->isEnabled());
    run(form, "ActionNaviNext");
    EXPECT_EQ(model.focusedNode(), target);

    // The back button's list names the node with its access key.
    QMenu *menu = form.navigation()->backMenu();
    emit menu->aboutToShow(); // as when the list drops down
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().constFirst()->text(), QStringLiteral("A(&0)"));
}

TEST_F(PageNavigationTest, ALinkToAScriptOrProgramIsRefusedNotRun)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "<nlink>javascript:alert(1)</nlink> <nlink>setup.exe</nlink>");
    model.setFocusedNode(a);
    QSignalSpy handled(form.navigation(), &kelp::gui::PageNavigation::externalLinkHandled);
    QTest::mouseDClick(editor(form).viewport(), Qt::LeftButton, {}, pointAt(form, 10));
    QTest::mouseDClick(editor(form).viewport(), Qt::LeftButton, {}, pointAt(form, 45));
    ASSERT_EQ(handled.count(), 2);
    for (const QList<QVariant> &call : handled)
        EXPECT_FALSE(call.at(1).toBool()) << qPrintable(call.at(0).toString());
    EXPECT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(model.focusedNode(), a);
}

TEST_F(PageNavigationTest, AHitInAnotherNodeSelectsItThereAndRecordsTheNodeLeft)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "nothing to see");
    addNode(form, "B", "still nothing");
    TreeNode *c = addNode(form, "C", "ここに東京タワーがある");
    model.setFocusedNode(a);

    form.idlePass();
    EXPECT_FALSE(form.action(QStringLiteral("ActionFindNext"))->isEnabled());

    // Without the document option the page's end is the end.
    findWithDialog(form, QStringLiteral("東京タワー"), false);
    EXPECT_EQ(model.focusedNode(), a);
    EXPECT_EQ(prompter.messages, QStringList({QStringLiteral("検索文字は見つかりませんでした。")}));

    findWithDialog(form, QStringLiteral("東京タワー"), true);
    EXPECT_EQ(model.focusedNode(), c);
    EXPECT_EQ(editor(form).textCursor().selectedText(), QStringLiteral("東京タワー"));
    EXPECT_EQ(editor(form).selectionStart(), 3);
    EXPECT_EQ(form.navigation()->history().backList(), QList<qint32>({a->data().id}));

    // F3 goes on from one character further: nothing after the last node, no wrap.
    run(form, "ActionFindNext");
    EXPECT_EQ(model.focusedNode(), c);
    EXPECT_EQ(prompter.messages.size(), 2);
    // Shift+F3 from inside the hit does not find it; backward there is none before.
    run(form, "ActionFindPrev");
    EXPECT_EQ(prompter.messages.size(), 3);
}

// A long walk shows its progress and Esc stops it where it is, without a message.
TEST_F(PageNavigationTest, EscStopsAWalkThroughTheDocument)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "");
    for (int i = 0; i < 50; ++i)
        addNode(form, "N", "nothing here");
    addNode(form, "Z", "needle");
    model.setFocusedNode(a);
    form.navigation()->setWalkProgressDelay(0);
    findWithDialog(form, QStringLiteral("needle"), false); // stores the text; not in A
    ASSERT_EQ(prompter.messages.size(), 1);
    form.navigation()->findDialog()->checkBoxDocument()->setChecked(true);
    // The key waits in the queue until the walk looks at its input.
    QCoreApplication::postEvent(&editor(form), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    run(form, "ActionFindNext");
    EXPECT_EQ(model.focusedNode(), a);
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_FALSE(form.navigation()->walking());
    // Without Esc the same walk finds the hit.
    run(form, "ActionFindNext");
    EXPECT_NE(model.focusedNode(), a);
    EXPECT_EQ(editor(form).textCursor().selectedText(), QStringLiteral("needle"));
}

// With width and kana folding the selection covers the match, whatever its length.
TEST_F(PageNavigationTest, AFoldedMatchIsSelectedWhole)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "");
    addNode(form, "B", "案内: ｶﾞｲﾄﾞ");
    model.setFocusedNode(a);
    findWithDialog(form, QStringLiteral("ガイド"), true);
    EXPECT_EQ(model.focusedNode(), a); // off by default
    findWithDialog(form, QStringLiteral("ガイド"), true, false, true);
    EXPECT_NE(model.focusedNode(), a);
    EXPECT_EQ(editor(form).textCursor().selectedText(), QStringLiteral("ｶﾞｲﾄﾞ"));
}

// A rename that ends offers to take the links along: asked once, after an in-place edit in
// the tree, or when the title box loses the focus; No leaves the pages alone.
TEST_F(PageNavigationTest, RenamingALinkedNodeOffersToRenameTheLinks)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "to <nlink>Target</nlink>");
    TreeNode *target = addNode(form, "Target", "");
    TreeNode *c = addNode(form, "C", "<nlink>Target</nlink> and <nlink>Target</nlink>");
    model.setFocusedNode(a);

    prompter.answers = {kelp::gui::Prompter::Answer::No};
    model.setData(model.indexFromNode(target), QStringLiteral("Goal"), Qt::EditRole);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.messages,
        QStringList(
            {QStringLiteral("このノードへのリンクが 3 箇所あります。リンクも変更しますか？")}));
    EXPECT_EQ(shown(form), QStringLiteral("to <nlink>Target</nlink>"));

    // Back to the old name (no links to "Goal": nothing asked), then Yes.
    model.setData(model.indexFromNode(target), QStringLiteral("Target"), Qt::EditRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.messages.size(), 1);
    prompter.answers = {kelp::gui::Prompter::Answer::Yes};
    model.setData(model.indexFromNode(target), QStringLiteral("Goal"), Qt::EditRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(shown(form), QStringLiteral("to <nlink>Goal</nlink>"));
    model.setFocusedNode(c);
    EXPECT_EQ(shown(form), QStringLiteral("<nlink>Goal</nlink> and <nlink>Goal</nlink>"));

    // The title box: one question when it loses the focus, not one per key.
    model.setFocusedNode(target);
    QLineEdit *title = form.titlePanel()->editTitle();
    title->setFocus();
    QApplication::setActiveWindow(&form);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(title, &in);
    title->selectAll();
    typeText(title, QStringLiteral("End"));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.caption(target), QStringLiteral("End"));
    EXPECT_EQ(prompter.messages.size(), 2);
    prompter.answers = {kelp::gui::Prompter::Answer::Yes};
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(title, &out);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.messages.size(), 3);
    model.setFocusedNode(a);
    EXPECT_EQ(shown(form), QStringLiteral("to <nlink>End</nlink>"));
}

TEST_F(PageNavigationTest, ReplaceActsOnThePageAndReplaceAllIsOneUndoStep)
{
    TMainForm &form = startForm();
    DocumentModel &model = form.model();
    model.clear();
    TreeNode *a = addNode(form, "A", "cat Cat cat");
    model.setFocusedNode(a);
    run(form, "ActionFindReplace");
    kelp::gui::TReplaceDlg *dlg = form.navigation()->replaceDialog();
    ASSERT_TRUE(dlg);
    dlg->editFind()->setText(QStringLiteral("cat"));
    dlg->editReplace()->setText(QStringLiteral("dog"));
    dlg->checkMatchCase()->setChecked(true);
    EXPECT_TRUE(dlg->findNext());
    EXPECT_EQ(editor(form).selectionStart(), 0);
    EXPECT_TRUE(dlg->replaceOne()); // replaces and selects the next match
    EXPECT_EQ(shown(form), QStringLiteral("dog Cat cat"));
    EXPECT_EQ(editor(form).selectionStart(), 8);
    dlg->checkMatchCase()->setChecked(false);
    QTextCursor top = editor(form).textCursor();
    top.setPosition(0);
    editor(form).setTextCursor(top);
    EXPECT_EQ(dlg->replaceAll(), 2);
    EXPECT_EQ(shown(form), QStringLiteral("dog dog dog"));
    EXPECT_TRUE(editor(form).isModified());
    editor(form).undo();
    EXPECT_EQ(shown(form), QStringLiteral("dog Cat cat"));
    // Nothing found: no message.
    dlg->editFind()->setText(QStringLiteral("zebra"));
    EXPECT_FALSE(dlg->findNext());
    EXPECT_TRUE(prompter.messages.isEmpty());
    dlg->close();
}
