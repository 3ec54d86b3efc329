/*
 * Tests merging selected nodes into one page and splitting a page at the caret. These go through a
 * DocumentModel, a TextPageEditor and the PageBinding that joins them. The fixture stores pages as
 * RTF lines the way the tree holds them; pageText and pieces read them back to compare text,
 * pictures and tables. Merge joins pages in tree order into the first selected node, focuses it
 * and shows the result in the editor. Split moves the text from the caret on into a new next
 * sibling that becomes focused.
 */
#include "testutil.h"
#include "treedump.h"

#include "core/model/documentmodel.h"
#include "core/model/siblingselectionmodel.h"
#include "core/page/pagecontent.h"
#include "core/page/textpageeditor.h"
#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"
#include "core/session/mergesplit.h"
#include "core/session/pagebinding.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace kelp;
namespace ms = kelp::mergesplit;

namespace {

// Each line gets exactly one CRLF whether or not it already ended in CR, so {"a\r", "b"} gives
// "a\r\nb\r\n".
QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray b;
    for (const QByteArray &l : lines)
        b += (l.endsWith('\r') ? l.chopped(1) : l) + QByteArray("\r\n");
    return b;
}

QString pageText(const QList<QByteArray> &lines)
{
    QTextDocument doc;
    richtext::loadPageBytes(doc, joined(lines));
    return richtext::plainText(doc);
}

struct Fixture
{
    DocumentModel model;
    richtext::TextPageEditor editor;
    // Declared after model and editor because members are built in declaration order and the
    // binding is given both.
    PageBinding binding {model, editor};

    // A null parent gives a top-level node; the text is stored as its RTF lines, with empty lines
    // dropped and a trailing CR removed.
    TreeNode *add(TreeNode *parent, const QString &caption, const QString &text = {})
    {
        TreeNode *n = model.addChild(parent);
        model.setCaption(n, caption);
        if (!text.isEmpty()) {
            QTextDocument doc;
            doc.setPlainText(text);
            const QByteArray rtf = richtext::writeRtf(doc);
            for (const QByteArray &l : rtf.split('\n'))
                if (!l.isEmpty())
                    n->data().content.append(l.endsWith('\r') ? l.chopped(1) : l);
        }
        return n;
    }
    // The editor holds the focused node's page as shown, which may not yet be stored in the node.
    QString focusedPageInEditor() const { return richtext::plainText(editor.document()); }
};

// Every picture group and table of a page, in document order.
struct Pieces
{
    // The picture's OriginalPictureGroup bytes, so a merge that rewrote a picture would fail the
    // byte comparison.
    QList<QByteArray> pictures;
    int tables = 0;
};

Pieces pieces(const QByteArray &rtf)
{
    QTextDocument doc;
    richtext::readRtf(doc, rtf);
    Pieces p;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                p.pictures.append(f.property(richtext::OriginalPictureGroup).toByteArray());
        }
    }
    // Only direct child frames of the root are counted, so a table nested in a cell is not.
    for (QTextFrame *child : doc.rootFrame()->childFrames())
        p.tables += qobject_cast<QTextTable *>(child) ? 1 : 0;
    return p;
}

} // namespace

TEST(Merge, FollowsTreeOrderNotSelectionOrder)
{
    Fixture f;
    TreeNode *a = f.add(nullptr, "A", "a");
    TreeNode *b = f.add(nullptr, "B", "b");
    TreeNode *c = f.add(nullptr, "C", "c");
    f.add(nullptr, "D", "d");
    // Focus is on C and the selection order is C, A, B, yet the merge returns A, the first of them
    // in the tree; unselected D stays, leaving two top-level nodes.
    f.model.setFocusedNode(c);
    for (TreeNode *n : {c, a, b})
        f.model.selectNode(n);
    // Cleared so the check at the end shows that the merge itself set the flag.
    f.model.setTreeModified(false);

    EXPECT_EQ(ms::merge(f.model, f.binding, f.editor), a);
    EXPECT_EQ(f.model.topLevelCount(), 2);
    EXPECT_EQ(pageText(a->data().content), "abc");
    EXPECT_EQ(f.model.focusedNode(), a);
    EXPECT_EQ(f.focusedPageInEditor(), "abc");
    EXPECT_TRUE(f.model.treeModified());
}

// A node merged with its own child: the child's page follows the parent's, its children
// move up into its place, before the parent's later children.
TEST(Merge, WithOwnChildLiftsGrandchildren)
{
    Fixture f;
    TreeNode *p = f.add(nullptr, "P", "p");
    TreeNode *k = f.add(p, "K", "k");
    f.add(k, "G1");
    f.add(k, "G2");
    f.add(p, "L");
    // Free selection is turned on before selecting K and P, which are not siblings.
    f.model.selectionModel()->setFreeSelect(true);
    f.model.setFocusedNode(p);
    f.model.selectNode(k);
    f.model.selectNode(p);
    ms::merge(f.model, f.binding, f.editor);
    EXPECT_EQ(pageText(p->data().content), "pk");
    QStringList captions;
    for (const TreeNode *n : f.model.documentOrder())
        captions << QString::number(n->depth()) + f.model.caption(n);
    // Depth 1 is top level: K's children G1 and G2 now sit under P, ahead of P's own later child
    // L.
    EXPECT_EQ(captions.join(' '), "1P 2G1 2G2 2L");
}

