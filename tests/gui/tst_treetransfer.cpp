// The node transfer commands in the main window: copy, cut and paste of nodes, drops on
// the tree, merge and split with their questions, add from file, the menus.
#include "mainformfixture.h"

#include "core/commands/commandtable.h"
#include "core/kpa/nodestream.h"
#include "core/kpa/nodetransfer.h"
#include "core/settings/settingsview.h"
#include "gui/actionregistry.h"
#include "gui/tree/transferactions.h"
#include "gui/tree/treeform.h"
#include "gui/tree/treeview.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

using namespace kelp;
using namespace kelp::gui;
using commands::Command;

namespace {

// Flattens the whole tree into one string so a test can compare it in a single check. Nodes are
// listed in document order. Each is prefixed by one dot per level below the top; the expected
// strings show that top-level nodes have depth 1 and so get no dot. Entries are joined by spaces,
// so A with child B, then sibling C, gives "A .B C".
QString captions(const DocumentModel &m)
{
    QStringList out;
    for (const TreeNode *n : m.documentOrder())
        out << QString(n->depth() - 1, QLatin1Char('.')) + m.caption(n);
    return out.join(QLatin1Char(' '));
}

// Writes the tree warning flag and flushes it, so a form started after this call reads the new
// value. MergeAsksWhenWarningIsOn sets it back on at its end, so later tests start with it on.
void setWarning(bool on)
{
    SettingsView view;
    view.writeBool(settings::Key::Tree_Warning, on);
    view.flush();
}

class TreeTransferTest : public MainFormTest
{
protected:
    // A shown window whose tree holds the captions given (top level), the first focused.
    TMainForm &formWith(const QStringList &names)
    {
        TMainForm &form = startForm();
        DocumentModel &m = form.model();
        // Clearing first makes the tree hold exactly the given names, whatever startForm left in
        // the model.
        m.clear();
        for (const QString &name : names)
            m.setCaption(m.addChild(nullptr), name);
        // Focus and selection both start on the first node, so commands that act on either begin
        // from the same place.
        m.setFocusedNode(m.firstNode());
        m.selectOnly(m.firstNode());
        // The idle pass brings action enabled states up to date before a test reads or triggers
        // them.
        form.idlePass();
        return form;
    }
    // Looks up the window's QAction for a command, the same object the menus and toolbars hold.
    QAction *act(TMainForm &form, Command c) { return form.actionRegistry()->action(c); }
    TreeNode *top(TMainForm &form, int row) { return form.model().topLevelNode(row); }

    // A drop on the tree's viewport at the middle of a node's row (or its top or bottom
    // edge), as the drag-and-drop machinery delivers it.
    void drop(TMainForm &form, QMimeData *data, TreeNode *onto, int edge,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeView *view = form.treeForm()->treeView();
        const QRect r = view->visualRect(form.model().indexFromNode(onto));
        // The y position chooses the drop place. An edge below zero is one pixel inside the row's
        // top (above the node), above zero is one pixel inside its bottom (below the node), and
        // zero is the row's middle (onto the node, as a child).
        const QPoint at(r.center().x(),
            edge < 0       ? r.top() + 1
                : edge > 0 ? r.bottom() - 1
                           : r.center().y());
        // Qt hands a drop only to the widget that took the drag's enter event.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &enter);
        // A move event before the drop lets the view work out its drop position from the point, as
        // it would during a real drag.
        QDragMoveEvent move(at, actions, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &move);
        QDropEvent event(QPointF(at), actions, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view->viewport(), &event);
        // The caller hands the data over; it is deleted here because the stack-built events do not
        // own it.
        delete data;
    }
};

} // namespace

