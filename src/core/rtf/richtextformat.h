#pragma once

#include <QTextFormat>
#include <QVariant>

namespace kelp::richtext {

// How the RTF reader leaves what QTextDocument cannot express natively, so that the
// writer, the HTML export and the editor read it back the same way. Properties live on
// the QTextFormat named in each comment.
enum Property {
    // QTextImageFormat of a picture: the picture's whole original RTF group, from "{\pict"
    // (or "{\*\shppict" / "{\nonshppict" wrapper) to its closing brace, as QByteArray. The
    // writer gives these bytes back unchanged while the picture's size is unchanged.
    OriginalPictureGroup = QTextFormat::UserProperty + 0x100,
    // QTextImageFormat of an embedded object: the whole original "{\object ...}" group as
    // QByteArray; the image shown is the picture of its \result.
    OriginalObjectGroup,
    // QTextCharFormat of the characters of a field result: the field instruction text
    // (for example "HYPERLINK \"http://...\"") as QString.
    FieldInstruction,
    // QTextListFormat: the first number of a numbered list (int); Qt 6.4 has no
    // QTextListFormat::setStart.
    ListStart,
    // QTextCharFormat: the \fcharset of the run's font (int), so that the writer keeps a
    // face's character set and the \'xx decoding of foreign pages survives a round trip.
    FontCharset,
    // QTextCharFormat: a raised (positive) or lowered (negative) baseline in half-points, as
    // \up and \dn give it. The text is also shown shifted through setBaselineOffset (in
    // percent of the font size, which cannot give the half-points back exactly).
    BaselineShift,
    // QTextImageFormat of a picture or object: the size (QSizeF, pixels at 96 dpi) the
    // reader gave it. While width and height still equal it, the picture is unchanged and
    // its original group can be written back as it was.
    OriginalPictureSize,
    // QTextCharFormat: how a single underline is really drawn by the page's writer
    // (an UnderlineKind, int), for the underlines QTextCharFormat does not have.
    UnderlineKindProperty,
    // QTextImageFormat of a marker: the whole original group of something the page holds
    // but does not show (a footnote, a header or footer, a shape or text box, an unknown
    // "\*" group in the text), as QByteArray, written back unchanged where the marker
    // stands. KeptGroupWord (QString) is the group's first word ("footnote", "shp").
    KeptGroup,
    KeptGroupWord,
    // QTextImageFormat of a marker for hidden text (\v), which the page does not show: the
    // text (QString), written back as hidden text in the marker's character format.
    HiddenText,
    // QTextBlockFormat: the leader of each tab stop, one digit per stop in the order of
    // tabPositions() (QString): 0 none, 1 \tldot, 2 \tlhyph, 3 \tlul, 4 \tlth, 5 \tleq,
    // 6 \tlmdot. Qt draws no leaders; they are kept for the writer.
    TabLeaders,
    // QTextTableCellFormat of each cell of a row: the row's \trrh as read (int, twips;
    // positive at least, negative exactly). The cells are drawn padded to it; the writer
    // gives the word back.
    RowHeightProperty,
    // QTextTableCellFormat of each cell of a row: the row's \trpadd paddings in twips, top,
    // left, bottom, right (QList<int>, -1 where none was given), for the writer.
    RowPaddingProperty,
    // QTextBlockFormat of a list paragraph: its first-line indent as written (qreal,
    // pixels). The label is drawn in the hanging indent, so the text indent of the block
    // is 0 and its first line starts at the left indent.
    ListFirstIndent,
};

// The first-line indent a paragraph was written with (pixels): a list paragraph's own, kept
// while its label is drawn in the hanging indent, or else the text indent.
inline qreal writtenFirstIndent(const QTextBlockFormat &f)
{
    const QVariant v = f.property(ListFirstIndent);
    return v.isValid() ? v.toReal() : f.textIndent();
}

enum UnderlineKind : unsigned char {
    UnderlineDoubleKind = 1, // \uldb
    UnderlineWordsKind = 2, // \ulw: words only, not the spaces between them
};

// Units. Lengths in formats (QTextBlockFormat margins and text indent, tab positions,
// QTextImageFormat width and height, table column widths) are pixels at 96 dpi: RTF twips
// divided by 15. A writer gets the twips back exactly with qRound(value * 15). Font sizes
// are points (\fs half-points / 2).
//
// Paragraphs. The \par that ends the last paragraph of a page closes it and opens no empty
// one, as the rich edit control reads it: "a\par}" is one block "a", "a\par\par}" two
// blocks "a" and "". A page break (\page, \pagebb, a form feed in the text) is
// PageBreak_AlwaysBefore on the block that starts the new page.
//
// Symbol fonts (\fcharset2). Their bytes become U+F000 + byte, as Windows decodes them;
// the writer turns them back into the same bytes for a font with charset 2.

// Name prefix of the QTextDocument image resources that hold decoded pictures.
inline constexpr char PictureResourceScheme[] = "kelp-pict";

} // namespace kelp::richtext
