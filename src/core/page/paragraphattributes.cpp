/*
 * Reads and sets paragraph attributes on a QTextDocument. paragraphAttributes turns a block's
 * format and list into points and the Alignment and NumberingKind values. Each setter builds a
 * partial QTextBlockFormat and merges it into every selected block inside one edit block, so a
 * call is one undo step. Lengths move between points and the formats' layout units through
 * toPoints and toLayout, and set values are rounded to whole points first. setNumbering also
 * regroups QTextLists so that numbered paragraphs form unbroken runs, one list each.
 */
#include "core/page/paragraphattributes.h"

#include "core/rtf/richtextformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace kelp::richtext {

namespace {

qreal toPoints(qreal layoutUnits)
{
    return layoutUnits / LayoutUnitsPerPoint;
}

// For example, 12 points give 16 layout units.
qreal toLayout(qreal points)
{
    return points * LayoutUnitsPerPoint;
}

// All three bullet shapes read as Bullet; a style not listed reads as None. styleOf maps Bullet
// back to the disc, so a circle or square bullet becomes a disc once it is set again.
NumberingKind kindOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return NumberingKind::Bullet;
    case QTextListFormat::ListDecimal:
        return NumberingKind::Arabic;
    case QTextListFormat::ListLowerAlpha:
        return NumberingKind::LowerLetter;
    case QTextListFormat::ListUpperAlpha:
        return NumberingKind::UpperLetter;
    case QTextListFormat::ListLowerRoman:
        return NumberingKind::LowerRoman;
    case QTextListFormat::ListUpperRoman:
        return NumberingKind::UpperRoman;
    default:
        return NumberingKind::None;
    }
}

QTextListFormat::Style styleOf(NumberingKind kind)
{
    switch (kind) {
    case NumberingKind::Arabic:
        return QTextListFormat::ListDecimal;
    case NumberingKind::LowerLetter:
        return QTextListFormat::ListLowerAlpha;
    case NumberingKind::UpperLetter:
        return QTextListFormat::ListUpperAlpha;
    case NumberingKind::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case NumberingKind::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDisc;
    }
}

// Whole points, halves to the even neighbour (the default rounding mode).
qreal wholePoints(qreal points)
{
    return std::nearbyint(points);
}

// Runs f on every paragraph touched by the cursor's selection, inside one edit block.
template<typename F> void forEachSelectedBlock(const QTextCursor &cursor, F f)
{
    QTextDocument *doc = cursor.document();
    if (!doc)
        return;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    // The block that holds selectionEnd is the last one, so a selection ending at the start of a
    // paragraph still includes that paragraph, and a cursor without a selection touches just its
    // own block.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        f(b, edit);
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

// Merging at the block's start changes only the properties that the given format sets on that
// paragraph.
void merge(QTextCursor &edit, const QTextBlock &block, const QTextBlockFormat &format)
{
    edit.setPosition(block.position());
    edit.mergeBlockFormat(format);
}

} // namespace

bool ParagraphAttributes::operator==(const ParagraphAttributes &o) const
{
    return alignment == o.alignment && numbering == o.numbering
        && numberingStart == o.numberingStart && firstIndent == o.firstIndent
        && leftIndent == o.leftIndent && rightIndent == o.rightIndent && tabStops == o.tabStops;
}

// An invalid block gives the defaults. Centre is tested before justify and right, and any other
// alignment, including left and leading, reads as Left. The numbering start comes from the list's
// ListStart property and stays 1 without it. The first indent comes from writtenFirstIndent rather
// than the raw text indent.
ParagraphAttributes paragraphAttributes(const QTextBlock &block)
{
    ParagraphAttributes a;
    if (!block.isValid())
        return a;
    const QTextBlockFormat f = block.blockFormat();
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        a.alignment = Alignment::Center;
    else if (h & Qt::AlignJustify)
        a.alignment = Alignment::Justify;
    else if (h & (Qt::AlignRight | Qt::AlignTrailing))
        a.alignment = Alignment::Right;
    if (const QTextList *list = block.textList()) {
        const QTextListFormat lf = list->format();
        a.numbering = kindOf(lf.style());
        const QVariant start = lf.property(ListStart);
        if (start.isValid())
            a.numberingStart = start.toInt();
    }
    a.firstIndent = toPoints(richtext::writtenFirstIndent(f));
    a.leftIndent = toPoints(f.leftMargin());
    a.rightIndent = toPoints(f.rightMargin());
    for (const QTextOption::Tab &tab : f.tabPositions())
        a.tabStops.append(toPoints(tab.position));
    return a;
}

ParagraphAttributes paragraphAttributes(const QTextCursor &cursor)
{
    if (!cursor.document())
        return {};
    return paragraphAttributes(cursor.document()->findBlock(cursor.selectionStart()));
}

