// Reader and writer together: what the writer writes reads back as the same document,
// and writing what was read reaches a fixed point, for documents built here and for every
// foreign file of the shared corpus.
#include "testutil.h"

#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QUrl>

#include <cstdio>
#include <functional>

using namespace kelp::richtext;

namespace {

// Names only the horizontal part of an alignment. The mask keeps a vertical flag from changing the
// name, and an alignment with no horizontal bit falls through to "left". Example: AlignHCenter |
// AlignVCenter masks to AlignHCenter and gives "centre".
QString alignmentName(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    // Justify is tested first, so a value that carries it along with another horizontal bit is
    // still named justify.
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("centre");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// Text without a face is shown in the page's default face, and the writer, like the rich
// edit control, names that face: both read as the default face here.
QString familyOf(const QTextCharFormat &f)
{
    // The family list wins over the single family property. When both are empty, the run is named
    // by the default face.
    const QStringList families = f.fontFamilies().toStringList();
    QString family
        = families.isEmpty() ? f.stringProperty(QTextFormat::FontFamily) : families.constFirst();
    return family.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : family;
}

// Prefix and suffix of a numbered list as shown: Qt puts "." after the number when the
// list says nothing.
QString numberingText(const QTextListFormat &f)
{
    // Bullet styles print nothing, so only numbered lists show a "#" for the number with the
    // prefix and suffix around it. Example: prefix "第" with suffix "章" gives "第#章", and a decimal
    // list with no suffix property gives "#.".
    if (f.style() == QTextListFormat::ListDisc || f.style() == QTextListFormat::ListCircle
        || f.style() == QTextListFormat::ListSquare)
        return QString();
    return f.numberPrefix() + QLatin1Char('#')
        + (f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix() : QStringLiteral("."));
}

// Gives "-" when the brush property is absent or holds no brush, so an unset colour and an empty
// brush dump alike. Otherwise it gives "#rrggbb", e.g. QColor(0x12, 0x34, 0x56) gives "#123456".
QString colourOf(const QBrush &b, bool set)
{
    return set && b.style() != Qt::NoBrush ? b.color().name() : QStringLiteral("-");
}

// Multiplies by 15 and rounds, so the dump shows the whole numbers RTF carries: 24 gives 360, 4
// gives 60, and a padding of 7.2 gives 108.
int twips(qreal units)
{
    return qRound(units * 15);
}

// Where a paragraph of a table is: its cell, the cell's spans and the table's padding.
QString cellOf(QTextTable *table, const QTextBlock &block)
{
    // The cell is found by the block's position, so a paragraph in a merged cell reports that
    // cell's top-left row and column with its spans. For example, the first cell of the
    // merged-cells case gives " cell 0,0 span 1x2 pad 90".
    const QTextTableCell cell = table->cellAt(block.position());
    return QStringLiteral(" cell %1,%2 span %3x%4 pad %5")
        .arg(cell.row())
        .arg(cell.column())
        .arg(cell.rowSpan())
        .arg(cell.columnSpan())
        .arg(twips(table->format().cellPadding()));
}

// One line per paragraph (its attributes) and one per run of equal character attributes
// (its text and attributes): fragments that Qt happens to split are joined, so only what
// a user sees is compared.
QString dump(const QTextDocument &doc)
{
    QString out;
    // Walks every block in document order, table cells included, so each table paragraph is dumped
    // in place with its cell suffix.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        // Null outside a table, which leaves the cell suffix empty.
        QTextTable *table = QTextCursor(block).currentTable();
        QString list = QStringLiteral("-");
        if (const QTextList *l = block.textList()) {
            // When ListStart is absent the list counts from 1. The list text reads
            // style/indent/numbering/start, so a circle list with indent 2 gives "-2/2//1",
            // because ListCircle is style -2 and has no numbering text.
            const QVariant start = l->format().property(ListStart);
            list = QString::number(int(l->format().style())) + QLatin1Char('/')
                + QString::number(l->format().indent()) + QLatin1Char('/')
                + numberingText(l->format()) + QLatin1Char('/')
                + QString::number(start.isValid() ? start.toInt() : 1);
        }
        // The list text and the cell suffix go into one two-argument arg() call, so a "%" in a
        // list prefix or suffix is not substituted again. A centred paragraph outside lists and
        // tables starts "P centre li0 ri0 fi0 list-".
        out += QStringLiteral("P %1 li%2 ri%3 fi%4 list%5%6\n")
                   .arg(alignmentName(bf.alignment()))
                   .arg(twips(bf.leftMargin()))
                   .arg(twips(bf.rightMargin()))
                   .arg(twips(bf.textIndent()))
                   .arg(list, table ? cellOf(table, block) : QString());
        // Only a break before the paragraph is dumped; other page-break flags leave no mark.
        out += QStringLiteral("  sb%1 sa%2%3")
                   .arg(twips(bf.topMargin()))
                   .arg(twips(bf.bottomMargin()))
                   .arg(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore
                           ? QStringLiteral(" pagebb")
                           : QString());
        // Proportional spacing prints as a percentage, e.g. 150 gives " lh150%". Fixed and minimum
        // spacing print the type number and the height in twips: FixedHeight 20 gives " lh2/300"
        // and MinimumHeight 16 gives " lh3/240". Single spacing prints nothing.
        if (bf.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            out += QStringLiteral(" lh%1%").arg(bf.lineHeight());
        else if (bf.lineHeightType() != QTextBlockFormat::SingleHeight)
            out += QStringLiteral(" lh%1/%2").arg(bf.lineHeightType()).arg(twips(bf.lineHeight()));
        // Each tab stop prints its position in twips and its type number; a left tab at 48 gives "
        // tab720/0".
        for (const QTextOption::Tab &tab : bf.tabPositions())
            out += QStringLiteral(" tab%1/%2").arg(twips(tab.position)).arg(int(tab.type));
        out += QLatin1Char('\n');
        // runText gathers the text of neighbouring fragments whose attributes are equal, and
        // runAttributes holds those attributes until a fragment with different ones arrives.
        QString runText;
        QString runAttributes;
        // Writes the gathered run and empties its text. An empty run writes nothing, so the call
        // made for a paragraph's first fragment, and a paragraph with no fragments, add no line.
        const auto flush = [&] {
            if (!runText.isEmpty())
                out += QStringLiteral("  [%1] %2\n").arg(runText, runAttributes);
            runText.clear();
        };
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QString attributes;
            // An image prints its size rounded to whole units, plus marks when
            // OriginalObjectGroup, KeptGroup (with its KeptGroupWord) or HiddenText is set. Its
            // fragment text, the object replacement character, still joins the run text.
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                attributes
                    = QStringLiteral("image %1x%2%3")
                          .arg(qRound(image.width()))
                          .arg(qRound(image.height()))
                          .arg(image.hasProperty(OriginalObjectGroup) ? QStringLiteral(" object")
                                                                      : QString())
                    + (image.hasProperty(KeptGroup)
                            ? QStringLiteral(" kept ") + image.stringProperty(KeptGroupWord)
                            : QString())
                    + (image.hasProperty(HiddenText)
                            ? QStringLiteral(" hidden{%1}").arg(image.stringProperty(HiddenText))
                            : QString());
            } else {
                // Text prints its family, its point size (0 when none is set), bold only at
                // DemiBold weight or above, italic, the underline style number, strike-out, both
                // colours and the vertical-alignment number. For example, setFontUnderline(true)
                // dumps " u1", a superscript "v1" and a subscript "v2".
                attributes
                    = QStringLiteral("%1 %2pt%3%4%5%6 fg%7 bg%8 v%9")
                          .arg(familyOf(f))
                          .arg(f.fontPointSize())
                          .arg(f.fontWeight() >= QFont::DemiBold ? QStringLiteral(" b") : QString())
                          .arg(f.fontItalic() ? QStringLiteral(" i") : QString())
                          .arg(f.underlineStyle() != QTextCharFormat::NoUnderline
                                  ? QStringLiteral(" u%1").arg(int(f.underlineStyle()))
                                  : QString())
                          .arg(f.fontStrikeOut() ? QStringLiteral(" s") : QString())
                          .arg(
                              colourOf(f.foreground(), f.hasProperty(QTextFormat::ForegroundBrush)))
                          .arg(
                              colourOf(f.background(), f.hasProperty(QTextFormat::BackgroundBrush)))
                          .arg(int(f.verticalAlignment()));
                // These marks are added only when present: a baseline shift (" shift6" or "
                // shift-4" in the attribute case), an underline kind, any capitalization other
                // than mixed case, and a non-empty field instruction, which is printed in braces.
                if (f.hasProperty(BaselineShift))
                    attributes += QStringLiteral(" shift%1").arg(f.intProperty(BaselineShift));
                if (f.hasProperty(UnderlineKindProperty))
                    attributes
                        += QStringLiteral(" ukind%1").arg(f.intProperty(UnderlineKindProperty));
                if (f.fontCapitalization() != QFont::MixedCase)
                    attributes += QStringLiteral(" caps%1").arg(int(f.fontCapitalization()));
                const QString field = f.stringProperty(FieldInstruction);
                if (!field.isEmpty())
                    attributes += QStringLiteral(" field{") + field + QLatin1Char('}');
            }
            // A change of attributes ends the current run, while equal attributes keep gathering;
            // this is how fragments that Qt split are joined.
            if (attributes != runAttributes)
                flush();
            runAttributes = attributes;
            runText += fragment.text();
        }
        // The paragraph's last run is written only here, once its fragments end.
        flush();
    }
    return out;
}

