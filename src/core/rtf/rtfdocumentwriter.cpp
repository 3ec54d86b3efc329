/*
 * Writes a QTextDocument as RTF. write runs collect first, which walks every format and block to
 * fill the font and colour tables and cache each format's resolved CharState; it then writes the
 * header with those tables and walks frames, tables and blocks in document order. Paragraph and
 * character properties are written only when they change: m_para and m_char hold what a reader has
 * in force, while m_paraValid and m_charUnknown force a full rewrite when that is no longer known.
 * m_needDelimiter records whether the last output was a control word, so following text gets a
 * separating space. writePart writes further documents as one body; head returns a header from the
 * tables as they stand.
 */
#include "core/rtf/rtfdocumentwriter.h"

#include "core/rtf/listnumbertext.h"
#include "core/rtf/richtextformat.h"
#include "core/rtf/rtffonttable.h"
#include "core/rtf/rtfpicturegroup.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableCellFormat>
#include <QUrl>
#include <cstring>

namespace kelp::richtext {
namespace {

// Face of text that carries none, the face a new page starts with.
const QString FallbackFamily = QStringLiteral("ＭＳ ゴシック");
// Width given to table columns without a fixed width: the text width of an A4 page with
// the rich edit control's default margins.
constexpr int TextWidthTwips = 9000;

// Document units (pixels at 96 dpi) to twips and back.
int twips(qreal units)
{
    // E.g. 96 units, one inch at 96 dpi, give 1440 twips.
    return qRound(units * 15.0);
}

QString familyOf(const QTextCharFormat &format)
{
    // The first entry of the family list wins; an empty list or empty first entry falls back to
    // the single family property.
    const QVariant families = format.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.constFirst().isEmpty())
            return list.constFirst();
    }
    return format.stringProperty(QTextFormat::FontFamily);
}

QString fieldInstructionOf(const QTextCharFormat &format)
{
    QString instruction = format.stringProperty(FieldInstruction);
    // A link with no stored instruction is written as a HYPERLINK field around its text.
    if (instruction.isEmpty() && format.isAnchor() && !format.anchorHref().isEmpty())
        instruction = QLatin1String("HYPERLINK \"") + format.anchorHref() + QLatin1Char('"');
    return instruction;
}

// The font, charset and mark written for one bullet style, in the paragraph's numbering text and
// in its \pn group.
struct Bullet
{
    const char *family;
    int charset;
    const char *text; // as written after the \pntext font switch
    const char *levelText; // as written in \pntxtb
};

Bullet bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return {"Courier New", 0, "o", "o"};
    case QTextListFormat::ListSquare:
        // The Wingdings square also as its Unicode code, U+F0A7, for readers that decode
        // \pntxtb in the paragraph's code page rather than the bullet font's.
        return {"Wingdings", 2, "\\'a7", "\\u-3929\\'a7"};
    default:
        // Disc and every style that is not a bullet get the middle-dot bullet.
        return {"Symbol", 2, "\\'b7", "\\'b7"};
    }
}

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

const char *numberingWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "\\pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "\\pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "\\pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "\\pnucrm";
    default:
        return "\\pndec";
    }
}

// Qt shows "." after a number when the list says nothing.
QString numberSuffixOf(const QTextListFormat &format)
{
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                             : QStringLiteral(".");
}

int listStartOf(const QTextListFormat &format)
{
    // A list that does not say where it starts counts from 1.
    const QVariant start = format.property(ListStart);
    return start.isValid() ? start.toInt() : 1;
}

bool containsCutMarker(QByteArrayView line)
{
    const char *p = line.data();
    const char *const end = p + line.size();
    while (p + 3 <= end) {
        // Only starts that leave room for two more bytes are searched; e.g. in "a//=" memchr finds
        // the slash at index 1, and the next two bytes are "/" and "=".
        p = static_cast<const char *>(memchr(p, '/', size_t(end - p) - 2));
        if (!p)
            return false;
        if (p[1] == '/' && p[2] == '=')
            return true;
        ++p;
    }
    return false;
}

} // namespace

bool RtfDocumentWriter::ParaState::operator==(const ParaState &o) const
{
    // The list is compared by address, so two paragraphs of the same list compare equal.
    return align == o.align && leftIndent == o.leftIndent && rightIndent == o.rightIndent
        && firstIndent == o.firstIndent && spaceBefore == o.spaceBefore
        && spaceAfter == o.spaceAfter && lineRule == o.lineRule && lineMultiple == o.lineMultiple
        && tableDepth == o.tableDepth && pageBreakBefore == o.pageBreakBefore && tabs == o.tabs
        && list == o.list;
}

