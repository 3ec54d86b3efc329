// The main window driven as a user drives it: keys into the page and the title box,
// clicks in the tree, the File commands with scripted answers to their questions.

#include "mainformfixture.h"

#include "core/session/pagebinding.h"
#include "gui/editor/editmark.h"
#include "gui/editor/editmarks.h"
#include "gui/editor/editorruler.h"
#include "gui/mainactions.h"
#include "gui/mainstatusbar.h"
#include "gui/recentfilesmenu.h"
#include "gui/titlepanel.h"
#include "gui/tree/treeform.h"

#include <QAction>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using kelp::DocumentModel;
using kelp::TreeNode;
using kelp::gui::Prompter;
using kelp::gui::TMainForm;

namespace {

// Builds one string per node in document order, prefixed with depth minus one dots, so a top-level
// node reads "はじめに" and a node one level below reads ".child". Tests compare the tree's shape and
// captions in a single list comparison.
QStringList captions(const DocumentModel &model)
{
    QStringList out;
    for (const TreeNode *n : model.documentOrder())
        out << QString(n->depth() - 1, QLatin1Char('.')) + model.caption(n);
    return out;
}

// Clicks a node's row in the tree pane, as the user moves the focus.
void clickNode(TMainForm &form, TreeNode *node)
{
    // Scrolls first so the row sits in the viewport. The click then goes to the centre of its
    // visual rectangle. An empty rectangle means the row is not laid out, and the assertion stops
    // the test before a click lands somewhere else.
    QTreeView *view = form.treeForm()->treeView();
    const QModelIndex index = form.model().indexFromNode(node);
    ASSERT_TRUE(index.isValid());
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // Confirms that the click really moved the model's focus, so callers can rely on the node
    // being current afterwards.
    ASSERT_EQ(form.model().focusedNode(), node);
}

TreeNode *addNodeAfterFocus(TMainForm &form)
{
    // Runs the idle pass before triggering, so the window's idle-time state matches the current
    // focus. The new node is then read back as the model's focused node, not from the action.
    form.idlePass();
    form.action(QStringLiteral("ActionAddNode"))->trigger();
    return form.model().focusedNode();
}

void typeInPage(TMainForm &form, const QString &text)
{
    // Focus goes to the page editor first, so the simulated keystrokes reach it and not whichever
    // widget had focus.
    auto *editor = form.editorForm()->editor();
    editor->setFocus();
    typeText(editor, text);
}

void typeTitle(TMainForm &form, const QString &text)
{
    // Selecting everything first makes the typed text replace the existing caption instead of
    // being inserted into it.
    QLineEdit *title = form.titlePanel()->editTitle();
    title->setFocus();
    title->selectAll();
    typeText(title, text);
}

} // namespace