// For example, Arabic with 4 points gives 10, Arabic with 18 points keeps 18, and None gives 0.
qreal leftIndentForNumbering(NumberingKind kind, qreal currentLeftIndent)
{
    if (kind == NumberingKind::None)
        return 0;
    return currentLeftIndent < 10 ? 10 : currentLeftIndent;
}

void setAlignment(const QTextCursor &cursor, Alignment alignment)
{
    QTextBlockFormat f;
    switch (alignment) {
    case Alignment::Left:
        // AlignAbsolute keeps left meaning left and right meaning right in right-to-left text.
        f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case Alignment::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Right:
        f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case Alignment::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    forEachSelectedBlock(
        cursor, [&](const QTextBlock &b, QTextCursor &edit) { merge(edit, b, f); });
}

void setIndents(const QTextCursor &cursor, qreal firstIndent, qreal leftIndent, qreal rightIndent)
{
    QTextBlockFormat f;
    // Each value is rounded before conversion, so 10.5 points becomes 10 and then 13.33 layout
    // units. The unclamped first indent is also kept in ListFirstIndent for list paragraphs.
    const qreal first = toLayout(wholePoints(firstIndent));
    f.setLeftMargin(toLayout(wholePoints(leftIndent)));
    f.setRightMargin(toLayout(wholePoints(rightIndent)));
    f.setProperty(richtext::ListFirstIndent, first);
    forEachSelectedBlock(cursor, [&](const QTextBlock &b, QTextCursor &edit) {
        // A list paragraph's label stands in its hanging indent: its text starts at the left
        // indent.
        f.setTextIndent(b.textList() && first < 0 ? 0 : first);
        merge(edit, b, f);
    });
}

void setTabStops(const QTextCursor &cursor, const QList<qreal> &positions)
{
    QList<QTextOption::Tab> tabs;
    tabs.reserve(positions.size());
    // Every stop becomes a left tab at the rounded position, replacing the paragraphs' earlier
    // stops.
    for (const qreal p : positions)
        tabs.append(QTextOption::Tab(toLayout(wholePoints(p)), QTextOption::LeftTab));
    QTextBlockFormat f;
    f.setTabPositions(tabs);
    forEachSelectedBlock(
        cursor, [&](const QTextBlock &b, QTextCursor &edit) { merge(edit, b, f); });
}

void setNumbering(const QTextCursor &cursor, NumberingKind kind, int start)
{
    QTextDocument *doc = cursor.document();
    if (!doc)
        return;
    // The range is fixed before editing; list changes do not move blocks, so first and last stay
    // valid.
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor edit(doc);
    edit.beginEditBlock();
    const bool numbered = kind != NumberingKind::None;
    QTextList *list = nullptr;
    QTextListFormat created;
    if (numbered) {
        // A paragraph numbered next to a numbered one of the same kind continues its
        // count, as it does once the page is written and read back.
        if (QTextList *before = first.previous().textList();
            before && kindOf(before->format().style()) == kind)
            list = before;
        created.setStyle(styleOf(kind));
        // The first level, as the reader gives a page's one-level lists; the paragraph's
        // left indent places the text.
        created.setIndent(1);
        if (kind != NumberingKind::Bullet)
            created.setProperty(ListStart, start);
    }
    // Without a list to continue, the first block creates the list and later blocks are added to
    // it. With None, each block leaves whatever list held it. Each block's left indent is read
    // before any change, then replaced through leftIndentForNumbering.
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const qreal left = toPoints(b.blockFormat().leftMargin());
        if (numbered && !list) {
            edit.setPosition(b.position());
            list = edit.createList(created);
        } else if (list) {
            if (b.textList() != list)
                list->add(b);
        } else if (QTextList *old = b.textList()) {
            old->remove(b);
        }
        // remove() and add() leave a list's indentation on the paragraph; its own is none.
        QTextBlockFormat f;
        f.setIndent(0);
        f.setLeftMargin(toLayout(leftIndentForNumbering(kind, left)));
        merge(edit, b, f);
        if (b == last)
            break;
    }
    // The numbered paragraphs right after the change: a list of the same kind joins this
    // one; the rest of a list that the change cut in two counts afresh, as it will once
    // read back.
    const QTextBlock after = last.next();
    if (QTextList *tail = after.textList(); tail && tail != list) {
        QTextList *into = nullptr;
        if (list && kindOf(tail->format().style()) == kind)
            into = list;
        else if (tail->item(0) != after) {
            edit.setPosition(after.position());
            into = edit.createList(tail->format());
        }
        if (into) {
            // Moves each following paragraph of the tail list into the target list, stopping at
            // the first paragraph that belongs to neither, and passes over those already in it.
            for (QTextBlock b = after;
                 b.isValid() && (b.textList() == tail || b.textList() == into); b = b.next()) {
                if (b.textList() != into)
                    into->add(b);
            }
        }
    }
    edit.endEditBlock();
}

} // namespace kelp::richtext