RtfDocumentWriter::RtfDocumentWriter(const QTextDocument &doc, const QTextDocument &resources)
    : RtfDocumentWriter(doc.defaultFont())
{
    m_doc = &doc;
    m_resources = &resources;
}

RtfDocumentWriter::RtfDocumentWriter(const QFont &font)
{
    // The face is taken only when the font sets one; otherwise the fallback face a new page starts
    // with is used.
    m_defaultFamily = (font.resolveMask() & QFont::FamilyResolved) && !font.family().isEmpty()
        ? font.family()
        : FallbackFamily;
    // E.g. 10.5 points give 21 half-points; an unset size keeps the member's default.
    if ((font.resolveMask() & QFont::SizeResolved) && font.pointSizeF() > 0)
        m_defaultHalfPoints = qRound(font.pointSizeF() * 2);
}

QByteArray RtfDocumentWriter::write(const QTextBlock &skippedBlock)
{
    // The skipped block is left out of both collection and output.
    m_skippedBlock = skippedBlock;
    collect();
    // Japanese text takes eight bytes a character; untouched reserve costs no memory.
    m_out.reserve(qsizetype(m_doc->characterCount()) * 8 + 4096);
    writeHeader(m_out);
    m_needDelimiter = true;
    writeFrame(m_doc->rootFrame(), 0);
    // Closes the {\rtf1 group opened by the header.
    m_out.append("}\r\n");
    // The output is moved out, leaving the writer's buffer empty.
    return std::move(m_out);
}

void RtfDocumentWriter::writePart(const QTextDocument &doc)
{
    if (!m_partsStarted) {
        // The body follows the head's last control word.
        m_partsStarted = true;
        m_needDelimiter = true;
    }
    m_doc = &doc;
    m_resources = &doc;
    // What is known by format index or by list belongs to the part before; fonts, colours
    // and the formatting in force go on, as they would in one document.
    m_charStates.clear();
    m_charStateKnown.clear();
    m_listItems.clear();
    m_fieldInstructions.clear();
    // A list of the part before can never be the list of a paragraph of this one (and its
    // address may be reused), so its paragraph state is no longer comparable.
    if (m_para.list) {
        m_para.list = nullptr;
        m_paraValid = false;
    }
    collect();
    writeFrame(m_doc->rootFrame(), 0);
    m_doc = nullptr;
    m_resources = nullptr;
}

QByteArray RtfDocumentWriter::head() const
{
    QByteArray out;
    writeHeader(out);
    return out;
}

void RtfDocumentWriter::collect()
{
    // Format indexes of the document key the CharState cache, which is filled lazily by charState.
    m_formats = m_doc->allFormats();
    // Colours of cell borders and shading go into the colour table with the text's.
    for (const QTextFormat &f : std::as_const(m_formats)) {
        if (!f.isTableCellFormat())
            continue;
        const QTextTableCellFormat cell = f.toTableCellFormat();
        if (cell.hasProperty(QTextFormat::BackgroundBrush))
            colorIndex(cell.background().color());
        for (const int p :
            {QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
                QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush})
            if (cell.hasProperty(p) && cell.brushProperty(p).color() != QColor(Qt::black))
                colorIndex(cell.brushProperty(p).color()); // black lines name no colour
    }
    m_charStates.resize(m_formats.size());
    m_charStateKnown.fill(false, m_formats.size());
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        if (block == m_skippedBlock)
            continue;
        // An empty block has no fragment, but its own character format still decides the font of
        // its paragraph mark.
        if (block.begin().atEnd())
            charState(block.charFormatIndex());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            charState(it.fragment().charFormatIndex());
        if (const QTextList *list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            if (isBulletStyle(style)) {
                const Bullet b = bulletOf(style);
                // Bullet fonts enter the font table here so that the header written afterwards
                // lists them.
                m_fontTable.index(QLatin1String(b.family), b.charset);
            }
        }
    }
}

const RtfDocumentWriter::CharState &RtfDocumentWriter::charState(int formatIndex)
{
    // An index outside the document's formats gets a shared default state.
    if (formatIndex < 0 || formatIndex >= m_charStates.size()) {
        static CharState none;
        return none;
    }
    if (!m_charStateKnown[formatIndex]) {
        m_charStates[formatIndex] = resolveCharState(m_formats.at(formatIndex).toCharFormat());
        m_charStateKnown[formatIndex] = true;
    }
    return m_charStates[formatIndex];
}

