#include "treetestwindow.h"

#include "core/document/siblingselectionmodel.h"
#include "gui/tree/captionedit.h"
#include "gui/tree/nodedelegate.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QToolTip>

using namespace kelp;
using namespace kelp::gui;
using settings::Key;

namespace {

QLineEdit *captionEditor(const TreeTestWindow &w)
{
    return w.viewport()->findChild<QLineEdit *>(QStringLiteral("CaptionEditor"));
}

// The item delegate commits an edit on Return through a queued call.
void pressKey(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    QCoreApplication::processEvents();
}

// Text as an input method commits it: the way Japanese reaches an editor.
void commitText(QWidget *widget, const QString &text)
{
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
    EXPECT_EQ(w.view()->selectionModel(), w.model.selectionModel());
    EXPECT_TRUE(w.view()->isExpanded(w.index("A")));

    const QFont base = w.view()->font();
    NodeDelegate *d = w.form->delegate();
    EXPECT_TRUE(d->captionFont(w.index("A"), base).bold());
    EXPECT_FALSE(d->captionFont(w.index("B"), base).bold());

    w.click("B");
    EXPECT_EQ(w.model.focusedNode(), w.node("B"));
    EXPECT_EQ(w.selected(), QStringList {"B"});
    EXPECT_TRUE(d->captionFont(w.index("B"), base).bold());
    EXPECT_FALSE(d->captionFont(w.index("A"), base).bold()) << "the old node is drawn normal again";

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
        const qint32 nextId = w.model.nextId();
        ASSERT_TRUE(w.trigger(c.action));
        TreeNode *created = w.model.focusedNode();
        ASSERT_TRUE(created);
        EXPECT_EQ(w.model.caption(created), QStringLiteral("新規ノード"));
        EXPECT_EQ(created->data().id, nextId);
        EXPECT_EQ(created->data().imageIndex, -1);
        EXPECT_TRUE(created->data().content.isEmpty());
        EXPECT_TRUE(w.model.treeModified());

        // TreeEdit is on by default: the caption editor is open on the new node.
        ASSERT_TRUE(w.view()->isEditing());
        QLineEdit *edit = captionEditor(w);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), QStringLiteral("新規ノード"));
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
    const Case cases[] = {
        {three, {"b"}, "P +\n  a\n  c *\nQ"},
        {three, {"c"}, "P +\n  a\n  b *\nQ"},
        {three, {"a", "b", "c"}, "P + *\nQ"},
        {three, {"b", "c"}, "P +\n  a *\nQ"},
        {{"only"}, {"only"}, "新規ノード *"},
        {{"X", "Y"}, {"X", "Y"}, "新規ノード *"},
        {{"X", "  x1", "Y"}, {"X"}, "Y *"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        TreeTestWindow w;
        ScriptedPrompter prompter;
        prompter.answers = {Prompter::Answer::Yes};
        w.build(c.outline);
        w.model.clearSelection();
        w.model.setFocusedNode(w.node(c.select.first()));
        for (const QString &s : c.select)
            w.model.selectNode(w.node(s));
        w.model.setTreeModified(false);
        ASSERT_TRUE(w.trigger("ActionDeteleNode"));
        EXPECT_EQ(prompter.asked,
            QStringList {QStringLiteral(
                "ノードを削除します。この操作は元に戻せません。\r\nよろしいですか？")});
        EXPECT_EQ(w.dump(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(w.model.treeModified());
        EXPECT_TRUE(w.model.isSelected(w.model.focusedNode()));
    }
}

TEST(TreePane, DeleteAnsweredNoOrWithoutWarning)
{
    {
        TreeTestWindow w;
        ScriptedPrompter prompter;
        prompter.answers = {Prompter::Answer::No};
        w.build({"A", "B"});
        ASSERT_TRUE(w.trigger("ActionDeteleNode"));
        EXPECT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(w.dump(), QStringLiteral("A *\nB"));
        EXPECT_FALSE(w.model.treeModified());
    }
    {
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
    edit->selectAll();
    commitText(edit, QStringLiteral("名前"));
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(w.dump(), QStringLiteral("A\n名前 *"));
    EXPECT_TRUE(w.model.treeModified());

    // Escape leaves the caption alone.
    w.model.setTreeModified(false);
    ASSERT_TRUE(w.trigger("ActionChangeCaption"));
    QTest::keyClicks(captionEditor(w), QStringLiteral("zzz"));
    pressKey(captionEditor(w), Qt::Key_Escape);
    EXPECT_EQ(w.dump(), QStringLiteral("A\n名前 *"));
    EXPECT_FALSE(w.model.treeModified());
}

TEST(TreePane, ClickOnTheFocusedNodeStartsEditingAfterHalfASecond)
{
    TreeTestWindow w;
    w.build({"A", "  A1", "B"});
    // A click that moves the focus does not start editing.
    w.click("B");
    EXPECT_FALSE(w.view()->clickEditPending());
    QTest::qWait(TreeView::ClickEditDelayMs + 200);
    EXPECT_FALSE(w.view()->isEditing());

    // A second click on the now focused node does, after the delay.
    w.click("B");
    EXPECT_TRUE(w.view()->clickEditPending());
    QTest::qWait(TreeView::ClickEditDelayMs / 2);
    EXPECT_FALSE(w.view()->isEditing());
    QTest::qWait(TreeView::ClickEditDelayMs);
    ASSERT_TRUE(w.view()->isEditing());
    pressKey(captionEditor(w), Qt::Key_Escape);

    // A double click toggles the node and never edits.
    w.click("A");
    ASSERT_EQ(w.model.focusedNode(), w.node("A"));
    QTest::mouseDClick(w.viewport(), Qt::LeftButton, Qt::NoModifier, w.at("A"));
    EXPECT_FALSE(w.view()->clickEditPending());
    EXPECT_FALSE(w.node("A")->isExpanded());
    QTest::qWait(TreeView::ClickEditDelayMs + 200);
    EXPECT_FALSE(w.view()->isEditing());

    // Ctrl+click on the focused node selects, it does not edit.
    w.click("B", Qt::ControlModifier);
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
    EXPECT_EQ(edit->text(), QStringLiteral("ab漢"));
    EXPECT_EQ(refused, QStringLiteral("\U0001F600한"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), CaptionEdit::refusedHint(refused));
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(w.dump(), QStringLiteral("ab漢 *"));
}