TEST_F(TreeTransferTest, CommandsSitInTheirMenus)
{
    TMainForm &form = formWith({"A"});
    QMenu *treeMenu = form.findChild<QMenu *>(QStringLiteral("MenuTree"));
    ASSERT_TRUE(treeMenu);
    // The three commands must sit in both the Tree menu of the menu bar and the tree's context
    // menu; int(c) names the missing one on failure.
    for (QMenu *menu : {treeMenu, form.treeForm()->contextMenu()}) {
        for (const Command c :
            {Command::AddFromFile, Command::TreeMergeNode, Command::TreeSplitNode})
            EXPECT_TRUE(menu->actions().contains(act(form, c))) << int(c);
    }
    EXPECT_EQ(act(form, Command::AddFromFile)->text(), QString("ファイルから追加(&F)..."));
    // The clipboard commands and NodeCopy appear only in the context menu check, routed to the
    // tree from there.
    for (const Command c : {Command::Copy, Command::Cut, Command::Paste, Command::NodeCopy})
        EXPECT_TRUE(form.treeForm()->contextMenu()->actions().contains(act(form, c)));
}

TEST_F(TreeTransferTest, PasteWaitsForACopyAndPutsNodesUnderTheFocusedNode)
{
    TMainForm &form = formWith({"A", "B"});
    form.model().addChild(top(form, 0));
    // With nothing copied yet, the tree's own paste is disabled.
    EXPECT_FALSE(act(form, Command::TreePaste)->isEnabled());
    // The window's Paste follows the control with focus, so the tree must hold focus before its
    // state means anything.
    form.treeForm()->treeView()->setFocus();
    form.idlePass();
    // Paste is still disabled here because nothing has been copied.
    EXPECT_FALSE(act(form, Command::Paste)->isEnabled());
    act(form, Command::Copy)->trigger(); // the window's copy, handed on to the tree
    // Moving focus to B makes B the parent of what is pasted.
    form.model().setFocusedNode(top(form, 1));
    form.idlePass();
    ASSERT_TRUE(act(form, Command::Paste)->isEnabled());
    act(form, Command::Paste)->trigger();
    // The copy took A together with the child added above, which keeps its default caption.
    // Pasting appends both under B, one and two levels down.
    EXPECT_EQ(captions(form.model()), "A .新規ノード B .A ..新規ノード");
    // A paste marks the session as modified.
    EXPECT_TRUE(form.session().isModified());
}

// A drag within the tree moves the nodes; with Ctrl held it copies them. The drop place
// comes from where on the row the mouse is.
TEST_F(TreeTransferTest, DropsWithinTheTree)
{
    // One drop scenario: the edge is -1 for above, 0 for onto and 1 for below, and the tree is the
    // expected captions afterwards.
    struct Case
    {
        const char *name;
        int edge;
        Qt::KeyboardModifiers modifiers;
        const char *tree;
    };
    const Case cases[] = {
        {"move on", 0, Qt::NoModifier, "B .A C"},
        {"copy on", 0, Qt::ControlModifier, "A B .A C"},
        {"move above", -1, Qt::NoModifier, "B A C"},
        {"move below", 1, Qt::NoModifier, "B A C"},
        {"copy below", 1, Qt::ControlModifier, "A B A C"},
    };
    for (const Case &c : cases) {
        TMainForm &form = formWith({"A", "B", "C"});
        // The id is read before the drop. Afterwards a node with that id must still exist, whether
        // A was moved or copied.
        const qint32 idA = top(form, 0)->data().id;
        auto &transfer = form.transferActions()->transfer();
        TreeNode *b = top(form, 1);
        // The dragged node is the selected one.
        drop(form, transfer.mimeData({top(form, 0)}), c.edge < 0 ? top(form, 2) : b, c.edge,
            c.modifiers);
        EXPECT_EQ(captions(form.model()), QString::fromUtf8(c.tree)) << c.name;
        // Without Ctrl the drop is a move. A copy adds one node, so the count goes from 3 to 4.
        const bool moved = !(c.modifiers & Qt::ControlModifier);
        EXPECT_EQ(form.model().nodeById(idA) != nullptr, true) << c.name;
        EXPECT_EQ(form.model().nodeCount(), moved ? 3 : 4) << c.name;
    }
}

