/*
 * Tests the tree pane's command actions through TreeTestWindow: each case builds an outline,
 * focuses or selects nodes, triggers an action by its object name and compares w.dump() with an
 * expected text. In that text indentation gives depth, "+" marks an expanded node, "*" the focused
 * one and "[n]" a node's image index. Each action is checked against the command definitions,
 * which are looked up in the Tree pane first and then the Main pane, and the menus are checked
 * against fixed entry lists. The sort tests drive the modal TSortDlg through whenSortDialogOpens,
 * which must be called before the trigger because the dialog blocks inside it until it closes.
 */
#include "commandcheck.h"
#include "treetestwindow.h"

#include "gui/tree/nodeimages.h"
#include "gui/tree/sortdlg.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace kelp;
using namespace kelp::gui;

namespace {

// Works the sort dialog once it is up; a dialog left open is closed after a while so
// that a failing case does not hang.
void whenSortDialogOpens(std::function<void(TSortDlg &)> work)
{
    // A zero-delay timer fires only once an event loop runs, and here that loop is the dialog's
    // own, started by the trigger. So the callback finds the dialog as the active modal widget.
    QTimer::singleShot(0, [work] {
        auto *dialog = qobject_cast<TSortDlg *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the sort dialog did not open";
            return;
        }
        work(*dialog);
    });
    // Watchdog: if any modal dialog is still open after 5 s, it is rejected so that exec returns
    // and the case fails instead of hanging.
    QTimer::singleShot(5000, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the sort dialog was left open";
            dialog->reject();
        }
    });
}