// Group depth of written RTF never below zero and back to zero at the end.
bool wellFormed(const QByteArray &rtf)
{
    // Counts brace depth. A backslash makes the next byte skip, so "\{", "\}" and "\\" never
    // count, and a control word loses only its first letter, which is no brace. A NUL byte that is
    // not skipped fails. Example: "{a\}}" reaches depth 1, skips the escaped brace, closes to 0
    // and passes.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\')
            ++i; // an escaped brace or backslash, or the first letter of a word
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
        else if (c == '\0')
            return false;
    }
    // An unclosed group leaves the depth above zero and fails.
    return depth == 0;
}

// Holds the dumps of the first two reads and the bytes of the second and third writes. The first
// write is not kept, and the tests compare bytes only from the second write on.
struct Trip
{
    QString firstRead;
    QString secondRead;
    QByteArray secondWrite;
    QByteArray thirdWrite;
};

// Reads and writes three times, each time into a fresh document so that nothing carries over
// between steps. The first write comes from the foreign page itself; the two dumps check that this
// write kept everything the dump shows.
Trip roundTrip(const QByteArray &rtf)
{
    Trip t;
    QTextDocument first;
    readRtf(first, rtf);
    t.firstRead = dump(first);
    const QByteArray firstWrite = writeRtf(first);
    QTextDocument second;
    readRtf(second, firstWrite);
    t.secondRead = dump(second);
    t.secondWrite = writeRtf(second);
    QTextDocument third;
    readRtf(third, t.secondWrite);
    t.thirdWrite = writeRtf(third);
    return t;
}

