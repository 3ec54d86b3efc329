#include "testutil.h"

#include "core/page/textfind.h"

#include <QTextCursor>
#include <QTextDocument>

using kelp::richtext::FindOptions;

namespace {

struct FindCase
{
    const char *text; // '\n' starts a new paragraph
    const char *what;
    int start;
    int count;
    FindOptions options;
    int expected;
};

constexpr FindOptions Plain {};
constexpr FindOptions Word {true, false, false};
constexpr FindOptions Case {false, true, false};
constexpr FindOptions Back {false, false, true};
constexpr FindOptions BackWord {true, false, true};

const FindCase Cases[] = {
    // forward: first match at or after the start, wholly inside the range
    {"abc abc", "abc", 0, -1, Plain, 0},
    {"abc abc", "abc", 1, -1, Plain, 4},
    {"abc abc", "abc", 5, -1, Plain, -1},
    {"abc abc", "abc", 1, 5, Plain, -1}, // the second match would end at 7, past 1 + 5
    {"abc abc", "abc", 1, 6, Plain, 4},
    {"abc abc", "", 0, -1, Plain, -1},
    {"abc", "abc", -5, -1, Plain, 0},
    {"abc", "abc", 99, -1, Plain, -1},
    // match case
    {"Word word", "word", 0, -1, Plain, 0},
    {"Word word", "word", 0, -1, Case, 5},
    {"ＡＢＣ", "ａｂｃ", 0, -1, Plain, 0},
    {"ＡＢＣ", "ａｂｃ", 0, -1, Case, -1},
    // whole word, letters and digits; Japanese kinds of script end words
    {"cat concat cat", "cat", 1, -1, Word, 11},
    {"concatenate", "cat", 0, -1, Word, -1},
    {"CAT.", "cat", 0, -1, Word, 0},
    {"a_cat", "cat", 0, -1, Word, -1},
    {"cat2", "cat", 0, -1, Word, -1},
    {"東京に行く", "東京", 0, -1, Word, 0},
    {"東京都に行く", "東京", 0, -1, Word, -1},
    {"テストです", "テスト", 0, -1, Word, 0},
    {"テストケース", "テスト", 0, -1, Word, -1},
    {"abc東京", "abc", 0, -1, Word, 0},
    // paragraph ends count one position each; a double-byte character one
    {"日本語\n検索テキスト", "テキスト", 0, -1, Plain, 6},
    {"ab\ncd", "b\nc", 0, -1, Plain, -1}, // a paragraph end is not a newline character
    // backward: the last match ending at or before the start
    {"abc abc", "abc", 7, -1, Back, 4},
    {"abc abc", "abc", 6, -1, Back, 0}, // the caret inside a match does not find it
    {"abc abc", "abc", 3, -1, Back, 0},
    {"abc abc", "abc", 2, -1, Back, -1},
    {"abc abc", "abc", 7, 3, Back, 4}, // the range [4, 7) is exactly the match
    {"abc abc", "abc", 7, 2, Back, -1},
    {"abc abcd abc", "abc", 8, -1, BackWord, 0},
    {"abc abc", "abc", 99, -1, Back, 4},
};

void fill(QTextDocument &doc, const char *text)
{
    doc.setPlainText(QString::fromUtf8(text));
}

} // namespace

TEST(TextFind, TableOfCases)
{
    for (const FindCase &c : Cases) {
        QTextDocument doc;
        fill(doc, c.text);
        const QString what = QString::fromUtf8(c.what);
        const std::string label
            = std::string(c.text) + " / " + c.what + " @" + std::to_string(c.start);
        EXPECT_EQ(kelp::richtext::findText(doc, what, c.start, c.count, c.options), c.expected)
            << label;
        EXPECT_EQ(
            kelp::richtext::TextFinder(doc).find(what, c.start, c.count, c.options), c.expected)
            << label;
    }
}

