#include "core/page/textfind.h"

#include <QTextBlock>
#include <QTextDocument>

namespace kelp::richtext {

namespace {

// Ranges up to this length are copied block by block; longer ones take the whole page in
// one copy, which beats walking thousands of blocks.
constexpr int SmallRange = 8192;

enum WordKind { NoWord, Latin, Hiragana, Katakana, Kanji };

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
            from = i + 1;
        }
    }
    const qsizetype hi = qMin(start, end);
    const qsizetype lo = count < 0 ? 0 : qMax<qsizetype>(0, qsizetype(start) - count);
    if (hi - lo < len)
        return -1;
    const QStringView bounded = text.sliced(lo - base, hi - lo);
    for (qsizetype from = bounded.size() - len; from >= 0;) {
        const qsizetype i = bounded.lastIndexOf(what, from, cs);
        if (i < 0)
            return -1;
        const qsizetype at = i + lo - base;
        if (!options.wholeWord || isWholeWordAt(text, at, at + len))
            return int(at + base);
        from = i - 1;
    }
    return -1;
}

} // namespace

QString rawText(const QTextDocument &doc, int from, int to)
{
    from = qMax(0, from);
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
        if (textEnd < to)
            out += doc.characterAt(textEnd);
        from = textEnd + 1;
    }
    return out;
}

bool isWholeWordAt(QStringView text, qsizetype from, qsizetype to)
{
    if (from > 0 && from < text.size() && joins(text[from - 1], text[from]))
        return false;
    if (to > 0 && to < text.size() && joins(text[to - 1], text[to]))
        return false;
    return true;
}

TextFinder::TextFinder(const QTextDocument &doc) : m_text(doc.toRawText()) { }

int TextFinder::find(QStringView what, int start, int count, FindOptions options) const
{
    return findIn(m_text, 0, length(), what, start, count, options);
}

int findText(const QTextDocument &doc, QStringView what, int start, int count, FindOptions options)
{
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
    return findIn(text, from, end, what, start, count, options);
}

} // namespace kelp::richtext