using kelptest::face;

} // namespace

// Runs every corpus page through roundTrip. The first two dumps must match, the third write must
// equal the second, and the second write must be well formed.
TEST(RtfRoundTrip, EveryCorpusFileReachesAFixedPointAndKeepsItsRuns)
{
    KELP_REQUIRE_CORPUS();
    const QDir dir(kelptest::corpusPath(QStringLiteral("rtf")));
    // Takes only regular files matching *.rtf, sorted by name, so failures are reported in a
    // stable order.
    const QStringList files = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // An empty list stops the test and prints the directory, so a misplaced corpus cannot pass
    // with nothing checked.
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    for (const QString &name : files) {
        // The trace names the file in each failure, and because the checks are EXPECTs the loop
        // goes on to the other files.
        SCOPED_TRACE(name.toStdString());
        const Trip t = roundTrip(kelptest::readAll(dir.filePath(name)));
        EXPECT_EQ(t.secondRead, t.firstRead);
        EXPECT_EQ(t.thirdWrite, t.secondWrite);
        EXPECT_TRUE(wellFormed(t.secondWrite));
    }
}

TEST(RtfRoundTrip, DamagedPagesAreWrittenWellFormed)
{
    // What the reader keeps of a damaged page (original picture and object groups
    // included) is written as RTF whose groups close, and it reads back the same.
    const QByteArray pages[] = {
        "{\\rtf1 a{\\pict\\pngblip\\bin999 ab",
        "{\\rtf1 a{\\pict\\wmetafile8\\picw10\\pich10 0102}}}}b\\",
        "{\\rtf1{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\wmetafile8 00",
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\\{\"}{\\fldrslt a\\}b}}} c",
        "{\\rtf1\\u-10179 \\u55357?\\'82 {\\f5 <chapter>}\\par\r\n<group>\\par\r\n<chapter>x}",
        "{\\rtf1 \\trowd\\cellx100 a\\cell \\itap3 b\\nestcell c",
        "{\\rtf1{\\*\\shppict{\\pict\\emfblip 0}}{\\nonshppict{\\pict\\wmetafile8\r0\n1\0}}",
    };
    for (const QByteArray &page : pages) {
        SCOPED_TRACE(page.constData());
        const Trip t = roundTrip(page);
        // The written bytes are printed, so a failure shows what the writer made of the damage.
        EXPECT_TRUE(wellFormed(t.secondWrite)) << t.secondWrite.constData();
        EXPECT_EQ(t.secondRead, t.firstRead);
        EXPECT_EQ(t.thirdWrite, t.secondWrite);
    }
}

// Each case builds a document through a cursor, writes it, reads it back and compares the dumps.
// The written bytes must also equal a second write of what was read, so a document built here must
// already be in the form the reader produces.
TEST(RtfRoundTrip, DocumentsBuiltHereReadBackTheSame)
{
    const std::vector<std::pair<const char *, std::function<void(QTextCursor &)>>> cases = {
        {"text and escapes",
            [](QTextCursor &c) {
                // Puts characters that RTF must escape (backslash, braces) or encode (non-ASCII
                // text, a character beyond the basic plane, a no-break space, a tab) into one run.
                // A line separator follows that stays inside the paragraph.
                c.insertText(
                    QString::fromUtf8("a\\b{c}<d> 日本語ｱ①😀¥\u00a0\u301c\ttab"), face("ＭＳ 明朝"));
                c.insertText(
                    QStringLiteral("x") + QChar(QChar::LineSeparator) + QStringLiteral("y"));
                c.insertBlock();
                c.insertText(QString::fromUtf8("é€ and 日本"), face("Arial", 11));
            }},
        {"character attributes",
            [](QTextCursor &c) {
                // A single format gathers attributes run by run, so each run adds to the one
                // before: plain, bold, bold italic underlined, then struck with both colours set.
                QTextCharFormat f = face("ＭＳ ゴシック", 12);
                c.insertText(QStringLiteral("plain "), f);
                f.setFontWeight(QFont::Bold);
                c.insertText(QStringLiteral("bold "), f);
                f.setFontItalic(true);
                f.setFontUnderline(true);
                c.insertText(QStringLiteral("more "), f);
                f.setFontStrikeOut(true);
                f.setForeground(QColor(0x12, 0x34, 0x56));
                f.setBackground(QColor(255, 255, 0));
                c.insertText(QStringLiteral("all "), f);
                QTextCharFormat s = face("Arial", 9);
                // The superscript and subscript runs dump as "v1" and "v2". Shifts of 6 and -4
                // dump as " shift6" and " shift-4", and the last run has no shift and must read
                // back without one.
                s.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                c.insertText(QStringLiteral("sup"), s);
                s.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                c.insertText(QStringLiteral("sub"), s);
                QTextCharFormat up = face("Arial", 9);
                up.setProperty(BaselineShift, 6);
                c.insertText(QStringLiteral("up"), up);
                up.setProperty(BaselineShift, -4);
                c.insertText(QStringLiteral("down"), up);
                c.insertText(QStringLiteral("level"), face("Arial", 9));
            }},
        {"paragraph attributes",
            [](QTextCursor &c) {
                // setBlockFormat formats the first paragraph, and insertBlock(b) gives the next
                // paragraph b, now set to right alignment.
                QTextBlockFormat b;
                b.setAlignment(Qt::AlignHCenter);
                c.setBlockFormat(b);
                c.insertText(QStringLiteral("centre"), face("ＭＳ ゴシック"));
                b.setAlignment(Qt::AlignRight);
                c.insertBlock(b);
                c.insertText(QStringLiteral("right"));
                // Margins of 24, 12 and -24 dump as li360 ri180 fi-360, and the tab at 48 as "
                // tab720/0".
                QTextBlockFormat t;
                t.setAlignment(Qt::AlignJustify);
                t.setLeftMargin(24);
                t.setRightMargin(12);
                t.setTextIndent(-24);
                t.setTabPositions({QTextOption::Tab(48, QTextOption::LeftTab)});
                c.insertBlock(t);
                c.insertText(QStringLiteral("indented\tjustified"));
                // A fresh block format drops the justification, margins and tab for the last
                // paragraph, whose text carries a "//=" marker.
                c.insertBlock(QTextBlockFormat());
                c.insertText(QStringLiteral("//= note"));
            }},
        {"line spacing",
            [](QTextCursor &c) {
                c.insertText(QStringLiteral("single"), face("ＭＳ ゴシック"));
                // Two proportional heights and one each of fixed and minimum, which dump as "
                // lh150%", " lh115%", " lh2/300" and " lh3/240". The first paragraph keeps single
                // spacing and shows no height.
                const std::pair<qreal, int> spacings[] = {
                    {150, QTextBlockFormat::ProportionalHeight},
                    {115, QTextBlockFormat::ProportionalHeight},
                    {20, QTextBlockFormat::FixedHeight},
                    {16, QTextBlockFormat::MinimumHeight},
                };
                for (const auto &[height, type] : spacings) {
                    QTextBlockFormat b;
                    b.setLineHeight(height, type);
                    c.insertBlock(b);
                    c.insertText(QString::number(height), face("ＭＳ ゴシック"));
                }
            }},
        {"lists",
            [](QTextCursor &c) {
                // insertBlock() copies the current block's format and so stays in its list, while
                // insertBlock(QTextBlockFormat()) starts a paragraph outside any list. Each list
                // below is ended that way before the next one is created.
                c.setCharFormat(face("ＭＳ ゴシック"));
                c.insertText(QStringLiteral("before"));
                c.insertBlock();
                c.createList(QTextListFormat::ListDisc);
                c.insertText(QStringLiteral("bullet one"));
                c.insertBlock();
                c.insertText(QStringLiteral("bullet two"));
                c.insertBlock(QTextBlockFormat());
                QTextListFormat n;
                n.setStyle(QTextListFormat::ListDecimal);
                // ListStart 4 dumps this list as starting at 4; the other lists, which lack the
                // property, start at 1.
                n.setProperty(ListStart, 4);
                c.createList(n);
                c.insertText(QStringLiteral("four"));
                c.insertBlock();
                c.insertText(QStringLiteral("five"));
                c.insertBlock(QTextBlockFormat());
                QTextListFormat chapters;
                chapters.setStyle(QTextListFormat::ListDecimal);
                chapters.setNumberPrefix(QStringLiteral("第"));
                chapters.setNumberSuffix(QStringLiteral("章"));
                c.createList(chapters);
                c.insertText(QStringLiteral("chapter"), face("Arial"));
                c.insertBlock(QTextBlockFormat());
                QTextListFormat nested;
                nested.setStyle(QTextListFormat::ListCircle);
                // Indent 2 with circle bullets dumps as "-2/2//1".
                nested.setIndent(2);
                c.createList(nested);
                c.insertText(QStringLiteral("nested"));
                c.insertBlock(QTextBlockFormat());
                c.insertText(QStringLiteral("after"));
            }},
        {"table",
            [](QTextCursor &c) {
                c.insertText(QStringLiteral("before"), face("ＭＳ ゴシック"));
                // The padding and border a read table has.
                QTextTableFormat t;
                // The columns are fixed at 100 and 150, and a padding of 4 dumps as " pad 60".
                t.setCellPadding(4);
                t.setBorder(1);
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                    QTextLength(QTextLength::FixedLength, 150)});
                QTextTable *table = c.insertTable(2, 2, t);
                // i / 2 and i % 2 walk the cells (0,0), (0,1), (1,0) and (1,1), writing 0 to 3
                // into them.
                for (int i = 0; i < 4; ++i)
                    table->cellAt(i / 2, i % 2)
                        .firstCursorPosition()
                        .insertText(QString::number(i), face("ＭＳ ゴシック"));
                // Moving to the end leaves the table, so "after" lands in the paragraph that
                // follows it.
                c.movePosition(QTextCursor::End);
                c.insertText(QStringLiteral("after"), face("ＭＳ ゴシック"));
            }},
        {"merged cells and cell padding",
            [](QTextCursor &c) {
                QTextTableFormat t;
                t.setCellPadding(6);
                t.setBorder(1);
                QTextTable *table = c.insertTable(4, 3, t);
                // The merges cover row 0 columns 0-1, column 2 rows 0-1, and rows 2-3 columns 0-1.
                // That leaves seven cells: 00, 02, 10, 11, 20, 22 and 32.
                table->mergeCells(0, 0, 1, 2);
                table->mergeCells(0, 2, 2, 1);
                table->mergeCells(2, 0, 2, 2);
                for (int r = 0; r < 4; ++r)
                    for (int col = 0; col < 3; ++col) {
                        const QTextTableCell cell = table->cellAt(r, col);
                        // cellAt on a covered position returns the merged cell, whose row or
                        // column then differs from r and col, so each cell gets text only once, at
                        // its top-left. The dump shows spans "2x1" for cell 02, "2x2" for cell 20,
                        // and " pad 90" throughout.
                        if (cell.row() == r && cell.column() == col)
                            cell.firstCursorPosition().insertText(
                                QStringLiteral("%1%2").arg(r).arg(col), face("ＭＳ ゴシック"));
                    }
            }},
        {"field",
            [](QTextCursor &c) {
                // The middle run carries a hyperlink field instruction, which must survive between
                // two plain runs and is dumped in braces.
                c.insertText(QStringLiteral("see "), face("ＭＳ ゴシック"));
                QTextCharFormat link = face("ＭＳ ゴシック");
                link.setProperty(
                    FieldInstruction, QStringLiteral("HYPERLINK \"http://example.com/\""));
                c.insertText(QStringLiteral("here"), link);
                c.insertText(QStringLiteral(" end"), face("ＭＳ ゴシック"));
            }},
        {"symbol font, page break, underline styles",
            [](QTextCursor &c) {
                // A private-use character in the Symbol face, placed next to a brace that must be
                // escaped.
                c.insertText(QString(QChar(0xF0B7)) + QStringLiteral("a{"), face("Symbol"));
                QTextBlockFormat pageBreak;
                // The next paragraph starts a new page and dumps " pagebb".
                pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(pageBreak);
                QTextCharFormat f = face("Arial");
                // Four underline styles on single letters give four separate runs, dumped as u1,
                // u2, u3 and u6.
                for (const auto style :
                    {QTextCharFormat::SingleUnderline, QTextCharFormat::DashUnderline,
                        QTextCharFormat::DotLine, QTextCharFormat::WaveUnderline}) {
                    f.setUnderlineStyle(style);
                    c.insertText(QStringLiteral("u"), f);
                }
            }},
        {"bullet shapes",
            [](QTextCursor &c) {
                c.setCharFormat(face("ＭＳ ゴシック"));
                // Each pass turns the current paragraph into a one-item list, ends the list with a
                // plain paragraph, and opens an empty paragraph that the next pass turns into a
                // list. Lower alpha (style -5) is the only numbered style here and dumps "#.". The
                // document ends with an empty paragraph.
                for (const auto style : {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                         QTextListFormat::ListSquare, QTextListFormat::ListLowerAlpha}) {
                    c.createList(style);
                    c.insertText(QStringLiteral("item"));
                    c.insertBlock(QTextBlockFormat());
                    c.insertText(QStringLiteral("between"));
                    c.insertBlock();
                }
            }},
        {"nested table",
            [](QTextCursor &c) {
                // The outer table is a single cell 200 wide. Clearing the width constraints then
                // leaves the inner 2x2 table without fixed columns while it keeps the padding and
                // border.
                QTextTableFormat t;
                t.setCellPadding(4);
                t.setBorder(1);
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 200)});
                QTextTable *outer = c.insertTable(1, 1, t);
                // "x" goes in front of the inner table. lastCursorPosition, taken after that table
                // exists, puts "y" after it, still inside the outer cell.
                QTextCursor in = outer->cellAt(0, 0).firstCursorPosition();
                in.insertText(QStringLiteral("x"), face("ＭＳ ゴシック"));
                t.setColumnWidthConstraints({});
                QTextTable *inner = in.insertTable(2, 2, t);
                for (int i = 0; i < 4; ++i)
                    inner->cellAt(i / 2, i % 2)
                        .firstCursorPosition()
                        .insertText(QString::number(i), face("ＭＳ ゴシック"));
                outer->cellAt(0, 0).lastCursorPosition().insertText(
                    QStringLiteral("y"), face("ＭＳ ゴシック"));
            }},
        {"pictures",
            [](QTextCursor &c) {
                // A 4x3 image registered as a resource is shown at 8x6, so the dump reads "image
                // 8x6". The read-back document gets no resource of its own, and the dump compares
                // only the size.
                QImage image(4, 3, QImage::Format_RGB32);
                image.fill(Qt::blue);
                c.document()->addResource(
                    QTextDocument::ImageResource, QUrl(QStringLiteral("kelp-pict:new")), image);
                c.insertText(QStringLiteral("new "), face("ＭＳ ゴシック"));
                QTextImageFormat f;
                f.setName(QStringLiteral("kelp-pict:new"));
                f.setWidth(8);
                f.setHeight(6);
                c.insertImage(f);
            }},
        {"empty paragraphs at both ends",
            [](QTextCursor &c) {
                // The cursor's character format applies to text typed later. The first and last
                // paragraphs stay empty, so only their paragraph lines are compared, while the
                // written bytes must keep both of them.
                c.setCharFormat(face("ＭＳ ゴシック", 14));
                c.insertBlock();
                c.insertText(QStringLiteral("middle"));
                c.insertBlock();
            }},
    };
    for (const auto &[name, build] : cases) {
        SCOPED_TRACE(name);
        QTextDocument doc;
        QTextCursor c(&doc);
        build(c);
        // A document built here must give the same bytes on its first write as on writing what was
        // read back.
        const QByteArray rtf = writeRtf(doc);
        QTextDocument back;
        readRtf(back, rtf);
        // On failure the written RTF is printed.
        EXPECT_EQ(dump(back), dump(doc)) << rtf.constData();
        EXPECT_EQ(writeRtf(back), rtf);
    }
}

