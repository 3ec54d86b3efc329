/*
 * Finds text in a QTextDocument by page position, forward or backward, within an optional count of
 * characters, optionally matching case, whole words and width/kana-folded forms. findText copies
 * only a slice around a short range with rawText; longer ranges and all folding searches go
 * through TextFinder, which copies the whole raw text once. Folding builds a folded copy plus an
 * origin map that turns folded indices back into page positions. Results are page positions, with
 * -1 or an empty FindMatch when nothing matches.
 */
#include "core/page/textfind.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace kelp::richtext {

namespace {

// Ranges up to this length are copied block by block; longer ones take the whole page in
// one copy, which beats walking thousands of blocks.
constexpr int SmallRange = 8192;

enum WordKind { NoWord, Latin, Hiragana, Katakana, Kanji };

// Characters are grouped by script so that a word boundary falls where the kind changes; either
// half of a surrogate pair counts as Kanji, so characters outside the basic plane join ideographs.
WordKind wordKind(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x3041 && u <= 0x309F)
        return Hiragana;
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF)
        || (u >= 0xFF66 && u <= 0xFF9F))
        return Katakana;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF)
        || u == 0x3005 || u == 0x3006 || c.isSurrogate())
        return Kanji;
    if (c.isLetterOrNumber() || u == '_')
        return Latin;
    return NoWord;
}

// Two characters join only when both have the same kind, and NoWord characters never join.
bool joins(QChar a, QChar b)
{
    const WordKind k = wordKind(a);
    return k != NoWord && k == wordKind(b);
}

// text holds the document positions [base, base + text.size()); end is the page length.
int findIn(QStringView text, int base, int end, QStringView what, int start, int count,
    FindOptions options)
{
    const auto len = what.size();
    if (len == 0)
        return -1;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!options.backward) {
        const qsizetype lo = qMax(start, 0);
        // Forward, a match must lie wholly within [max(start, 0), start + count), capped at the
        // page end; a negative count means up to the page end. For example, start 10, count 5 and
        // a 3-character needle allow matches starting at 10, 11 or 12.
        const qsizetype hi = count < 0 ? end : qMin<qsizetype>(end, qsizetype(start) + count);
        if (hi - lo < len)
            return -1;
        const QStringView bounded = text.first(hi - base);
        for (qsizetype from = lo - base;;) {
            const qsizetype i = bounded.indexOf(what, from, cs);
            if (i < 0)
                return -1;
            if (!options.wholeWord || isWholeWordAt(text, i, i + len))
                return int(i + base);
            // A match failing the whole-word rule resumes one character later, so overlapping
            // candidates are still tried.
            from = i + 1;
        }
    }
    const qsizetype hi = qMin(start, end);
    // Backward, a match must lie within [start − count, start), so only text before the start
    // position is searched.
    const qsizetype lo = count < 0 ? 0 : qMax<qsizetype>(0, qsizetype(start) - count);
    if (hi - lo < len)
        return -1;
    const QStringView bounded = text.sliced(lo - base, hi - lo);
    for (qsizetype from = bounded.size() - len; from >= 0;) {
        const qsizetype i = bounded.lastIndexOf(what, from, cs);
        if (i < 0)
            return -1;
        // i is relative to the slice; adding lo − base turns it back into an index into text for
        // the word check.
        const qsizetype at = i + lo - base;
        if (!options.wholeWord || isWholeWordAt(text, at, at + len))
            return int(at + base);
        from = i - 1;
    }
    return -1;
}

// Half-width katakana U+FF61..U+FF9F as their full-width forms.
constexpr char16_t HalfWidthKana[] = {0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1,
    0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6,
    0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2,
    0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

// The voiced (mark 0xFF9E) or semi-voiced (0xFF9F) form of a full-width katakana, or 0.
char16_t voiced(char16_t kana, char16_t mark)
{
    // A voiced form is the code point one after its base kana in the stepped runs tested here, and
    // a semi-voiced form is two after; any other pair gives 0, so the mark folds as a separate
    // character.
    if (mark == 0xFF9E) {
        if (kana == 0x30A6)
            return 0x30F4;
        if ((kana >= 0x30AB && kana <= 0x30C2 && (kana - 0x30AB) % 2 == 0)
            || (kana >= 0x30C4 && kana <= 0x30C8 && (kana - 0x30C4) % 2 == 0))
            return char16_t(kana + 1);
    }
    if (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0)
        return char16_t(kana + (mark == 0xFF9E ? 1 : 2));
    return 0;
}

FindMatch foldedMatch(QStringView text, const QString &folded, const std::vector<int> &origin,
    QStringView what, int start, int count, FindOptions options)
{
    const QString needle = foldWidthAndKana(what);
    const auto len = needle.size();
    const int end = int(text.size());
    if (len == 0)
        return {};
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto accept = [&](qsizetype i) -> FindMatch {
        // origin maps folded indices back to page positions, so a match of folded length len can
        // cover more page characters when a voicing mark was merged.
        const int from = origin[size_t(i)];
        const int to = origin[size_t(i + len)];
        if (options.wholeWord && !isWholeWordAt(text, from, to))
            return {};
        return {from, to - from};
    };
    if (!options.backward) {
        const int lo = qMax(start, 0);
        const qint64 hi = count < 0 ? end : qMin<qint64>(end, qint64(start) + count);
        qsizetype from = std::lower_bound(origin.begin(), origin.end(), lo) - origin.begin();
        for (;;) {
            const qsizetype i = folded.indexOf(needle, from, cs);
            // origin only grows, so once a match ends past hi every later one does too, and the
            // search stops.
            if (i < 0 || origin[size_t(i + len)] > hi)
                return {};
            if (const FindMatch m = accept(i); m.found())
                return m;
            from = i + 1;
        }
    }
    const int hi = qMin(start, end);
    const qint64 lo = count < 0 ? 0 : qMax<qint64>(0, qint64(start) - count);
    // The last folded position whose match could end at or before hi.
    const qsizetype hiF = std::upper_bound(origin.begin(), origin.end(), hi) - origin.begin() - 1;
    // Starting at hiF − len keeps a match from running past the folded position of hi.
    for (qsizetype from = hiF - len; from >= 0;) {
        const qsizetype i = folded.lastIndexOf(needle, from, cs);
        if (i < 0 || origin[size_t(i)] < lo)
            return {};
        if (origin[size_t(i + len)] <= hi) {
            if (const FindMatch m = accept(i); m.found())
                return m;
        }
        from = i - 1;
    }
    return {};
}

} // namespace

