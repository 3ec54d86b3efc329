/*
 * Builds a one-line text description of a QTextDocument's structure and formats by walking its
 * frames. describe hands the root frame's iterator to describeFrame, which takes each top-level
 * entry in order: paragraphs go to describeBlock and table child frames go to describeTable.
 * describeTable calls describeFrame again for each cell's contents. describeBlock writes the
 * paragraph attributes, using describeListFormat for list blocks, and then each fragment, using
 * describeCharFormat for text runs. Every function is inline and keeps no state, and attributes
 * always come out in a fixed order, so expected strings must match character for character.
 */
#pragma once

// A compact text form of a document's structure and formats, so that reader tests can
// state what they expect in one line per case.
//
//   blocks are separated by " / "; a block's non-default paragraph format comes first in
//   braces: {qc li=720 ri=0 fi=-360 sb=.. sa=.. sl=.. tabs=1440r pb list=decimal:1:(.)@1},
//   line spacing as RTF states it: sl=150% a multiple of single, sl=-300 exact twips,
//   sl=300 at least;
//   character runs are «text» followed by their non-default attributes: b i u/ud/uw s sup sub
//   up=N f=Family cs=N fs=N (points, omitted at 12) fg=rrggbb bg=rrggbb fld=instruction;
//   pictures are <img WxH> (pixels); a kept group's marker <kept WORD>, hidden text
//   <hidden «text»>; tables are [r1c1 | r1c2 // r2c1 | r2c2], each cell
//   described like a frame, a cell covered by the one on its left as <, by the one above as
//   ^; a cell padding other than 4 pixels comes first: [pad=108: ...] (twips).

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "core/rtf/richtextformat.h"