TEST(RtfRoundTrip, PicturesKeepTheirOriginalBytesAndSize)
{
    // A metafile the reader cannot show still keeps its place, its size and its bytes;
    // shown larger, it is written with the new size and its own data.
    const QByteArray page = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 x;}}\\f0 "
                            "a{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal600\\pichgoal300 "
                            "0102030405}b\\par}";
    QTextDocument doc;
    readRtf(doc, page);
    // While the size is unchanged, the picture group must be written back byte for byte.
    const QByteArray group
        = "{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal600\\pichgoal300 0102030405}";
    EXPECT_TRUE(writeRtf(doc).contains(group));

    QTextCursor c(&doc);
    // The range from position 1 to 2 selects the picture after "a". charFormat() gives the format
    // of the character before the cursor position, which is the picture.
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    QTextImageFormat f = c.charFormat().toImageFormat();
    ASSERT_TRUE(f.isValid());
    // The goal size of 600 by 300 twips shows as 40 by 20 units (twips divided by 15).
    EXPECT_EQ(qRound(f.width()), 40);
    EXPECT_EQ(qRound(f.height()), 20);
    // 80 by 30 units are written as 1200 by 450 twips, while the hex data stays the picture's own.
    f.setWidth(80);
    f.setHeight(30);
    c.setCharFormat(f);
    const QByteArray resized = writeRtf(doc);
    EXPECT_TRUE(resized.contains("\\picwgoal1200\\pichgoal450")) << resized.constData();
    EXPECT_TRUE(resized.contains("0102030405}"));
    QTextDocument back;
    readRtf(back, resized);
    EXPECT_EQ(dump(back), dump(doc));
}