// The position of a hit is a document position: tables and pictures take places of their
// own, so the hit selects exactly the found text.
TEST(TextFind, PositionsMatchTheDocumentAroundTablesAndPictures)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("前"));
    cursor.insertImage(QImage(4, 4, QImage::Format_RGB32));
    cursor.insertText(QStringLiteral("文"));
    cursor.insertTable(1, 2);
    cursor.insertText(QStringLiteral("セル一"));
    cursor.movePosition(QTextCursor::NextCell);
    cursor.insertText(QStringLiteral("セル二"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("後ろの検索語"));

    for (const QString &what :
        {QStringLiteral("文"), QStringLiteral("セル二"), QStringLiteral("検索語")}) {
        for (const bool backward : {false, true}) {
            const int start = backward ? doc.characterCount() - 1 : 0;
            const int at = kelp::richtext::findText(doc, what, start, -1, {false, false, backward});
            ASSERT_GE(at, 0) << what.toStdString();
            QTextCursor hit(&doc);
            hit.setPosition(at);
            hit.setPosition(at + int(what.size()), QTextCursor::KeepAnchor);
            EXPECT_EQ(hit.selectedText(), what);
            // A short range around the hit is copied piecewise; it must agree.
            EXPECT_EQ(kelp::richtext::findText(doc, what, at, int(what.size()), {}), at);
        }
    }
}

TEST(TextFind, LongPageSearchesOnceAndFindsTheLastWord)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("日本語の文書を整理する段落です。\n");
    text += QStringLiteral("最後のキーワード");
    QTextDocument doc;
    doc.setPlainText(text);
    const int end = doc.characterCount() - 1;
    EXPECT_EQ(kelp::richtext::findText(doc, QStringLiteral("キーワード"), 0, -1, {}), end - 5);
    EXPECT_EQ(kelp::richtext::findText(doc, QStringLiteral("段落"), end, -1, {false, false, true}),
        text.lastIndexOf(QStringLiteral("段落")));
    EXPECT_EQ(kelp::richtext::findText(doc, QStringLiteral("無い"), 0, -1, {}), -1);
}

// Width and kana folding: the match's own length is selected, which can differ from the
// search text's; positions stay the page's.
TEST(TextFind, WidthAndKanaFolding)
{
    struct Case
    {
        const char *text;
        const char *what;
        int start;
        FindOptions options;
        int position, length;
    };
    const FindOptions fold {false, false, false, true};
    const FindOptions foldBack {false, false, true, true};
    const FindOptions foldWord {true, false, false, true};
    const FindOptions foldCase {false, true, false, true};
    const Case cases[] = {
        {"案内: ｶﾞｲﾄﾞ", "ガイド", 0, fold, 4, 5}, // five half-width characters
        {"案内: ガイド", "ｶﾞｲﾄﾞ", 0, fold, 4, 3}, {"案内: がいど", "ガイド", 0, fold, 4, 3},
        {"ﾊﾟﾝとﾊﾞﾝ", "バン", 0, fold, 4, 3}, // the semi-voiced パ is not バ
        {"ＡＢＣ abc", "abc", 0, fold, 0, 3}, {"ＡＢＣ abc", "abc", 0, foldCase, 4, 3},
        {"ＡＢＣ abc", "ABC", 0, foldCase, 0, 3}, {"ｶﾞｲﾄﾞ ｶﾞｲﾄﾞ", "がいど", 11, foldBack, 6, 5},
        {"ｶﾞｲﾄﾞ ｶﾞｲﾄﾞ", "がいど", 10, foldBack, 0, 5}, // the caret inside the second
        {"ガイドブック ガイド", "ガイド", 0, foldWord, 7, 3}, {"ガイド", "ガイド", 0, {}, 0, 3},
        {"ｶﾞｲﾄﾞ", "ガイド", 0, {}, -1, 0}, // off by default
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(c.text));
        const kelp::richtext::FindMatch m
            = kelp::richtext::findMatch(doc, QString::fromUtf8(c.what), c.start, -1, c.options);
        EXPECT_EQ(m.position, c.position) << c.text << " / " << c.what;
        EXPECT_EQ(m.length, c.length) << c.text << " / " << c.what;
    }
}
