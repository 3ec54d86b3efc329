#include "testutil.h"
#include "treedump.h"

#include "core/kpa/textimport.h"

using namespace kelp;

TEST(TextImport, Cases)
{
    struct Row
    {
        const char *name;
        QByteArray text;
        QString tree;
    };
    const Row rows[] = {
        {"headings and a body line", ".A\r\n..B\r\ntext\r\n.C\r\n", "A\n  B {text}\nC"},
        {"no heading: one node with the whole file", "{\\rtf1 x}\r\nline 2\r\n",
            "新規ノード {{\\rtf1 x}|line 2}"},
        {"empty file", "", ""},
        {"only full stops: an empty caption", "...\r\n", "新規ノード\n  新規ノード\n    "},
        {"blank then full stop is a body line", " .x\r\n", "新規ノード { .x}"},
        {"body before the first heading takes the level-1 heading as child", "intro\r\n.A\r\n",
            "新規ノード {intro}\n  A"},
        {"first heading of level 3", "...deep\r\n", "新規ノード\n  新規ノード\n    deep"},
        {"heading text kept with its blanks", ".  spaced \r\n", "  spaced "},
        {"climbing several levels", ".A\r\n..B\r\n...C\r\n.D\r\n", "A\n  B\n    C\nD"},
        {"empty lines are body lines", ".A\r\n\r\n\r\n", "A {|}"},
        {"CR and LF line ends", ".A\rx\ny\r\n", "A {x|y}"},
        {"markup-looking lines stay page lines", "<chapter>x\r\n<group>\r\n",
            "新規ノード {<chapter>x|<group>}"},
    };
    for (const Row &r : rows) {
        DocumentModel m;
        const ReadResult result = importTextBytes(m, r.text, nullptr, AttachMode::AddChildLast);
        EXPECT_TRUE(result.ok) << r.name;
        EXPECT_EQ(dumpTree(m), r.tree) << r.name;
        EXPECT_EQ(result.nodesAdded, m.nodeCount()) << r.name;
    }
}

TEST(TextImport, GoesBelowTheAnchorAndLeavesFocusAlone)
{
    DocumentModel m;
    TreeNode *x = m.addChild(nullptr);
    m.setCaption(x, QStringLiteral("X"));
    m.setCaption(m.addChild(x), QStringLiteral("old"));
    m.setFocusedNode(x);
    m.selectNode(x);
    importTextBytes(m, ".A\r\n..B\r\n.C\r\n", x, AttachMode::AddChildLast);
    EXPECT_EQ(dumpTree(m), QString("X *\n  old\n  A\n    B\n  C"));
    EXPECT_EQ(m.selectedNodes(), QList<TreeNode *> {x});

    importTextBytes(m, "body\r\n.H\r\n", x, AttachMode::InsertBefore);
    EXPECT_EQ(m.caption(m.topLevelNode(0)), QStringLiteral("新規ノード"));
    EXPECT_EQ(m.caption(m.topLevelNode(0)->child(0)), QStringLiteral("H"));
}

TEST(TextImport, AbsurdlyDeepHeadingsFailInsteadOfMakingANodePerByte)
{
    // One 200 MB line of full stops would otherwise be 200 million nested nodes.
    QByteArray text = ".A\r\nbody\r\n";
    text.append(QByteArray(200 * 1024 * 1024, '.'));
    DocumentModel m;
    const ReadResult r = importTextBytes(m, text, nullptr, AttachMode::AddChildLast);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(dumpTree(m), QString("A {body}")); // what came before stays
    EXPECT_EQ(r.nodesAdded, 1);
}

TEST(TextImport, UnreadableFileAddsNothing)
{
    DocumentModel m;
    const ReadResult r
        = importText(m, QStringLiteral("/nonexistent/file.txt"), nullptr, AttachMode::AddChildLast);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(m.nodeCount(), 0);
}