TEST(RtfRoundTrip, SelectionReadsBackAsTheSelectedRange)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("first "), face("ＭＳ ゴシック"));
    QTextCharFormat bold = face("Arial", 12);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("bold"), bold);
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("one"), face("ＭＳ ゴシック"));
    c.insertBlock();
    c.insertText(QStringLiteral("two"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("last"));

    // characterCount includes the final paragraph separator, so end is the position after "last".
    // "first bold" runs from 0 to 9, "one" from 11 to 13, "two" from 15 to 17 and "last" from 19
    // to 22.
    const int end = doc.characterCount() - 1;
    // The ranges are the whole text, "first ", "st bold" across a paragraph break into "one",
    // "one" to the end, and "bold" alone.
    const std::pair<int, int> ranges[] = {{0, end}, {0, 6}, {3, 14}, {11, end}, {6, 10}};
    for (const auto &[from, to] : ranges) {
        SCOPED_TRACE(from);
        QTextCursor sel(&doc);
        sel.setPosition(from);
        sel.setPosition(to, QTextCursor::KeepAnchor);
        QTextDocument back;
        // Only the selection is written. Its plain text must match, once the U+2029 paragraph
        // separators that selectedText returns are turned into the "\n" that toPlainText gives.
        readRtf(back, writeRtf(sel));
        EXPECT_EQ(back.toPlainText(),
            sel.selectedText().replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n')));
        // Of the range starts, only 0 and 11 begin a paragraph.
        if (from == 0 || from == 11) {
            // From the start of a paragraph Qt's own copy has every format to compare, but
            // past the first paragraph it begins with an empty paragraph of its own.
            QTextDocument copy;
            QTextCursor(&copy).insertFragment(sel.selection());
            QString expected = dump(copy);
            // Cutting off exactly two lines works because an empty paragraph dumps no run line,
            // only its paragraph line and its spacing line.
            if (from > 0) // the two lines of that empty paragraph
                expected = expected.section(QLatin1Char('\n'), 2);
            EXPECT_EQ(dump(back), expected);
        }
    }
}

TEST(RtfRoundTrip, PagesSurviveTheCutMarkerRuleOfPrinting)
{
    // Printing and the document export cut each line that ends with "\par" at its first
    // "//=" (from the second character on) and close it with "\par" again. Each
    // paragraph being one line, the cut takes only the note.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain = face("ＭＳ ゴシック");
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("keep //= "), plain);
    c.insertText(QStringLiteral("secret"), bold);
    c.insertBlock();
    c.insertText(QStringLiteral("next"), bold);
    c.insertBlock();
    c.insertText(QStringLiteral("//=whole"), bold); // at the line's start: kept
    c.insertBlock();
    c.insertText(QStringLiteral("last //= note"), plain);
    c.insertBlock();
    QTextCharFormat link = plain;
    link.setProperty(FieldInstruction, QStringLiteral("HYPERLINK \"http://x//=y\""));
    c.insertText(QStringLiteral("link //= text"), link); // a cut here would open the page
    c.insertText(QStringLiteral(" after"), plain);

    QByteArray cut;
    // The written RTF is split into lines, and a trailing CR is chopped so that "\par" is found at
    // the line's end.
    for (QByteArray line : writeRtf(doc).split('\n')) {
        line.chop(line.endsWith('\r') ? 1 : 0);
        const qsizetype marker = line.indexOf("//=");
        // A marker at position 0 is left alone, so a paragraph whose text starts with "//="
        // survives whole. Everything from the marker on is replaced by "\par", so any group opened
        // later on that line goes with it.
        if (line.endsWith("\\par") && marker >= 1)
            line = line.left(marker) + "\\par";
        cut += line + "\r\n";
    }
    QTextDocument back;
    readRtf(back, cut);
    // Five paragraphs must remain, since the cut removes no paragraph break. Only the text from
    // the marker on is gone, in the first and fourth paragraphs.
    ASSERT_EQ(back.blockCount(), 5) << cut.constData();
    EXPECT_EQ(
        back.toPlainText(), QStringLiteral("keep \nnext\n//=whole\nlast \nlink //= text after"));
    // The hyperlink's instruction keeps its own "//=", which shows that the link line was not cut.
    EXPECT_EQ(
        back.findBlockByNumber(4).begin().fragment().charFormat().stringProperty(FieldInstruction),
        QStringLiteral("HYPERLINK \"http://x//=y\""));
    const auto weight = [&back](int block) {
        return back.findBlockByNumber(block).begin().fragment().charFormat().fontWeight();
    };
    // Paragraphs after a cut keep their own weight: "next" and "//=whole" stay bold although the
    // bold "secret" was cut away, and "last " stays normal.
    EXPECT_EQ(weight(1), QFont::Bold);
    EXPECT_EQ(weight(2), QFont::Bold);
    EXPECT_EQ(weight(3), QFont::Normal);
}

