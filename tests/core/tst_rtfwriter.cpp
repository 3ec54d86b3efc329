/*
 * Checks writeRtf by building QTextDocuments through a QTextCursor and comparing the RTF it
 * returns line by line. linesOf splits the output into lines, and bodyOf drops the header so the
 * WrittenDocument cases compare only paragraph lines; the header, picture, selection and
 * long-paragraph tests look at the full text or put pieces back together themselves. Sizes follow
 * from the expected strings: one document unit is written as 15 twips, so a width of 100 is 1500,
 * and point sizes are written as half points, so 10 points is \fs20. Fonts get numbers in order of
 * first use, and the Gothic face is f0 even in an empty document.
 */
#include "testutil.h"

#include "core/kpa/linesplit.h"
#include "core/rtf/metafilebitmap.h"
#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <functional>

using namespace kelp;
using namespace kelp::richtext;

namespace {

// Splits the writer's output into lines, one per CRLF-ended line as the picture-group test shows,
// copying each QByteArrayView into an owning QByteArray.
QList<QByteArray> linesOf(const QByteArray &rtf)
{
    QList<QByteArray> lines;
    for (const QByteArrayView v : splitLines(rtf))
        lines.append(v.toByteArray());
    return lines;
}

// The lines after the font and colour tables, the closing brace left out.
QList<QByteArray> bodyOf(const QByteArray &rtf)
{
    // Every line before the one that starts with \viewkind4 is header: the \rtf1 line with the
    // font table and, when any colour is used, the colour table line. If no line has \viewkind4,
    // the list ends up empty.
    QList<QByteArray> lines = linesOf(rtf);
    while (!lines.isEmpty() && !lines.constFirst().startsWith("\\viewkind4"))
        lines.removeFirst();
    // The writer closes the document with a lone "}" line, which every body would otherwise end
    // with.
    if (!lines.isEmpty() && lines.constLast() == "}")
        lines.removeLast();
    return lines;
}

using kelptest::face;

// A literal with its NUL bytes.
template<std::size_t N> QByteArray withNul(const char (&s)[N])
{
    // N counts the terminating NUL, so N - 1 keeps every embedded NUL but drops the last one; the
    // const char* constructor would stop at the first NUL.
    return QByteArray(s, N - 1);
}

// GothicEntry is how the writer puts the Gothic face into the font table: index f0, \fcharset128,
// and the name written as \' byte escapes.
const char Gothic[] = "ＭＳ ゴシック";
const QByteArray GothicEntry = "{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 "
                               "\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}";

// Starts from plain Gothic and lets the caller change one attribute, so each run in the attribute
// case differs from its neighbours only in that attribute.
QTextCharFormat gothicWith(const std::function<void(QTextCharFormat &)> &change)
{
    QTextCharFormat f = face(Gothic);
    change(f);
    return f;
}

// One table-driven case: a name for the test, a build step that fills an empty document through a
// cursor, and the body lines that bodyOf must return.
struct DocumentCase
{
    const char *name;
    std::function<void(QTextCursor &)> build;
    QList<QByteArray> body;
};

// Lets GoogleTest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const DocumentCase &c, std::ostream *os)
{
    *os << c.name;
}

// Fixture for the DocumentCase table below; it needs no state of its own.
class WrittenDocument : public ::testing::TestWithParam<DocumentCase>
{
};

} // namespace