TEST_F(MainFormTest, FirstStartShowsANewDocumentWithItsWindowParts)
{
    TMainForm &form = startForm();
    EXPECT_EQ(form.windowTitle(), QString("Kelpwood - 新規文書"));
    EXPECT_EQ(captions(form.model()), QStringList({"新規ノード"}));
    EXPECT_EQ(form.titlePanel()->editTitle()->text(), QString("新規ノード"));
    EXPECT_EQ(form.mainStatusBar()->panelText(1), QString("ノード位置：   1 /    1"));
    EXPECT_FALSE(form.action("ActionSave")->isEnabled());

    // The tree pane sits at the left and takes about 30 % of the width.
    EXPECT_EQ(form.dockWidgetArea(form.treeForm()), Qt::LeftDockWidgetArea);
    // Allows 12 pixels either way around 30 % of the window width for frame and splitter
    // differences.
    EXPECT_NEAR(form.treeForm()->width(), form.width() * 0.3, 12);
    EXPECT_TRUE(form.titlePanel()->isVisible());
    EXPECT_TRUE(form.mainStatusBar()->isVisible());

    QStringList menus;
    for (QAction *a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus,
        QStringList({"ファイル(&F)", "ツリー(&T)", "編集(&E)", "表示(&V)", "検索(&S)", "書式(&O)",
            "挿入(&I)", "ツール(&L)", "ヘルプ(&H)", "前へ(&J)", "後ろへ(&K)"}));
    QStringList fileEntries;
    // Separators are recorded as "-", so the expected list shows where the menu's groups break.
    for (QAction *a : form.menuBar()->actions().first()->menu()->actions())
        fileEntries << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(fileEntries,
        QStringList({"新規作成(&N)", "開く(&O)...", "最近開いたファイル(&M)",
            "最近開いたファイル２(&M)", "-", "上書き保存(&S)", "名前をつけて保存(&A)...", "-",
            "エクスポート(&E)", "-", "印刷(&P)", "-", "終了(&X)"}));
    QStringList printEntries;
    for (QAction *a : form.findChild<QMenu *>("MenuPrint")->actions())
        printEntries << a->text();
    EXPECT_EQ(printEntries, QStringList({"ページ印刷(&P)...", "文書印刷(&D)...", "設定(&S)..."}));
    EXPECT_EQ(form.action("ActionNew")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(form.action("ActionOpen")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(form.action("ActionSave")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_TRUE(form.action("ActionSaveAs")->shortcut().isEmpty());
    EXPECT_EQ(form.action("ActionSaveAs")->toolTip(), QString("名前をつけて保存"));
    EXPECT_EQ(
        form.action("ActionSaveAs")->statusTip(), QString("現在の文書を新しい名前で保存します。"));

    // A hint's long part goes to the first panel.
    form.action("ActionExit")->showStatusText(&form);
    EXPECT_EQ(form.mainStatusBar()->panelText(0), QString("Kelpwoodを終了します。"));
    // The prompter records every message box text. An empty list means the start raised no
    // message.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(MainFormTest, PageAndCaretComeBackAfterTheFocusLeavesAndReturns)
{
    TMainForm &form = startForm();
    TreeNode *first = form.model().focusedNode();
    // Six characters followed by two Left presses leave the caret at position 4, which is checked
    // after the focus comes back.
    typeInPage(form, "一行目の文章");
    QTest::keyClick(form.editorForm()->editor(), Qt::Key_Left);
    QTest::keyClick(form.editorForm()->editor(), Qt::Key_Left);

    TreeNode *second = addNodeAfterFocus(form);
    ASSERT_NE(second, first);
    clickNode(form, second);
    EXPECT_EQ(pageText(form), QString());
    typeInPage(form, "second");
    // The position panel only receives the new "2 / 2" count in the idle pass. Before it, the
    // panel just has to be non-empty.
    EXPECT_EQ(form.mainStatusBar()->panelText(1).isEmpty(), false);
    form.idlePass();
    EXPECT_EQ(form.mainStatusBar()->panelText(1), QString("ノード位置：   2 /    2"));

    clickNode(form, first);
    EXPECT_EQ(pageText(form), QString("一行目の文章"));
    // The caret comes back per node: 6 characters minus 2 Left presses gives 4.
    EXPECT_EQ(editor(form).textCursor().position(), 4);
    EXPECT_EQ(form.titlePanel()->editTitle()->text(), QString("新規ノード"));
    form.idlePass();
    EXPECT_EQ(form.mainStatusBar()->panelText(1), QString("ノード位置：   1 /    2"));
    EXPECT_FALSE(form.mainStatusBar()->panelText(2).isEmpty());

    clickNode(form, second);
    EXPECT_EQ(pageText(form), QString("second"));
    // The modified flag survives switching between nodes. Save only shows as enabled once an idle
    // pass has run.
    EXPECT_TRUE(form.session().isModified());
    form.idlePass();
    EXPECT_TRUE(form.action("ActionSave")->isEnabled());
}

TEST_F(MainFormTest, TheTitleBoxRenamesTheFocusedNode)
{
    TMainForm &form = startForm();
    TreeNode *node = form.model().focusedNode();
    // Typing in the title box renames the focused node at once and marks the tree as modified.
    typeTitle(form, "章の名前");
    EXPECT_EQ(form.model().caption(node), QString("章の名前"));
    EXPECT_TRUE(form.model().treeModified());

    // A character Shift-JIS cannot hold is refused instead of becoming "?" in the file.
    typeText(form.titlePanel()->editTitle(), QString::fromUtf8("한"));
    EXPECT_EQ(form.model().caption(node), QString("章の名前"));
    EXPECT_EQ(form.titlePanel()->editTitle()->text(), QString("章の名前"));

    // A rename in the tree shows in the title box; the image button follows the image.
    form.model().setCaption(node, "別名");
    EXPECT_EQ(form.titlePanel()->editTitle()->text(), QString("別名"));
    // The third image command stores index 2. The state button's default action then switches to
    // that command.
    run(form, "ActionImage3");
    EXPECT_EQ(node->data().imageIndex, 2);
    EXPECT_EQ(form.titlePanel()->stateButton()->defaultAction(), form.action("ActionImage3"));
}

TEST_F(MainFormTest, SavedDocumentReopensWithTheSameTreeAndPages)
{
    const QString path = file("doc.kpa");
    {
        TMainForm &form = startForm();
        typeTitle(form, "はじめに");
        typeInPage(form, "最初のページ");
        addNodeAfterFocus(form);
        typeTitle(form, "second");
        typeInPage(form, "page two\nline two");
        run(form, "ActionAddChildNode");
        typeTitle(form, "child");

        // Each queued save path answers one save dialog in order.
        prompter.savePaths.push_back(path);
        run(form, "ActionSave"); // untitled: Save goes through the save dialog
        // An untitled document proposes the first node's caption as the file name, with filter
        // index 0.
        EXPECT_EQ(prompter.saveProposals, QStringList({"はじめに"}));
        EXPECT_EQ(prompter.saveFilters, QList<int>({0}));
        EXPECT_EQ(form.windowTitle(), "Kelpwood - " + path);
        EXPECT_FALSE(form.session().isModified());
        EXPECT_TRUE(QFile::exists(path));
        // closeForm returns true only when the window actually closed. Here nothing is unsaved, so
        // no question blocks it.
        EXPECT_TRUE(closeForm(form));
    }
    // A path passed at start opens that document. Its caret starts at 0 and its modified flag
    // starts cleared.
    TMainForm &again = startForm({path});
    EXPECT_EQ(again.windowTitle(), "Kelpwood - " + path);
    EXPECT_EQ(captions(again.model()), QStringList({"はじめに", "second", ".child"}));
    EXPECT_EQ(pageText(again), QString("最初のページ"));
    EXPECT_EQ(editor(again).textCursor().position(), 0);
    clickNode(again, again.model().documentOrder().at(1));
    EXPECT_EQ(pageText(again), QString("page two\nline two"));
    EXPECT_FALSE(again.session().isModified());
    // The application title is the file's base name: "doc.kpa" gives "doc".
    EXPECT_EQ(again.applicationTitle(), QString("doc"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join("\n").toStdString();
}

TEST_F(MainFormTest, AskToSaveCancelNoAndYes)
{
    TMainForm &form = startForm();
    typeInPage(form, "unsaved");
    const QString question = "現在編集中の文書を保存しますか？";

    // Cancel: nothing changes and nothing follows.
    prompter.answers.push_back(Prompter::Answer::Cancel);
    run(form, "ActionNew");
    EXPECT_EQ(prompter.messages, QStringList({question}));
    EXPECT_EQ(pageText(form), QString("unsaved"));
    EXPECT_TRUE(form.session().isModified());

    // Yes, then cancelling the save dialog, also ends the command.
    prompter.answers.push_back(Prompter::Answer::Yes);
    // An empty path answers the save dialog as if it were cancelled, so New stops and the text
    // stays.
    prompter.savePaths.push_back(QString());
    run(form, "ActionNew");
    EXPECT_EQ(pageText(form), QString("unsaved"));

    // Yes saves first.
    const QString path = file("kept.kpa");
    prompter.answers.push_back(Prompter::Answer::Yes);
    prompter.savePaths.push_back(path);
    run(form, "ActionNew");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(pageText(form), QString());
    EXPECT_EQ(form.windowTitle(), QString("Kelpwood - 新規文書"));
    EXPECT_FALSE(form.session().isModified());

    // No drops the changes.
    typeInPage(form, "dropped");
    prompter.answers.push_back(Prompter::Answer::No);
    run(form, "ActionNew");
    EXPECT_EQ(pageText(form), QString());
    EXPECT_EQ(captions(form.model()), QStringList({"新規ノード"}));
    // Four questions so far, one for each run: Cancel, Yes with a cancelled dialog, Yes with a
    // save, and No.
    EXPECT_EQ(prompter.messages.count(question), 4);

    // An unchanged document asks nothing.
    run(form, "ActionNew");
    EXPECT_EQ(prompter.messages.count(question), 4);

    // Closing asks too; Cancel keeps the window.
    typeInPage(form, "again");
    prompter.answers.push_back(Prompter::Answer::Cancel);
    // Cancel on the close question makes closeForm return false and leaves the window visible. The
    // later No lets it close.
    EXPECT_FALSE(closeForm(form));
    EXPECT_TRUE(form.isVisible());
    prompter.answers.push_back(Prompter::Answer::No);
    EXPECT_TRUE(closeForm(form));
}

TEST_F(MainFormTest, RecentListsFollowOpensAndSavesAndReachTheirFile)
{
    const QString a = file("a.kpa"), b = file("b.kpa"), c = file("c.kpz");
    for (const QString &p : {a, b}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes a minimal document with one node whose caption is the file's base name and whose
        // page is empty.
        f.write("<chapter>" + QFileInfo(p).baseName().toLatin1()
            + "\r\n<attribute>-1,0,0\r\n<content>\r\n</content>\r\n");
    }
    TMainForm &form = startForm();
    EXPECT_FALSE(form.recentMenu()->isEnabled());
    // Opening a, b and then a again keeps a single a, placed in front of b, in both lists.
    prompter.openPaths = {a, b, a};
    for (int i = 0; i < 3; ++i)
        run(form, "ActionOpen");
    EXPECT_EQ(form.recentMenu()->entries(), QStringList({a, b}));
    EXPECT_EQ(form.recentNewMenu()->entries(), QStringList({a, b}));
    // Each entry's text carries an "&1 " style accelerator in front of the path.
    EXPECT_EQ(form.recentMenu()->actions().first()->text(), "&1 " + a);

    prompter.savePaths.push_back(c);
    run(form, "ActionSaveAs");
    // Save As proposes the current path unchanged. The saved path then enters only the first list.
    EXPECT_EQ(prompter.saveProposals, QStringList({a})); // the current path, unchanged
    EXPECT_EQ(form.recentMenu()->entries(), QStringList({c, a, b}));
    EXPECT_EQ(form.recentNewMenu()->entries(), QStringList({a, b}));

    // Choosing an entry of the first list opens it here.
    form.recentMenu()->actions().at(2)->trigger();
    EXPECT_EQ(form.session().currentPath(), b);
    EXPECT_EQ(captions(form.model()), QStringList({"b"}));
    EXPECT_EQ(form.recentMenu()->entries(), QStringList({b, c, a}));
    EXPECT_EQ(form.recentNewMenu()->entries(), QStringList({b, a}));

    // A missing file is reported and nothing else happens, in either list.
    QFile::remove(a);
    // Index 2 of {b, c, a} is now the removed a. The open is refused with one message, and the
    // current path stays b.
    form.recentMenu()->actions().at(2)->trigger();
    ASSERT_EQ(prompter.messages, QStringList({"ファイルが見つかりませんでした。"}));
    EXPECT_EQ(form.session().currentPath(), b);
    // Index 1 of the second list {b, a} is also a. It only adds a second message.
    form.recentNewMenu()->actions().at(1)->trigger();
    EXPECT_EQ(prompter.messages.size(), 2);

    // Another copy wrote the file meanwhile; at close this copy's entries go on top.
    QFile mru(home() + "/KelpwoodMRU.ini");
    ASSERT_TRUE(mru.open(QIODevice::WriteOnly));
    mru.write("[MRU]\r\nMRU1=/elsewhere/x.kpa\r\n");
    mru.close();
    EXPECT_TRUE(closeForm(form));
    TMainForm &next = startForm();
    // After the close, the next start shows this copy's three entries first and the other copy's
    // entry last, in both lists.
    EXPECT_EQ(next.recentMenu()->entries(), QStringList({a, c, b, "/elsewhere/x.kpa"}));
    EXPECT_EQ(next.recentNewMenu()->entries(), QStringList({a, c, b, "/elsewhere/x.kpa"}));
}

TEST_F(MainFormTest, StartDocumentFromTheCommandLineOrAutoOpen)
{
    const QString doc = file("start.kpa");
    {
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "<chapter>start\r\n<attribute>-1,0,0\r\n<content>\r\npage of start\r\n</content>\r\n");
    }
    // A command-line path that names no file is passed over without a word.
    TMainForm &missing = startForm({file("none.kpa")});
    EXPECT_EQ(missing.windowTitle(), QString("Kelpwood - 新規文書"));
    EXPECT_TRUE(prompter.messages.isEmpty());

    TMainForm &opened = startForm({doc});
    EXPECT_EQ(opened.windowTitle(), "Kelpwood - " + doc);
    EXPECT_EQ(pageText(opened).trimmed(), QString("page of start"));
    EXPECT_TRUE(closeForm(opened));

    // AutoOpen takes the newest recent file.
    QFile ini(home() + "/Kelpwood.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\r\nAutoOpen=TRUE\r\n");
    ini.close();
    TMainForm &autoOpened = startForm();
    EXPECT_EQ(autoOpened.session().currentPath(), doc);
    EXPECT_TRUE(closeForm(autoOpened));
    // Once the newest recent file is gone, AutoOpen falls back to a new document.
    QFile::remove(doc);
    TMainForm &fresh = startForm();
    EXPECT_EQ(fresh.windowTitle(), QString("Kelpwood - 新規文書"));
}

TEST_F(MainFormTest, SecondArgumentPlacesTheWindowTopLeft)
{
    // x.kpa does not exist, so only the second argument matters: it places the window at (10, 10).
    TMainForm &form = startForm({file("x.kpa"), "aa"});
    EXPECT_EQ(form.pos(), QPoint(10, 10));
    // A first start stands at (224, 153) with 833 by 704, as far as the screen allows.
    TMainForm &plain = startForm();
    const QRect available = plain.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(plain.frameGeometry()))
        << available.width() << "x" << available.height() << " frame " << plain.frameGeometry().x()
        << "," << plain.frameGeometry().y() << " " << plain.frameGeometry().width() << "x"
        << plain.frameGeometry().height() << " min " << plain.minimumSizeHint().width();
    // The 20 by 40 allowance leaves room for the frame. Exact position and size are only checked
    // on a screen large enough; otherwise the height must be 704 and the width may shrink.
    if (available.contains(QRect(224, 153, 833 + 20, 704 + 40))) {
        EXPECT_EQ(plain.pos(), QPoint(224, 153));
        EXPECT_EQ(plain.size(), QSize(833, 704));
    } else {
        EXPECT_EQ(plain.height(), 704);
        EXPECT_LE(plain.width(), 833);
    }
}

TEST_F(MainFormTest, ViewTogglesAreKeptForTheNextStart)
{
    {
        TMainForm &form = startForm();
        // Each run flips one toggle. The idle pass brings the widgets and the checked states in
        // line.
        run(form, "ActionShowStatusBar");
        run(form, "ActionShowTitleBar");
        form.idlePass();
        EXPECT_FALSE(form.mainStatusBar()->isVisible());
        EXPECT_FALSE(form.titlePanel()->isVisible());
        EXPECT_FALSE(form.action("ActionShowStatusBar")->isChecked());
        // The ruler toggle was not touched and stays checked.
        EXPECT_TRUE(form.action("ActionShowRuler")->isChecked());
        EXPECT_TRUE(closeForm(form));
    }
    TMainForm &next = startForm();
    EXPECT_FALSE(next.mainStatusBar()->isVisible());
    EXPECT_FALSE(next.titlePanel()->isVisible());
    EXPECT_TRUE(next.action("ActionShowRuler")->isChecked());
    // Running the toggle again after a restart shows the status bar once more.
    run(next, "ActionShowStatusBar");
    EXPECT_TRUE(next.mainStatusBar()->isVisible());
}

TEST_F(MainFormTest, RaisedByAnotherCopyComesBackFromMinimised)
{
    TMainForm &form = startForm();
    form.showMinimized();
    ASSERT_TRUE(form.isMinimized());
    // A raise request from another running copy has to restore a minimised window.
    form.raiseFromAnotherCopy();
    EXPECT_FALSE(form.isMinimized());
}

TEST_F(MainFormTest, SettingsAreAppliedAtStartAndAfterAnOpen)
{
    QFile ini(home() + "/Kelpwood.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings file covers four sections, so one start checks tree, print, general and editor
    // settings together.
    ini.write(
        "[Tree]\r\nIndent=30\r\nFreeSelect=TRUE\r\n[PrnEtc]\r\nHeader=H %F% %F%\r\nCPage=2\r\n"
        "[General]\r\nUseMemory=TRUE\r\n[Editor]\r\nShowTab=TRUE\r\nTabColor=255\r\nFontSize=14\r\n"
        "WordWrap=FALSE\r\nTabInput=TRUE\r\n");
    ini.close();
    TMainForm &form = startForm();
    EXPECT_EQ(form.treeForm()->treeView()->indentation(), 30);
    EXPECT_TRUE(form.appliedSettings().useMemory);
    EXPECT_EQ(form.appliedSettings().print.pageNumberAdjust, 2);
    // With no document path yet, %F% stays literal in the header.
    EXPECT_EQ(form.appliedSettings().print.headerText, QString("H %F% %F%")); // no path yet
    // The footer was not in the file, so the default "Page %P%" applies.
    EXPECT_EQ(form.appliedSettings().print.footerText, QString("Page %P%"));
    kelp::gui::TKelpRichEdit &page = editor(form);
    EXPECT_TRUE(page.editMarks().tabMark().enabled());
    // The stored value 255 is expected to read back as red. The space mark stays off because only
    // ShowTab was set.
    EXPECT_EQ(page.editMarks().tabMark().color(), QColor(Qt::red));
    EXPECT_FALSE(page.editMarks().spaceMark().enabled());
    EXPECT_EQ(page.defaultCharFormat().fontPointSize(), 14);
    EXPECT_EQ(page.lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(page.tabInput());

    const QString doc = file("h.kpa");
    prompter.savePaths.push_back(doc);
    run(form, "ActionSaveAs");
    // A save leaves the applied settings untouched. An open applies them again and fills in the
    // new path.
    EXPECT_EQ(
        form.appliedSettings().print.headerText, QString("H %F% %F%")); // a save applies nothing
    prompter.openPaths.push_back(doc);
    run(form, "ActionOpen");
    // Only the first %F% is replaced by the path; the second one stays literal.
    EXPECT_EQ(form.appliedSettings().print.headerText, "H " + doc + " %F%");
}

TEST_F(MainFormTest, ADocumentThatFailsToReadIsNeverOverwrittenBySave)
{
    // Page text before any node is enough to make the read fail.
    const QString bad = file("bad.kpa");
    const QByteArray junk = "page line before any node\r\n<chapter>x\r\n";
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    TMainForm &form = startForm();
    // The queued No declines the offer that follows the failed read, so nothing is loaded.
    prompter.answers.push_back(Prompter::Answer::No); // do not import it as text
    prompter.openPaths.push_back(bad);
    run(form, "ActionOpen");
    // Exactly one message, and it begins with the failed path. The window stays on an untitled
    // one-node document.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(
        prompter.messages.first().startsWith(bad + "をkelpファイルとして読み込めませんでした。"));
    EXPECT_EQ(form.windowTitle(), QString("Kelpwood - 新規文書"));
    EXPECT_EQ(form.model().nodeCount(), 1);

    typeInPage(form, "new text");
    // The empty path cancels the dialog. The file must still hold exactly the original bytes.
    prompter.savePaths.push_back(QString()); // Save asks for a name instead of writing bad.kpa
    run(form, "ActionSave");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

TEST_F(MainFormTest, ANodeNeverEditedShowsAPlainEmptyPage)
{
    TMainForm &form = startForm();
    TreeNode *first = form.model().focusedNode();
    typeInPage(form, "見出し");
    {
        QTextCursor cursor = editor(form).textCursor();
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(centred);
        cursor.createList(QTextListFormat::ListDecimal);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        editor(form).setTextCursor(cursor);
        editor(form).mergeCurrentCharFormat(bold);
    }
    // The new node has never been edited, so its page must start plain: no list, left-aligned and
    // not bold.
    TreeNode *fresh = addNodeAfterFocus(form);
    clickNode(form, fresh);
    const QTextCursor cursor = editor(form).textCursor();
    EXPECT_EQ(pageText(form), QString());
    EXPECT_FALSE(cursor.currentList());
    // Masks to the horizontal alignment flags, so other alignment bits do not affect the
    // comparison.
    EXPECT_EQ(cursor.blockFormat().alignment()
            & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify),
        Qt::AlignLeft);
    EXPECT_NE(editor(form).currentCharFormat().fontWeight(), QFont::Bold);

    typeInPage(form, "x");
    // Typing on the fresh page must not pick up the bold format from the first node.
    EXPECT_NE(editor(form).textCursor().charFormat().fontWeight(), QFont::Bold);
    clickNode(form, first);
    EXPECT_EQ(pageText(form), QString("見出し"));
}

TEST_F(MainFormTest, TheIdlePassRunsWhenTheEventQueueRunsDry)
{
    TMainForm &form = startForm();
    QAction *save = form.action("ActionSave");
    EXPECT_FALSE(save->isEnabled());
    typeInPage(form, "abc");
    // No explicit idle pass: the event loop runs one before it waits for more events.
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(form.mainStatusBar()->panelText(2), form.editorForm()->caretPositionText());
    // After the three characters of "abc", the caret panel reports the fourth character position.
    EXPECT_TRUE(form.mainStatusBar()->panelText(2).contains("4文字目"));
}

TEST_F(MainFormTest, RulerMarginsAreKeptForTheNextStart)
{
    {
        TMainForm &form = startForm();
        // The margins start at 0.5 and 7.0 on a first start. The changed values must survive a
        // close and a new start.
        EXPECT_DOUBLE_EQ(form.editorForm()->ruler()->leftMargin(), 0.5);
        EXPECT_DOUBLE_EQ(form.editorForm()->ruler()->rightMargin(), 7.0);
        form.editorForm()->ruler()->setLeftMargin(1.5);
        form.editorForm()->ruler()->setRightMargin(12.0);
        EXPECT_TRUE(closeForm(form));
    }
    TMainForm &next = startForm();
    EXPECT_DOUBLE_EQ(next.editorForm()->ruler()->leftMargin(), 1.5);
    EXPECT_DOUBLE_EQ(next.editorForm()->ruler()->rightMargin(), 12.0);
}

TEST_F(MainFormTest, DefaultKeysReachTheCommandsFromThePage)
{
    TMainForm &form = startForm();
    // Shortcuts only fire in the active window, so the test waits for activation first.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    typeInPage(form, "keys");
    form.idlePass();
    const QString path = file("keys.kpa");
    prompter.savePaths.push_back(path);
    // On an untitled document Ctrl+S goes through the save dialog, which takes the queued path.
    QTest::keyClick(form.editorForm()->editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(form.windowTitle(), "Kelpwood - " + path);

    // The document was just saved, so Ctrl+N starts a new one without asking anything.
    QTest::keyClick(form.editorForm()->editor(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form.windowTitle(), QString("Kelpwood - 新規文書"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(MainFormTest, TheTreePaneDockedAnewTakesItsSideSize)
{
    TMainForm &form = startForm();
    // Redocking to the right. processEvents lets the dock layout settle before the sizes are read.
    form.addDockWidget(Qt::RightDockWidgetArea, form.treeForm());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.dockWidgetArea(form.treeForm()), Qt::RightDockWidgetArea);
    // The right side gives the pane a width of about 160, and the bottom gives a height of about
    // 120, each within 4 pixels.
    EXPECT_NEAR(form.treeForm()->width(), 160, 4);
    form.addDockWidget(Qt::BottomDockWidgetArea, form.treeForm());
    QCoreApplication::processEvents();
    EXPECT_NEAR(form.treeForm()->height(), 120, 4);
    // The pane offers no close button.
    EXPECT_FALSE(form.treeForm()->features().testFlag(QDockWidget::DockWidgetClosable));
}

TEST_F(MainFormTest, WithoutANodeThePageTakesNoText)
{
    TMainForm &form = startForm();
    // Deleting the only node leaves the page with nothing to edit. After the idle pass the editor
    // is read-only and panel 0 asks for a node.
    form.model().deleteNode(form.model().focusedNode());
    ASSERT_EQ(form.model().nodeCount(), 0);
    form.idlePass();
    EXPECT_TRUE(editor(form).isReadOnly());
    EXPECT_EQ(form.mainStatusBar()->panelText(0),
        QStringLiteral("ノードがありません。ノードを追加してください。"));
    editor(form).setFocus();
    QTest::keyClicks(&editor(form), QStringLiteral("lost"));
    // The keystrokes typed while the page is read-only are dropped.
    EXPECT_EQ(pageText(form), QString());

    TreeNode *fresh = addNodeAfterFocus(form);
    ASSERT_TRUE(fresh);
    // Focus is set explicitly on the new node. The editor becomes writable again and keeps the
    // typed text.
    form.model().setFocusedNode(fresh);
    EXPECT_FALSE(editor(form).isReadOnly());
    typeInPage(form, QStringLiteral("kept"));
    EXPECT_EQ(pageText(form), QStringLiteral("kept"));
}
