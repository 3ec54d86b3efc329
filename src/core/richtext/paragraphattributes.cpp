/*
 * Converts between a paragraph's block and list formats and the editor's ParagraphAttributes, and
 * applies attribute changes to the paragraphs a cursor covers. Lengths are kept in layout units
 * and reported in points through toPoints and toLayout. Reading looks at a single block.
 * setAlignment, setIndents and setTabStops build a format holding only the changed properties and
 * merge it, so the paragraphs' other properties stay. The first number of a list travels as the
 * ListStart user property.
 */
#include "core/richtext/paragraphattributes.h"

#include "core/richtext/richtextformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace kelp::richtext {

namespace {

qreal toPoints(qreal layoutUnits)
{
    return layoutUnits / LayoutUnitsPerPoint;
}

qreal toLayout(qreal points)
{
    return points * LayoutUnitsPerPoint;
}

// Disc, circle and square all read as Bullet, so the bullet shape is not kept; any other style
// reads as None.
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

// Bullet and None both give ListDisc; setNumbering handles None before this is reached.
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

} // namespace

bool ParagraphAttributes::operator==(const ParagraphAttributes &o) const
{
    // Alignment, numbering, start, the three indents and the tab stops must all match; tab stops
    // compare as ordered lists.
    return alignment == o.alignment && numbering == o.numbering
        && numberingStart == o.numberingStart && firstIndent == o.firstIndent
        && leftIndent == o.leftIndent && rightIndent == o.rightIndent && tabStops == o.tabStops;
}

ParagraphAttributes paragraphAttributes(const QTextBlock &block)
{
    ParagraphAttributes a;
    // An invalid block yields the default attributes.
    if (!block.isValid())
        return a;
    const QTextBlockFormat f = block.blockFormat();
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    // Center is checked before Justify and Right; left, leading or no horizontal flag keep the
    // default alignment.
    if (h & Qt::AlignHCenter)
        a.alignment = Alignment::Center;
    else if (h & Qt::AlignJustify)
        a.alignment = Alignment::Justify;
    else if (h & (Qt::AlignRight | Qt::AlignTrailing))
        a.alignment = Alignment::Right;
    if (const QTextList *list = block.textList()) {
        const QTextListFormat lf = list->format();
        a.numbering = kindOf(lf.style());
        // A list without the ListStart property keeps the default start.
        const QVariant start = lf.property(ListStart);
        if (start.isValid())
            a.numberingStart = start.toInt();
    }
    a.firstIndent = toPoints(f.textIndent());
    a.leftIndent = toPoints(f.leftMargin());
    a.rightIndent = toPoints(f.rightMargin());
    // Tab types are dropped; only the positions come back, in points.
    for (const QTextOption::Tab &tab : f.tabPositions())
        a.tabStops.append(toPoints(tab.position));
    return a;
}

ParagraphAttributes paragraphAttributes(const QTextCursor &cursor)
{
    if (!cursor.document())
        return {};
    // A selection over several paragraphs reports the paragraph where the selection starts.
    return paragraphAttributes(cursor.document()->findBlock(cursor.selectionStart()));
}

void setAlignment(QTextCursor &cursor, Alignment alignment)
{
    QTextBlockFormat f;
    switch (alignment) {
    case Alignment::Left:
        // AlignAbsolute keeps left and right as the physical sides, also in right-to-left text.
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
    // Merging applies the alignment to every paragraph in the selection and leaves their other
    // properties.
    cursor.mergeBlockFormat(f);
}

void setIndents(QTextCursor &cursor, qreal firstIndent, qreal leftIndent, qreal rightIndent)
{
    QTextBlockFormat f;
    f.setTextIndent(toLayout(firstIndent));
    f.setLeftMargin(toLayout(leftIndent));
    f.setRightMargin(toLayout(rightIndent));
    cursor.mergeBlockFormat(f);
}

void setTabStops(QTextCursor &cursor, const QList<qreal> &positions)
{
    QList<QTextOption::Tab> tabs;
    tabs.reserve(positions.size());
    for (const qreal p : positions)
        tabs.append(QTextOption::Tab(toLayout(p), QTextOption::LeftTab));
    QTextBlockFormat f;
    f.setTabPositions(tabs);
    cursor.mergeBlockFormat(f);
}

void setNumbering(QTextCursor &cursor, NumberingKind kind, int start)
{
    QTextDocument *doc = cursor.document();
    if (!doc)
        return;
    // The edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    if (kind == NumberingKind::None) {
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        // Walks from the selection's first paragraph to its last; paragraphs outside any list are
        // left alone.
        for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
            if (QTextList *list = b.textList()) {
                list->remove(b);
                // remove() keeps the list's indentation on the paragraph; a paragraph out
                // of a list has none of its own.
                QTextCursor c(b);
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
            if (b == last)
                break;
        }
    } else {
        QTextListFormat lf;
        lf.setStyle(styleOf(kind));
        // The start number is stored as the ListStart property, which paragraphAttributes reads
        // back.
        lf.setProperty(ListStart, start);
        // The first level, as the reader gives a page's one-level lists; the paragraph's
        // left indent stays its own.
        lf.setIndent(1);
        cursor.createList(lf);
    }
    cursor.endEditBlock();
}

} // namespace kelp::richtext