QString foldWidthAndKana(QStringView text, std::vector<int> *origin)
{
    QString out;
    out.reserve(text.size());
    // origin gets one entry per output character, the index of the first source character it came
    // from, plus a final entry equal to the input length, so origin[i + len] is the end of a
    // match.
    if (origin) {
        origin->clear();
        origin->reserve(size_t(text.size()) + 1);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        const qsizetype first = i;
        if (c >= 0xFF01 && c <= 0xFF5E) {
            c = char16_t(c - 0xFEE0);
        } else if (c == 0x3000) {
            c = u' ';
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            c = HalfWidthKana[c - 0xFF61];
            if (i + 1 < text.size()) {
                const char16_t mark = text[i + 1].unicode();
                if (mark == 0xFF9E || mark == 0xFF9F) {
                    // A half-width kana followed by a mark that combines with it folds into one
                    // character and consumes the mark: two input characters give one output, whose
                    // origin points to the first.
                    if (const char16_t v = voiced(c, mark)) {
                        c = v;
                        ++i;
                    }
                }
            }
        }
        // Katakana then shift to the matching hiragana, as do the two katakana iteration marks, so
        // both scripts compare equal.
        if (c >= 0x30A1 && c <= 0x30F6)
            c = char16_t(c - 0x60);
        else if (c == 0x30FD || c == 0x30FE)
            c = char16_t(c - 0x60);
        out += QChar(c);
        if (origin)
            origin->push_back(int(first));
    }
    if (origin)
        origin->push_back(int(text.size()));
    return out;
}

QString rawText(const QTextDocument &doc, int from, int to)
{
    from = qMax(0, from);
    // The cap excludes the final paragraph separator that characterCount() includes.
    to = qMin(to, doc.characterCount() - 1);
    QString out;
    out.reserve(to - from);
    for (QTextBlock block = doc.findBlock(from); block.isValid() && from < to;
         block = block.next()) {
        const int bpos = block.position();
        const QString text = block.text();
        const int textEnd = bpos + int(text.size());
        if (from < textEnd)
            out += QStringView(text).sliced(from - bpos, qMin(to, textEnd) - from);
        // Between blocks the document's separator character is appended, so out[k] is always the
        // character at page position from + k.
        if (textEnd < to)
            out += doc.characterAt(textEnd);
        from = textEnd + 1;
    }
    return out;
}

bool isWholeWordAt(QStringView text, qsizetype from, qsizetype to)
{
    // Only neighbours inside text are checked, so a match at either end of text passes there; this
    // is why findText copies one extra character on each side.
    if (from > 0 && from < text.size() && joins(text[from - 1], text[from]))
        return false;
    if (to > 0 && to < text.size() && joins(text[to - 1], text[to]))
        return false;
    return true;
}

// The whole page is copied once; the folded copy and origin map are built by the first folding
// search and reused after that.
TextFinder::TextFinder(const QTextDocument &doc) : m_text(doc.toRawText()) { }

FindMatch TextFinder::match(QStringView what, int start, int count, FindOptions options) const
{
    if (options.foldWidthAndKana) {
        // An empty origin means not yet built, because a built map always holds at least its final
        // entry.
        if (m_origin.empty())
            m_folded = foldWidthAndKana(m_text, &m_origin);
        return foldedMatch(m_text, m_folded, m_origin, what, start, count, options);
    }
    const int at = findIn(m_text, 0, length(), what, start, count, options);
    return {at, at >= 0 ? int(what.size()) : 0};
}

FindMatch findMatch(
    const QTextDocument &doc, QStringView what, int start, int count, FindOptions options)
{
    if (options.foldWidthAndKana)
        return TextFinder(doc).match(what, start, count, options);
    const int at = findText(doc, what, start, count, options);
    return {at, at >= 0 ? int(what.size()) : 0};
}

int findText(const QTextDocument &doc, QStringView what, int start, int count, FindOptions options)
{
    if (options.foldWidthAndKana)
        return TextFinder(doc).find(what, start, count, options);
    const int end = qMax(0, doc.characterCount() - 1);
    int lo, hi;
    if (options.backward) {
        hi = qBound(0, start, end);
        lo = count < 0 ? 0 : qMax(0, hi - count);
    } else {
        lo = qBound(0, start, end);
        hi = count < 0 ? end : int(qMin<qint64>(end, qint64(lo) + count));
    }
    if (hi - lo > SmallRange)
        return TextFinder(doc).find(what, start, count, options);
    // One character either side decides the whole-word rule at the range's edges.
    const int from = qMax(0, lo - 1);
    const int to = qMin(end, hi + 1);
    const QString text = rawText(doc, from, to);
    // findIn receives from as the base of text, so its result is already a page position.
    return findIn(text, from, end, what, start, count, options);
}

} // namespace kelp::richtext