RtfDocumentWriter::CharState RtfDocumentWriter::resolveCharState(const QTextCharFormat &format)
{
    CharState s;
    s.image = format.isImageFormat();
    const QString instruction = fieldInstructionOf(format);
    if (!instruction.isEmpty()) {
        // Instructions are numbered by first appearance; fragments with the same instruction share
        // a number and so are written as one field.
        s.field = int(m_fieldInstructions.indexOf(instruction));
        if (s.field < 0) {
            s.field = int(m_fieldInstructions.size());
            m_fieldInstructions.append(instruction);
        }
    }
    QString family = familyOf(format);
    if (family.isEmpty())
        family = m_defaultFamily;
    // An explicit charset property wins over the one the font table derives from the face.
    const int charset = format.hasProperty(FontCharset) ? format.intProperty(FontCharset)
                                                        : RtfFontTable::charsetOfFace(family);
    s.font = m_fontTable.index(family, charset);
    const qreal points = format.fontPointSize();
    s.halfPoints = points > 0 ? qRound(points * 2) : m_defaultHalfPoints;
    // Weights from DemiBold up are written as bold.
    s.bold = format.fontWeight() >= QFont::DemiBold;
    s.italic = format.fontItalic();
    s.strike = format.fontStrikeOut();
    int underline = format.underlineStyle();
    // The plain underline flag without a style counts as a single underline.
    if (underline == QTextCharFormat::NoUnderline && format.fontUnderline())
        underline = QTextCharFormat::SingleUnderline;
    // The spell-check wave is not part of the text's formatting and is never written.
    if (underline == QTextCharFormat::SpellCheckUnderline)
        underline = QTextCharFormat::NoUnderline;
    s.underline = underline;
    // The kind (double, words) only qualifies a single underline.
    if (underline == QTextCharFormat::SingleUnderline)
        s.underlineKind = format.intProperty(UnderlineKindProperty);
    s.caps = format.fontCapitalization() == QFont::AllUppercase ? QFont::AllUppercase
        : format.fontCapitalization() == QFont::SmallCaps       ? QFont::SmallCaps
                                                                : QFont::MixedCase;
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        // 1 means superscript, 2 subscript and 0 neither, as writeCharState reads them.
        s.verticalAlign = 1;
        break;
    case QTextCharFormat::AlignSubScript:
        s.verticalAlign = 2;
        break;
    default:
        break;
    }
    s.baselineShift = format.intProperty(BaselineShift);
    // Colours are only named for a set brush, so text without one keeps the automatic colour 0.
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush)
        s.color = colorIndex(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush)
        && format.background().style() != Qt::NoBrush)
        s.highlight = colorIndex(format.background().color());
    return s;
}

int RtfDocumentWriter::colorIndex(const QColor &color)
{
    // Alpha is dropped; e.g. the first new colour gets index 1, the next new one 2, and a repeat
    // returns its stored index.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(rgb);
    const int index = int(m_colors.size()); // 0 is the automatic colour
    m_colorIndex.insert(rgb, index);
    return index;
}

void RtfDocumentWriter::writeHeader(QByteArray &out) const
{
    // The header always names code page 932 and font 0 as the default font.
    out.append("{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041");
    m_fontTable.write(out);
    out.append("\r\n");
    if (!m_colors.isEmpty()) {
        // The empty entry before the first ";" is colour 0, the automatic colour, which is why
        // colorIndex starts at 1.
        out.append("{\\colortbl ;");
        for (const QRgb rgb : std::as_const(m_colors)) {
            out.append("\\red").append(QByteArray::number(qRed(rgb)));
            out.append("\\green").append(QByteArray::number(qGreen(rgb)));
            out.append("\\blue").append(QByteArray::number(qBlue(rgb))).append(';');
        }
        out.append("}\r\n");
    }
    out.append("\\viewkind4\\uc1");
}

void RtfDocumentWriter::writeFrame(const QTextFrame *frame, int depth)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        // A table raises the depth by one; any other frame is written at the depth it stands in.
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table, depth + 1);
            else
                writeFrame(child, depth);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.isValid() && block != m_skippedBlock)
            writeBlock(block, depth, "\\par");
    }
}

