// A file cut short opens as far as it reads and says so: bytes after a NUL, or a last
// page that ends inside a rich text group. Whole files must not be flagged.

#include "testutil.h"

#include "core/kpa/kpareader.h"
#include "core/kpa/textimport.h"
#include "core/model/documentmodel.h"

using namespace kelp;

namespace {

QByteArray node(const QByteArray &caption, const QByteArray &page)
{
    return "<chapter>" + caption + "\r\n<attribute>-1,1,0\r\n<content>\r\n" + page
        + "</content>\r\n";
}

struct Case
{
    const char *what;
    QByteArray page; // the last page, lines with CR LF
    bool incomplete;
};

// Pages as the last page of a file, whole or cut off.
const Case PageCases[] = {
    {"plain text", "just text\r\n", false},
    {"rich text, closed", "{\\rtf1\\ansi {\\b bold}\r\ntext}\r\n", false},
    {"rich text, cut off", "{\\rtf1\\ansi {\\b bold}\r\ntext\r\n", true},
    {"an escaped brace does not close", "{\\rtf1 text \\}\r\n", true},
    {"an escaped backslash before the close", "{\\rtf1 text \\\\}\r\n", false},
    {"braces inside \\bin data do not count", "{\\rtf1 {\\*\\pict\\bin3 }}}}\r\n", true},
    {"\\bin data then the close", "{\\rtf1 {\\*\\pict\\bin3 {{{}}\r\n", false},
    {"text after the closed group", "{\\rtf1 x}\r\n{\r\n", false},
};

} // namespace

TEST(CutOff, DocumentsFlagTheirLastPageOrBytesAfterANul)
{
    for (const Case &c : PageCases) {
        SCOPED_TRACE(c.what);
        DocumentModel model;
        const QByteArray text
            = node("first", "{\\rtf1 unclosed but not last\r\n") + node("last", c.page);
        const ReadResult r
            = readDocumentText(model, text, nullptr, AttachMode::AddChildLast, false);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.incomplete, c.incomplete);
    }
    struct NulCase
    {
        const char *what;
        QByteArray tail;
        bool incomplete;
        int nodes;
    };
    const NulCase nulCases[] = {
        {"a lone NUL at the very end", QByteArray(1, '\0'), false, 1},
        {"zeros left by a crash", QByteArray(4096, '\0'), true, 1},
        {"a node after the NUL", QByteArray(1, '\0') + node("lost", {}), true, 1},
        {"no NUL", node("second", {}), false, 2},
    };
    for (const NulCase &c : nulCases) {
        SCOPED_TRACE(c.what);
        DocumentModel model;
        const ReadResult r = readDocumentText(model, QByteArray(node("one", "text\r\n") + c.tail),
            nullptr, AttachMode::AddChildLast, false);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.incomplete, c.incomplete);
        EXPECT_EQ(r.nodesAdded, c.nodes);
    }
}

TEST(CutOff, TextImportFlagsTheSameWay)
{
    for (const Case &c : PageCases) {
        SCOPED_TRACE(c.what);
        DocumentModel model;
        const ReadResult r
            = importTextBytes(model, QByteArray(".first\r\n{\\rtf1 open\r\n.last\r\n" + c.page),
                nullptr, AttachMode::AddChildLast);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.incomplete, c.incomplete);
    }
    DocumentModel model;
    TreeNode *anchor = model.addChild(nullptr);
    anchor->data().content = {"{\\rtf1 the anchor's own page is not the file's"};
    // Nothing read at all, and bytes after a NUL.
    EXPECT_FALSE(importTextBytes(model, {}, anchor, AttachMode::AddChildLast).incomplete);
    const QByteArray cut = ".a\r\ntext\r\n" + QByteArray(1, '\0') + ".b\r\n";
    const ReadResult r = importTextBytes(model, cut, anchor, AttachMode::AddChildLast);
    EXPECT_TRUE(r.incomplete);
    EXPECT_EQ(r.nodesAdded, 1);
}
