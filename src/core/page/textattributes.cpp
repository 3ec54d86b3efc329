/*
 * Converts Qt character formats into CharAttributes, the resolved look of text, and CharChange
 * edits back into formats. charAttributes fills each field from the format, or from the default
 * font when the property is unset. charAttributesAt and selectionCharAttributes find the fragments
 * whose formats feed it. charChangeFormat sets only the properties a change names, and
 * fontDialogStart with fontDialogChange turns a font dialog's result into a change of just what
 * differs.
 */
#include "core/page/textattributes.h"

#include <QFont>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kelp::richtext {

namespace {

QString faceOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    // Only the first family counts; a format without one, or with an empty first entry, shows the
    // default font's family.
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    return families.isEmpty() || families.first().isEmpty() ? defaultFont.family()
                                                            : families.first();
}

qreal sizeOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (defaultFont.pointSizeF() > 0)
        return defaultFont.pointSizeF();
    // A default font sized in pixels has no point size; 0.75 converts pixels to points at 96 dpi,
    // so 16 px gives 12 pt.
    return defaultFont.pixelSize() * 0.75;
}

bool isObject(const QTextFragment &fragment)
{
    // Images and other embedded objects count as objects; the selection scan skips them because
    // they show no text face.
    return fragment.charFormat().isImageFormat()
        || fragment.charFormat().objectType() != QTextFormat::NoObject;
}

} // namespace

int CharAttributes::styles() const
{
    return (bold ? StyleBold : 0) | (italic ? StyleItalic : 0) | (underline ? StyleUnderline : 0)
        | (strikeOut ? StyleStrikeOut : 0);
}

bool CharAttributes::sameLook(const CharAttributes &o) const
{
    return face == o.face && size == o.size && color == o.color && styles() == o.styles()
        && vertical == o.vertical;
}

CharAttributes charAttributes(const QTextCharFormat &format, const QFont &defaultFont)
{
    CharAttributes a;
    a.face = faceOf(format, defaultFont);
    a.size = sizeOf(format, defaultFont);
    // A foreground with no brush leaves color invalid, meaning automatic; charChangeFormat writes
    // an empty brush for an invalid colour, so the two agree.
    if (format.foreground().style() != Qt::NoBrush)
        a.color = format.foreground().color();
    // Weights from DemiBold up count as bold, so a DemiBold weight reads as bold and a Medium one
    // does not.
    a.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                         : defaultFont.weight() >= QFont::DemiBold;
    a.italic
        = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    // Underline counts when a style is set or the boolean underline property is on; the default
    // font decides only when the format sets no underline style.
    a.underline = format.underlineStyle() != QTextCharFormat::NoUnderline
        || format.boolProperty(QTextFormat::FontUnderline)
        || (!format.hasProperty(QTextFormat::TextUnderlineStyle) && defaultFont.underline());
    a.strikeOut = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                                 : defaultFont.strikeOut();
    // Alignments other than superscript and subscript, such as middle or baseline, leave vertical
    // at Normal.
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        a.vertical = VerticalPosition::Superscript;
        break;
    case QTextCharFormat::AlignSubScript:
        a.vertical = VerticalPosition::Subscript;
        break;
    default:
        break;
    }
    return a;
}

CharAttributes charAttributesAt(const QTextDocument &doc, int position)
{
    const QTextBlock block = doc.findBlock(position);
    if (position < 0 || !block.isValid())
        return charAttributes(QTextCharFormat(), doc.defaultFont());
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position >= f.position() && position < f.position() + f.length())
            return charAttributes(f.charFormat(), doc.defaultFont());
    }
    // No fragment covers the position at a block's end, where the separator sits, so the block's
    // own character format answers.
    return charAttributes(block.charFormat(), doc.defaultFont());
}

