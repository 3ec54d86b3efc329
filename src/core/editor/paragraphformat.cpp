/*
 * Converts paragraph formatting between page blocks, which keep lengths in pixels, and the point
 * values the ruler and commands use. ParagraphFormat::of reads one block. setAlignment, setIndents
 * and setTabs each build one partial block format and merge it into every paragraph the selection
 * touches, through forEachSelectedBlock, inside one edit block. setNumbering walks the same
 * paragraphs itself: it moves them into or out of lists, rewrites their left margins by
 * leftIndentForNumbering, and then regroups the list that follows the selection.
 */
#include "core/editor/paragraphformat.h"

#include "core/editor/rulerunits.h"
#include "core/richtext/richtextformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace kelp::editor {

namespace {

// Disc, circle and square map to Bullet, decimal maps to Arabic, and any other list style maps to
// Other.
NumberingKind kindOfStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return NumberingKind::Bullet;
    case QTextListFormat::ListDecimal:
        return NumberingKind::Arabic;
    default:
        return NumberingKind::Other;
    }
}

// Runs f on every paragraph touched by the cursor's selection, inside one edit block.
template<typename F> void forEachSelectedBlock(const QTextCursor &cursor, F f)
{
    QTextDocument *doc = cursor.document();
    if (!doc)
        return;
    // A separate cursor does the edits, so the caller's cursor keeps its position and selection.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    // A selection that ends exactly at a paragraph's start still includes that paragraph. Without
    // a selection, start and end fall in one block, so only the caret's paragraph changes.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        f(b, edit);
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

void mergeBlock(QTextCursor &edit, const QTextBlock &block, const QTextBlockFormat &fmt)
{
    // Merging changes only the properties set in fmt and keeps the paragraph's other attributes.
    edit.setPosition(block.position());
    edit.mergeBlockFormat(fmt);
}

} // namespace

ParagraphFormat ParagraphFormat::of(const QTextBlock &block, double dpi)
{
    ParagraphFormat p;
    const QTextBlockFormat f = block.blockFormat();
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Trailing counts as right; plain left or leading keeps the default AlignLeft.
    if (a & Qt::AlignRight || a & Qt::AlignTrailing)
        p.alignment = Qt::AlignRight;
    else if (a & Qt::AlignHCenter)
        p.alignment = Qt::AlignHCenter;
    else if (a & Qt::AlignJustify)
        p.alignment = Qt::AlignJustify;
    if (const QTextList *list = block.textList())
        p.numbering = kindOfStyle(list->format().style());
    p.firstIndent = pixelsToPoints(f.textIndent(), dpi);
    p.leftIndent = pixelsToPoints(f.leftMargin(), dpi);
    p.rightIndent = pixelsToPoints(f.rightMargin(), dpi);
    for (const QTextOption::Tab &t : f.tabPositions())
        p.tabs.append(pixelsToPoints(t.position, dpi));
    return p;
}

// Example: Bullet with a left indent of 4 points gives 10, and with 15 gives 15. None gives 0
// whatever the indent, while Other also gets the 10-point minimum.
double leftIndentForNumbering(NumberingKind kind, double currentLeftIndent)
{
    if (kind == NumberingKind::None)
        return 0;
    return currentLeftIndent < 10 ? 10 : currentLeftIndent;
}

void setAlignment(const QTextCursor &cursor, Qt::Alignment alignment)
{
    QTextBlockFormat fmt;
    // AlignAbsolute keeps left and right from swapping in right-to-left text.
    fmt.setAlignment(alignment | Qt::AlignAbsolute);
    forEachSelectedBlock(
        cursor, [&](const QTextBlock &b, QTextCursor &edit) { mergeBlock(edit, b, fmt); });
}