TEST(RtfWriter, HeaderHasTheFontTableAndColourTable)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"), face(Gothic));
    c.insertText(QStringLiteral("b"), face("Arial", 12));
    // The colour is the only change from the Arial run before, so only \cf1 is written before c,
    // and \cf0 returns to the default before d.
    QTextCharFormat red = face("Arial", 12);
    red.setForeground(QColor(255, 0, 0));
    c.insertText(QStringLiteral("c"), red);
    QTextCharFormat kept = face("Courier New");
    // An explicit FontCharset is kept in the font table as \fcharset238 instead of being derived
    // from the face, while Arial without one gets charset 0 and MS Mincho gets 128.
    kept.setProperty(FontCharset, 238);
    c.insertText(QStringLiteral("d"), kept);
    c.insertText(QStringLiteral("e"), face("MS Mincho"));

    const QList<QByteArray> lines = linesOf(writeRtf(doc));
    ASSERT_GE(lines.size(), 4);
    // The header declares code page 932 with f0, the Gothic face, as the default font, and the
    // font table lists faces in order of first use.
    EXPECT_EQ(lines[0],
        "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl" + GothicEntry
            + "{\\f1\\fnil\\fcharset0 Arial;}{\\f2\\fnil\\fcharset238 Courier New;}"
              "{\\f3\\fnil\\fcharset128 MS Mincho;}}");
    // The colour table opens with an empty entry, so the first real colour, red, is index 1.
    EXPECT_EQ(lines[1], "{\\colortbl ;\\red255\\green0\\blue0;}");
    // Each run writes only what changed from the one before: Arial at 12 points is \f1\fs24, the
    // red run adds just \cf1, and Courier New drops back to \fs20 because face() without a size
    // gives 10 points.
    EXPECT_EQ(lines[2],
        "\\viewkind4\\uc1\\pard\\f0\\fs20 a\\f1\\fs24 b\\cf1 c\\cf0\\f2\\fs20 d\\f3 e\\par");
    EXPECT_EQ(lines[3], "}");
    EXPECT_EQ(lines.size(), 4);
}

TEST(RtfWriter, EmptyDocumentIsOneEmptyParagraph)
{
    QTextDocument doc;
    const QList<QByteArray> lines = linesOf(writeRtf(doc));
    ASSERT_EQ(lines.size(), 3);
    // Even with no text the font table holds the Gothic entry, and no colour table line is written
    // because no colour is used.
    EXPECT_EQ(lines[0],
        "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl" + GothicEntry
            + "}");
    EXPECT_EQ(lines[1], "\\viewkind4\\uc1\\pard\\f0\\fs20\\par");
    EXPECT_EQ(lines[2], "}");
}