CharAttributes selectionCharAttributes(const QTextCursor &cursor)
{
    const QTextDocument *doc = cursor.document();
    const QFont defaultFont = doc ? doc->defaultFont() : QFont();
    if (!doc || !cursor.hasSelection())
        return charAttributes(cursor.charFormat(), defaultFont);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<CharAttributes> first;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment overlapping the selection's start counts whole; fragments ending at or
            // before start, and objects, are skipped.
            if (f.position() + f.length() <= start || isObject(f))
                continue;
            // The break leaves only this block; the outer loop stops once a block begins at or
            // past end.
            if (f.position() >= end)
                break;
            const QTextCharFormat format = f.charFormat();
            if (!first) {
                first = charAttributes(format, defaultFont);
                continue;
            }
            const CharAttributes a = charAttributes(format, defaultFont);
            // Flags combine by AND: with one bold fragment and one plain fragment, bold ends
            // false. Colour is never combined and stays the first fragment's.
            first->bold = first->bold && a.bold;
            first->italic = first->italic && a.italic;
            first->underline = first->underline && a.underline;
            first->strikeOut = first->strikeOut && a.strikeOut;
            if (a.vertical != first->vertical)
                first->vertical = VerticalPosition::Normal;
            first->faceUniform = first->faceUniform && a.face == first->face;
            first->sizeUniform = first->sizeUniform && a.size == first->size;
        }
    }
    if (first)
        return *first;
    // Only pictures or paragraph ends: what typing would give at the selection's start.
    QTextCursor at(cursor);
    at.setPosition(start);
    return charAttributes(at.charFormat(), defaultFont);
}

QTextCharFormat charChangeFormat(const CharChange &change)
{
    QTextCharFormat f;
    // Only named fields become properties, so mergeCharFormat keeps every property the change
    // leaves unset.
    if (change.face)
        f.setProperty(QTextFormat::FontFamilies, QStringList(*change.face));
    // A size of zero or less is ignored rather than set.
    if (change.size && *change.size > 0)
        f.setFontPointSize(*change.size);
    if (change.color) {
        if (change.color->isValid())
            f.setForeground(*change.color);
        else
            f.setForeground(QBrush());
    }
    if (change.bold)
        f.setFontWeight(*change.bold ? QFont::Bold : QFont::Normal);
    if (change.italic)
        f.setFontItalic(*change.italic);
    if (change.underline)
        f.setFontUnderline(*change.underline);
    if (change.strikeOut)
        f.setFontStrikeOut(*change.strikeOut);
    if (change.vertical) {
        switch (*change.vertical) {
        case VerticalPosition::Superscript:
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            break;
        case VerticalPosition::Subscript:
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            break;
        case VerticalPosition::Normal:
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
            break;
        }
    }
    return f;
}

void applyCharChange(QTextCursor &cursor, const CharChange &change)
{
    cursor.mergeCharFormat(charChangeFormat(change));
}

QFont fontDialogStart(const CharAttributes &selection)
{
    QFont font;
    if (!selection.face.isEmpty())
        font.setFamilies({selection.face});
    font.setFamily(QFontInfo(font).family());
    // A size of zero leaves QFont's default size; colour and vertical position are not carried, as
    // a QFont holds neither.
    if (selection.size > 0)
        font.setPointSizeF(selection.size);
    font.setBold(selection.bold);
    font.setItalic(selection.italic);
    font.setUnderline(selection.underline);
    font.setStrikeOut(selection.strikeOut);
    return font;
}

CharChange fontDialogChange(const QFont &start, const QFont &chosen)
{
    CharChange change;
    // Families compare without case, so a change of capitalisation alone is not applied.
    if (chosen.family().compare(start.family(), Qt::CaseInsensitive) != 0)
        change.face = chosen.family();
    // Sizes within 0.05 pt count as equal: 10.5 against 10.52 gives no size change, while 10.5
    // against 11 sets 11.
    if (qAbs(chosen.pointSizeF() - start.pointSizeF()) >= 0.05)
        change.size = chosen.pointSizeF();
    if (chosen.bold() != start.bold())
        change.bold = chosen.bold();
    if (chosen.italic() != start.italic())
        change.italic = chosen.italic();
    if (chosen.underline() != start.underline())
        change.underline = chosen.underline();
    if (chosen.strikeOut() != start.strikeOut())
        change.strikeOut = chosen.strikeOut();
    return change;
}

} // namespace kelp::richtext