TEST(Merge, EditorPageOfFocusedNodeIsStoredFirstAndEmptyPagesAreSkipped)
{
    Fixture f;
    TreeNode *a = f.add(nullptr, "A");
    TreeNode *b = f.add(nullptr, "B", "b");
    TreeNode *e = f.add(nullptr, "E");
    f.model.setFocusedNode(a);
    // Typed text exists only in the editor; the merged page starts with it, so the editor page is
    // stored before the pages are joined.
    f.editor.cursor().insertText("typed");
    f.model.selectNode(a);
    f.model.selectNode(b);
    f.model.selectNode(e);
    EXPECT_TRUE(ms::canMerge(f.model));
    ms::merge(f.model, f.binding, f.editor);
    // E's empty page adds nothing.
    EXPECT_EQ(pageText(a->data().content), "typedb");
    EXPECT_EQ(f.focusedPageInEditor(), "typedb");
    EXPECT_FALSE(f.editor.isModified());
    f.model.selectOnly(a);
    // One selected node alone cannot be merged.
    EXPECT_FALSE(ms::canMerge(f.model));
}

// Pictures and tables of every page survive a merge, the pictures byte for byte.
TEST(Merge, KeepsPicturesAndTables)
{
    KELP_REQUIRE_CORPUS();
    const QStringList files = {"rtf/rtfjs__simplepng.rtf", "rtf/striprtf__simple_table.rtf",
        "rtf/pandoc__image.rtf", "rtf/tika__testRTFTableCellSeparation.rtf"};
    Fixture f;
    Pieces expected;
    for (const QString &name : files) {
        const QByteArray rtf = kelptest::readAll(kelptest::corpusPath(name));
        ASSERT_FALSE(rtf.isEmpty()) << name.toStdString();
        // The page as the tree would hold it after the editor stored it.
        QTextDocument doc;
        richtext::readRtf(doc, rtf);
        // Written back through the writer so the expected pictures and tables come from the same
        // form the merged page is made of.
        const QByteArray stored = richtext::writeRtf(doc);
        TreeNode *n = f.model.addChild(nullptr);
        for (const QByteArray &l : stored.split('\n'))
            if (!l.isEmpty())
                n->data().content.append(l.endsWith('\r') ? l.chopped(1) : l);
        const Pieces own = pieces(stored);
        expected.pictures += own.pictures;
        expected.tables += own.tables;
        f.model.selectNode(n);
    }
    // At least two pictures and two tables make sure pieces from more than one page are compared.
    ASSERT_GE(expected.pictures.size(), 2);
    ASSERT_GE(expected.tables, 2);
    TreeNode *merged = ms::merge(f.model, f.binding, f.editor);
    const Pieces got = pieces(joined(merged->data().content));
    // The lists are compared in order, so the pictures must also keep their page order.
    EXPECT_EQ(got.pictures, expected.pictures);
    EXPECT_EQ(got.tables, expected.tables);
}

TEST(Split, AtTheCaret)
{
    struct Case
    {
        const char *name;
        int start;
        int length;
        const char *oldText;
        const char *newText;
    };
    // A selection splits at its start: start 2, length 3 leaves "ab" and moves "cdef", the
    // selected text included.
    const Case cases[] = {
        {"middle", 3, 0, "abc", "def"},
        {"start moves the whole page", 0, 0, "", "abcdef"},
        {"end leaves the new page empty", 6, 0, "abcdef", ""},
        {"a selection moves with the rest", 2, 3, "ab", "cdef"},
    };
    for (const Case &c : cases) {
        Fixture f;
        TreeNode *x = f.add(nullptr, "節", "abcdef");
        // Y checks that the new node goes right after X, ahead of X's next sibling.
        TreeNode *y = f.add(nullptr, "Y");
        f.model.setFocusedNode(x);
        f.editor.setSelection(c.start, c.length);
        TreeNode *created = ms::split(f.model, f.editor);
        ASSERT_TRUE(created) << c.name;
        EXPECT_EQ(created->nextSibling(), y) << c.name;
        // The new caption is the old one with 2 appended.
        EXPECT_EQ(f.model.caption(created), "節2") << c.name;
        EXPECT_EQ(f.model.focusedNode(), created) << c.name;
        EXPECT_EQ(f.model.selectedNodes(), QList<TreeNode *> {created}) << c.name;
        EXPECT_EQ(pageText(x->data().content), c.oldText) << c.name;
        EXPECT_EQ(f.focusedPageInEditor(), c.newText) << c.name;
        // The caret stands at the start of the new page.
        EXPECT_EQ(f.editor.selectionStart(), 0) << c.name;
        // The new page reaches its node when the focus leaves it.
        f.model.setFocusedNode(y);
        EXPECT_EQ(pageText(created->data().content), c.newText) << c.name;
        f.model.setFocusedNode(x);
        EXPECT_EQ(f.focusedPageInEditor(), c.oldText) << c.name;
    }
}