// What the page holds but does not show comes back in the written page, as it was, also
// after the user edited the text around it.
TEST(RtfRoundTrip, WhatIsNotShownIsWrittenBack)
{
    struct Case
    {
        const char *name;
        QByteArray body; // the page's text, after a one-font header
        QByteArray kept; // what the written page holds unchanged
    };
    const std::vector<Case> cases = {
        {"footnote with its reference mark",
            "a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note {\\b one}.}b",
            "{\\footnote\\pard\\plain{\\super\\chftn} Note {\\b one}.}"},
        {"header and footer", "{\\header\\pard head\\par}{\\footerf\\pard foot\\par}a",
            "{\\header\\pard head\\par}{\\footerf\\pard foot\\par}"},
        {"text box shape",
            "a{\\shp{\\*\\shpinst\\shpleft0\\shpright2000{\\sp{\\sn shapeType}{\\sv 202}}"
            "{\\shptxt\\pard box text\\par}}}b",
            "{\\shp{\\*\\shpinst\\shpleft0\\shpright2000{\\sp{\\sn shapeType}{\\sv 202}}"
            "{\\shptxt\\pard box text\\par}}}"},
        {"unknown \\* group in the text", "a{\\*\\xyzmark q{r}}b", "{\\*\\xyzmark q{r}}"},
        {"bookmark", "a{\\*\\bkmkstart mark}b{\\*\\bkmkend mark}c",
            "{\\*\\bkmkstart mark}b{\\*\\bkmkend mark}"},
        {"hidden text", "a{\\v secret}b", "{\\v secret}"},
        {"double and word underlines", "{\\uldb d}{\\ulw w}", "\\ulw w"},
        {"word underline after plain text", "x{\\uldb d}", "\\uldb d"},
        {"capitals and small capitals", "{\\caps c}{\\scaps s}", "\\caps0\\scaps s"},
        {"small capitals after plain text", "x{\\scaps s}", "\\scaps s"},
        {"tab leaders", "\\tldot\\tx2000\\tx3000\\tlhyph\\tqr\\tx4000 a\\tab b",
            "\\tldot\\tx2000\\tx3000\\tlhyph\\tqr\\tx4000"},
    };
    for (const Case &c : cases) {
        // Each body is wrapped in a page with one font and a 10-point size (\fs counts half
        // points), closed by \par.
        const QByteArray page
            = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\f0\\fs20 " + c.body
            + "\\par}";
        QTextDocument doc;
        readRtf(doc, page);
        // An edit elsewhere on the page.
        QTextCursor end(&doc);
        end.movePosition(QTextCursor::End);
        // Appending "Z" at the very end changes the text without touching the hidden parts.
        end.insertText(QStringLiteral("Z"));
        const QByteArray written = writeRtf(doc);
        // The kept bytes must appear verbatim. For neighbouring runs they also fix how the writer
        // moves from one run to the next, e.g. "\caps0" ends capitals before "\scaps".
        EXPECT_TRUE(written.contains(c.kept)) << c.name << "\n" << written.constData();
        QTextDocument back;
        readRtf(back, written);
        // The edited page must be a fixed point as well: the same dump and the same bytes when it
        // is read and written again.
        EXPECT_EQ(dump(back), dump(doc)) << c.name;
        EXPECT_EQ(writeRtf(back), written) << c.name;
    }
}