// Builds each case into a fresh document and compares only the paragraph lines after the header.
TEST_P(WrittenDocument, GivesTheseLines)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    GetParam().build(c);
    EXPECT_EQ(bodyOf(writeRtf(doc)), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Constructs, WrittenDocument,
    ::testing::Values(
        DocumentCase {"escapes",
            [](QTextCursor &c) { c.insertText(QStringLiteral("a\\b{c}"), face(Gothic)); },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20 a\\\\b\\{c\\}\\par"}},
        DocumentCase {"cp932 and what it cannot hold",
            [](QTextCursor &c) {
                // Kanji, half-width kana, the NEC circled one, an emoji (two
                // UTF-16 units), the yen sign (CP932 has only the backslash
                // byte for it), a no-break space, the wave dash and the minus
                // sign (CP932 reads their codes back as full-width forms).
                c.insertText(QString::fromUtf8("日ｱ①😀¥\u00a0\u301c\u2212"), face(Gothic));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20\\'93\\'fa\\'b1\\'87\\'40\\u-10179?\\u-8704?"
             "\\u165?\\u160?\\u12316?\\u8722?\\par"}},
        DocumentCase {"latin face writes windows-1252 codes",
            [](QTextCursor &c) { c.insertText(QString::fromUtf8("é€日"), face("Arial")); },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20\\'e9\\'80\\u26085?\\par"}},
        DocumentCase {"other character sets write unicode",
            [](QTextCursor &c) {
                QTextCharFormat simsun = face("SimSun");
                simsun.setProperty(FontCharset, 134);
                c.insertText(QString::fromUtf8("中é-1"), simsun);
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20\\u20013?\\u233?-1\\par"}},
        DocumentCase {"tab, line break, page break",
            [](QTextCursor &c) {
                // QChar::LineSeparator becomes \line and form feed (12) becomes \page; each
                // control word before b, c and d is followed by a space so that it ends before the
                // letter.
                c.insertText(QStringLiteral("a\tb") + QChar(QChar::LineSeparator)
                        + QStringLiteral("c") + QChar(12) + QStringLiteral("d"),
                    face(Gothic));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20 a\\tab b\\line c\\page d\\par"}},
        DocumentCase {"character attributes",
            [](QTextCursor &c) {
                // Each run switches the previous attribute off and the next one on in one run of
                // control words, for example \b0\i before i, rather than restating the whole
                // format.
                c.insertText(QStringLiteral("n"), face(Gothic));
                c.insertText(
                    QStringLiteral("b"), gothicWith([](auto &f) { f.setFontWeight(QFont::Bold); }));
                c.insertText(
                    QStringLiteral("i"), gothicWith([](auto &f) { f.setFontItalic(true); }));
                c.insertText(
                    QStringLiteral("u"), gothicWith([](auto &f) { f.setFontUnderline(true); }));
                c.insertText(
                    QStringLiteral("s"), gothicWith([](auto &f) { f.setFontStrikeOut(true); }));
                c.insertText(QStringLiteral("p"), gothicWith([](auto &f) {
                    // Superscript is written as \super and subscript as \sub; leaving the script
                    // for the red run writes \nosupersub.
                    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                }));
                c.insertText(QStringLiteral("d"), gothicWith([](auto &f) {
                    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                }));
                c.insertText(QStringLiteral("r"),
                    gothicWith([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
                // A background colour is written as \highlight with its own colour-table index:
                // yellow is 2 because red already took 1.
                c.insertText(QStringLiteral("h"),
                    gothicWith([](auto &f) { f.setBackground(QColor(255, 255, 0)); }));
                // 14.5 points doubled to half points gives \fs29.
                c.insertText(QStringLiteral("f"), face(Gothic, 14.5));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20 n\\b b\\b0\\i i\\ul\\i0 u\\ulnone\\strike "
             "s\\strike0\\super p\\sub d\\cf1\\nosupersub r\\cf0\\highlight2 "
             "h\\highlight0\\fs29 f\\par"}},
        DocumentCase {"paragraph attributes",
            [](QTextCursor &c) {
                // Alignment maps to \qc, \qr and \qj; each change of block format starts the
                // paragraph with \pard, followed only by the properties that differ from the
                // default.
                QTextBlockFormat b;
                b.setAlignment(Qt::AlignHCenter);
                c.setBlockFormat(b);
                c.insertText(QStringLiteral("c"), face(Gothic));
                b.setAlignment(Qt::AlignRight);
                c.insertBlock(b);
                c.insertText(QStringLiteral("r"));
                b.setAlignment(Qt::AlignJustify);
                c.insertBlock(b);
                c.insertText(QStringLiteral("j"));
                // Margins and indent go out at 15 twips per unit: left margin 24 is \li360, indent
                // -24 is \fi-360, right margin 12 is \ri180, and tabs at 48 and 96 are \tx720 and
                // \tx1440, with \tqr written before the right tab's position.
                QTextBlockFormat t;
                t.setLeftMargin(24);
                t.setTextIndent(-24);
                t.setRightMargin(12);
                t.setTabPositions({QTextOption::Tab(48, QTextOption::LeftTab),
                    QTextOption::Tab(96, QTextOption::RightTab)});
                c.insertBlock(t);
                c.insertText(QStringLiteral("t"));
                // This paragraph has the same block format as the one before, so its line has no
                // \pard and keeps every paragraph property.
                c.insertBlock(t);
                c.insertText(QStringLiteral("same"));
                // Going back to the default format still needs \pard to clear the indents and
                // tabs; the text after it, angle brackets included, is written unescaped.
                c.insertBlock(QTextBlockFormat());
                c.insertText(QStringLiteral("<chapter>l"));
            },
            {"\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 c\\par", "\\pard\\qr r\\par",
                "\\pard\\qj j\\par", "\\pard\\fi-360\\li360\\ri180\\tx720\\tqr\\tx1440 t\\par",
                "same\\par", "\\pard <chapter>l\\par"}},
        DocumentCase {"bullets and numbering",
            [](QTextCursor &c) {
                // The \pntext group holds the marker as it appears and the \*\pn group holds the
                // list definition. Only the first item of a list writes \pard and the definition;
                // later items write \pntext alone. Disc bullets use \pnlvlblt with marker \'b7 in
                // a second font, f1.
                c.setCharFormat(face(Gothic));
                c.createList(QTextListFormat::ListDisc);
                c.insertText(QStringLiteral("one"));
                c.insertBlock();
                c.insertText(QStringLiteral("two"));
                c.insertBlock();
                QTextListFormat numbered;
                numbered.setStyle(QTextListFormat::ListDecimal);
                // ListStart 3 becomes \pnstart3 and numbers the items 3. and 4.; the period is the
                // \pntxta suffix.
                numbered.setProperty(ListStart, 3);
                c.createList(numbered);
                c.insertText(QStringLiteral("three"));
                c.insertBlock();
                c.insertText(QStringLiteral("four"));
                c.insertBlock();
                // Upper roman with a ) suffix gives \pnucrm, \pntxta) and the marker I); with no
                // ListStart the count is \pnstart1.
                QTextListFormat roman;
                roman.setStyle(QTextListFormat::ListUpperRoman);
                roman.setNumberSuffix(QStringLiteral(")"));
                c.createList(roman);
                c.insertText(QStringLiteral("five"));
                // A default block format ends the list, so "after" starts with a plain \pard and
                // no marker.
                c.insertBlock(QTextBlockFormat());
                c.insertText(QStringLiteral("after"));
            },
            {"\\viewkind4\\uc1\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{"
             "\\pntxtb\\'b7}}\\f0\\fs20 one\\par",
                "{\\pntext\\f1\\'b7\\tab}two\\par",
                "\\pard{\\pntext\\f0 3.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart3\\pndec{"
                "\\pntxta.}}three\\par",
                "{\\pntext\\f0 4.\\tab}four\\par",
                "\\pard{\\pntext\\f0 "
                "I)\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnucrm{"
                "\\pntxta)}}five\\par",
                "\\pard after\\par"}},
        DocumentCase {"table",
            [](QTextCursor &c) {
                // Fixed widths 100 and 200 become cell right edges that add up the widths so far:
                // 100 * 15 = \cellx1500 and (100 + 200) * 15 = \cellx4500. Border 1 becomes
                // \brdrw15 on all four sides of every cell, and padding 0 becomes \trgaph0. Each
                // row repeats its full \trowd definition.
                c.insertText(QStringLiteral("before"), face(Gothic));
                QTextTableFormat t;
                t.setBorder(1);
                t.setCellPadding(0);
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                    QTextLength(QTextLength::FixedLength, 200)});
                QTextTable *table = c.insertTable(2, 2, t);
                const char *texts[] = {"a", "b", "c", "d"};
                for (int i = 0; i < 4; ++i) {
                    // Cells are filled row by row: i / 2 is the row and i % 2 the column, so a and
                    // b go in row 0, c and d in row 1.
                    QTextCursor cell = table->cellAt(i / 2, i % 2).firstCursorPosition();
                    cell.insertText(QString::fromLatin1(texts[i]), face(Gothic));
                }
                // A second paragraph in cell (1,1): inside a cell every paragraph but the last
                // ends with \par, so d ends with \par and e with \cell.
                QTextCursor second = table->cellAt(1, 1).lastCursorPosition();
                second.insertBlock();
                second.insertText(QStringLiteral("e"), face(Gothic));
                // Moving to End puts the cursor after the table, so "after" is written after \row
                // as a new paragraph with a fresh \pard.
                c.movePosition(QTextCursor::End);
                c.insertText(QStringLiteral("after"), face(Gothic));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20 before\\par",
                "\\trowd\\trgaph0\\trleft0\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs"
                "\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\cellx1500\\clbrdrt\\brdrw15"
                "\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs"
                "\\cellx4500",
                "\\pard\\intbl a\\cell", "b\\cell", "\\row",
                "\\trowd\\trgaph0\\trleft0\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs"
                "\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs\\cellx1500\\clbrdrt\\brdrw15"
                "\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs"
                "\\cellx4500",
                "c\\cell", "d\\par", "e\\cell", "\\row", "\\pard after\\par"}},
        DocumentCase {"symbol font and page break before a paragraph",
            [](QTextCursor &c) {
                // A symbol font's glyphs are U+F000 + byte; its other characters, even
                // ASCII ones, can only be written as \u.
                c.insertText(QString(QChar(0xF0B7)) + QStringLiteral("a"), face("Symbol"));
                QTextBlockFormat pageBreak;
                // PageBreak_AlwaysBefore becomes \pagebb on the paragraph it belongs to.
                pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(pageBreak);
                c.insertText(QStringLiteral("next"), face(Gothic));
                // A default block format after the page-break paragraph needs \pard again so that
                // \pagebb does not carry over.
                c.insertBlock(QTextBlockFormat());
                c.insertText(QStringLiteral("more"));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20\\'b7\\u97?\\par", "\\pard\\pagebb\\f1 next\\par",
                "\\pard more\\par"}},
        DocumentCase {"nested table",
            [](QTextCursor &c) {
                // Border 0 leaves out every \clbrdr control word, so each row definition is only
                // \trowd\trgaph0\trleft0 and the cell edges.
                QTextTableFormat t;
                t.setBorder(0);
                t.setCellPadding(0);
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 200)});
                // The expected body starts with an empty paragraph before the outer table and ends
                // with one after it; the outer width 200 gives \cellx3000.
                QTextTable *outer = c.insertTable(1, 1, t);
                QTextCursor in = outer->cellAt(0, 0).firstCursorPosition();
                in.insertText(QStringLiteral("x"), face(Gothic));
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 50),
                    QTextLength(QTextLength::FixedLength, 60)});
                // The inner table splits the outer cell: x keeps its own paragraph ending in \par,
                // the inner cells are written at \itap2 and end with \nestcell, and y closes the
                // outer cell with \cell. Each nested row writes its properties after its cells in
                // {\*\nesttableprops ... \nestrow}, followed by {\nonesttables\par}. Inner widths
                // 50 and 60 give \cellx750 and \cellx1650.
                QTextTable *inner = in.insertTable(1, 2, t);
                inner->cellAt(0, 0).firstCursorPosition().insertText(
                    QStringLiteral("p"), face(Gothic));
                inner->cellAt(0, 1).firstCursorPosition().insertText(
                    QStringLiteral("q"), face(Gothic));
                QTextCursor after = outer->cellAt(0, 0).lastCursorPosition();
                after.insertText(QStringLiteral("y"), face(Gothic));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20\\par", "\\trowd\\trgaph0\\trleft0\\cellx3000",
                "\\pard\\intbl x\\par", "\\pard\\intbl\\itap2 p\\nestcell", "q\\nestcell",
                "{\\*\\nesttableprops\\trowd\\trgaph0\\trleft0\\cellx750\\cellx1650\\nestrow}{"
                "\\nonesttables\\par}",
                "\\pard\\intbl y\\cell", "\\row", "\\pard\\par"}},
        DocumentCase {"every row of a nested table starts its paragraph again",
            [](QTextCursor &c) {
                QTextTableFormat t;
                t.setBorder(0);
                t.setCellPadding(0);
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 200)});
                QTextTable *outer = c.insertTable(1, 1, t);
                QTextCursor in = outer->cellAt(0, 0).firstCursorPosition();
                t.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 50)});
                // With two inner rows, each row starts again with \pard\intbl\itap2 and gets its
                // own nesttableprops group. Since nothing precedes the inner table, the outer
                // cell's first paragraph is empty.
                QTextTable *inner = in.insertTable(2, 1, t);
                inner->cellAt(0, 0).firstCursorPosition().insertText(
                    QStringLiteral("p"), face(Gothic));
                inner->cellAt(1, 0).firstCursorPosition().insertText(
                    QStringLiteral("r"), face(Gothic));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20\\par", "\\trowd\\trgaph0\\trleft0\\cellx3000",
                "\\pard\\intbl\\par", "\\pard\\intbl\\itap2 p\\nestcell",
                "{\\*\\nesttableprops\\trowd\\trgaph0\\trleft0\\cellx750\\nestrow}{"
                "\\nonesttables\\par}",
                "\\pard\\intbl\\itap2 r\\nestcell",
                "{\\*\\nesttableprops\\trowd\\trgaph0\\trleft0\\cellx750\\nestrow}{"
                "\\nonesttables\\par}",
                "\\pard\\intbl\\cell", "\\row", "\\pard\\par"}},
        DocumentCase {"a line with the cut marker leaves the next one self-contained",
            [](QTextCursor &c) {
                c.insertText(QStringLiteral("a //= "), face(Gothic));
                c.insertText(
                    QStringLiteral("b"), gothicWith([](auto &f) { f.setFontWeight(QFont::Bold); }));
                c.insertBlock();
                c.insertText(QStringLiteral("c"));
                c.insertBlock();
                c.insertText(QStringLiteral("d"));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20 a //= \\b b\\par",
                "\\cf0\\highlight0\\ulnone\\b\\i0\\strike0\\f0\\fs20\\nosupersub\\up0 c\\par",
                "d\\par"}},
        DocumentCase {"link without field instruction",
            [](QTextCursor &c) {
                // An anchor with an href and no field instruction becomes a HYPERLINK field with
                // the href quoted as is, space included; the run's font and size go inside the
                // \fldrslt group, not before the field.
                QTextCharFormat link = face(Gothic);
                link.setAnchor(true);
                link.setAnchorHref(QStringLiteral("http://x/a b"));
                c.insertText(QStringLiteral("x"), link);
            },
            {"\\viewkind4\\uc1\\pard{\\field{\\*\\fldinst{HYPERLINK \"http://x/a "
             "b\"}}{\\fldrslt{\\f0\\fs20 x}}}\\par"}},
        DocumentCase {"field",
            [](QTextCursor &c) {
                c.insertText(QStringLiteral("see "), face(Gothic));
                QTextCharFormat link = face(Gothic);
                // A stored FieldInstruction is written verbatim in \fldinst. The underline and
                // blue (\cf1) are written inside \fldrslt, so " end" after the closing field group
                // needs no reset.
                link.setProperty(FieldInstruction, QStringLiteral("HYPERLINK \"http://x/\""));
                link.setFontUnderline(true);
                link.setForeground(QColor(0, 0, 255));
                c.insertText(QStringLiteral("here"), link);
                c.insertText(QStringLiteral(" end"), face(Gothic));
            },
            {"\\viewkind4\\uc1\\pard\\f0\\fs20 see {\\field{\\*\\fldinst{HYPERLINK "
             "\"http://x/\"}}{\\fldrslt{\\cf1\\ul here}}} end\\par"}}),
    [](const ::testing::TestParamInfo<DocumentCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so every
        // other character in a case name becomes an underscore.
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(RtfWriter, PictureWithoutOriginalBytesIsWrittenAsABitmapMetafile)
{
    QTextDocument doc;
    // A 3x2 image is registered under the name the image format refers to; with no original RTF
    // group stored, the writer must encode these pixels itself.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kelp-pict:1")), image);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("x"), face(Gothic));
    QTextImageFormat f;
    f.setName(QStringLiteral("kelp-pict:1"));
    // 6x4 units give \picwgoal90 and \pichgoal60 at 15 twips per unit; \picw159 and \pich106 are
    // the same size in hundredths of a millimetre, since 90 twips is 1.5875 mm.
    f.setWidth(6);
    f.setHeight(4);
    c.insertImage(f);

    const QList<QByteArray> body = bodyOf(writeRtf(doc));
    ASSERT_GE(body.size(), 3);
    EXPECT_EQ(body[0],
        "\\viewkind4\\uc1\\pard\\f0\\fs20 x{\\pict\\wmetafile8\\picw159\\pich106\\picwgoal90"
        "\\pichgoal60");
    QByteArray hex;
    // The lines between the opening line and the last hold only hex digits, each line at most 128
    // characters; the last line adds the digits before its closing brace.
    for (int i = 1; i + 1 < body.size(); ++i) {
        EXPECT_LE(body[i].size(), 128);
        hex += body[i];
    }
    EXPECT_TRUE(body.constLast().startsWith("}") || body.constLast().endsWith("}\\par"));
    hex += body.constLast().left(body.constLast().indexOf('}'));
    // Decoding the hex as a metafile and taking its bitmap back out must give the very same
    // pixels.
    const QImage back = kelp::richtext::bitmapFromWmf(QByteArray::fromHex(hex));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

TEST(RtfWriter, OriginalPictureAndObjectGroupsComeBack)
{
    // Each row stores an original \pict or \object group on the image format and checks what the
    // writer puts in its place.
    struct Row
    {
        const char *name;
        QByteArray pictureGroup;
        QByteArray objectGroup;
        QSizeF shown; // document units; empty for "not set"
        QByteArray written;
        QSizeF readAt = {}; // the size the reader gave the picture, when given
    };
    const QByteArray wmf
        = "{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal1500\\pichgoal750 \r\n0102ab\r\n}";
    // The group's goal of 1500x750 twips is 100x50 units, so "same size" and "size not set" copy
    // it verbatim. A size of 200x40 rewrites it with \picwgoal3000\pichgoal600 and both \picscale
    // set to 100, all placed before the original controls. In "huge numbers", a size of 10x10
    // likewise gives 150 for each goal.
    const Row rows[] = {
        {"same size", wmf, {}, QSizeF(100, 50), wmf},
        {"size not set", wmf, {}, QSizeF(), wmf},
        // The size the reader gave it decides, whatever the group says.
        {"same size as read", wmf, {}, QSizeF(33, 17), wmf, QSizeF(33, 17)},
        {"resized since read", wmf, {}, QSizeF(100, 50),
            "{\\pict\\picscalex100\\picscaley100\\picwgoal1500\\pichgoal750\\wmetafile8\\picw100"
            "\\pich100 \r\n0102ab\r\n}",
            QSizeF(33, 17)},
        {"resized", wmf, {}, QSizeF(200, 40),
            "{\\pict\\picscalex100\\picscaley100\\picwgoal3000\\pichgoal600\\wmetafile8\\picw100"
            "\\pich100 "
            "\r\n0102ab\r\n}"},
        {"binary data as hex", withNul("{\\pict\\pngblip\\picwgoal15\\pichgoal15\\bin4 \0\r\n<}"),
            {}, QSizeF(), "{\\pict\\pngblip\\picwgoal15\\pichgoal15\r\n000d0a3c}"},
        // "\bin" without a count is no bytes; written, it makes LibreOffice refuse the page.
        {"bin without a count", "{\\pict\\jpegblip \\bin ffd8\\binx}", {}, QSizeF(),
            "{\\pict\\jpegblip ffd8\\binx}"},
        {"lone line ends and nul", withNul("{\\pict\\pngblip\nab\rcd\0}"), {}, QSizeF(),
            "{\\pict\\pngblip\r\nab\r\ncd}"},
        // From damaged files: a \bin longer than the group, a closing brace missing or
        // one too many, a backslash last: the page after the group stays outside it.
        {"bin past the end", "{\\pict\\pngblip\\bin99999 ab}", {}, QSizeF(),
            "{\\pict\\pngblip\r\n61627d}"},
        {"unbalanced braces", "{\\pict{\\*\\blipuid 00}}}{\\pict 01\\", {}, QSizeF(),
            "{\\pict{\\*\\blipuid 00}}{\\pict 01}"},
        {"huge numbers", "{\\pict\\picwgoal99999999999999\\pichgoal5\\picscalex99999999999 00}", {},
            QSizeF(10, 10), "{\\pict\\picscalex100\\picscaley100\\picwgoal150\\pichgoal150 00}"},
        {"object", {}, "{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\pngblip 00}}}",
            QSizeF(1, 1), "{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\pngblip 00}}}"},
    };
    // In the repair rows, the bytes after \bin4 become eight hex digits, a lone \r or \n becomes
    // CRLF, NULs are dropped, a surplus closing brace is removed, and a group left open loses its
    // trailing backslash and gets its brace.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTextDocument doc;
        QTextCursor c(&doc);
        c.setCharFormat(face(Gothic));
        QTextImageFormat f;
        // No resource carries this name, so whatever is written comes only from the stored groups.
        f.setName(QStringLiteral("kelp-pict:none"));
        if (!row.pictureGroup.isEmpty())
            f.setProperty(OriginalPictureGroup, row.pictureGroup);
        if (!row.objectGroup.isEmpty())
            f.setProperty(OriginalObjectGroup, row.objectGroup);
        // An empty QSizeF leaves width and height unset. readAt, when set, is stored as
        // OriginalPictureSize and decides whether the group is kept: it is kept when the shown
        // size equals it.
        if (!row.shown.isEmpty()) {
            f.setWidth(row.shown.width());
            f.setHeight(row.shown.height());
        }
        if (!row.readAt.isEmpty())
            f.setProperty(OriginalPictureSize, row.readAt);
        c.insertImage(f);
        const QByteArray rtf = writeRtf(doc);
        const qsizetype at = rtf.indexOf("{\\", rtf.indexOf("\\viewkind4"));
        ASSERT_GE(at, 0);
        EXPECT_EQ(rtf.mid(at, row.written.size()), row.written);
        // Only the paragraph end and the document's closing brace may follow, so a group that is
        // closed too early or left open fails here.
        EXPECT_EQ(rtf.mid(at + row.written.size()), "\\par\r\n}\r\n");
    }
}

TEST(RtfWriter, SelectionWritesOnlyTheRangeWithItsFormatting)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    // Positions: abc is 0-2, the first paragraph break 3, def 4-6, the second break 7, ghi 8-10,
    // so 11 is the document end.
    c.insertText(QStringLiteral("abc"), face(Gothic));
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat bold = face("Arial");
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("def"), bold);
    c.insertBlock();
    c.insertText(QStringLiteral("ghi"), face(Gothic));

    struct Row
    {
        int from, to;
        QList<QByteArray> body;
    };
    // Fonts are numbered for the selection alone: Arial is f1 when the selection starts in abc but
    // f0 when it starts in def. The empty selection 2..2 writes one default paragraph, without the
    // \qc of the paragraph it sits in. In 0..11, ghi needs no \pard because its block kept def's
    // default format.
    const Row rows[] = {
        // Inside paragraphs: the first keeps its paragraph format.
        {1, 6, {"\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 bc\\par", "\\pard\\b\\f1 de\\par"}},
        // A whole paragraph with its break: an empty paragraph follows.
        {4, 8, {"\\viewkind4\\uc1\\pard\\b\\f0\\fs20 def\\par", "\\par"}},
        {2, 2, {"\\viewkind4\\uc1\\pard\\f0\\fs20\\par"}},
        {0, 11,
            {"\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 abc\\par", "\\pard\\b\\f1 def\\par",
                "\\b0\\f0 ghi\\par"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.from);
        QTextCursor sel(&doc);
        sel.setPosition(row.from);
        sel.setPosition(row.to, QTextCursor::KeepAnchor);
        EXPECT_EQ(bodyOf(writeRtf(sel)), row.body);
    }
}

TEST(RtfWriter, LongParagraphIsOneLine)
{
    // Longer than the pieces text is encoded in, with a delimiter owed at the start.
    QTextDocument doc;
    QTextCursor c(&doc);
    // 100001 copies of "a日" make 200002 characters, yet the paragraph still comes out as one line
    // with no break added, each 日 as two \' escapes.
    c.insertText(QString::fromUtf8("a日").repeated(100001), face(Gothic));
    const QList<QByteArray> body = bodyOf(writeRtf(doc));
    ASSERT_EQ(body.size(), 1);
    EXPECT_EQ(body[0],
        "\\viewkind4\\uc1\\pard\\f0\\fs20 " + QByteArray("a\\'93\\'fa").repeated(100001) + "\\par");
}