TEST_F(TreeTransferTest, ACollapsedNodeOpensWhileTheDragRestsOnIt)
{
    TMainForm &form = formWith({"A", "B"});
    TreeNode *b = top(form, 1);
    form.model().addChild(b);
    // B gets a child and is collapsed, so there is something for the drag to open.
    form.model().setExpanded(b, false);
    QTreeView *view = form.treeForm()->treeView();
    const QPoint at = view->visualRect(form.model().indexFromNode(b)).center();
    // The drop helper is not used here because no drop follows, so the data is owned locally and
    // freed at the end.
    std::unique_ptr<QMimeData> data(form.transferActions()->transfer().mimeData({top(form, 0)}));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // Right after the move event B is still collapsed; it opens only after the drag has rested on
    // it for a while.
    EXPECT_FALSE(b->isExpanded());
    // Waits up to 3000 ms for B to expand.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->isExpanded(); }, 3000));
    // A leave event ends the drag, so the view holds no pending drag state when the test ends.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->viewport(), &leave);
}

// Node data from another copy of the program is built anew, even without Ctrl; a drop
// below the last row has no place and inserts nothing.
TEST_F(TreeTransferTest, DropsFromElsewhere)
{
    TMainForm &form = formWith({"A", "B"});
    // A second model with its own NodeTransfer produces node data that comes from outside this
    // form's model.
    DocumentModel other;
    NodeTransfer otherTransfer(other);
    other.setCaption(other.addChild(nullptr), "O");
    // Dropped on A's bottom edge without Ctrl, O is inserted between A and B. The other model
    // still has its node, so this was a copy and not a move.
    drop(form, otherTransfer.mimeData({other.firstNode()}), top(form, 0), 1);
    EXPECT_EQ(captions(form.model()), "A O B");
    EXPECT_EQ(other.nodeCount(), 1);

    // A payload under the node mime type that the node stream cannot read.
    auto *corrupt = new QMimeData;
    corrupt->setData(QString::fromLatin1(nodestream::MimeType),
        nodestream::wrap("\x02\x00\x00\x00\x00\x00\x00\x00"));
    // The unreadable drop reports the anchor-missing message through the prompter and leaves the
    // tree as it was.
    drop(form, corrupt, top(form, 0), 0);
    EXPECT_EQ(prompter.messages.value(0), nodestream::anchorMissingMessage());
    EXPECT_EQ(captions(form.model()), "A O B");
}

TEST_F(TreeTransferTest, FilesDroppedBelowANode)
{
    TMainForm &form = formWith({"X", "Y"});
    QStringList names;
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        QFile f(file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds one line: a dot, the upper-cased first letter of its name, and CRLF. As
        // the expected tree shows, each file is added as one node named by that letter.
        f.write("." + QByteArray(name).left(1).toUpper() + "\r\n");
        names << f.fileName();
    }
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &n : names)
        urls << QUrl::fromLocalFile(n);
    data->setUrls(urls);
    // Dropped on X's bottom edge, the three files are added in list order between X and Y.
    drop(form, data, top(form, 0), 1);
    EXPECT_EQ(captions(form.model()), "X A B C Y");
    // Painting is enabled again after the drop, so no suspension of updates during the adds is
    // left in place.
    EXPECT_TRUE(form.treeForm()->treeView()->updatesEnabled());
}