void RtfDocumentWriter::writeTable(const QTextTable *table, int depth)
{
    const QTextTableFormat format = table->format();
    const int rows = table->rows();
    const int columns = table->columns();
    // A table without rows or columns writes nothing.
    if (rows <= 0 || columns <= 0)
        return;
    const QList<QTextLength> widths = format.columnWidthConstraints();
    // A table nested in the outermost one is placed on the page, from the left of the cell
    // it stands in, as word processors write it and as the reader takes it.
    int rowLeft = 0;
    // Only a table directly in the outermost table is moved right; deeper tables start at 0.
    if (depth == 2) {
        if (const auto *outer = qobject_cast<const QTextTable *>(table->parentFrame())) {
            const int column = outer->cellAt(table->firstPosition()).column();
            const QList<QTextLength> outerWidths = outer->format().columnWidthConstraints();
            // Only fixed widths of the columns to the left are added; a column of any other kind
            // adds nothing.
            for (int c = 0; c < column && c < outerWidths.size(); ++c) {
                if (outerWidths[c].type() == QTextLength::FixedLength)
                    rowLeft += qMax(1, twips(outerWidths[c].rawValue()));
            }
        }
    }
    QList<int> edges;
    int edge = rowLeft;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < widths.size() ? widths[c] : QTextLength();
        // A column without a width gets an equal share, e.g. 9000 / 3 = 3000 twips; a 50% column
        // gets 4500.
        int width = TextWidthTwips / columns;
        if (length.type() == QTextLength::FixedLength)
            width = twips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            width = qRound(length.rawValue() * TextWidthTwips / 100);
        // At least one twip each, so every right edge lies beyond the one before it.
        edge += qMax(1, width);
        edges.append(edge);
    }
    // A table border of any width above zero is at least one twip.
    const int border = format.border() > 0 ? qMax(1, twips(format.border())) : 0;
    const QByteArray borderWords = "\\brdrw" + QByteArray::number(border) + "\\brdrs";
    const char *const cellEnd = depth > 1 ? "\\nestcell" : "\\cell";

    for (int r = 0; r < rows; ++r) {
        QByteArray row = "\\trowd\\trgaph" + QByteArray::number(twips(format.cellPadding()))
            + "\\trleft" + QByteArray::number(rowLeft);
        // The row's height and paddings as they were read.
        const QTextTableCellFormat first = table->cellAt(r, 0).format().toTableCellFormat();
        if (const int height = first.intProperty(RowHeightProperty); height != 0)
            row += "\\trrh" + QByteArray::number(height);
        const QList<int> padding = first.property(RowPaddingProperty).value<QList<int>>();
        // Paddings are kept in the order top, left, bottom, right; a negative value means the side
        // was not set, and \trpaddf3 gives the value in twips.
        for (qsizetype side = 0; side < padding.size() && side < 4; ++side) {
            if (padding[side] < 0)
                continue;
            const char letter = "tlbr"[side];
            row += QByteArray("\\trpadd") + letter + QByteArray::number(padding[side]);
            row += QByteArray("\\trpaddf") + letter + '3';
        }
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a covered position cellAt returns the spanning cell, whose first row or column
            // differs from r or c.
            if (cell.row() != r)
                row += "\\clvmrg";
            else if (cell.rowSpan() > 1)
                row += "\\clvmgf";
            if (cell.column() != c)
                row += "\\clmrg";
            else if (cell.columnSpan() > 1)
                row += "\\clmgf";
            const QTextTableCellFormat look = cell.format().toTableCellFormat();
            // A cell read with its own lines carries the top border property; otherwise the table
            // border applies to all four sides.
            if (look.hasProperty(QTextFormat::TableCellTopBorder)) {
                // The cell's own lines, as they were read.
                const struct
                {
                    const char *word;
                    int width, style, brush;
                } sides[] = {
                    {"\\clbrdrt", QTextFormat::TableCellTopBorder,
                        QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
                    {"\\clbrdrl", QTextFormat::TableCellLeftBorder,
                        QTextFormat::TableCellLeftBorderStyle,
                        QTextFormat::TableCellLeftBorderBrush},
                    {"\\clbrdrb", QTextFormat::TableCellBottomBorder,
                        QTextFormat::TableCellBottomBorderStyle,
                        QTextFormat::TableCellBottomBorderBrush},
                    {"\\clbrdrr", QTextFormat::TableCellRightBorder,
                        QTextFormat::TableCellRightBorderStyle,
                        QTextFormat::TableCellRightBorderBrush},
                };
                for (const auto &s : sides) {
                    const qreal width = look.doubleProperty(s.width);
                    if (width <= 0
                        || look.intProperty(s.style) == QTextFrameFormat::BorderStyle_None)
                        continue;
                    row.append(s.word)
                        .append("\\brdrw")
                        .append(QByteArray::number(qMax(1, twips(width))))
                        .append("\\brdrs");
                    const QColor color = look.brushProperty(s.brush).color();
                    // Black lines name no colour, as collect assumed when it filled the colour
                    // table.
                    if (look.hasProperty(s.brush) && color != QColor(Qt::black))
                        row.append("\\brdrcf").append(QByteArray::number(colorIndex(color)));
                }
            } else if (border > 0) {
                for (const char *side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"})
                    row.append(side).append(borderWords);
            }
            if (look.hasProperty(QTextFormat::BackgroundBrush)
                && look.background().style() != Qt::NoBrush)
                row += "\\clcbpat" + QByteArray::number(colorIndex(look.background().color()));
            // Each cell is defined by its right edge, computed above.
            row += "\\cellx" + QByteArray::number(edges[c]);
        }
        // A nested row is defined after its cells, as RTF 1.8 has it.
        if (depth == 1) {
            m_out.append(row);
            endLine();
        }
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c) {
                writeCell(cell, depth);
                continue;
            }
            // The covered part of a merged cell: an empty cell of its own in RTF.
            word("\\pard");
            word("\\intbl");
            if (depth > 1)
                word("\\itap", depth);
            word(cellEnd);
            m_paraValid = false;
            endLine();
        }
        if (depth == 1) {
            word("\\row");
        } else {
            // The nested row definition follows its cells, and a \nonesttables paragraph ends the
            // row for readers that skip nested tables.
            m_out.append("{\\*\\nesttableprops")
                .append(row)
                .append("\\nestrow}{\\nonesttables\\par}");
            m_needDelimiter = false;
            // Readers take the nested row's end as the end of its paragraph properties
            // (LibreOffice refuses a page whose next nested row lacks \pard\intbl\itapN).
            m_paraValid = false;
        }
        endLine();
    }
    // After a table the next paragraph always writes its properties in full.
    m_paraValid = false;
}

