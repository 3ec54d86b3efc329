/*
 * Checks when a link rename applies and that counting and renaming touch only text that sits
 * exactly between a pair of nlink tags. It covers a single QTextDocument and pages stored in the
 * tree. Two helpers build a node's stored page from plain text through RTF and read it back the
 * same way, so each test sees what the rename left in the node.
 */
#include "testutil.h"

#include "core/model/documentmodel.h"
#include "core/page/documentfind.h"
#include "core/page/linkrename.h"
#include "core/page/pagecontent.h"
#include "core/rtf/rtfwriter.h"

#include <QTextCursor>
#include <QTextDocument>

using namespace kelp;

namespace {

// Makes a top-level node with the given caption; a non-empty text becomes its page as RTF lines
// with no line ending, while an empty text leaves the node with no page.
TreeNode *add(DocumentModel &model, const QString &caption, const char *text = "")
{
    TreeNode *n = model.addChild(nullptr);
    model.setCaption(n, caption);
    if (*text) {
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(text));
        QList<QByteArray> lines = richtext::writeRtf(doc).split('\n');
        for (QByteArray &line : lines)
            if (line.endsWith('\r'))
                line.chop(1);
        n->data().content = lines;
    }
    return n;
}

QString pageText(const TreeNode &node)
{
    QTextDocument doc;
    // Reads the stored lines, not an editor copy, so a rename that skipped the node's stored page
    // would show here.
    richtext::loadPageBytes(doc, storedPageBytes(node));
    return doc.toPlainText();
}

} // namespace

TEST(LinkRename, AppliesOnlyToTheFirstNodeOfTheCaptionAndToLinkSizedTexts)
{
    DocumentModel model;
    TreeNode *first = add(model, QStringLiteral("Old"));
    TreeNode *second = add(model, QStringLiteral("Old"));
    const QString old = QStringLiteral("Old");
    // First has the caption first in the model, so links written as Old lead to it and renaming it
    // applies.
    EXPECT_TRUE(linkrename::applies(model, first, old, QStringLiteral("New")));
    // Links with "Old" led to the first node, not to the second.
    EXPECT_FALSE(linkrename::applies(model, second, old, QStringLiteral("New")));
    // An unchanged text is not a rename.
    EXPECT_FALSE(linkrename::applies(model, first, old, old));
    // 85 characters is the longest new text accepted; 86 is refused.
    EXPECT_TRUE(linkrename::applies(model, first, old, QString(85, QLatin1Char('x'))));
    EXPECT_FALSE(linkrename::applies(model, first, old, QString(86, QLatin1Char('x'))));
}

TEST(LinkRename, FindsAndRenamesExactLinkTextsOnly)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    blue.setFontUnderline(true);
    c.insertText(QStringLiteral("<nlink>"));
    // Only the link text carries the blue underlined format; the check after the rename relies on
    // it.
    c.insertText(QStringLiteral("東京"), blue);
    c.insertText(
        QStringLiteral("</nlink> <NLINK>東京</NLINK> <nlink>東京都</nlink> 東京 <nlink>東京"));
    // Two matches, the lower-case and the upper-case tag pairs; a longer text inside tags, the
    // bare text and the unclosed tag do not count.
    EXPECT_EQ(linkrename::countIn(doc, QStringLiteral("東京")), 2);
    EXPECT_EQ(linkrename::renameIn(doc, QStringLiteral("東京"), QStringLiteral("大阪府")), 2);
    EXPECT_EQ(doc.toPlainText(),
        QStringLiteral("<nlink>大阪府</nlink> <NLINK>大阪府</NLINK> <nlink>東京都</nlink> 東京 "
                       "<nlink>東京"));
    QTextCursor at(&doc);
    // Seven characters of the opening tag plus one, so the format read is that of the first
    // character of the new text.
    at.setPosition(8);
    EXPECT_TRUE(at.charFormat().fontUnderline()); // the link keeps its format
    // One undo brings back both matches, so the two replacements form a single undo step.
    doc.undo();
    EXPECT_EQ(linkrename::countIn(doc, QStringLiteral("東京")), 2);
}

TEST(LinkRename, CountsAndRenamesAcrossStoredPages)
{
    DocumentModel model;
    TreeNode *target = add(model, QStringLiteral("Target"));
    TreeNode *a
        = add(model, QStringLiteral("A"), "see <nlink>Target</nlink> and <nlink>Target</nlink>");
    TreeNode *b = add(model, QStringLiteral("B"), "<nlink>target</nlink> is another");
    TreeNode *c = add(model, QStringLiteral("C"), "also <nlink>Target</nlink>");
    PageTextCache cache;
    QList<TreeNode *> pages;
    // A holds two matches, B's lower-case text differs, and C is passed as the page left out, so
    // the count is 2 and only A is listed.
    EXPECT_EQ(linkrename::countInDocument(model, &cache, QStringLiteral("Target"), c, &pages), 2);
    EXPECT_EQ(pages, QList<TreeNode *>({a}));
    EXPECT_EQ(linkrename::renameInNode(*a, QStringLiteral("Target"), QStringLiteral("Goal")), 2);
    EXPECT_EQ(pageText(*a), QStringLiteral("see <nlink>Goal</nlink> and <nlink>Goal</nlink>"));
    // B's link differs only in case and stays as it was.
    EXPECT_EQ(pageText(*b), QStringLiteral("<nlink>target</nlink> is another"));
    // The cache sees the stored page's new lines.
    EXPECT_EQ(
        linkrename::countInDocument(model, &cache, QStringLiteral("Target"), nullptr, nullptr), 1);
    (void)target;
}
