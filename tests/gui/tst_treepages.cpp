#include "treetestwindow.h"

#include "core/session/pagebinding.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

// The tree pane beside the real editor pane, bound as the main window binds them.
struct TreeAndEditor : TreeTestWindow
{
    TEditorForm *editorForm;
    PageBinding *binding;

    TreeAndEditor()
    {
        editorForm = new TEditorForm(&window);
        window.setCentralWidget(editorForm);
        binding = new PageBinding(model, *editorForm->editor(), &window);
    }

    QString page() const { return editorForm->editor()->toPlainText(); }

    void type(const QString &text)
    {
        editorForm->editor()->setFocus();
        QTest::keyClicks(editorForm->editor(), text);
    }
};

} // namespace

TEST(TreePages, ClicksInTheTreeMoveThePagesAndDeleteDropsTheDeletedPage)
{
    TreeSettingScope noEdit(settings::Key::Tree_TreeEdit, false);
    TreeAndEditor w;
    ScriptedPrompter prompter;
    w.build({"A", "B"});
    w.binding->showPage(w.node("A"));
    w.type(QStringLiteral("hello"));
    w.click("B");
    EXPECT_EQ(w.page(), QString()) << "B was never edited";
    w.type(QStringLiteral("world"));
    w.click("A");
    EXPECT_EQ(w.page(), QStringLiteral("hello"));
    EXPECT_FALSE(w.node("B")->data().content.isEmpty());

    // A new node shows an empty page.
    ASSERT_TRUE(w.trigger("ActionAddNode"));
    EXPECT_EQ(w.page(), QString());

    // Deleting the focused node while its page is being edited: the next node's page
    // shows, and the typed text goes nowhere.
    w.click("A");
    w.type(QStringLiteral(" more"));
    w.click("A"); // back to the tree, the selection as it was
    prompter.answers = {Prompter::Answer::Yes};
    ASSERT_TRUE(w.trigger("ActionDeteleNode"));
    EXPECT_EQ(w.model.focusedNode(), w.node(QStringLiteral("新規ノード")));
    EXPECT_EQ(w.page(), QString());
    w.click("B");
    EXPECT_EQ(w.page(), QStringLiteral("world"));
}
