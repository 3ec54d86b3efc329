/*
 * Tests the tree pane's widgets: the TreeView, its dock form, the NodeDelegate's fonts and
 * painting, the caption editor, the selection rules, the tooltips and the context menu. Each case
 * drives the view with QTest mouse and key events at row positions from w.at. It then checks the
 * model's focus and selection, w.dump() and the view's own state. Caption edits commit through a
 * queued call and repaints come later, so several steps process events before they check. The last
 * test grabs row pixels and counts coloured or dark ones to compare painted images and fonts.
 */
#include "treetestwindow.h"

#include "core/model/siblingselectionmodel.h"
#include "core/settings/appliedsettings.h"
#include "gui/tree/captionedit.h"
#include "gui/tree/nodedelegate.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <functional>

using namespace kelp;
using namespace kelp::gui;
using settings::Key;

namespace {

// The open caption editor; closed ones wait hidden for their deferred deletion.
QLineEdit *captionEditor(const TreeTestWindow &w)
{
    // Caption editors are found by object name among the viewport's children. A closed one can
    // linger hidden until its deferred deletion, so the first visible one wins; with none, the
    // result is nullptr.
    const auto edits = w.viewport()->findChildren<QLineEdit *>(QStringLiteral("CaptionEditor"));
    for (QLineEdit *e : edits) {
        if (e->isVisible())
            return e;
    }
    return nullptr;
}

// The item delegate commits an edit on Return through a queued call.
void pressKey(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    // Runs the queued commit so the checks that follow see the committed caption.
    QCoreApplication::processEvents();
}

// Text as an input method commits it: the way Japanese reaches an editor.
void commitText(QWidget *widget, const QString &text)
{
    // An input method event with only a commit string inserts finished text, which key events
    // cannot produce for Japanese.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(TreePane, ShowsTheModelWithTheFocusedNodeCurrentAndBold)
{
    TreeTestWindow w;
    w.build({"A", "  A1", "  A2", "B"});
    EXPECT_EQ(w.view()->objectName(), QStringLiteral("TreeView"));
    EXPECT_EQ(w.form->objectName(), QStringLiteral("TreeForm"));
    // The pane is a dock widget that can float but cannot be closed.
    EXPECT_FALSE(w.form->features() & QDockWidget::DockWidgetClosable) << "no close button";
    EXPECT_TRUE(w.form->features() & QDockWidget::DockWidgetFloatable);
    // The view and the model share one selection model, so a selection made on either side is seen
    // on the other.
    EXPECT_EQ(w.view()->selectionModel(), w.model.selectionModel());
    EXPECT_TRUE(w.view()->isExpanded(w.index("A")));

    const QFont base = w.view()->font();
    NodeDelegate *d = w.form->delegate();
    // After build, A is focused and so its caption font is bold.
    EXPECT_TRUE(d->captionFont(w.index("A"), base).bold());
    EXPECT_FALSE(d->captionFont(w.index("B"), base).bold());

    w.click("B");
    EXPECT_EQ(w.model.focusedNode(), w.node("B"));
    EXPECT_EQ(w.selected(), QStringList {"B"});
    EXPECT_TRUE(d->captionFont(w.index("B"), base).bold());
    EXPECT_FALSE(d->captionFont(w.index("A"), base).bold()) << "the old node is drawn normal again";

    // With A expanded, Up from B reaches A2; the focus and the selection move together.
    QTest::keyClick(w.view(), Qt::Key_Up);
    EXPECT_EQ(w.model.focusedNode(), w.node("A2"));
    EXPECT_EQ(w.selected(), QStringList {"A2"});
}

TEST(TreePane, NewNodeCommandsPlaceFocusAndEditTheCaption)
{
    struct Case
    {
        const char *action;
        const char *expected;
    };
    const Case cases[] = {
        {"ActionInsertNode", "A +\n  A1\n  typed *\n  A2\nB"},
        {"ActionAddNode", "A +\n  A1\n  A2\n  typed *\nB"},
        {"ActionAddChildNode", "A +\n  A1\n  A2 +\n    typed *\nB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        TreeTestWindow w;
        w.build({"A", "  A1", "  A2", "B"});
        w.focus(w.node("A2"));
        // Read before the trigger; the new node must take exactly this id.
        const qint32 nextId = w.model.nextId();
        ASSERT_TRUE(w.trigger(c.action));
        TreeNode *created = w.model.focusedNode();
        ASSERT_TRUE(created);
        EXPECT_EQ(w.model.caption(created), QStringLiteral("新規ノード"));
        EXPECT_EQ(created->data().id, nextId);
        // An image index of -1 means no image.
        EXPECT_EQ(created->data().imageIndex, -1);
        EXPECT_TRUE(created->data().content.isEmpty());
        EXPECT_TRUE(w.model.treeModified());

        // TreeEdit is on by default: the caption editor is open on the new node.
        ASSERT_TRUE(w.view()->isEditing());
        QLineEdit *edit = captionEditor(w);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), QStringLiteral("新規ノード"));
        // The dump then shows only "typed", so the editor opens with the whole caption selected.
        QTest::keyClicks(edit, QStringLiteral("typed"));
        pressKey(edit, Qt::Key_Return);
        EXPECT_FALSE(w.view()->isEditing());
        EXPECT_EQ(w.dump(), QString::fromUtf8(c.expected));
    }
}

TEST(TreePane, AddOnAnEmptyTreeAndWithoutTreeEdit)
{
    {
        TreeTestWindow w;
        // On an empty tree, Add creates a single top-level node, which becomes focused and opens
        // for editing.
        ASSERT_TRUE(w.trigger("ActionAddNode"));
        EXPECT_EQ(w.model.topLevelCount(), 1);
        EXPECT_EQ(w.dump(), QStringLiteral("新規ノード *"));
        EXPECT_TRUE(w.view()->isEditing());
    }
    {
        TreeSettingScope noEdit(Key::Tree_TreeEdit, false);
        TreeTestWindow w;
        w.build({"A"});
        ASSERT_TRUE(w.trigger("ActionAddNode"));
        // With TreeEdit off, Add still focuses the new node but opens no editor.
        EXPECT_EQ(w.dump(), QStringLiteral("A\n新規ノード *"));
        EXPECT_FALSE(w.view()->isEditing());
    }
    {
        // An insert on an empty tree goes first at the top level with nothing focused.
        TreeSettingScope noEdit(Key::Tree_TreeEdit, false);
        TreeTestWindow w;
        w.build({"A", "B"});
        w.model.setFocusedNode(nullptr);
        ASSERT_TRUE(w.trigger("ActionInsertNode"));
        EXPECT_EQ(w.dump(), QStringLiteral("新規ノード *\nA\nB"));
    }
}

TEST(TreePane, DeleteAsksAndChoosesTheNextFocus)
{
    struct Case
    {
        QStringList outline;
        QStringList select;
        const char *expected;
    };
    const QStringList three {"P", "  a", "  b", "  c", "Q"};
    // The next focus goes to the next sibling, else the previous sibling, else the parent, else
    // the next top-level node. Deleting every node leaves one new node. For example, deleting b
    // from a, b, c focuses c; deleting b and c focuses a; deleting X and Y around M focuses M.
    const Case cases[] = {
        {three, {"b"}, "P +\n  a\n  c *\nQ"},
        {three, {"c"}, "P +\n  a\n  b *\nQ"},
        {three, {"a", "b", "c"}, "P + *\nQ"},
        {three, {"b", "c"}, "P +\n  a *\nQ"},
        {{"only"}, {"only"}, "新規ノード *"},
        {{"X", "Y"}, {"X", "Y"}, "新規ノード *"},
        {{"X", "  x1", "Y"}, {"X"}, "Y *"},
        {{"X", "M", "Y"}, {"X", "Y"}, "M *"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        TreeTestWindow w;
        ScriptedPrompter prompter;
        prompter.answers = {Prompter::Answer::Yes};
        w.build(c.outline);
        w.model.clearSelection();
        // Focuses the first listed node, then selects all the listed ones.
        w.model.setFocusedNode(w.node(c.select.first()));
        for (const QString &s : c.select)
            w.model.selectNode(w.node(s));
        w.model.setTreeModified(false);
        ASSERT_TRUE(w.trigger("ActionDeteleNode"));
        // Exactly one question is asked, with this text and its CR-LF line break.
        EXPECT_EQ(prompter.asked,
            QStringList {QStringLiteral(
                "ノードを削除します。この操作は元に戻せません。\r\nよろしいですか？")});
        EXPECT_EQ(w.dump(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(w.model.treeModified());
        // Whatever node receives the focus is also selected.
        EXPECT_TRUE(w.model.isSelected(w.model.focusedNode()));
    }
}

TEST(TreePane, DeleteAnsweredNoOrWithoutWarning)
{
    {
        TreeTestWindow w;
        ScriptedPrompter prompter;
        // Answering No still counts as a successful trigger, but nothing is deleted and nothing is
        // marked modified.
        prompter.answers = {Prompter::Answer::No};
        w.build({"A", "B"});
        ASSERT_TRUE(w.trigger("ActionDeteleNode"));
        EXPECT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(w.dump(), QStringLiteral("A *\nB"));
        EXPECT_FALSE(w.model.treeModified());
    }
    {
        // With the warning setting off, the delete happens without any prompt.
        TreeSettingScope noWarning(Key::Tree_Warning, false);
        TreeTestWindow w;
        ScriptedPrompter prompter;
        w.build({"A", "B"});
        ASSERT_TRUE(w.trigger("ActionDeteleNode"));
        EXPECT_TRUE(prompter.asked.isEmpty());
        EXPECT_EQ(w.dump(), QStringLiteral("B *"));
    }
    {
        TreeTestWindow w;
        w.build({"A"});
        w.model.clearSelection();
        EXPECT_FALSE(w.enabled("ActionDeteleNode")) << "nothing selected";
    }
}

TEST(TreePane, RenameByCommandCommitsTheFirstLine)
{
    TreeTestWindow w;
    w.build({"A", "B"});
    w.click("B");
    ASSERT_TRUE(w.trigger("ActionChangeCaption"));
    ASSERT_TRUE(w.view()->isEditing());
    QLineEdit *edit = captionEditor(w);
    ASSERT_TRUE(edit);
    // Selecting all lets the committed text replace the whole caption.
    edit->selectAll();
    commitText(edit, QStringLiteral("名前"));
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(w.dump(), QStringLiteral("A\n名前 *"));
    EXPECT_TRUE(w.model.treeModified());

    // Escape leaves the caption alone.
    w.model.setTreeModified(false);
    ASSERT_TRUE(w.trigger("ActionChangeCaption"));
    QTest::keyClicks(captionEditor(w), QStringLiteral("zzz"));
    // Escape discards the typed text and leaves the modified flag unset.
    pressKey(captionEditor(w), Qt::Key_Escape);
    EXPECT_EQ(w.dump(), QStringLiteral("A\n名前 *"));
    EXPECT_FALSE(w.model.treeModified());

    // An empty caption is a caption too.
    ASSERT_TRUE(w.trigger("ActionChangeCaption"));
    captionEditor(w)->clear();
    pressKey(captionEditor(w), Qt::Key_Return);
    // The dump shows an empty caption as nothing before " *".
    EXPECT_EQ(w.dump(), QStringLiteral("A\n *"));
}

TEST(TreePane, ClickOnTheFocusedNodeStartsEditingAfterHalfASecond)
{
    TreeTestWindow w;
    w.build({"A", "  A1", "B"});
    // A click that moves the focus does not start editing.
    w.click("B");
    // A click that moves the focus schedules no edit; the extra 200 ms wait proves none starts
    // late.
    EXPECT_FALSE(w.view()->clickEditPending());
    QTest::qWait(TreeView::ClickEditDelayMs + 200);
    EXPECT_FALSE(w.view()->isEditing());

    // A second click on the now focused node does, after the delay (never sooner; a
    // busy machine may make it later).
    QElapsedTimer clock;
    clock.start();
    w.click("B");
    EXPECT_TRUE(w.view()->clickEditPending());
    EXPECT_FALSE(w.view()->isEditing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.view()->isEditing(); }, 5000));
    // The edit started no sooner than the delay after the click.
    EXPECT_GE(clock.elapsed(), TreeView::ClickEditDelayMs);
    EXPECT_EQ(w.view()->currentIndex(), w.index("B"));
    pressKey(captionEditor(w), Qt::Key_Escape);

    // A double click toggles the node and never edits.
    w.click("A");
    ASSERT_EQ(w.model.focusedNode(), w.node("A"));
    // Double-clicking the focused, expanded A collapses it and cancels the pending edit.
    QTest::mouseDClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, w.at("A"));
    EXPECT_FALSE(w.view()->clickEditPending());
    EXPECT_FALSE(w.node("A")->isExpanded());
    QTest::qWait(TreeView::ClickEditDelayMs + 200);
    EXPECT_FALSE(w.view()->isEditing());

    // Ctrl+click on the focused node selects, it does not edit.
    w.click("B", Qt::ControlModifier);
    // Ctrl+click on the focused node schedules no edit.
    EXPECT_FALSE(w.view()->clickEditPending());
}

TEST(TreePane, CaptionEditorRefusesCharactersCp932CannotHold)
{
    TreeTestWindow w;
    w.build({"A"});
    ASSERT_TRUE(w.trigger("ActionChangeCaption"));
    QLineEdit *edit = captionEditor(w);
    ASSERT_TRUE(edit);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QString refused;
    QObject::connect(static_cast<CaptionEdit *>(edit), &CaptionEdit::charactersRefused,
        [&](const QString &r) { refused = r; });
    // An emoji and a Korean syllable have no CP932 code; a kanji has.
    edit->insert(QStringLiteral("\U0001F600한漢"));
    // The refused characters are dropped and the kanji is kept. The signal carries only the
    // refused ones, in order, and the tooltip shows refusedHint for them.
    EXPECT_EQ(edit->text(), QStringLiteral("ab漢"));
    EXPECT_EQ(refused, QStringLiteral("\U0001F600한"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), CaptionEdit::refusedHint(refused));
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(w.dump(), QStringLiteral("ab漢 *"));
}

TEST(TreePane, CollapseMovesTheFocusOntoTheCollapsedNode)
{
    TreeTestWindow w;
    w.build({"A", "  A1", "    A1a", "  A2", "B"});
    // By the mouse, on the expand button of an ancestor of the focused node.
    w.click("A1a");
    // Half an indentation left of A's row is A's expand button. Collapsing there hides the focused
    // A1a, so the focus and the selection move to A.
    const QRect a = w.view()->visualRect(w.index("A"));
    QTest::mouseClick(w.viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(a.left() - w.view()->indentation() / 2, a.center().y()));
    EXPECT_FALSE(w.view()->isExpanded(w.index("A")));
    EXPECT_FALSE(w.node("A")->isExpanded());
    EXPECT_EQ(w.model.focusedNode(), w.node("A"));
    EXPECT_EQ(w.selected(), QStringList {"A"});

    // By the keyboard: Right opens, Left closes and keeps the focus where it is.
    QTest::keyClick(w.view(), Qt::Key_Right);
    EXPECT_TRUE(w.node("A")->isExpanded());
    w.click("A2");
    w.model.selectNode(w.node("A1"));
    w.focus(w.node("A1"));
    QTest::keyClick(w.view(), Qt::Key_Left);
    EXPECT_FALSE(w.node("A1")->isExpanded());
    EXPECT_EQ(w.model.focusedNode(), w.node("A1"));
    EXPECT_EQ(w.selected(), QStringList {"A1"});

    // Expanding from the model (expand all, a file read) shows in the view.
    w.model.setExpanded(w.node("A1"), true);
    EXPECT_TRUE(w.view()->isExpanded(w.index("A1")));
}

TEST(TreePane, FocusingAHiddenNodeOpensItsAncestors)
{
    TreeSettingScope noEdit(Key::Tree_TreeEdit, false);
    TreeTestWindow w;
    w.build({"A", "  A1", "    A1a", "B"});
    // Collapses the inner node first, then the outer one, so both are hidden.
    w.model.setExpanded(w.node("A1"), false);
    w.model.setExpanded(w.node("A"), false);
    // Focusing A1a opens both of its ancestors in the view and lays out its row.
    w.focus(w.node("A1a"));
    EXPECT_TRUE(w.view()->isExpanded(w.index("A")));
    EXPECT_TRUE(w.view()->isExpanded(w.index("A1")));
    EXPECT_TRUE(w.view()->visualRect(w.index("A1a")).isValid());

    // A child added under a collapsed node is shown with its parent opened.
    w.model.setExpanded(w.node("A"), false);
    w.focus(w.node("B"));
    // B has no children and A is collapsed; the new child must still be visible, with B opened.
    ASSERT_TRUE(w.trigger("ActionAddChildNode"));
    EXPECT_TRUE(w.view()->isExpanded(w.index("B")));
    EXPECT_TRUE(w.view()->visualRect(w.model.indexFromNode(w.model.focusedNode())).isValid());
}

TEST(TreePane, SelectionHoldsSiblingsOnly)
{
    TreeTestWindow w;
    w.build({"A", "  A1", "  A2", "  A3", "B", "  B1"});
    w.click("A1");
    // Ctrl+click on a node with another parent is ignored.
    w.click("B1", Qt::ControlModifier);
    EXPECT_EQ(w.selected(), QStringList {"A1"}) << "a node of another parent is not added";
    w.click("A3", Qt::ControlModifier);
    EXPECT_EQ(w.selected(), QStringList({"A1", "A3"}));
    w.click("A1");
    // The Shift range from A1 to B crosses into another parent; only A1..A3, the siblings of A1,
    // get selected.
    w.click("B", Qt::ShiftModifier);
    EXPECT_EQ(w.selected(), QStringList({"A1", "A2", "A3"})) << "a range keeps the first parent";

    // A right click selects the node under the mouse.
    QTest::mouseClick(w.viewport(), Qt::RightButton, Qt::NoModifier, w.at("B1"));
    EXPECT_EQ(w.selected(), QStringList {"B1"});
    w.form->contextMenu()->hide();

    // With free selection on (a setting), any nodes go together.
    TreeSettings free;
    free.freeSelect = true;
    free.indent = 30;
    w.form->applySettings(free);
    EXPECT_EQ(w.view()->indentation(), 30);
    w.click("A1");
    w.click("B1", Qt::ControlModifier);
    EXPECT_EQ(w.selected(), QStringList({"A1", "B1"}));
}

TEST(TreePane, TooltipOnlyForACaptionThatIsCut)
{
    TreeTestWindow w;
    const QString longCaption = QString(60, QChar(0x9577)); // 長長長…
    w.build({"short", longCaption});
    // Narrows the dock to 160 px, so that the 60-character caption cannot fit.
    w.window.resizeDocks({w.form}, {160}, Qt::Horizontal);
    QCoreApplication::processEvents();
    auto tooltipAt = [&](const QString &caption) {
        // Any earlier tooltip is hidden and waited out, so a stale tooltip cannot be mistaken for
        // a new one. The lambda then sends a ToolTip help event at the row and returns the
        // tooltip's text, or an empty string when none shows.
        QToolTip::hideText(); // fades out: wait until it is gone
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint local = w.at(caption);
        QTest::mouseMove(w.viewport(), local);
        QHelpEvent help(QEvent::ToolTip, local, w.viewport()->mapToGlobal(local));
        QCoreApplication::sendEvent(w.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt(longCaption), longCaption);
    EXPECT_EQ(tooltipAt(QStringLiteral("short")), QString());
}

TEST(TreePane, ContextMenuByMouseAndKeyboard)
{
    TreeTestWindow w;
    w.build({"A", "B"});
    QMenu *menu = w.form->contextMenu();
    ASSERT_FALSE(menu->isEmpty());

    // A keyboard context menu event at (0,0) still places the menu beside the focused node.
    QContextMenuEvent byKey(
        QContextMenuEvent::Keyboard, QPoint(0, 0), w.viewport()->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(w.viewport(), &byKey);
    EXPECT_TRUE(menu->isVisible());
    // It opens beside the focused node.
    const QRect focused = w.view()->visualRect(w.index("A"));
    // The menu's corner must lie within the focused row's rect, widened by 2 px around and
    // stretched one row height downwards.
    EXPECT_TRUE(QRect(w.viewport()->mapToGlobal(focused.topLeft()), focused.size())
                    .adjusted(-2, -2, 2, focused.height() + 2)
                    .contains(menu->pos()));
    menu->hide();

    // The entries work from there: the rename entry opens the caption editor.
    w.click("B");
    QContextMenuEvent byMouse(
        QContextMenuEvent::Mouse, w.at("B"), w.viewport()->mapToGlobal(w.at("B")));
    QCoreApplication::sendEvent(w.viewport(), &byMouse);
    ASSERT_TRUE(menu->isVisible());
    // The first entry is the rename command, as the menu order test pins it.
    menu->actions().first()->trigger();
    menu->hide();
    EXPECT_TRUE(w.view()->isEditing());
}

TEST(TreePane, ClearingTheTreeLeavesNoFocusAndCommandsDoNothing)
{
    TreeTestWindow w;
    w.build({"A", "  A1"});
    // Clearing leaves no nodes and no focus.
    w.model.clear();
    EXPECT_EQ(w.model.focusedNode(), nullptr);
    for (const char *name : {"ActionChangeCaption", "ActionPrevFocus", "ActionNextFocus",
             "ActionImage1", "ActionNoImage"}) {
        SCOPED_TRACE(name);
        // The trigger results are ignored; none of these commands may create a node or open an
        // editor.
        w.trigger(name);
        EXPECT_EQ(w.model.nodeCount(), 0);
        EXPECT_FALSE(w.view()->isEditing());
    }
    // These commands are disabled outright.
    for (const char *name : {"ActionDeteleNode", "ActionExpandAll", "ActionSortNode"})
        EXPECT_FALSE(w.enabled(name)) << name;
}

namespace {

// Pixels of a node's row, as the view paints it now.
QImage rowImage(const TreeTestWindow &w, const QString &caption)
{
    // Grabs the row's strip across the full viewport width.
    const QRect r = w.view()->visualRect(w.index(caption));
    return w.viewport()->grab(QRect(0, r.top(), w.viewport()->width(), r.height())).toImage();
}

int countPixels(const QImage &img, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += test(img.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
}

bool reddish(QColor c)
{
    // Strong red with weak green and blue is counted as the red image's pixels.
    return c.red() > 180 && c.green() < 110 && c.blue() < 110;
}

bool dark(QColor c)
{
    // Low lightness is counted as ink, that is, caption text.
    return c.lightness() < 100;
}

} // namespace

TEST(TreePane, PaintsTheUserImageAndTheFocusedCaptionBold)
{
    TreeTestWindow w;
    w.build({"見出し", "本文", "other"});
    w.focus(w.node("other"));
    // Before it is given an image, the row has no reddish pixels at all.
    EXPECT_EQ(countPixels(rowImage(w, "本文"), reddish), 0);
    w.model.setImageIndex(w.node("本文"), 0); // the red one
    QCoreApplication::processEvents();
    // Setting the image must repaint the row, which then shows more than 20 red pixels.
    EXPECT_GT(countPixels(rowImage(w, "本文"), reddish), 20) << "the node is repainted";

    // The same caption, unselected, drawn normal and then focused: the bold face inks more.
    w.model.clearSelection();
    const int normal = countPixels(rowImage(w, "見出し"), dark);
    w.model.setFocusedNode(w.node("見出し"));
    w.model.clearSelection();
    QCoreApplication::processEvents();
    const int bold = countPixels(rowImage(w, "見出し"), dark);
    // Bold must ink over 10 % more: with 200 dark pixels normal, bold needs more than 220.
    EXPECT_GT(bold, normal + normal / 10);
    w.model.setFocusedNode(w.node("other"));
    QCoreApplication::processEvents();
    // Once the focus leaves, the row paints with exactly the normal count again.
    EXPECT_EQ(countPixels(rowImage(w, "見出し"), dark), normal) << "normal again";
}
