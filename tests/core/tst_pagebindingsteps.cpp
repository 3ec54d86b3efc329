// Moving pages between the tree and an editor that records what it is asked to do:
// what reaches a node's content and caret, what the editor is given to show, and the
// bookkeeping around a focus change.

#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"
#include "core/session/pagebinding.h"

#include <QSignalSpy>

using namespace kelp;

namespace {

class RecordingEditor final : public PageEditor
{
public:
    QByteArray rtf; // what pageRtf() gives
    QByteArray loaded; // the last bytes given to loadPage
    int loads = 0;
    int clears = 0;
    int start = 0;
    int length = 0;
    bool modified = false;
    int suspendDepth = 0;
    int maxSuspendDepth = 0;
    bool clearedWhileSuspended = true;

    QByteArray pageRtf() const override { return rtf; }
    void loadPage(const QByteArray &bytes) override
    {
        loaded = bytes;
        ++loads;
        start = length = 0;
    }
    void clearPage() override
    {
        ++clears;
        clearedWhileSuspended = clearedWhileSuspended && suspendDepth > 0;
        loaded.clear();
        start = length = 0;
    }
    int selectionStart() const override { return start; }
    int selectionLength() const override { return length; }
    void setSelection(int s, int l) override
    {
        start = s;
        length = l;
    }
    bool isModified() const override { return modified; }
    void setModified(bool m) override { modified = m; }
    void clearUndoHistory() override { }
    void setUpdatesSuspended(bool on) override
    {
        suspendDepth += on ? 1 : -1;
        maxSuspendDepth = std::max(maxSuspendDepth, suspendDepth);
    }
};

QList<QByteArray> lines(std::initializer_list<const char *> l)
{
    QList<QByteArray> out;
    for (const char *s : l)
        out << QByteArray(s);
    return out;
}

} // namespace

TEST(PageBinding, StoreTakesTheChangedPageAsLinesAndAlwaysTheCaret)
{
    struct Case
    {
        const char *what;
        bool modified;
        QByteArray rtf;
        QList<QByteArray> expected;
    };
    const QList<QByteArray> before = lines({"{\\rtf1 old}"});
    const Case cases[] = {
        {"unchanged page keeps its content", false, "{\\rtf1 new}\r\n", before},
        {"CR LF lines", true, "{\\rtf1\r\nab\r\n}\r\n", lines({"{\\rtf1", "ab", "}"})},
        {"lone CR and lone LF split too", true, "a\rb\nc\r\n", lines({"a", "b", "c"})},
        {"empty lines stay", true, "a\r\n\r\nb\r\n", lines({"a", "", "b"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DocumentModel model;
        RecordingEditor editor;
        PageBinding binding(model, editor);
        TreeNode *node = model.addChild(nullptr);
        node->data().content = before;
        editor.modified = c.modified;
        editor.rtf = c.rtf;
        editor.start = 7;
        editor.length = 3;
        binding.storePage(node);
        EXPECT_EQ(node->data().content, c.expected);
        EXPECT_EQ(node->data().selStart, 7);
        EXPECT_EQ(node->data().selLength, 3);
        // Storing is no reason to forget that the page changed.
        EXPECT_EQ(editor.modified, c.modified);
    }
    DocumentModel model;
    RecordingEditor editor;
    PageBinding binding(model, editor);
    binding.storePage(nullptr); // nothing to store into, nothing happens
    binding.showPage(nullptr);
    EXPECT_EQ(editor.clears, 0);
}

TEST(PageBinding, ShowGivesTheJoinedLinesAndTheCaretOrAnEmptyPage)
{
    DocumentModel model;
    RecordingEditor editor;
    PageBinding binding(model, editor);
    TreeNode *full = model.addChild(nullptr);
    full->data().content = lines({"{\\rtf1", "", "x}"});
    full->data().selStart = 4;
    full->data().selLength = 2;
    TreeNode *empty = model.addChild(nullptr);
    empty->data().selStart = 9; // a caret without a page is not applied

    binding.showPage(full);
    EXPECT_EQ(editor.loaded, QByteArray("{\\rtf1\r\n\r\nx}\r\n"));
    EXPECT_EQ(editor.start, 4);
    EXPECT_EQ(editor.length, 2);

    binding.showPage(empty);
    EXPECT_EQ(editor.loads, 1);
    EXPECT_EQ(editor.loaded, QByteArray());
    EXPECT_EQ(editor.start, 0);
    EXPECT_EQ(editor.clears, 2);
    // Each show runs with the screen held back, and releases it again.
    EXPECT_TRUE(editor.clearedWhileSuspended);
    EXPECT_EQ(editor.maxSuspendDepth, 1);
    EXPECT_EQ(editor.suspendDepth, 0);
}

TEST(PageBinding, FocusChangeStoresShowsAndKeepsTheBooks)
{
    DocumentModel model;
    RecordingEditor editor;
    PageBinding binding(model, editor);
    TreeNode *a = model.addChild(nullptr);
    TreeNode *b = model.addChild(nullptr);
    b->data().content = lines({"page b"});
    QSignalSpy left(&binding, &PageBinding::nodeLeft);
    QSignalSpy shown(&binding, &PageBinding::pageShown);
    QSignalSpy refresh(&binding, &PageBinding::selectionUpdateNeeded);

    model.setFocusedNode(a);
    EXPECT_EQ(left.count(), 0); // no node was left
    EXPECT_EQ(shown.count(), 1);

    // A move without an edit records the caret only and stores nothing.
    editor.start = 5;
    model.setFocusedNode(b);
    EXPECT_TRUE(a->data().content.isEmpty());
    EXPECT_EQ(a->data().selStart, 5);
    EXPECT_FALSE(binding.pageStored());
    EXPECT_EQ(editor.loaded, QByteArray("page b\r\n"));
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.at(0).at(0).value<TreeNode *>(), a);

    // An edit is stored on the way out, marks the document, and the next page starts
    // unmodified.
    editor.modified = true;
    editor.rtf = "typed\r\n";
    model.setFocusedNode(a);
    EXPECT_EQ(b->data().content, lines({"typed"}));
    EXPECT_TRUE(binding.pageStored());
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(shown.count(), 3);
    EXPECT_EQ(shown.at(2).at(0).value<TreeNode *>(), a);

    // Leaving for no node still stores the page; nothing is shown, the refresh runs.
    editor.modified = true;
    editor.rtf = "on a\r\n";
    const int refreshes = int(refresh.count());
    model.setFocusedNode(nullptr);
    EXPECT_EQ(a->data().content, lines({"on a"}));
    EXPECT_EQ(shown.count(), 3);
    EXPECT_EQ(refresh.count(), refreshes + 1);
}
