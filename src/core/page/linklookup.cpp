#include "core/page/linklookup.h"

#include "core/page/textfind.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kelp::richtext {

namespace {

constexpr int OpenLength = 7;
constexpr int CloseLength = 8;

// The closing tag that ends the link opened at `open`: the first one that begins at or
// after it and ends within LinkSpan characters of it. `span` holds the raw text from `open`
// on (at most LinkSpan characters).
LinkHit closeLink(QStringView span, int open)
{
    LinkHit hit;
    const qsizetype e = span.indexOf(LinkCloseTag, 0, Qt::CaseInsensitive);
    if (e < 0)
        return hit;
    hit.found = true;
    hit.open = open;
    hit.close = int(open + e);
    hit.text = span.sliced(OpenLength, e - OpenLength).toString();
    return hit;
}

} // namespace

LinkHit linkAt(QStringView text, int position)
{
    if (position < 0 || position > text.size())
        return {};
    const QStringView before = text.first(position);
    // The opening tag must end at or before the position, and no closing tag may end
    // between its start and the position (that would be the last closing tag, after it).
    const qsizetype o = before.lastIndexOf(LinkOpenTag, -1, Qt::CaseInsensitive);
    if (o < 0 || before.sliced(o).contains(LinkCloseTag, Qt::CaseInsensitive))
        return {};
    return closeLink(text.sliced(o, qMin<qsizetype>(LinkSpan, text.size() - o)), int(o));
}

LinkHit linkAt(const QTextDocument &doc, int position)
{
    const int end = doc.characterCount() - 1;
    if (position < 0 || position > end)
        return {};
    // Tags never hold a paragraph end, so the nearest tags before the position are found
    // paragraph by paragraph, without copying the page.
    QTextBlock block = doc.findBlock(position);
    if (!block.isValid())
        block = doc.lastBlock();
    int open = -1;
    for (; block.isValid(); block = block.previous()) {
        const QString t = block.text();
        const QStringView upTo
            = QStringView(t).first(qBound(0, position - block.position(), int(t.size())));
        const qsizetype o = upTo.lastIndexOf(LinkOpenTag, -1, Qt::CaseInsensitive);
        const qsizetype c = upTo.lastIndexOf(LinkCloseTag, -1, Qt::CaseInsensitive);
        if (c >= 0 && c > o)
            return {};
        if (o >= 0) {
            open = block.position() + int(o);
            break;
        }
    }
    if (open < 0)
        return {};
    return closeLink(rawText(doc, open, open + LinkSpan), open);
}

void insertLink(QTextCursor &cursor)
{
    const int s = cursor.selectionStart();
    const int n = cursor.selectionEnd() - s;
    cursor.beginEditBlock();
    // A fresh cursor carries no typing format of its own, so each tag takes the format
    // found where it goes.
    QTextCursor tags(cursor.document());
    tags.setPosition(s + n);
    tags.insertText(LinkCloseTag);
    tags.setPosition(s);
    tags.insertText(LinkOpenTag);

    cursor.setPosition(s + OpenLength);
    cursor.setPosition(s + OpenLength + n, QTextCursor::KeepAnchor);
    QTextCharFormat link;
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    link.setFontWeight(QFont::Normal);
    link.setFontItalic(false);
    link.setFontStrikeOut(false);
    cursor.mergeCharFormat(link);
    cursor.endEditBlock();
}

} // namespace kelp::richtext