namespace kelptest {

// Lists the non-default attributes in a fixed order, joined by single spaces: weight, italic,
// underline, strike, underline kind, caps, vertical alignment, shift, family, charset, size,
// colours, field. An all-default format gives an empty string, so describeBlock adds nothing after
// the run. A bold red run reads «x»b fg=ff0000, with no space after the closing quote.
inline QString describeCharFormat(const QTextCharFormat &f)
{
    using namespace kelp::richtext;
    QStringList a;
    // Any weight from Bold upward counts, so DemiBold writes nothing and ExtraBold writes b.
    if (f.fontWeight() >= QFont::Bold)
        a << QStringLiteral("b");
    if (f.fontItalic())
        a << QStringLiteral("i");
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::SingleUnderline:
        a << QStringLiteral("u");
        break;
    case QTextCharFormat::DotLine:
        a << QStringLiteral("ud");
        break;
    case QTextCharFormat::WaveUnderline:
        a << QStringLiteral("uw");
        break;
    // Qt underline styles other than the three named ones, such as DashUnderline, show as u?, so
    // an unexpected style fails visibly instead of passing as u.
    default:
        a << QStringLiteral("u?");
        break;
    }
    if (f.fontStrikeOut())
        a << QStringLiteral("s");
    if (f.hasProperty(UnderlineKindProperty))
        a << QStringLiteral("ukind=%1").arg(f.intProperty(UnderlineKindProperty));
    if (f.fontCapitalization() == QFont::AllUppercase)
        a << QStringLiteral("caps");
    if (f.fontCapitalization() == QFont::SmallCaps)
        a << QStringLiteral("scaps");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a << QStringLiteral("sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a << QStringLiteral("sub");
    if (f.hasProperty(BaselineShift))
        a << QStringLiteral("up=%1").arg(f.intProperty(BaselineShift));
    if (!f.fontFamilies().toStringList().isEmpty())
        a << QStringLiteral("f=") + f.fontFamilies().toStringList().join(QLatin1Char(','));
    if (f.hasProperty(FontCharset))
        a << QStringLiteral("cs=%1").arg(f.intProperty(FontCharset));
    // The size is written only when it is set and not 12, so a run set to 12 points and a run with
    // no size describe alike.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() != 12)
        a << QStringLiteral("fs=%1").arg(f.fontPointSize());
    // QColor::name gives #rrggbb, and mid(1) drops the hash.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        a << QStringLiteral("fg=") + f.foreground().color().name().mid(1);
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        a << QStringLiteral("bg=") + f.background().color().name().mid(1);
    if (f.hasProperty(FieldInstruction))
        a << QStringLiteral("fld=") + f.stringProperty(FieldInstruction);
    return a.join(QLatin1Char(' '));
}

// Produces list=style, then :start:(prefix)(suffix) only when a ListStart property is set, and
// always @indent at the end.
inline QString describeListFormat(const QTextListFormat &f)
{
    static const char *const names[]
        = {"", "disc", "circle", "square", "decimal", "alpha", "ALPHA", "roman", "ROMAN"};
    // Qt's list styles run from -1 for disc to -8 for upper roman, so negating one gives its index
    // in names. ListDecimal is -4, so s is 4 and the text reads list=decimal. A style of 0 gives
    // an empty name, and any style outside 0..8 gives ?.
    const int s = -int(f.style());
    QString d = QStringLiteral("list=") + QLatin1String(s >= 0 && s < 9 ? names[s] : "?");
    if (f.hasProperty(kelp::richtext::ListStart))
        d += QStringLiteral(":%1:(%2)(%3)")
                 .arg(f.intProperty(kelp::richtext::ListStart))
                 .arg(f.numberPrefix(), f.numberSuffix());
    return d + QStringLiteral("@%1").arg(f.indent());
}

// Gives an optional brace group of paragraph attributes, followed by every fragment of the block
// in order: text runs with their attributes, pictures, and the program's hidden and kept markers.
inline QString describeBlock(const QTextBlock &block)
{
    QStringList p;
    const QTextBlockFormat bf = block.blockFormat();
    // Centre is tested first because Qt::AlignCenter includes AlignHCenter. A left-aligned block
    // adds nothing.
    if (bf.alignment() & Qt::AlignHCenter)
        p << QStringLiteral("qc");
    else if (bf.alignment() & Qt::AlignRight)
        p << QStringLiteral("qr");
    else if (bf.alignment() & Qt::AlignJustify)
        p << QStringLiteral("qj");
    // Block lengths are in pixels, and each pixel is 15 twips. A 48-pixel left margin therefore
    // prints li=720, and qRound absorbs floating-point error.
    auto twips = [](qreal v) { return qRound(v * 15); };
    if (bf.hasProperty(QTextFormat::BlockLeftMargin))
        p << QStringLiteral("li=%1").arg(twips(bf.leftMargin()));
    if (bf.hasProperty(QTextFormat::BlockRightMargin))
        p << QStringLiteral("ri=%1").arg(twips(bf.rightMargin()));
    // Prints whatever writtenFirstIndent returns for the format, not TextIndent itself, and only
    // when TextIndent is set.
    if (bf.hasProperty(QTextFormat::TextIndent))
        p << QStringLiteral("fi=%1").arg(twips(kelp::richtext::writtenFirstIndent(bf)));
    if (bf.hasProperty(QTextFormat::BlockTopMargin))
        p << QStringLiteral("sb=%1").arg(twips(bf.topMargin()));
    if (bf.hasProperty(QTextFormat::BlockBottomMargin))
        p << QStringLiteral("sa=%1").arg(twips(bf.bottomMargin()));
    // Qt stores a proportional height as a percentage, printed as it is. A fixed height prints as
    // negative twips and a minimum height as positive twips, so the sign tells them apart. Other
    // height types add nothing.
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        p << QStringLiteral("sl=%1%").arg(bf.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        p << QStringLiteral("sl=-%1").arg(twips(bf.lineHeight()));
        break;
    case QTextBlockFormat::MinimumHeight:
        p << QStringLiteral("sl=%1").arg(twips(bf.lineHeight()));
        break;
    default:
        break;
    }
    if (!bf.tabPositions().isEmpty()) {
        QStringList t;
        // Each tab is its position in twips followed by a type letter. Left tabs get no letter, so
        // a right tab at 96 pixels gives 1440r.
        for (const QTextOption::Tab &tab : bf.tabPositions())
            t << QString::number(twips(tab.position))
                    + QLatin1String(tab.type == QTextOption::RightTab ? "r"
                            : tab.type == QTextOption::CenterTab      ? "c"
                            : tab.type == QTextOption::DelimiterTab   ? "d"
                                                                      : "");
        p << QStringLiteral("tabs=") + t.join(QLatin1Char(','));
    }
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        p << QStringLiteral("pb");
    if (QTextList *list = block.textList())
        p << describeListFormat(list->format());
    QString out;
    // Braces appear only when there is at least one paragraph attribute, so a plain block starts
    // straight with its first run.
    if (!p.isEmpty())
        out = QLatin1Char('{') + p.join(QLatin1Char(' ')) + QLatin1Char('}');
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat f = frag.charFormat();
        // Image-format fragments carry the program's markers as well as real pictures. Hidden text
        // and kept groups are checked first and written once per fragment, whatever its length.
        if (f.isImageFormat()) {
            const QTextImageFormat img = f.toImageFormat();
            if (img.hasProperty(kelp::richtext::HiddenText)) {
                out += QStringLiteral("<hidden «%1»>")
                           .arg(img.stringProperty(kelp::richtext::HiddenText));
                continue;
            }
            if (img.hasProperty(kelp::richtext::KeptGroup)) {
                out += QStringLiteral("<kept %1>")
                           .arg(img.stringProperty(kelp::richtext::KeptGroupWord));
                continue;
            }
            // Adjacent characters with the same image format merge into one fragment. Writing one
            // marker per character keeps two identical pictures as two <img> entries.
            for (int i = 0; i < frag.length(); ++i)
                out += QStringLiteral("<img %1x%2>")
                           .arg(qRound(img.width()))
                           .arg(qRound(img.height()));
            continue;
        }
        QString text = frag.text();
        // Line breaks inside a paragraph are shown as |, so the description stays on one line.
        text.replace(QChar::LineSeparator, QLatin1Char('|'));
        out += QStringLiteral("«") + text + QStringLiteral("»");
        const QString attrs = describeCharFormat(f);
        if (!attrs.isEmpty())
            out += attrs;
    }
    return out;
}