// A shape that holds a picture shows the picture; its bytes stay those of the shape.
TEST(RtfRoundTrip, PictureInsideAShapeIsShown)
{
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // A red 4x2 PNG goes hex-encoded into a shape's picture property, with a goal size of 600 by
    // 300 twips.
    red.save(&png, "PNG");
    const QByteArray shape
        = "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich2"
          "\\picwgoal600\\pichgoal300 "
        + png.data().toHex() + "}}}}}";
    const QByteArray page = "{\\rtf1\\ansi a" + shape + "b\\par}";
    QTextDocument doc;
    readRtf(doc, page);
    QTextCursor c(&doc);
    c.setPosition(1);
    // The range from position 1 to 2 selects what stands between "a" and "b".
    c.setPosition(2, QTextCursor::KeepAnchor);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    ASSERT_TRUE(f.isValid());
    // 600 by 300 twips, divided by 15, give 40 by 20.
    EXPECT_EQ(qRound(f.width()), 40);
    EXPECT_EQ(qRound(f.height()), 20);
    // The image is looked up among the document's resources by the format's name, and a pixel
    // inside it must be pure red.
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0));
    // The whole shape group, PNG hex included, is written back unchanged.
    EXPECT_TRUE(writeRtf(doc).contains(shape));
}

// Cell borders and shading as the row definition gives them: a side without a border
// word, or with \brdrnone or \brdrtbl, has no line; written back as read.
TEST(RtfRoundTrip, TableBordersAndShadingAsWritten)
{
    // Colour 1 is red and colour 2 green. Cell 1 has a 30-twip single red bottom border and a
    // green background, cell 2 a top side of \brdrnone and a left side of \brdrtbl, and cell 3
    // only 25 % shading.
    const QByteArray page
        = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
          "\\trowd\\trgaph108"
          "\\clbrdrb\\brdrw30\\brdrs\\brdrcf1\\clcbpat2\\cellx1000"
          "\\clbrdrt\\brdrnone\\clbrdrl\\brdrtbl\\cellx2000"
          "\\clshdng2500\\cellx3000"
          "\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}";
    QTextDocument doc;
    readRtf(doc, page);
    QTextTable *table = QTextCursor(doc.findBlockByNumber(1)).currentTable();
    ASSERT_TRUE(table);
    // The table itself has no border, so any lines come only from the cells.
    EXPECT_EQ(table->format().border(), 0);
    const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
    // 30 twips divided by 15 give a width of 2.
    EXPECT_EQ(a.bottomBorder(), 2);
    EXPECT_EQ(a.bottomBorderBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(a.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
    EXPECT_EQ(a.background().color(), QColor(0, 128, 0));
    // Cells 2 and 3 must have no line on any side.
    for (const int column : {1, 2}) {
        const QTextTableCellFormat f = table->cellAt(0, column).format().toTableCellFormat();
        for (const auto style :
            {f.topBorderStyle(), f.leftBorderStyle(), f.bottomBorderStyle(), f.rightBorderStyle()})
            EXPECT_EQ(style, QTextFrameFormat::BorderStyle_None) << column;
    }
    // \trgaph is padding left and right only; a row without border words too.
    for (const QByteArray &rows : {page,
             QByteArray("{\\rtf1\\trowd\\trgaph108\\cellx1000\\intbl "
                        "x\\cell\\row}")}) {
        QTextDocument d;
        readRtf(d, rows);
        QTextTable *t = QTextCursor(d.findBlockByNumber(1)).currentTable();
        ASSERT_TRUE(t);
        const QTextTableCellFormat f = t->cellAt(0, 0).format().toTableCellFormat();
        // A cell without its own padding would take the table's on all four sides.
        ASSERT_TRUE(f.hasProperty(QTextFormat::TableCellTopPadding));
        ASSERT_TRUE(f.hasProperty(QTextFormat::TableCellBottomPadding));
        EXPECT_EQ(f.topPadding(), 0);
        EXPECT_EQ(f.bottomPadding(), 0);
        // 108 twips give a padding of 7.2, and 7.2 times 15 rounds back to 108.
        EXPECT_EQ(qRound(t->format().cellPadding() * 15), 108);
    }
    // 25 % black over white.
    EXPECT_EQ(table->cellAt(0, 2).format().background().color(), QColor(191, 191, 191));

    const QByteArray written = writeRtf(doc);
    // The check stops at \brdrcf, so the colour's index in the written colour table is not tested.
    // The cell boundaries must stay at 1000 and 2000.
    EXPECT_TRUE(written.contains("\\clbrdrb\\brdrw30\\brdrs\\brdrcf")) << written.constData();
    EXPECT_TRUE(written.contains("\\cellx1000\\cellx2000")) << written.constData();
    QTextDocument back;
    readRtf(back, written);
    QTextTable *backTable = QTextCursor(back.findBlockByNumber(1)).currentTable();
    ASSERT_TRUE(backTable);
    // For each cell, the four widths, the top and bottom styles, the bottom colour and the
    // background are joined into one string, so a mismatch prints both sides.
    const auto look = [](const QTextTableCell &cell) {
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        return QStringList {QString::number(f.topBorder()), QString::number(f.leftBorder()),
            QString::number(f.bottomBorder()), QString::number(f.rightBorder()),
            QString::number(int(f.topBorderStyle())), QString::number(int(f.bottomBorderStyle())),
            f.bottomBorderBrush().color().name(),
            colourOf(f.background(), f.hasProperty(QTextFormat::BackgroundBrush))}
            .join(QLatin1Char(' '));
    };
    for (const int column : {0, 1, 2})
        EXPECT_EQ(look(backTable->cellAt(0, column)), look(table->cellAt(0, column))) << column;
    EXPECT_EQ(dump(back), dump(doc));
    EXPECT_EQ(writeRtf(back), written);
}

// What the corpus files hold but a page does not show (footnotes, bookmarks, shapes, hidden
// text) is written back: every kept group as it was, every hidden run as hidden text.
TEST(RtfRoundTrip, CorpusFilesKeepWhatIsNotShown)
{
    KELP_REQUIRE_CORPUS();
    const QDir dir(kelptest::corpusPath(QStringLiteral("rtf")));
    const QStringList files = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // Counts the entries over all files, for the summary line.
    int kept = 0;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        // An unreadable file stops the whole test.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument doc;
        readRtf(doc, file.readAll());
        const QByteArray written = writeRtf(doc);
        QTextDocument back;
        readRtf(back, written);
        QStringList before, after;
        // The same walk fills before from the read page and after from the read-back page. Both
        // lists hold kept groups and hidden runs in document order and must match in order and in
        // number.
        for (QTextDocument *d : {&doc, &back}) {
            QStringList &list = d == &doc ? before : after;
            for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    // Line ends are nothing to RTF; the writer makes them CR LF for page lines.
                    if (f.hasProperty(KeptGroup))
                        list << QString::fromLatin1(f.property(KeptGroup).toByteArray())
                                    .remove(QLatin1Char('\r'))
                                    .remove(QLatin1Char('\n'));
                    if (f.hasProperty(HiddenText))
                        list << QStringLiteral("hidden:") + f.stringProperty(HiddenText);
                }
        }
        EXPECT_EQ(after, before);
        kept += int(before.size());
    }
    // The line is printed in the test runner's bracket style. The file count, a qsizetype, is cast
    // to qint64 so that it matches %lld.
    std::printf("[ KEPT     ] %d kept groups and hidden runs in %lld corpus files\n", kept,
        qint64(files.size()));
}