// A check box or radio button takes clicks on its indicator and label only.
void clickIndicator(QWidget *button)
{
    // QTest clicks at the widget's centre by default, and that can miss a wide button's indicator.
    // Six pixels from the left edge at half height lands on it.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Flattens a menu into texts, with "-" for each separator, so a whole menu compares in one
// EXPECT_EQ.
QStringList menuEntries(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST(TreeActions, CaptionsHintsAndMenuOrder)
{
    TreeTestWindow w;
    // Each action is matched to a command definition by its Latin-1 object name.
    for (QAction *a : w.actions->allActions()) {
        const QByteArray name = a->objectName().toLatin1();
        const kelp::commands::CommandDef *def
            = kelp::commands::findCommand(kelp::commands::Pane::Tree, name);
        // Actions that are not tree commands fall back to the Main pane's table.
        if (!def)
            def = kelp::commands::findCommand(kelp::commands::Pane::Main, name);
        // Stops at the first action with no definition and prints its name.
        ASSERT_TRUE(def) << name.constData();
        kelptest::expectTableRow(a, def->command);
        EXPECT_TRUE(a->shortcut().isEmpty()) << "tree commands have no default key";
        EXPECT_TRUE(w.window.actions().contains(a));
    }
    // The action count is pinned, so adding an action means updating this number too.
    EXPECT_EQ(w.actions->allActions().size(), 13 + 9);

    QMenu menu;
    w.actions->fillTreeMenu(&menu);
    // The "-" entries group the commands; the whole list is also what the context menu must show
    // below.
    EXPECT_EQ(menuEntries(menu),
        QStringList({"名前の変更(&N)", "イメージ変更(&G)", "-", "ノード挿入(&I)", "ノード追加(&A)",
            "子ノード追加(&C)", "-", "前へ移動(&1)", "後ろへ移動(&2)", "上へ移動(&3)",
            "下へ移動(&4)", "-", "ノード削除(&D)", "-", "ノード以下を全て展開(&E)", "-",
            "ソート(&H)..."}));
    QMenu images;
    w.actions->fillImageMenu(&images);
    EXPECT_EQ(menuEntries(images),
        QStringList({"なし(&0)", "イメージ1(&1)", "イメージ2(&2)", "イメージ3(&3)", "イメージ4(&4)",
            "イメージ5(&5)", "イメージ6(&6)", "イメージ7(&7)", "イメージ8(&8)"}));
    // The form's context menu holds exactly the entries that fillTreeMenu puts in a fresh menu.
    EXPECT_EQ(menuEntries(*w.form->contextMenu()), menuEntries(menu));
}

TEST(TreeActions, MovesWithTheirEnabledStates)
{
    struct Case
    {
        const char *focus;
        const char *action;
        bool enabled;
        const char *expected;
    };
    // All cases start from A(A1, A2), B. For example, MoveDown on A2 makes it the last child of
    // its previous sibling A1; MoveDown on B puts it under A; MoveUp on A1 places it right after
    // its parent A. A move with no sibling or parent in its direction is disabled.
    const Case cases[] = {
        {"A1", "ActionMovePrev", false, nullptr},
        {"A2", "ActionMovePrev", true, "A +\n  A2 *\n  A1\nB"},
        {"A2", "ActionMoveNext", false, nullptr},
        {"A1", "ActionMoveNext", true, "A +\n  A2\n  A1 *\nB"},
        {"A1", "ActionMoveDown", false, nullptr},
        {"A2", "ActionMoveDown", true, "A +\n  A1 +\n    A2 *\nB"},
        {"B", "ActionMoveDown", true, "A +\n  A1\n  A2\n  B *"},
        {"A", "ActionMoveUp", false, nullptr},
        {"A1", "ActionMoveUp", true, "A +\n  A2\nA1 *\nB"},
        {"A", "ActionMoveNext", true, "B\nA + *\n  A1\n  A2"},
        {"B", "ActionMovePrev", true, "B *\nA +\n  A1\n  A2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " " + c.action);
        // A fresh window per case keeps the cases independent.
        TreeTestWindow w;
        w.build({"A", "  A1", "  A2", "B"});
        w.focus(w.node(QString::fromUtf8(c.focus)));
        EXPECT_EQ(w.enabled(c.action), c.enabled);
        // For a disabled case only the enabled state is checked.
        if (!c.enabled)
            continue;
        ASSERT_TRUE(w.trigger(c.action));
        EXPECT_EQ(w.dump(), QString::fromUtf8(c.expected));
        // After a move, the moved node is the only one selected.
        EXPECT_EQ(w.selected(), QStringList {QString::fromUtf8(c.focus)});
        EXPECT_TRUE(w.model.treeModified());
        // The moved node is in view.
        EXPECT_TRUE(w.view()->visualRect(w.index(QString::fromUtf8(c.focus))).isValid());
    }

    // Round trip: MoveDown puts A2 under A1, then MoveUp places it right after A1. A1 keeps its
    // "+" even though it no longer has children.
    TreeTestWindow w;
    w.build({"A", "  A1", "  A2", "B"});
    w.focus(w.node("A2"));
    ASSERT_TRUE(w.trigger("ActionMoveDown"));
    ASSERT_TRUE(w.trigger("ActionMoveUp"));
    EXPECT_EQ(w.dump(), QStringLiteral("A +\n  A1 +\n  A2 *\nB")) << "back after A1";

    // With no focused node, all four move commands are disabled.
    w.model.setFocusedNode(nullptr);
    for (const char *name : {"ActionMovePrev", "ActionMoveNext", "ActionMoveUp", "ActionMoveDown"})
        EXPECT_FALSE(w.enabled(name)) << name;
}

TEST(TreeActions, SiblingFocusStepsKeepTheSelection)
{
    TreeTestWindow w;
    w.build({"A", "B", "C"});
    w.focus(w.node("B"));
    // selectNode adds A without moving the focus, so B and A are selected.
    w.model.selectNode(w.node("A"));
    // NextFocus moves the focus from B to C but leaves the selection at A and B.
    ASSERT_TRUE(w.trigger("ActionNextFocus"));
    EXPECT_EQ(w.model.focusedNode(), w.node("C"));
    EXPECT_EQ(w.selected(), QStringList({"A", "B"}));
    ASSERT_TRUE(w.trigger("ActionNextFocus"));
    // The trigger still reports success when there is no next sibling.
    EXPECT_EQ(w.model.focusedNode(), w.node("C")) << "no next sibling: nothing happens";
    w.focus(w.node("A"));
    ASSERT_TRUE(w.trigger("ActionPrevFocus"));
    EXPECT_EQ(w.model.focusedNode(), w.node("A"));
    w.focus(w.node("C"));
    ASSERT_TRUE(w.trigger("ActionPrevFocus"));
    EXPECT_EQ(w.model.focusedNode(), w.node("B"));
    // Focus steps never count as a change to the tree.
    EXPECT_FALSE(w.model.treeModified());
}

TEST(TreeActions, ExpandAllOpensEverySelectedSubtree)
{
    TreeTestWindow w;
    w.build({"A", "  A1", "    A1a", "B", "  B1", "C", "  C1"});
    // Collapses every node first; nextNode walks all nodes, hidden ones included.
    for (TreeNode *n = w.model.firstNode(); n; n = w.model.nextNode(n))
        w.model.setExpanded(n, false);
    w.focus(w.node("A"));
    w.model.selectNode(w.node("C"));
    // The selection is A and C. A and its descendant A1 open, the leaf A1a gets no "+", the
    // unselected B stays closed and C opens.
    ASSERT_TRUE(w.trigger("ActionExpandAll"));
    EXPECT_EQ(w.dump(), QStringLiteral("A + *\n  A1 +\n    A1a\nB\n  B1\nC +\n  C1"));
    EXPECT_TRUE(w.view()->isExpanded(w.index("A1")));
    EXPECT_FALSE(w.view()->isExpanded(w.index("B")));
    EXPECT_TRUE(w.view()->isExpanded(w.index("C")));

    // The "*" key does the same for the focused node.
    w.focus(w.node("B"));
    // With the focus on B, the asterisk key expands B.
    QTest::keyClick(w.view(), Qt::Key_Asterisk);
    EXPECT_TRUE(w.node("B")->isExpanded());
    EXPECT_EQ(w.expandedMismatches(), QStringList());
    w.model.clearSelection();
    // Without a selection the command is disabled.
    EXPECT_FALSE(w.enabled("ActionExpandAll"));
}

TEST(TreeActions, ImageCommandsSetTheFocusedNodesImage)
{
    TreeTestWindow w;
    w.build({"A", "B"});
    // Counts the imageCommandShown emissions; each carries the triggered action.
    QSignalSpy shown(w.actions, &TreeActions::imageCommandShown);
    // The built tree has A focused; ActionImage3 gives it image index 2, shown as "[2]".
    ASSERT_TRUE(w.trigger("ActionImage3"));
    EXPECT_EQ(w.dump(), QStringLiteral("A [2] *\nB"));
    EXPECT_TRUE(w.model.treeModified());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].value<QAction *>(), w.actions->action(QStringLiteral("ActionImage3")));
    EXPECT_TRUE(w.actions->action(QStringLiteral("ActionImage3"))->isChecked());
    EXPECT_FALSE(w.actions->action(QStringLiteral("ActionNoImage"))->isChecked());

    // The image the node already has changes nothing, not even the modified state.
    w.model.setTreeModified(false);
    ASSERT_TRUE(w.trigger("ActionImage3"));
    EXPECT_FALSE(w.model.treeModified());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(w.actions->action(QStringLiteral("ActionImage3"))->isChecked());

    // The ticks follow the focus.
    w.click("B");
    // updateActions refreshes the check marks for the newly focused B, which has no image.
    w.actions->updateActions();
    EXPECT_TRUE(w.actions->action(QStringLiteral("ActionNoImage"))->isChecked());
    // ActionImage8 gives B index 7; ActionNoImage then removes A's image, and A loses its bracket.
    ASSERT_TRUE(w.trigger("ActionImage8"));
    w.click("A");
    ASSERT_TRUE(w.trigger("ActionNoImage"));
    EXPECT_EQ(w.dump(), QStringLiteral("A *\nB [7]"));

    // Every command carries its picture; the eight pictures differ from each other.
    QList<QImage> pictures;
    // Runs from -1 (no image) through UserImageCount - 1, so UserImageCount + 1 icons. Each one,
    // rendered at 16x16, must be non-null and differ from every icon before it, the no-image icon
    // included.
    for (int i = -1; i < UserImageCount; ++i) {
        const QImage img = w.actions->imageAction(i)->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(img.isNull());
        EXPECT_FALSE(pictures.contains(img)) << "image " << i;
        pictures << img;
    }
}

TEST(TreeActions, SortThroughTheDialog)
{
    struct Case
    {
        QStringList outline;
        const char *focus;
        bool siblings;
        bool recursive;
        bool reverse;
        const char *expected;
    };
    // Siblings sorts the focused node among its siblings; children sorts its children; recursive
    // also sorts the deeper levels; reverse sorts descending. Without recursive, z and y stay
    // unsorted. The first and last cases show that case is ignored ("A" before "b", "abc" before
    // "ABD"), with the kanji caption last.
    const Case cases[] = {
        {{"b", "A", "c"}, "b", true, false, false, "A\nb *\nc"},
        {{"b", "A", "c"}, "b", true, false, true, "c\nb *\nA"},
        {{"P", "  b", "    z", "    y", "  A", "  c"}, "P", false, false, false,
            "P + *\n  A\n  b +\n    z\n    y\n  c"},
        {{"P", "  b", "    z", "    y", "  A", "  c"}, "P", false, true, false,
            "P + *\n  A\n  b +\n    y\n    z\n  c"},
        {{"x", "  日本", "  abc", "  ABD", "  ab"}, "x", false, false, false,
            "x + *\n  ab\n  abc\n  ABD\n  日本"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        TreeTestWindow w;
        w.build(c.outline);
        w.focus(w.node(QString::fromUtf8(c.focus)));
        // Registered before the trigger, since the trigger only returns once the dialog has
        // closed.
        whenSortDialogOpens([&c](TSortDlg &d) {
            clickIndicator(c.siblings ? d.siblingsChoice() : d.childrenChoice());
            if (c.recursive)
                clickIndicator(d.recursiveBox());
            if (c.reverse)
                clickIndicator(d.reverseBox());
            // OK closes the dialog and applies the chosen sort.
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(w.trigger("ActionSortNode"));
        EXPECT_EQ(w.dump(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(w.model.treeModified());
        EXPECT_EQ(w.expandedMismatches(), QStringList());
    }
}

TEST(TreeActions, SortDialogChoicesFollowTheTree)
{
    struct Case
    {
        const char *focus;
        bool children, siblings;
    };
    // "P" has children and no sibling; "a" has siblings and no children; "Q" has both.
    const Case cases[] = {{"P", true, false}, {"a", false, true}, {"Q", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        TreeTestWindow w;
        w.build({"P", "  a", "  Q", "    q"});
        w.focus(w.node(QString::fromUtf8(c.focus)));
        // Set by the callback, to prove that the dialog really opened.
        bool seen = false;
        whenSortDialogOpens([&](TSortDlg &d) {
            seen = true;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("ソート設定"));
            EXPECT_EQ(d.childrenChoice()->isEnabled(), c.children);
            EXPECT_EQ(d.siblingsChoice()->isEnabled(), c.siblings);
            EXPECT_EQ(d.childrenChoice()->isChecked(), c.children);
            EXPECT_EQ(d.siblingsChoice()->isChecked(), !c.children);
            EXPECT_FALSE(d.recursiveBox()->isChecked());
            EXPECT_FALSE(d.reverseBox()->isChecked());
            EXPECT_EQ(d.cancelButton()->text(), QStringLiteral("キャンセル"));
            // Cancel by the keyboard.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        // Captured so the check after the cancel can compare the whole tree.
        const QString before = w.dump();
        ASSERT_TRUE(w.trigger("ActionSortNode"));
        EXPECT_TRUE(seen);
        EXPECT_EQ(w.dump(), before);
        // A cancelled dialog leaves the tree and its modified flag untouched.
        EXPECT_FALSE(w.model.treeModified());
    }

    TreeTestWindow w;
    // Deleting B leaves "only" with no children and no siblings, so there is nothing to sort.
    w.build({"only", "B"});
    w.model.deleteNode(w.node("B"));
    w.focus(w.node("only"));
    EXPECT_FALSE(w.enabled("ActionSortNode")) << "no children, no siblings";
}