// Declared ahead because describeTable and describeFrame call each other: a cell's contents are
// described as a frame.
QString describeFrame(QTextFrame::iterator it);

inline QString describeTable(QTextTable *t)
{
    QStringList rows;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columns(); ++c) {
            // cellAt returns the spanning cell at a covered position. If that cell starts in
            // another column, the position is marked <; otherwise, if it starts in another row, it
            // is marked ^. A 2×2 span at the top left gives [text | < // ^ | <].
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.column() != c)
                cells << QStringLiteral("<");
            else if (cell.row() != r)
                cells << QStringLiteral("^");
            else
                cells << describeFrame(cell.begin());
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    const qreal padding = t->format().cellPadding();
    // A padding of 4 pixels is left out. Any other padding is printed in twips, so 7.2 pixels
    // gives pad=108.
    const QString pad = qFuzzyCompare(padding, 4.0)
        ? QString()
        : QStringLiteral("pad=%1: ").arg(qRound(padding * 15));
    return QLatin1Char('[') + pad + rows.join(QStringLiteral(" // ")) + QLatin1Char(']');
}

inline QString describeFrame(QTextFrame::iterator it)
{
    QStringList parts;
    for (; !it.atEnd(); ++it) {
        // Child frames that are not tables are skipped without a part, so they leave neither text
        // nor a separator.
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                parts << describeTable(table);
            continue;
        }
        parts << describeBlock(it.currentBlock());
    }
    return parts.join(QStringLiteral(" / "));
}

inline QString describe(const QTextDocument &doc)
{
    // Iterating from the root frame's beginning covers the document's top-level blocks and frames
    // in document order.
    return describeFrame(doc.rootFrame()->begin());
}

} // namespace kelptest