TEST_F(TreeTransferTest, MergeAsksWhenWarningIsOn)
{
    // The same merge runs twice, once with the question enabled and once without it.
    for (const bool warning : {true, false}) {
        setWarning(warning);
        TMainForm &form = formWith({"A", "B"});
        DocumentModel &m = form.model();
        top(form, 1)->data().content = {"plain b"};
        // B is added to the selection while A stays selected from formWith, so the merge joins A
        // and B.
        m.selectNode(top(form, 1));
        form.idlePass();
        // Only messages from the merge should be counted.
        prompter.messages.clear();
        if (warning) {
            // Answering No must leave both nodes in place; Yes is then queued for the real merge.
            prompter.answers = {ScriptedPrompter::Answer::No};
            run(form, "ActionTreeMergeNode");
            EXPECT_EQ(prompter.messages,
                QStringList {"ノードを結合します。この操作は元に戻せません。\r\nよろしいですか？"});
            EXPECT_EQ(m.topLevelCount(), 2);
            prompter.answers = {ScriptedPrompter::Answer::Yes};
        }
        // Text typed into A's page shows that A's page comes first in the merged result.
        typeText(&editor(form), "a ");
        run(form, "ActionTreeMergeNode");
        EXPECT_EQ(captions(m), "A") << warning;
        // A plain text page shows its line ends as paragraphs, as it does on its own.
        EXPECT_EQ(pageText(form), "a plain b\n") << warning;
        form.idlePass();
        // With a single node left, merge is disabled after the idle pass.
        EXPECT_FALSE(act(form, Command::TreeMergeNode)->isEnabled());
    }
    setWarning(true);
}

TEST_F(TreeTransferTest, SplitAtTheCaretLeavesTheClipboardAlone)
{
    // The warning is on, so the split asks its question, which is then answered Yes.
    setWarning(true);
    TMainForm &form = formWith({"節", "Y"});
    typeText(&editor(form), "abcdef");
    QTextCursor c = editor(form).textCursor();
    // The caret is placed between "ab" and "cdef", which is where the page is split.
    c.setPosition(2);
    editor(form).setTextCursor(c);
    // Known clipboard text shows that the split does not go through the clipboard.
    QApplication::clipboard()->setText("mine");
    prompter.answers = {ScriptedPrompter::Answer::Yes};
    run(form, "ActionTreeSplitNode");
    EXPECT_EQ(prompter.messages.value(0),
        "ノードを分割します。この操作は元に戻せません。\r\nよろしいですか？");
    // The new node follows the split node and takes its caption with "2" appended.
    EXPECT_EQ(captions(form.model()), "節 節2 Y");
    // Focus moves to the new node, which holds the text after the caret, with the caret at its
    // start.
    EXPECT_EQ(form.model().focusedNode(), top(form, 1));
    EXPECT_EQ(pageText(form), "cdef");
    EXPECT_EQ(editor(form).textCursor().position(), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "mine");
    form.model().setFocusedNode(top(form, 0));
    // The original node keeps the text before the caret.
    EXPECT_EQ(pageText(form), "ab");
}

// Each chosen file goes below the node focused at that moment; a document read moves the
// focus to the first node, so the text file after it lands there.
TEST_F(TreeTransferTest, AddFromFileFollowsTheFocus)
{
    TMainForm &form = formWith({"X", "Y"});
    // Focus starts on Y, so the first file chosen goes under Y.
    form.model().setFocusedNode(top(form, 1));
    QFile doc(file("d.kpa"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    // A document with a single chapter, D.
    doc.write("<chapter>D\r\n<attribute>-1,1,0\r\n<content>\r\n</content>\r\n");
    doc.close();
    QFile text(file("t.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(".T\r\n");
    text.close();
    // One open dialog returns three paths. The document goes under Y. The missing file raises a
    // warning. The document read has moved the focus to X, so T goes under X.
    prompter.openPathLists = {{doc.fileName(), file("missing.txt"), text.fileName()}};
    run(form, "ActionAddFromFile");
    EXPECT_EQ(captions(form.model()), "X .T Y .D");
    EXPECT_EQ(prompter.messages.size(), 1); // the missing file's warning
}

TEST_F(TreeTransferTest, OutlineCopyPutsPlainText)
{
    TMainForm &form = formWith({"Doc"});
    form.model().setCaption(form.model().addChild(top(form, 0)), "Part");
    // NodeCopy puts an outline on the clipboard: one CRLF line per node, numbered by position,
    // with the child numbered "1-1".
    run(form, "ActionNodeCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "1,Doc\r\n1-1,Part\r\n");
}