void RtfDocumentWriter::writeCell(const QTextTableCell &cell, int depth)
{
    // Qt keeps a paragraph after every table, so a cell always ends with a paragraph.
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table, depth + 1);
            else
                writeFrame(child, depth);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        QTextFrame::iterator next = it;
        ++next;
        // The last block in a cell ends the cell; every earlier block ends with \par.
        writeBlock(block, depth, next.atEnd() ? (depth > 1 ? "\\nestcell" : "\\cell") : "\\par");
    }
}

RtfDocumentWriter::ParaState RtfDocumentWriter::paraState(
    const QTextBlock &block, int tableDepth) const
{
    const QTextBlockFormat f = block.blockFormat();
    ParaState p;
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is tested first, as it also holds both the left and the right flags.
    if (align & Qt::AlignJustify)
        p.align = 3;
    else if (align & Qt::AlignHCenter)
        p.align = 1;
    else if (align & Qt::AlignRight)
        p.align = 2;
    p.leftIndent = twips(f.leftMargin());
    p.rightIndent = twips(f.rightMargin());
    p.firstIndent = twips(writtenFirstIndent(f));
    p.spaceBefore = twips(f.topMargin());
    p.spaceAfter = twips(f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (qRound(f.lineHeight()) != 100) {
            // Proportional height is written in 240ths, e.g. 150% gives \sl360\slmult1; 100%
            // writes nothing.
            p.lineRule = qRound(f.lineHeight() * 240 / 100);
            p.lineMultiple = true;
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // A fixed height is written as a negative \sl, a minimum height as a positive one.
        p.lineRule = -twips(f.lineHeight());
        break;
    case QTextBlockFormat::MinimumHeight:
        p.lineRule = twips(f.lineHeight());
        break;
    default:
        break;
    }
    p.tableDepth = tableDepth;
    // Kept as a paragraph property so that the paragraph before keeps its closing \par.
    p.pageBreakBefore = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    const QString leaders = f.stringProperty(TabLeaders);
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const QTextOption::Tab &t = tabs.at(i);
        // Leaders are stored as digits, one per tab stop; e.g. '1' gives 1 (\tldot), and anything
        // out of 0..6 is clamped.
        const int leader = i < leaders.size() ? qBound(0, leaders.at(i).unicode() - '0', 6) : 0;
        p.tabs.append({twips(t.position), int(t.type), leader});
    }
    p.list = block.textList();
    return p;
}

void RtfDocumentWriter::writeBlock(const QTextBlock &block, int tableDepth, const char *end)
{
    // Where this paragraph's output starts, for the cut-marker check at the end.
    const qsizetype lineStart = m_out.size();
    writeParagraphStart(block, tableDepth);
    QTextBlock::iterator it = block.begin();
    // An empty block still writes its character state, so its paragraph mark gets its formatting.
    if (it.atEnd())
        writeCharState(charState(block.charFormatIndex()));
    while (!it.atEnd()) {
        const QTextFragment fragment = it.fragment();
        const CharState &state = charState(fragment.charFormatIndex());
        if (state.image) {
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString hidden = image.stringProperty(HiddenText);
            // Every character of an image fragment is one picture or one hidden-text marker.
            for (int i = 0; i < fragment.length(); ++i) {
                if (image.hasProperty(HiddenText))
                    writeHiddenText(state, hidden);
                else
                    writeImage(image);
            }
            ++it;
            continue;
        }
        if (state.field < 0) {
            writeCharState(state);
            writeText(fragment.text());
            ++it;
            continue;
        }
        // One field for the run of fragments that share the instruction; the group keeps
        // its formatting from leaking into what follows.
        const int field = state.field;
        // The field's group restores the outer formatting in the reader, so m_char is put back to
        // match once the group closes.
        const CharState outside = m_char;
        const qsizetype fieldStart = m_out.size();
        writeField(m_fieldInstructions.at(field));
        while (!it.atEnd()) {
            const QTextFragment f = it.fragment();
            const CharState &inside = charState(f.charFormatIndex());
            if (inside.image || inside.field != field)
                break;
            writeCharState(inside);
            writeText(f.text());
            ++it;
        }
        // Closes the result's inner group, \fldrslt and \field.
        m_out.append("}}}");
        m_needDelimiter = false;
        m_char = outside;
        hideCutMarkers(fieldStart);
    }
    word(end);
    endLine();
    // Printing and the document export cut a paragraph's line at "//=", control words
    // after it included; the next paragraph then must not rely on what the cut took away.
    if (containsCutMarker(QByteArrayView(m_out).sliced(lineStart)))
        m_charUnknown = true;
}