void setNumbering(const QTextCursor &cursor, NumberingKind kind, double dpi)
{
    QTextDocument *doc = cursor.document();
    if (!doc)
        return;
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor edit(doc);
    edit.beginEditBlock();
    // Other and None both take the paragraphs out of lists; only the indent rule tells them apart.
    const bool numbered = kind == NumberingKind::Bullet || kind == NumberingKind::Arabic;
    QTextList *list = nullptr;
    QTextListFormat created;
    if (numbered) {
        // Numbering runs over neighbouring paragraphs of the same kind, as it does once
        // the page is written and read back: a paragraph numbered next to a numbered one
        // continues its count.
        if (QTextList *before = first.previous().textList();
            before && kindOfStyle(before->format().style()) == kind)
            list = before;
        created.setStyle(kind == NumberingKind::Bullet ? QTextListFormat::ListDisc
                                                       : QTextListFormat::ListDecimal);
        // The list adds no indentation of its own: the paragraph's left indent places
        // the text, as in the pages this editor exchanges.
        created.setIndent(0);
        if (kind == NumberingKind::Arabic)
            created.setProperty(richtext::ListStart, 1);
    }
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const double left = pixelsToPoints(b.blockFormat().leftMargin(), dpi);
        // The first paragraph founds the new list: createList makes the paragraph at the edit
        // position its first item, and later paragraphs join it.
        if (numbered && !list) {
            edit.setPosition(b.position());
            list = edit.createList(created);
        } else if (list) {
            if (b.textList() != list)
                list->add(b);
        } else if (QTextList *old = b.textList()) {
            old->remove(b);
        }
        QTextBlockFormat fmt;
        // Clearing the indent level leaves the left margin as the only horizontal offset.
        fmt.setIndent(0);
        fmt.setLeftMargin(pointsToPixels(leftIndentForNumbering(kind, left), dpi));
        mergeBlock(edit, b, fmt);
        if (b == last)
            break;
    }
    // The numbered paragraphs right after the change: a list of the same kind joins this
    // one; the rest of a list that the change cut in two counts afresh, as it will once
    // read back.
    const QTextBlock after = last.next();
    if (QTextList *tail = after.textList(); tail && tail != list) {
        QTextList *into = nullptr;
        if (list && kindOfStyle(tail->format().style()) == kind)
            into = list;
        else if (tail->item(0) != after) {
            edit.setPosition(after.position());
            into = edit.createList(tail->format());
        }
        if (into) {
            // Moves the consecutive paragraphs still in tail into the target list, stopping at the
            // first paragraph that is in neither.
            for (QTextBlock b = after;
                 b.isValid() && (b.textList() == tail || b.textList() == into); b = b.next()) {
                if (b.textList() != into)
                    into->add(b);
            }
        }
    }
    edit.endEditBlock();
}

void setIndents(const QTextCursor &cursor, double firstIndent, double leftIndent,
    double rightIndent, double dpi)
{
    QTextBlockFormat fmt;
    // Example: 18.5 points rounds to 18 and 19.5 rounds to 20 before conversion to pixels.
    fmt.setTextIndent(pointsToPixels(roundHalfEven(firstIndent), dpi));
    fmt.setLeftMargin(pointsToPixels(roundHalfEven(leftIndent), dpi));
    fmt.setRightMargin(pointsToPixels(roundHalfEven(rightIndent), dpi));
    forEachSelectedBlock(
        cursor, [&](const QTextBlock &b, QTextCursor &edit) { mergeBlock(edit, b, fmt); });
}

void setTabs(const QTextCursor &cursor, const QList<double> &tabs, double dpi)
{
    QList<QTextOption::Tab> positions;
    for (const double t : tabs)
        positions.append(
            QTextOption::Tab(pointsToPixels(roundHalfEven(t), dpi), QTextOption::LeftTab));
    QTextBlockFormat fmt;
    fmt.setTabPositions(positions);
    forEachSelectedBlock(
        cursor, [&](const QTextBlock &b, QTextCursor &edit) { mergeBlock(edit, b, fmt); });
}

} // namespace kelp::editor
