/*
 * Tests replaceAll on a QTextDocument. A table of cases covers direction, whole-word, letter-case
 * and full-width/half-width behaviour, the returned count, and the selection left on the last
 * replacement. A second test checks that one replace-all is a single undo step and that each match
 * keeps its own character format.
 */
#include "testutil.h"

#include "core/page/textreplace.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>

using kelp::richtext::FindOptions;

TEST(ReplaceAll, TableOfCases)
{
    struct Case
    {
        const char *text;
        const char *what;
        const char *with;
        int selStart, selEnd;
        FindOptions options;
        const char *expected;
        int count;
    };
    // As the constants show, the three FindOptions flags are, in order, whole word, match case and
    // upward.
    const FindOptions down {}, up {false, false, true}, word {true, false, false},
        wordUp {true, false, true}, matchCase {false, true, false};
    // With the selection at 4..7 and searching up, the search starts before the selection, so only
    // the first "cat" changes. The half-width ｶﾞｲﾄﾞ row shows that width is not folded even
    // without match case.
    const Case cases[] = {
        {"cat Cat CAT", "cat", "dog", 0, 0, down, "dog dog dog", 3},
        {"cat Cat CAT", "cat", "dog", 0, 0, matchCase, "dog Cat CAT", 1},
        // Only from the selection onward, in the direction chosen.
        {"cat cat cat", "cat", "x", 4, 4, down, "cat x x", 2},
        {"cat cat cat", "cat", "x", 4, 7, up, "x cat cat", 1},
        // A replacement holding the search text is not searched again.
        {"a a", "a", "aa", 0, 0, down, "aa aa", 2},
        {"a a", "a", "aa", 3, 3, up, "aa aa", 2},
        {"cat catalog cat", "cat", "dog", 0, 0, word, "dog catalog dog", 2},
        {"cat catalog cat", "cat", "dog", 15, 15, wordUp, "dog catalog dog", 2},
        // An edge next to a replacement is judged against the replacement.
        {"a-b-", "b-", "x", 0, 0, word, "a-x", 1},
        {"東京と東京都と東京", "東京", "大阪", 0, 0, word, "大阪と東京都と大阪", 2},
        {"ｶﾞｲﾄﾞのガイド", "ガイド", "案内", 0, 0, down, "ｶﾞｲﾄﾞの案内", 1},
        {"nothing", "zzz", "y", 0, 0, down, "nothing", 0},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(c.text));
        QTextCursor cursor(&doc);
        cursor.setPosition(c.selStart);
        cursor.setPosition(c.selEnd, QTextCursor::KeepAnchor);
        const int n = kelp::richtext::replaceAll(
            cursor, QString::fromUtf8(c.what), QString::fromUtf8(c.with), c.options);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.expected)) << c.text << " / " << c.what;
        EXPECT_EQ(n, c.count) << c.text << " / " << c.what;
        // After replacing, the cursor selects the last replacement made.
        if (n > 0) {
            EXPECT_EQ(cursor.selectedText(), QString::fromUtf8(c.with)) << c.text;
        }
    }
}

TEST(ReplaceAll, IsOneUndoStepAndKeepsEachMatchsFormat)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("one "));
    c.insertText(QStringLiteral("two"), bold);
    c.insertText(QStringLiteral(" two"), QTextCharFormat());
    doc.clearUndoRedoStacks();
    QTextCursor from(&doc);
    // Each undo command the document adds fires undoCommandAdded, so a count of 1 proves the
    // replacements form one step.
    QSignalSpy steps(&doc, &QTextDocument::undoCommandAdded);
    ASSERT_EQ(kelp::richtext::replaceAll(from, u"two", u"2", {}), 2);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one 2 2"));
    QTextCursor at(&doc);
    // In "one 2 2", position 5 reports the format of character 4, the first "2", which came from
    // the bold "two". Position 7 reports character 6, from the plain " two".
    at.setPosition(5);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(7);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(steps.count(), 1);
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one two two"));
}