void RtfDocumentWriter::hideCutMarkers(qsizetype from)
{
    // A cut inside a field would leave its groups open and swallow the rest of the page;
    // there "//=" is written with an escaped first slash, which reads the same.
    for (qsizetype at = m_out.indexOf("//=", from); at >= 0; at = m_out.indexOf("//=", at + 4))
        m_out.replace(at, 1, "\\'2f");
}

void RtfDocumentWriter::writeField(const QString &instruction)
{
    m_out.append("{\\field{\\*\\fldinst{");
    m_needDelimiter = false;
    // The instruction is encoded for the charset of the font in force.
    const int charset = currentCharset();
    RtfTextEncoder::appendText(
        m_out, instruction, RtfTextEncoder::codePageForCharset(charset), m_needDelimiter);
    m_out.append("}}{\\fldrslt{");
    m_needDelimiter = false;
}

void RtfDocumentWriter::writeParagraphStart(const QTextBlock &block, int tableDepth)
{
    const ParaState p = paraState(block, tableDepth);
    // Unchanged properties are not written again, but a list item still needs its own numbering
    // text.
    if (m_paraValid && p == m_para) {
        if (p.list)
            writeListText(block);
        return;
    }
    word("\\pard");
    if (tableDepth > 0)
        word("\\intbl");
    if (tableDepth > 1)
        word("\\itap", tableDepth);
    if (p.list) {
        writeListText(block);
        writeListProperties(block);
    }
    // Indexed by ParaState::align; left alignment (0) writes no word.
    static const char *const Align[] = {nullptr, "\\qc", "\\qr", "\\qj"};
    if (p.pageBreakBefore)
        word("\\pagebb");
    if (p.align)
        word(Align[p.align]);
    if (p.firstIndent)
        word("\\fi", p.firstIndent);
    if (p.leftIndent)
        word("\\li", p.leftIndent);
    if (p.rightIndent)
        word("\\ri", p.rightIndent);
    if (p.spaceBefore)
        word("\\sb", p.spaceBefore);
    if (p.spaceAfter)
        word("\\sa", p.spaceAfter);
    if (p.lineRule) {
        word("\\sl", p.lineRule);
        // \slmult1 reads \sl as a multiple of single spacing, \slmult0 as a height in twips.
        word("\\slmult", p.lineMultiple ? 1 : 0);
    }
    for (const TabStop &t : p.tabs) {
        static const char *const Leaders[]
            = {nullptr, "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq", "\\tlmdot"};
        if (t.leader > 0)
            word(Leaders[t.leader]);
        switch (t.type) {
        case QTextOption::RightTab:
            word("\\tqr");
            break;
        case QTextOption::CenterTab:
            word("\\tqc");
            break;
        case QTextOption::DelimiterTab:
            word("\\tqdec");
            break;
        default:
            break;
        }
        word("\\tx", t.position);
    }
    m_para = p;
    m_paraValid = true;
}

void RtfDocumentWriter::writeListText(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    const QTextListFormat format = list->format();
    const QTextListFormat::Style style = format.style();
    // Items are counted per list as written, so the first item gets the list's start number.
    const int item = m_listItems[list]++;
    m_out.append("{\\pntext");
    m_needDelimiter = true;
    if (isBulletStyle(style)) {
        const Bullet b = bulletOf(style);
        word("\\f", m_fontTable.index(QLatin1String(b.family), b.charset));
        // A mark that does not start with a control symbol needs a space to end the \f word.
        if (b.text[0] != '\\') {
            m_out.append(' ');
            m_needDelimiter = false;
        }
        m_out.append(b.text);
    } else {
        const CharState &first
            = charState(block.begin().atEnd() ? block.charFormatIndex()
                                              : block.begin().fragment().charFormatIndex());
        // The number is shown in the font of the paragraph's first character; a negative index
        // falls back to font 0.
        word("\\f", qMax(0, first.font));
        const QString text = format.numberPrefix()
            + listNumberText(style, listStartOf(format) + item) + numberSuffixOf(format);
        // Numbering text is read in whatever code page is current there: beyond ASCII
        // only \uN is safe.
        RtfTextEncoder::appendText(m_out, text, RtfTextEncoder::CodePage::None, m_needDelimiter);
    }
    word("\\tab");
    m_out.append('}');
    m_needDelimiter = false;
}

