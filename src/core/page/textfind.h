#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class QTextDocument;

namespace kelp::richtext {

struct FindOptions
{
    bool wholeWord = false;
    bool matchCase = false;
    bool backward = false;
    // Full-width and half-width forms, and hiragana and katakana, count as the same:
    // "ｶﾞｲﾄﾞ", "ガイド" and "がいど" all match each other, as do "ＡＢＣ" and "ABC".
    bool foldWidthAndKana = false;
};

// A match: its position and its length in the page, which with width and kana folding
// can differ from the search text's ("ｶﾞ" is two characters, "ガ" one).
struct FindMatch
{
    int position = -1;
    int length = 0;
    bool found() const { return position >= 0; }
};

// The folded form of a text for the width and kana rule; `origin`, when given, receives
// for every folded character the position of its first source character, plus one entry
// for the end.
QString foldWidthAndKana(QStringView text, std::vector<int> *origin = nullptr);

// Finds text in a page the way the editor's find, the layout marks and the page links
// need it. Positions are document positions: one per character (a double-byte character
// counts one, a paragraph end one, a picture one).
//
// Forward: the first match that begins at or after `start` and lies wholly inside
// [start, start + count). Backward: the last match that ends at or before `start` and lies
// wholly inside [start - count, start). A negative count means "to the end" (forward) or
// "to the start" (backward). Returns the match's position, or -1.
//
// Whole word: the characters just outside the match must not continue a word across its
// edges. Words are runs of letters, digits and '_' of one kind; Latin letters and digits,
// hiragana, katakana and kanji are different kinds, so "東京" is a whole word in
// "東京に行く" but not in "東京都". Match case off folds case, full-width letters included.
//
// TextFinder takes one copy of the page text and answers many searches on it (the layout
// marks search a page repeatedly per paint); it must be made anew after the page changes.
class TextFinder
{
public:
    explicit TextFinder(const QTextDocument &doc);
    explicit TextFinder(QString text) : m_text(std::move(text)) { }

    int find(QStringView what, int start, int count, FindOptions options) const
    {
        return match(what, start, count, options).position;
    }
    FindMatch match(QStringView what, int start, int count, FindOptions options) const;
    int length() const { return int(m_text.size()); }

private:
    QString m_text;
    // The folded text, made on the first folded search.
    mutable QString m_folded;
    mutable std::vector<int> m_origin;
};

// One search on the page as it is now. Copies only the searched range when it is small,
// so a search of a few characters in a long page stays cheap.
int findText(const QTextDocument &doc, QStringView what, int start, int count, FindOptions options);
FindMatch findMatch(
    const QTextDocument &doc, QStringView what, int start, int count, FindOptions options);

// The raw characters of the page at positions [from, to): paragraph ends as U+2029, table
// and frame edges as their marker characters, pictures as U+FFFC, exactly as
// QTextDocument::toRawText() holds them at those positions; copied block by block.
QString rawText(const QTextDocument &doc, int from, int to);

// The whole-word rule alone: whether text[from, to) starts and ends at word edges.
bool isWholeWordAt(QStringView text, qsizetype from, qsizetype to);

} // namespace kelp::richtext