void RtfDocumentWriter::writeListProperties(const QTextBlock &block)
{
    const QTextListFormat format = block.textList()->format();
    const QTextListFormat::Style style = format.style();
    m_out.append("{\\*\\pn");
    m_needDelimiter = false;
    if (isBulletStyle(style)) {
        const Bullet b = bulletOf(style);
        word("\\pnlvlblt");
        writeListLevel(format);
        word("\\pnf", m_fontTable.index(QLatin1String(b.family), b.charset));
        word("\\pnindent", 0);
        m_out.append("{\\pntxtb");
        if (b.levelText[0] != '\\')
            m_out.append(' ');
        m_out.append(b.levelText).append("}}");
        m_needDelimiter = false;
        return;
    }
    const CharState &first
        = charState(block.begin().atEnd() ? block.charFormatIndex()
                                          : block.begin().fragment().charFormatIndex());
    word("\\pnlvlbody");
    writeListLevel(format);
    word("\\pnf", qMax(0, first.font));
    word("\\pnindent", 0);
    word("\\pnstart", listStartOf(format));
    word(numberingWord(style));
    const auto text = [this](const char *dest, const QString &s) {
        if (s.isEmpty())
            return;
        m_out.append('{').append(dest);
        // Punctuation ends the destination word by itself, as in {\pntxta.}.
        const QChar first = s.front();
        m_needDelimiter
            = first.isLetterOrNumber() || first == QLatin1Char(' ') || first == QLatin1Char('-');
        RtfTextEncoder::appendText(m_out, s, RtfTextEncoder::CodePage::None, m_needDelimiter);
        m_out.append('}');
        m_needDelimiter = false;
    };
    text("\\pntxtb", format.numberPrefix());
    text("\\pntxta", numberSuffixOf(format));
    m_out.append('}');
    m_needDelimiter = false;
}

void RtfDocumentWriter::writeListLevel(const QTextListFormat &format)
{
    // A list nested in another (Qt's indent 2 and more) keeps its level; pages from
    // Windows, whose lists have one level, never carry the word.
    if (format.indent() > 1)
        word("\\pnlvl", qMin(format.indent(), 9));
}

void RtfDocumentWriter::writeCharState(const CharState &t)
{
    CharState &c = m_char;
    // m_charUnknown makes this call write every property once, then comparison resumes.
    const bool all = m_charUnknown;
    m_charUnknown = false;
    if (all || t.color != c.color)
        word("\\cf", t.color);
    if (all || t.highlight != c.highlight)
        word("\\highlight", t.highlight);
    if (all || t.underline != c.underline || t.underlineKind != c.underlineKind) {
        switch (t.underline) {
        case QTextCharFormat::NoUnderline:
            word("\\ulnone");
            break;
        case QTextCharFormat::DashUnderline:
            word("\\uldash");
            break;
        case QTextCharFormat::DotLine:
            word("\\uld");
            break;
        case QTextCharFormat::DashDotLine:
            word("\\uldashd");
            break;
        case QTextCharFormat::DashDotDotLine:
            word("\\uldashdd");
            break;
        case QTextCharFormat::WaveUnderline:
            word("\\ulwave");
            break;
        default:
            word(t.underlineKind == UnderlineDoubleKind     ? "\\uldb"
                    : t.underlineKind == UnderlineWordsKind ? "\\ulw"
                                                            : "\\ul");
            break;
        }
    }
    // Capitals are rare: a page without them never names them.
    if (t.caps != c.caps || (all && t.caps != QFont::MixedCase)) {
        // The old capitals word is turned off first when the kind changes.
        if (c.caps != QFont::MixedCase && c.caps != t.caps)
            word(c.caps == QFont::SmallCaps ? "\\scaps0" : "\\caps0");
        if (t.caps != QFont::MixedCase)
            word(t.caps == QFont::SmallCaps ? "\\scaps" : "\\caps");
    }
    if (all || t.bold != c.bold)
        word(t.bold ? "\\b" : "\\b0");
    if (all || t.italic != c.italic)
        word(t.italic ? "\\i" : "\\i0");
    if (all || t.strike != c.strike)
        word(t.strike ? "\\strike" : "\\strike0");
    if (all || t.font != c.font)
        word("\\f", t.font);
    if (all || t.halfPoints != c.halfPoints)
        word("\\fs", t.halfPoints);
    if (all || t.verticalAlign != c.verticalAlign)
        word(t.verticalAlign == 1 ? "\\super" : t.verticalAlign == 2 ? "\\sub" : "\\nosupersub");
    if (all || t.baselineShift != c.baselineShift) {
        if (t.baselineShift >= 0)
            word("\\up", t.baselineShift);
        else
            word("\\dn", -t.baselineShift);
    }
    c = t;
}

// Hidden text goes in a group of its own, so that \v ends with it.
void RtfDocumentWriter::writeHiddenText(const CharState &state, const QString &text)
{
    // The properties of the image character are written outside the group, so they stay in force
    // after it.
    CharState shown = state;
    shown.image = false;
    writeCharState(shown);
    const CharState outside = m_char;
    m_out.append('{');
    m_needDelimiter = false;
    word("\\v");
    writeText(text);
    m_out.append('}');
    m_needDelimiter = false;
    m_char = outside;
}

void RtfDocumentWriter::writeImage(const QTextImageFormat &format)
{
    // A kept group is given back first, then an object group, then a picture group, and only then
    // is the image itself encoded.
    const QByteArray kept = format.property(KeptGroup).toByteArray();
    if (!kept.isEmpty()) {
        RtfPictureGroup::appendOriginal(m_out, kept);
        m_needDelimiter = false;
        return;
    }
    const QByteArray object = format.property(OriginalObjectGroup).toByteArray();
    if (!object.isEmpty()) {
        RtfPictureGroup::appendOriginal(m_out, object);
        m_needDelimiter = false;
        return;
    }
    QSize shown;
    if (format.width() > 0 && format.height() > 0)
        shown = QSize(twips(format.width()), twips(format.height()));
    const QByteArray original = format.property(OriginalPictureGroup).toByteArray();
    if (!original.isEmpty()) {
        // A format without a size counts as unchanged.
        bool unchanged = shown.isEmpty();
        const QVariant readSize = format.property(OriginalPictureSize);
        if (!unchanged && readSize.isValid()) {
            const QSizeF r = readSize.toSizeF();
            // Within half a unit of the size the picture was read at counts as unchanged.
            unchanged = qAbs(format.width() - r.width()) < 0.5
                && qAbs(format.height() - r.height()) < 0.5;
        } else if (!unchanged) {
            // Without the size it was read at, a size within a pixel of what the group
            // says is taken as unchanged.
            const QSize natural = RtfPictureGroup::displayTwips(original);
            // 15 twips are one unit at 96 dpi.
            unchanged = natural.isEmpty()
                || (qAbs(shown.width() - natural.width()) <= 15
                    && qAbs(shown.height() - natural.height()) <= 15);
        }
        if (unchanged)
            RtfPictureGroup::appendOriginal(m_out, original);
        else
            RtfPictureGroup::appendOriginal(m_out, RtfPictureGroup::resized(original, shown));
        m_needDelimiter = false;
        return;
    }
    const QVariant resource
        = m_resources->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QImage image;
    // The resource may hold encoded image bytes or a decoded image.
    if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    else
        image = resource.value<QImage>();
    if (image.isNull())
        return;
    if (shown.isEmpty())
        shown = QSize(twips(image.width()), twips(image.height()));
    // A metafile drawing the bitmap, not a PNG: older rich edit controls show no PNG.
    RtfPictureGroup::appendBitmapMetafile(m_out, image, shown);
    m_needDelimiter = false;
}

void RtfDocumentWriter::writeText(QStringView text)
{
    const int charset = currentCharset();
    RtfTextEncoder::appendText(
        m_out, text, RtfTextEncoder::codePageForCharset(charset), m_needDelimiter);
}

int RtfDocumentWriter::currentCharset() const
{
    // Before any \f the reader uses the \deff0 font.
    const int font = m_char.font >= 0 ? m_char.font : 0;
    // A font index beyond the table is read as charset 128.
    return font < m_fontTable.size() ? m_fontTable.charset(font) : 128;
}

void RtfDocumentWriter::word(const char *name)
{
    m_out.append(name);
    // The next text then needs a separating space.
    m_needDelimiter = true;
}

void RtfDocumentWriter::word(const char *name, int value)
{
    m_out.append(name).append(QByteArray::number(value));
    m_needDelimiter = true;
}

void RtfDocumentWriter::endLine()
{
    m_out.append("\r\n");
    // A line break ends a control word, so no space is needed after it.
    m_needDelimiter = false;
}

} // namespace kelp::richtext
