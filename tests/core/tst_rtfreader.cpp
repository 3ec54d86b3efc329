/*
 * Tests richtext::readRtf and insertRtf by reading RTF into a QTextDocument. Most cases compare
 * kelptest::describe's summary of the result with an expected string. Others inspect images and
 * their resources and properties, tables, text lists and the laid-out geometry directly. Pictures
 * are built here as PNG, WMF, EMF and DIB bytes from one 2×2 image, so every kind must show the
 * same pixels. Malformed, deeply nested and very large inputs check that reading stays bounded and
 * linear, and several tests write the document back with writeRtf to check the control words
 * written.
 */
#include "metafilebuilder.h"
#include "rtfdescribe.h"
#include "testutil.h"

#include <cstdio>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QElapsedTimer>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>

#include "core/page/paragraphattributes.h"
#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtftablebuilder.h"
#include "core/rtf/rtfwriter.h"

using namespace kelp;
using kelptest::describe;

namespace {

// One reading case; its name and RTF bytes are printed when the summary differs.
struct Case
{
    const char *name;
    QByteArray rtf;
    QString expected; // see rtfdescribe.h
};

// Reads into a fresh document each time, so no format or resource of one case can reach the next,
// and returns describe's summary of it.
QString read(const QByteArray &rtf)
{
    QTextDocument doc;
    richtext::readRtf(doc, rtf);
    return describe(doc);
}

// EXPECT_EQ goes on after a mismatch, so every case in a list is checked. A failure shows the case
// name and its RTF source.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(read(c.rtf), c.expected) << c.name << "\n  " << c.rtf.constData();
}

// A font table with a Japanese face (its name in CP932) as font 0 and Arial as font 1.
const QByteArray kJapaneseHeader
    = QByteArray("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 ")
    + kelptest::sjis("ＭＳ ゴシック") + ";}{\\f1\\fswiss\\fcharset0 Arial;}}";

// Collects the image formats of all blocks in document order, including blocks inside table cells.
// Tests use the count to check that a group made exactly one picture.
QList<QTextImageFormat> images(const QTextDocument &doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat();
    return out;
}

// The format's name is the URL the picture was registered under. A name without a resource gives a
// null image, whose size is 0×0.
QImage resourceImage(const QTextDocument &doc, const QTextImageFormat &f)
{
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// Encodes into an in-memory buffer; tests hex-encode the bytes for a \pngblip group.
QByteArray pngBytes(const QImage &image)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return b.data();
}

// Gives each pixel its own colour, so a flipped or transposed picture can be told apart: red is at
// the top left and blue at the bottom left.
QImage twoByTwo()
{
    QImage i(2, 2, QImage::Format_RGB32);
    i.setPixel(0, 0, qRgb(255, 0, 0));
    i.setPixel(1, 0, qRgb(0, 255, 0));
    i.setPixel(0, 1, qRgb(0, 0, 255));
    i.setPixel(1, 1, qRgb(255, 255, 255));
    return i;
}

// Holds the same pixels as a packed DIB. It is used as \dibitmap data and wrapped in WMF and EMF
// records, so every picture kind must decode to the twoByTwo colours.
const QByteArray kTwoByTwoDib
    = kelptest::packedDib(2, 2, {Qt::red, Qt::green, Qt::blue, Qt::white});

} // namespace

TEST(RtfReader, TextAndCodePages)
{
    runCases({
        {"plain text", "{\\rtf1\\ansi hello world}", "«hello world»"},
        {"CP932 bytes in a charset 128 font, face name decoded",
            kJapaneseHeader + "\\f0\\fs20 \\'82\\'a0\\'82\\'a2}",
            "«あい»f=ＭＳ ゴシック cs=128 fs=10"},
        {"charset 0 font in a CP932 document reads 1252",
            kJapaneseHeader + "\\f1 caf\\'e9 \\'93q\\'94}", "«café “q”»f=Arial cs=0"},
        {"no font: \\ansicpg decides", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "«Аб»"},
        {"raw CP932 bytes, not escaped", kJapaneseHeader + kelptest::sjis("日漢") + "}",
            "«日漢»f=ＭＳ ゴシック cs=128"},
        {"GB2312 font", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0}",
            "«中»f=SimSun cs=134"},
        {"\\u with one fallback byte", "{\\rtf1\\uc1 \\u12354?\\u-3913?x}", "«あ\uF0B7x»"},
        {"\\uc2 skips a double-byte fallback", "{\\rtf1\\uc2\\u12354\\'82\\'a0z}", "«あz»"},
        {"\\uc0 skips nothing", "{\\rtf1\\uc0\\u12354 a}", "«あa»"},
        {"\\uc is kept per group", "{\\rtf1{\\uc2\\u12354 xy}\\u12356 zw}", "«あいw»"},
        {"surrogate pair from negative values", "{\\rtf1\\u-10179?\\u-8694?}",
            QString::fromUtf8("«😊»")},
        {"escapes and special characters",
            "{\\rtf1 a\\{b\\}c\\\\d\\~e\\emdash "
            "f\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
            QString::fromUtf8("«a{b}c\\d\u00A0e—f–•‘’“”»")},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", "«a|b\tc»"},
        {"line ends in the source mean nothing", "{\\rtf1 ab\r\ncd\ne}", "«abcde»"},
        {"symbol font bytes map to the private area",
            "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}\\f2 \\'b7}", "«\uF0B7»f=Symbol cs=2"},
    });
}

// In describe's output each run's text stands in «», followed by its format.
TEST(RtfReader, CharacterFormats)
{
    runCases({
        {"toggles and groups restoring them",
            "{\\rtf1 a{\\b b\\b0 c}{\\i i}{\\ul u\\ulnone n}{\\strike s}d}",
            "«a»«b»b«c»«i»i«u»u«n»«s»s«d»"},
        {"underline kinds; double and word underlines show single and are kept",
            "{\\rtf1{\\uld d}{\\ulwave w}{\\uldb x}{\\ulw y}{\\uldb\\ul z}{\\uldb\\ulnone n}}",
            "«d»ud«w»uw«x»u ukind=1«y»u ukind=2«z»u«n»"},
        {"capitals and small capitals, ended by 0 and by \\plain",
            "{\\rtf1\\caps a\\caps0 b\\scaps c\\plain d{\\caps\\scaps e}}",
            "«a»caps«b»«c»scaps«d»«e»scaps"},
        {"hidden text is not shown but held where it stands, in its format",
            "{\\rtf1 a{\\v\\b note}b\\v c\\par d\\v0 e}",
            "«a»<hidden «note»>«b»<hidden «c»> / <hidden «d»>«e»"},
        {"\\u halves: a pair is one character, a lone half U+FFFD",
            "{\\rtf1 \\u-10179?\\u-8704?|\\u-10179?x|\\u-8704?|\\u-10179?\\par y}",
            "«\U0001F600|\uFFFDx|\uFFFD|\uFFFD» / «y»"},
        {"super, sub, nosupersub, up and dn",
            "{\\rtf1 x{\\super 2}{\\sub 3}\\super a\\nosupersub b\\up6 c\\dn4 d}",
            "«x»«2»sup«3»sub«a»sup«b»«c»up=6«d»up=-4"},
        {"sizes in half points, \\plain goes back to the default font",
            kJapaneseHeader + "\\f1\\fs32\\b big\\plain\\fs18 small}",
            "«big»b f=Arial cs=0 fs=16«small»f=ＭＳ ゴシック cs=128 fs=9"},
        {"colour table: automatic entry, \\cf, \\cb, \\highlight",
            "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1 r\\cf0 a"
            "{\\highlight2 h}{\\cb1 c}\\cf9 x}",
            "«r»fg=ff0000«a»«h»bg=0000ff«c»bg=ff0000«x»"},
    });
}

TEST(RtfReader, Paragraphs)
{
    // Blocks are joined by " / ". A block's format in {} is the one in force when its \par is
    // read, not at its first character. With \slmult1, \slN is a multiple of 240: 360 gives 150%,
    // and 240 is single spacing, which shows no format. Without \slmult, a negative value is an
    // exact height and a positive one a minimum. A form feed, whether the \'0c escape or the
    // literal byte, breaks the page like \page.
    runCases({
        {"the last \\par opens no empty paragraph", "{\\rtf1 a\\par b\\par}", "«a» / «b»"},
        {"two \\par at the end leave one empty paragraph", "{\\rtf1 a\\par\\par}", "«a» / "},
        {"text after the last \\par", "{\\rtf1 a\\par b}", "«a» / «b»"},
        {"backslash before a line end is a paragraph mark", "{\\rtf1 a\\\r\nb}", "«a» / «b»"},
        {"alignment and indents in twips, kept until \\pard",
            "{\\rtf1\\pard\\qc c\\par\\qr\\li720\\ri360\\fi-360 r\\par\\pard\\qj j\\par}",
            "{qc}«c» / {qr li=720 ri=360 fi=-360}«r» / {qj}«j»"},
        {"tab stops with their kinds, spacing",
            "{\\rtf1\\pard\\tx720\\tqr\\tx2880\\tqc\\tx4000\\sb120\\sa60 t\\par}",
            "{sb=120 sa=60 tabs=720,2880r,4000c}«t»"},
        {"a paragraph's format is the one in force at its \\par", "{\\rtf1\\pard a\\qc\\par b\\qr}",
            "{qc}«a» / {qr}«b»"},
        {"page breaks: \\page, \\pagebb and a form feed",
            "{\\rtf1 a\\page b\\par\\pagebb c\\par\\pard d\\'0ce\fg}",
            "«a» / {pb}«b» / {pb}«c» / «d» / {pb}«e» / {pb}«g»"},
        {"paragraph mark takes the last character format", "{\\rtf1 a\\par\\fs40\\par}", "«a» / "},
        {"a last paragraph without \\par has the format in force at the end",
            "{\\rtf1\\ansi\\pard\\qc abc}", "{qc}«abc»"},
        {"... its list, indents and tabs too",
            "{\\rtf1\\pard a\\par{\\*\\pn\\pnlvlbody\\pndec}\\li720\\fi-360\\tx1440 b}",
            "«a» / {li=720 fi=-360 tabs=1440 list=decimal:1:()()@1}«b»"},
        {"... also when the page is cut short inside a group", "{\\rtf1\\pard\\qr a{\\b b",
            "{qr}«a»«b»b"},
        {"a group that set the format has closed at the \\par or the end",
            "{\\rtf1\\pard{\\qc a}\\par{\\qr b}}", "«a» / «b»"},
        {"line spacing: multiple, exact, at least, single",
            "{\\rtf1\\pard\\sl360\\slmult1 a\\par\\sl-300\\slmult0 b\\par\\sl280 c\\par"
            "\\sl240\\slmult1 d\\par\\pard e}",
            "{sl=150%}«a» / {sl=-300}«b» / {sl=280}«c» / «d» / «e»"},
    });
}

TEST(RtfReader, SkippedAndUnknownGroups)
{
    // A \* group with an unknown word becomes a <kept word> marker that holds the whole group.
    // Settings groups such as \info, \stylesheet, \*\generator, \*\defchp and \pntext leave
    // nothing behind. \binN takes the N bytes after its delimiting space as data, whatever they
    // are: with \bin3, the bytes }{} are stepped over and the next } closes the group. Outside a
    // group, \bin2 takes {}, so b and c join. A field result keeps its \fldinst text as fld, and a
    // \plain inside the result does not drop it.
    runCases({
        {"\\* with an unknown word in the text is kept whole as a marker, nested groups too",
            "{\\rtf1 a{\\*\\unknown x{y}z}b}", "«a»<kept unknown>«b»"},
        {"document settings are skipped, what the text holds is kept",
            "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s1 H;}}{\\*\\generator G;}"
            "{\\*\\defchp\\fs20}{\\header h}{\\footnote f}{\\pntext\\'b7\\tab}t}",
            "<kept header><kept footnote>«t»"},
        {"shapes and text boxes are kept, their text not put into the page",
            "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}{\\shptxt box}}"
            "{\\shprslt box}}b}",
            "«a»<kept shp>«b»"},
        {"unknown groups in a table of fonts or in a picture are not page text",
            "{\\rtf1{\\fonttbl{\\f0{\\*\\panose 0}Arial;}}x}", "«x»f=Arial"},
        {"unknown word without \\* keeps its text", "{\\rtf1 a{\\foo b}c}", "«abc»"},
        {"\\bin data is stepped over, also in a skipped group",
            "{\\rtf1 a{\\*\\x\\bin3 }{}}b\\bin2 {}c}", "«a»<kept x>«bc»"},
        {"text after the document's group is not read", "{\\rtf1 a}b", "«a»"},
        {"fields keep their result and the instruction",
            "{\\rtf1 x{\\field{\\*\\fldinst{ HYPERLINK \"http://e.org/\" }}{\\fldrslt{\\ul "
            "link}}}y}",
            "«x»«link»u fld=HYPERLINK \"http://e.org/\"«y»"},
        {"field result inherits and \\plain keeps the field",
            "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt\\b 1\\plain 2}}}",
            "«1»b fld=PAGE«2»fld=PAGE"},
    });
}

TEST(RtfReader, Lists)
{
    // describe writes a list as style:start:(prefix)(suffix)@level, or as the bullet style alone.
    // \pnlvlblt makes a bullet list and \pnlvlbody a numbered one. \pntext and \listtext labels
    // are dropped, and paragraphs stay in the list until \pard. With a list table, \ilvl picks the
    // level: levelnfc23 at \ilvl1 gives a circle at level 2, and \levelstartat5 starts counting at
    // 5. A \ls with no table entry still numbers as decimal with a "." suffix. \pn label texts are
    // decoded in the charset of their \pnf font, not the current font's.
    runCases({
        {"rich edit bullets (\\pn, \\pntext skipped)",
            "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1\\fcharset2 Symbol;}}\\pard{\\pntext\\f1\\'B7\\tab}"
            "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 one\\par"
            "{\\pntext\\f1\\'B7\\tab}two\\par\\pard three\\par}",
            "{li=360 fi=-360 list=disc@1}«one»f=A / {li=360 fi=-360 list=disc@1}«two»f=A / "
            "«three»f=A"},
        {"rich edit numbering with start and suffix",
            "{\\rtf1\\pard{\\pntext 3)\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart3\\pndec"
            "{\\pntxta)}}a\\par{\\pntext 4)\\tab}b\\par}",
            "{list=decimal:3:()())@1}«a» / {list=decimal:3:()())@1}«b»"},
        {"letters and roman numerals, a new list after a break",
            "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta.}}a\\par\\pard x\\par"
            "\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart2{\\pntxtb(}{\\pntxta)}}b\\par}",
            "{list=alpha:1:()(.)@1}«a» / «x» / {list=ROMAN:2:(()())@1}«b»"},
        {"list table with levels and overrides",
            "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat5"
            "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc23"
            "{\\leveltext\\'01o;}}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7"
            "\\listoverridecount0\\ls1}}"
            "\\pard\\ls1{\\listtext 5.\\tab}a\\par\\ilvl1 b\\par\\ilvl0 c\\par\\pard d\\par}",
            "{list=decimal:5:()(.)@1}«a» / {list=circle@2}«b» / {list=decimal:5:()(.)@1}«c» / "
            "«d»"},
        {"\\pntxtb decoded with the \\pnf font's charset, also given as \\u",
            kJapaneseHeader.chopped(1)
                + "{\\f2\\fcharset2 "
                  "Wingdings;}}\\f0\\pard{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\'a7}}a\\par"
                  "\\pard{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\u-3929\\'a7}}b\\par"
                  "\\pard\\f1{\\*\\pn\\pnlvlbody\\pnf0{\\pntxtb\\'91\\'e6}{\\pntxta\\'8f\\'cd}}"
                  "c\\par}",
            "{list=square@1}«a»f=ＭＳ ゴシック cs=128 / {list=square@1}«b»f=ＭＳ ゴシック cs=128 / "
            "{list=decimal:1:(第)(章)@1}«c»f=Arial cs=0"},
        {"OpenOffice numbers list overrides from 0",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc4{\\leveltext\\'02(\\'00;}}"
            "\\listid9}}"
            "{\\listoverridetable{\\listoverride\\listid9\\ls0}}\\pard\\ls0 a\\par}",
            "{list=alpha:1:(()()@1}«a»"},
        {"a bullet \\pn stays a bullet beside a \\ls the page has no table for",
            "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1\\fcharset2 Symbol;}}\\pard\\ls1"
            "{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}a\\par b\\par}",
            "{list=disc@1}«a»f=A / {list=disc@1}«b»f=A"},
        {"a \\ls without a table and without \\pn still numbers", "{\\rtf1\\pard\\ls3 a\\par}",
            "{list=decimal:1:()(.)@1}«a»"},
    });
}

// A list label is drawn in its block's character format: it has the colour of the
// paragraph's first character.
TEST(RtfReader, ListLabelTakesTheColourOfTheFirstCharacter)
{
    QTextDocument doc;
    richtext::readRtf(doc,
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\pard{\\*\\pn\\pnlvlbody\\pndec}\\cf1 red\\cf2 blue\\par"
        "{\\*\\pn\\pnlvlbody\\pndec}\\cf0 plain\\par}");
    // The first block must carry the red of its first character, not the blue that ends it. The
    // second block's \cf0 leaves no foreground brush at all.
    ASSERT_TRUE(doc.firstBlock().textList());
    EXPECT_EQ(doc.firstBlock().charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(doc.firstBlock().next().charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, ListMembership)
{
    // Numbering continues through the items of one list: the three decimal items share a
    // QTextList, the bullet at level 2 has its own.
    QTextDocument doc;
    // The \ilvl0 items share one QTextList even though the level-2 item stands between them.
    // itemNumber counts from 0, so d, after a and b, is 2.
    richtext::readRtf(doc,
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc23}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
        "\\pard\\ls1 a\\par b\\par\\ilvl1 c\\par\\ilvl0 d\\par}");
    const QTextBlock a = doc.findBlockByNumber(0);
    ASSERT_TRUE(a.textList());
    EXPECT_EQ(a.textList(), doc.findBlockByNumber(1).textList());
    EXPECT_EQ(a.textList(), doc.findBlockByNumber(3).textList());
    EXPECT_NE(a.textList(), doc.findBlockByNumber(2).textList());
    EXPECT_EQ(a.textList()->itemNumber(doc.findBlockByNumber(3)), 2);
}

TEST(RtfReader, Tables)
{
    // describe shows a table as [pad=gap: cells], with cells split by " | " and rows by " // ".
    // "<" marks a cell covered from its left and "^" one covered from above, and pad is \trgaph in
    // twips. The document keeps a block before and after each table, so a page that starts with a
    // table starts with an empty block. A row with more cells than the first widens the table, and
    // the shorter row gets an empty cell. A nested row's \nesttableprops come after its cells, yet
    // its padding and merges still apply to them.
    runCases({
        {"two rows",
            "{\\rtf1 x\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
            "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell\\b d\\b0\\cell\\row\\pard y\\par}",
            "«x» / [pad=0: «a» | «b» // «c» | «d»b] / «y»"},
        {"the insert-table fragment: empty cells, no closing brace",
            "{\\rtf1\r\n\\trowd\\trgaph108\\trleft8\\cellx1000\\cellx2000\\pard\\intbl\\cell\\cell"
            "\\row\r\n"
            "\\trowd\\trgaph108\\trleft8\\cellx1000\\cellx2000\\pard\\intbl\\cell\\cell\\row\r\n",
            " / [pad=108:  |  //  | ] / "},
        {"paragraphs inside a cell, formats per cell paragraph",
            "{\\rtf1\\trowd\\cellx3000\\pard\\intbl\\qc a\\par b\\cell\\row\\pard z}",
            " / [pad=0: {qc}«a» / {qc}«b»] / «z»"},
        {"a page that ends after its table leaves the last cell's format",
            "{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\qc a\\cell\\row\\pard}",
            " / [pad=0: {qc}«a»] / "},
        {"a row with more cells than the first adds columns",
            "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl "
            "b\\cell"
            " c\\cell\\row}",
            " / [pad=0: «a» |  // «b» | «c»] / "},
        {"cell padding and merged cells, the covered ones written as empty cells",
            "{\\rtf1\\trowd\\trgaph90\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000"
            "\\pard\\intbl a\\cell\\cell b\\cell\\row"
            "\\trowd\\trgaph90\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\pard\\intbl c\\cell "
            "d\\cell"
            "\\cell\\row"
            "\\trowd\\trgaph90\\clvmgf\\clmgf\\cellx1000\\clvmgf\\clmrg\\cellx2000\\cellx3000"
            "\\pard\\intbl e\\cell\\cell f\\cell\\row"
            "\\trowd\\trgaph90\\clvmrg\\clmgf\\cellx1000\\clvmrg\\clmrg\\cellx2000\\cellx3000"
            "\\pard\\intbl\\cell\\cell g\\cell\\row}",
            " / [pad=90: «a» | < | «b» // «c» | «d» | ^ // «e» | < | «f» // ^ | < | «g»] / "},
        {"a nested row's padding and merges come after its cells; a covered cell's text is kept",
            "{\\rtf1\\trowd\\trgaph90\\clmgf\\cellx2000\\clmrg\\cellx4000\\pard\\intbl o\\par"
            "\\pard\\intbl\\itap2 i\\nestcell j\\nestcell{\\*\\nesttableprops\\trowd\\trgaph30"
            "\\clmgf\\cellx1000\\clmrg\\cellx2000\\nestrow}\\pard\\intbl p\\cell\\cell\\row}",
            " / [pad=90: «o» / [pad=30: «i j» | <] / «p» | <] / "},
        {"nested table (\\itap 2)",
            "{\\rtf1\\trowd\\cellx4000\\pard\\intbl o\\par\\pard\\intbl\\itap2 i\\nestcell"
            "{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}\\pard\\intbl p\\cell\\row}",
            " / [pad=0: «o» / [pad=0: «i»] / «p»] / "},
    });
}

TEST(RtfReader, InsertKeepsFormattingAndIsOneUndoStep)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("AB"));
    QTextCursor c(&doc);
    c.setPosition(1);
    richtext::insertRtf(c, "{\\rtf1{\\b x}y}");
    EXPECT_EQ(describe(doc), QStringLiteral("«A»«x»b«y»«B»"));
    // The cursor ends after the inserted text: 1 for A plus the two characters of xy gives 3.
    EXPECT_EQ(c.position(), 3);
    // Had the insertion taken several undo steps, this single undo would leave x or y behind.
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("AB"));

    // A selection is replaced; paragraphs and pictures come with their resources.
    QTextDocument host;
    host.setPlainText(QStringLiteral("AxyB"));
    QTextCursor sel(&host);
    sel.setPosition(1);
    sel.setPosition(3, QTextCursor::KeepAnchor);
    richtext::insertRtf(
        sel, QByteArray("{\\rtf1 p\\par{\\pict\\pngblip " + pngBytes(twoByTwo()).toHex() + "}q}"));
    // The selected xy is gone, the \par splits the host block, and the picture stands in the text
    // as U+FFFC.
    EXPECT_EQ(host.toPlainText(), QStringLiteral("Ap\n\uFFFCqB"));
    const auto imgs = images(host);
    ASSERT_EQ(imgs.size(), 1);
    // The picture's resource must reach the host document, which had no resources of its own.
    EXPECT_EQ(resourceImage(host, imgs[0]).size(), QSize(2, 2));
}

TEST(RtfReader, PicturesShowTheirBitmapAtTheirSize)
{
    using namespace kelptest;
    const QByteArray png = pngBytes(twoByTwo()).toHex();
    // A WMF whose single drawing record stretches the DIB over 2×2 units, followed by the end
    // record.
    const QByteArray wmf
        = QByteArray(wmfHeader(false) + wmfStretchDib(kTwoByTwoDib, 0, 0, 2, 2) + wmfEof()).toHex();
    const QByteArray emf = emfWithStretchDiBits(kTwoByTwoDib, 0, 0, 2, 2).toHex();
    struct Pict
    {
        const char *name;
        QByteArray group;
        QSize size; // pixels at 96 dpi
    };
    // Goal sizes are in twips, 15 per pixel at 96 dpi: \picwgoal300 is 20 px, \picscalex200
    // doubles it to 40, and \picscaley50 halves the 10 px height to 5. A wmetafile8's \picw2646 is
    // 26.46 mm, which is 100 px, and \picwgoal1500 is also 100 px. Without a goal size, a PNG or
    // DIB keeps its pixel size. A trailing odd hex digit is dropped and the picture still decodes.
    const std::vector<Pict> picts = {
        {"png, goal size in twips",
            "{\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal150 " + png + "}", {20, 10}},
        {"png, goal size scaled",
            "{\\pict\\pngblip\\picwgoal300\\pichgoal150\\picscalex200\\picscaley50\r\n" + png + "}",
            {40, 5}},
        {"png without a size: its pixels", "{\\pict\\pngblip " + png + "}", {2, 2}},
        {"wmetafile8 wrapping a DIB, size in 0.01 mm",
            "{\\pict\\wmetafile8\\picw2646\\pich1323 " + wmf + "}", {100, 50}},
        {"emfblip", "{\\pict\\emfblip\\picwgoal1500\\pichgoal1500 " + emf + "}", {100, 100}},
        {"dibitmap", "{\\pict\\dibitmap0\\picw2\\pich2 " + kTwoByTwoDib.toHex() + "}", {2, 2}},
        {"binary data",
            "{\\pict\\dibitmap0\\bin" + QByteArray::number(kTwoByTwoDib.size()) + " " + kTwoByTwoDib
                + "}",
            {2, 2}},
        {"png with an odd last hex digit", "{\\pict\\pngblip " + png + "a}", {2, 2}},
    };
    for (const Pict &p : picts) {
        QTextDocument doc;
        richtext::readRtf(doc, QByteArray("{\\rtf1 a" + p.group + "b}"));
        const auto imgs = images(doc);
        ASSERT_EQ(imgs.size(), 1) << p.name;
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\uFFFCb")) << p.name;
        EXPECT_EQ(QSize(qRound(imgs[0].width()), qRound(imgs[0].height())), p.size) << p.name;
        // OriginalPictureSize must equal the shown size, and OriginalPictureGroup must hold the
        // group's bytes exactly as given, so the group can be written back.
        EXPECT_EQ(imgs[0].property(richtext::OriginalPictureSize).toSizeF(),
            QSizeF(imgs[0].width(), imgs[0].height()))
            << p.name;
        EXPECT_TRUE(imgs[0].name().startsWith(QLatin1String("kelp-pict:"))) << p.name;
        EXPECT_EQ(imgs[0].property(richtext::OriginalPictureGroup).toByteArray(), p.group)
            << p.name;
        // The resource is the 2×2 bitmap at every shown size. The pixel below red must be blue,
        // which shows a bottom-up DIB was not left upside down.
        const QImage shown = resourceImage(doc, imgs[0]);
        ASSERT_EQ(shown.size(), QSize(2, 2)) << p.name;
        EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::red)) << p.name;
        EXPECT_EQ(QColor(shown.pixel(0, 1)), QColor(Qt::blue)) << p.name;
    }
}

TEST(RtfReader, PictureWrappersAndObjects)
{
    const QByteArray png = pngBytes(twoByTwo()).toHex();
    const QByteArray shp = "{\\*\\shppict{\\pict\\pngblip " + png + "}}";
    const QByteArray nonshp = "{\\nonshppict{\\pict\\wmetafile8\\picw10\\pich10 0100090000}}";
    {
        // Word's pair: the shape picture is shown, the fallback is kept with its bytes.
        QTextDocument doc;
        richtext::readRtf(doc, QByteArray("{\\rtf1 " + shp + "\r\n" + nonshp + "x}"));
        const auto imgs = images(doc);
        ASSERT_EQ(imgs.size(), 1);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("\uFFFCx"));
        // The kept group spans both wrappers and the line end between them, so both can be written
        // back as they came.
        EXPECT_EQ(
            imgs[0].property(richtext::OriginalPictureGroup).toByteArray(), shp + "\r\n" + nonshp);
    }
    {
        // A lone \nonshppict is all there is to show.
        QTextDocument doc;
        richtext::readRtf(doc, QByteArray("{\\rtf1 x" + nonshp + "}"));
        EXPECT_EQ(images(doc).size(), 1);
    }
    {
        // \objw600 is 600 twips, 40 px. The image shown is the \result picture, while
        // OriginalObjectGroup holds the whole object group.
        const QByteArray object
            = "{\\object\\objemb\\objw600\\objh300{\\*\\objclass Paint.Picture}"
              "{\\*\\objdata 0105000002000000}{\\result{\\pict\\pngblip\\picwgoal600\\pichgoal300 "
            + png + "}}}";
        QTextDocument doc;
        richtext::readRtf(doc, QByteArray("{\\rtf1 a" + object + "b}"));
        const auto imgs = images(doc);
        ASSERT_EQ(imgs.size(), 1);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\uFFFCb"));
        EXPECT_EQ(imgs[0].property(richtext::OriginalObjectGroup).toByteArray(), object);
        EXPECT_EQ(resourceImage(doc, imgs[0]).size(), QSize(2, 2));
        EXPECT_EQ(qRound(imgs[0].width()), 40);
    }
    {
        // An object without a result picture still has its place and its bytes.
        const QByteArray object = "{\\object\\objemb\\objw600\\objh300{\\*\\objdata 01050000}}";
        QTextDocument doc;
        richtext::readRtf(doc, QByteArray("{\\rtf1 " + object + "}"));
        const auto imgs = images(doc);
        ASSERT_EQ(imgs.size(), 1);
        EXPECT_EQ(imgs[0].property(richtext::OriginalObjectGroup).toByteArray(), object);
        // Without a result, the frame still measures \objw600 by \objh300, 40 by 20 px.
        EXPECT_EQ(QSize(qRound(imgs[0].width()), qRound(imgs[0].height())), QSize(40, 20));
        // Frames of pictures that show nothing share one small image, whatever their size.
        EXPECT_EQ(imgs[0].name(), QStringLiteral("kelp-pict:empty"));
        EXPECT_EQ(resourceImage(doc, imgs[0]).size(), QSize(16, 16));
    }
}

TEST(RtfReader, HostileInputGivesWhatCanBeRead)
{
    runCases({
        {"stray closing braces before and after", "}}{\\rtf1 a}}}} b", "«a»"},
        {"groups never closed", "{\\rtf1 {{{\\b a", "«a»b"},
        {"backslash at the very end", "{\\rtf1 a\\", "«a»"},
        {"\\' at the end and with bad digits", "{\\rtf1 a\\'zz\\'4", "«azz»"},
        {"\\bin longer than the data", "{\\rtf1 a\\bin999999999 xyz", "«a»"},
        {"\\bin in a picture longer than the data", "{\\rtf1 a{\\pict\\pngblip\\bin2147483647 xyz",
            "«a»<img 32x32>"},
        {"negative \\bin", "{\\rtf1 a\\bin-5 b}", "«ab»"},
        {"absurd numbers are bounded", "{\\rtf1\\fs99999999999999\\uc999999999\\u-99999999 x y}",
            "«\uFFFD»fs=1638"},
        {"hex picture with no data", "{\\rtf1{\\pict\\pngblip\\picw100000000\\pich100000000}}",
            "<img 1048576x1048576>"},
    });
    // Table nesting is capped at 16 levels.
    EXPECT_EQ(read("{\\rtf1\\intbl\\itap100000 x\\nestcell}").count(QLatin1Char('[')), 16);
}

TEST(RtfReader, DeepNestingAndLongRunsStayLinear)
{
    // 100,000 nested groups: no recursion, the state stack is capped, text is still read,
    // and formats set deep inside are undone when the groups close.
    const int depth = 100000;
    // Every third group sets bold, so x, at the deepest level, is bold, and z, after the last
    // closing brace, is not.
    QByteArray deep = "{\\rtf1 a";
    for (int i = 0; i < depth; ++i)
        deep += i % 3 == 0 ? "{\\b " : "{";
    deep += "x";
    for (int i = 0; i < depth; ++i)
        deep += "}";
    deep += "z";
    EXPECT_EQ(read(deep), QStringLiteral("«a»«x»b«z»"));

    // Deep destinations past the cap are skipped, not misread as text.
    QByteArray deepPict = "{\\rtf1 a" + QByteArray(2000, '{') + "{\\pict\\pngblip 00}{\\*\\x y}"
        + QByteArray(2000, '}') + "b}";
    // The picture and the \* group sit below 2000 plain groups; neither "00" nor "y" may show up
    // as text.
    EXPECT_EQ(read(deepPict), QStringLiteral("«ab»"));

    // A cell merged down over thousands of rows is one cell.
    QByteArray down = "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row";
    // Each of the 3000 extra rows carries the merge down in the first column, while the cells of
    // the second column stay separate.
    for (int i = 0; i < 3000; ++i)
        down += "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell c\\cell\\row";
    down += "}";
    {
        QTextDocument doc;
        richtext::readRtf(doc, down);
        QTextTable *table = QTextCursor(doc.findBlockByNumber(1)).currentTable();
        ASSERT_TRUE(table);
        // cellAt on a covered position returns the spanning cell, so row 3000's first cell spans
        // all 3001 rows, while its second cell is its own, in row 3000.
        EXPECT_EQ(table->rows(), 3001);
        EXPECT_EQ(table->cellAt(3000, 0).rowSpan(), 3001);
        EXPECT_EQ(table->cellAt(3000, 1).row(), 3000);
    }

    // 20,000 rows, each defined anew as word processors write them, make one table of
    // exactly 20,000 rows, followed by the paragraph after it. Reading time is printed, not
    // asserted: before rows were made in batches it grew with the square of the rows.
    {
        const int rows = 20000;
        QByteArray table = "{\\rtf1 ";
        for (int i = 0; i < rows; ++i) {
            table += "\\trowd\\trgaph108\\cellx1000\\cellx2000\\cellx3000\\intbl r"
                + QByteArray::number(i) + "\\cell {\\b b}\\cell c\\cell\\row\r\n";
        }
        table += "\\pard after}";
        QTextDocument doc;
        QElapsedTimer timer;
        timer.start();
        richtext::readRtf(doc, table);
        std::printf("[ TIMING   ] %d table rows read in %lld ms\n", rows, timer.elapsed());
        QTextTable *t = QTextCursor(doc.findBlockByNumber(1)).currentTable();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows(), rows);
        EXPECT_EQ(t->columns(), 3);
        // \trgaph108 is 108 twips, 7.2 px of cell padding.
        EXPECT_EQ(t->format().cellPadding(), 108 / 15.0);
        // The first cells of the first, a middle and the last row must each hold their own r
        // number, which shows the rows kept their order.
        for (const int row : {0, 12345, rows - 1}) {
            const QTextTableCell first = t->cellAt(row, 0);
            QTextCursor c(&doc);
            c.setPosition(first.firstPosition());
            c.setPosition(first.lastPosition(), QTextCursor::KeepAnchor);
            EXPECT_EQ(c.selectedText(), QStringLiteral("r%1").arg(row));
        }
        // The block right after the table's last position is "after", and it is also the last
        // block, so no empty block follows the table.
        EXPECT_EQ(doc.findBlock(t->lastPosition() + 1).text(), QStringLiteral("after"));
        EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("after"));
    }

    // Rows wider than a table's columns go on in the next table rows: every cell is kept,
    // in order, each a cell of its own, and a row of 100,000 cells reads in linear time.
    for (const int cells : {150, 100000}) {
        QByteArray row = "{\\rtf1\\trowd";
        for (int i = 0; i < cells; ++i)
            row += "\\cellx" + QByteArray::number((i + 1) * 10);
        for (int i = 0; i < cells; ++i)
            row += "\\intbl c" + QByteArray::number(i) + "\\cell ";
        row += "\\row\\pard after}";
        QTextDocument doc;
        QElapsedTimer timer;
        timer.start();
        richtext::readRtf(doc, row);
        std::printf("[ TIMING   ] a row of %d cells read in %lld ms\n", cells, timer.elapsed());
        QTextTable *t = QTextCursor(doc.findBlockByNumber(1)).currentTable();
        ASSERT_TRUE(t);
        // The table holds the cells in a count rounded up to a multiple of 64: 150 cells fill 192
        // places and 100000 fill 100032. Indices 63 and 64 lie on either side of a 64-cell
        // boundary.
        EXPECT_EQ(qint64(t->rows()) * t->columns(), ((cells + 63) / 64) * 64);
        for (const int i : {0, 63, 64, 149, cells - 1}) {
            // Cells are read row by row: index i is at row i / columns, column i % columns.
            const QTextTableCell cell = t->cellAt(i / t->columns(), i % t->columns());
            QTextCursor c(&doc);
            c.setPosition(cell.firstPosition());
            c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            EXPECT_EQ(c.selectedText(), QStringLiteral("c%1").arg(i)) << cells;
        }
        EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("after"));
    }

    // A kept group whose bytes name a picture without being one is not read again as a
    // page (it would keep itself again, without end); one that holds a picture shows it.
    EXPECT_EQ(
        read("{\\rtf1 a{\\*\\nestx\\pictprops\\trowd}b}"), QStringLiteral("«a»<kept nestx>«b»"));
    EXPECT_EQ(
        read("{\\rtf1 a{\\shp\\pict{\\shp{\\pict 00}}}b}"), QStringLiteral("«a»<kept shp>«b»"));

    // A 4 MB paragraph of alternating formats and a 4 MB hex picture load in one pass.
    QByteArray big = "{\\rtf1\\ansi\\ansicpg932 ";
    // Each pass adds 13 characters: "plain " is 6, "bold" is 4, then a blank, the one character of
    // the CP932 pair \'82\'a0, and another blank.
    for (int i = 0; i < 100000; ++i)
        big += "plain {\\b bold} \\'82\\'a0 ";
    // 4 << 20 is 4 MiB of hex digits.
    big += "\\par{\\pict\\pngblip " + QByteArray(4 << 20, 'a') + "}}";
    QTextDocument doc;
    richtext::readRtf(doc, big);
    EXPECT_EQ(doc.blockCount(), 2);
    // The 1,300,000 characters, plus the separator between the two blocks, the picture's U+FFFC
    // and the final paragraph end that QTextDocument counts.
    EXPECT_EQ(doc.characterCount(), 100000 * 13 + 1 + 1 + 1);
}

TEST(RtfReader, TableRowsAheadCountsUntilTheTableEnds)
{
    struct LookAhead
    {
        const char *name;
        QByteArray rest;
        int limit;
        int expected;
    };
    // One complete two-cell row, appended to build the rest of the page.
    const QByteArray row = "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\r\n";
    const std::vector<LookAhead> cases = {
        {"inside a cell: the current row counts", "x\\cell y\\cell\\row" + row + row, 100, 3},
        {"a paragraph outside the table ends the count",
            "\\cell\\row" + row + "\\pard after\\par" + row, 100, 2},
        {"a row of more cells than a table row holds takes several",
            "\\cell\\cell\\cell\\cell\\cell\\row", 100, 3},
        {"the limit caps the count", "\\row" + row + row + row, 2, 2},
        {"\\pard\\intbl after a row goes on", "\\row\\pard\\intbl x\\cell\\row", 100, 2},
        {"nested rows and starred groups are not the table's",
            "\\pard\\intbl\\itap2 i\\nestcell{\\*\\nesttableprops\\row}\\nestrow\\cell\\row", 100,
            1},
        {"binary data is stepped over", "\\bin4 \\row\\cell\\row", 100, 1},
        {"the end of the page", "\\cell\\row", 100, 1},
    };
    // The third argument is the number of cells a table row holds: five \cell words before a \row,
    // at two per row, need three rows. Counting stops at text outside \intbl, at the limit, or at
    // the end of the input. \itap2 rows and starred groups are not counted, and \bin4 steps over
    // the four bytes of its "\row", so only the later \row counts.
    for (const LookAhead &c : cases)
        EXPECT_EQ(richtext::tableRowsAhead(c.rest, c.limit, 2), c.expected) << c.name;

    // Rows the look ahead takes for the table's end (text before \intbl) still all arrive:
    // a wrong estimate costs time, never a cell.
    QByteArray misleading = "{\\rtf1 ";
    // Each row's paragraph starts with text before its \intbl, which the look ahead takes for the
    // table's end. The reader must still put all 300 rows in one table and keep every t text.
    for (int i = 0; i < 300; ++i)
        misleading
            += "\\pard t" + QByteArray::number(i) + "\\intbl\\trowd\\cellx1000\\cell\\row\r\n";
    misleading += "\\pard after}";
    QTextDocument doc;
    richtext::readRtf(doc, misleading);
    QTextTable *t = QTextCursor(doc.findBlockByNumber(1)).currentTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 300);
    int texts = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts += b.text().startsWith(QLatin1Char('t')) ? 1 : 0;
    EXPECT_EQ(texts, 300);
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("after"));
}

TEST(RtfReader, RowHeightsPaddingsAndNestedWidthsAsWritten)
{
    // Rows at least 40 px (600 twips), exactly 30 px (-450), and without a height; the
    // third row's text starts 4 px (60 twips) from its cell's left and 2 px (30) below its
    // top, as \trpadd gives it.
    const QByteArray rtf
        = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
          "\\trowd\\trrh600\\cellx2000\\pard\\intbl a\\cell\\row"
          "\\trowd\\trrh-450\\cellx2000\\pard\\intbl b\\cell\\row"
          "\\trowd\\trgaph100\\trpaddl60\\trpaddfl3\\trpaddt30\\trpaddft3\\cellx2000"
          "\\pard\\intbl c\\cell\\row"
          "\\trowd\\cellx2000\\pard\\intbl d\\cell\\row\\pard z\\par}";
    QTextDocument doc;
    richtext::readRtf(doc, rtf);
    // A fixed width gives the same layout, and so the same bounding rectangles, on every run.
    doc.setTextWidth(600);
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    QList<QRectF> cells;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        cells << layout->blockBoundingRect(b);
    ASSERT_EQ(cells.size(), 6); // an empty block before the table, four cells, z
    const qreal line = cells[5].height(); // a line of this font, outside the table
    // Heights are reached by padding over an estimate of the text's height: near, not exact.
    EXPECT_NEAR(cells[2].top() - cells[1].top(), 40, 4) << "at least 600 twips";
    EXPECT_NEAR(cells[3].top() - cells[2].top(), 30, 4) << "exactly 450 twips";
    // A row without a height or padding is as tall as its text, not padded above and below.
    EXPECT_LE(cells[5].top() - cells[4].top(), line + 3);
    QTextTable *t = QTextCursor(doc.findBlockByNumber(1)).currentTable();
    ASSERT_TRUE(t);
    // \trpaddl60 gives 60 twips, 4 px, on the left, and \trpaddt30 gives 2 px on top. The right
    // padding comes from \trgaph100, 100/15 px, and the bottom stays 0.
    const QTextTableCellFormat padded = t->cellAt(2, 0).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(padded.leftPadding(), 4);
    EXPECT_DOUBLE_EQ(padded.topPadding(), 2);
    EXPECT_DOUBLE_EQ(padded.rightPadding(), 100 / 15.0);
    EXPECT_DOUBLE_EQ(padded.bottomPadding(), 0);

    // Written back as read, and the same when read again.
    const QByteArray written = richtext::writeRtf(doc);
    for (const char *word :
        {"\\trrh600", "\\trrh-450", "\\trpaddt30\\trpaddft3", "\\trpaddl60\\trpaddfl3"})
        EXPECT_TRUE(written.contains(word)) << word << "\n" << written.constData();
    EXPECT_EQ(written.count("\\trrh"), 2);
    QTextDocument again;
    richtext::readRtf(again, written);
    EXPECT_EQ(richtext::writeRtf(again), written);

    // A nested row's edges are on the page: its columns are as wide as given, from its
    // \trleft (or from the cell it stands in), not shared out over the cell.
    for (const auto &[name, outer, left, expected] :
        std::vector<std::tuple<const char *, QByteArray, int, QList<qreal>>> {
            {"first cell", "\\cellx10710", 10, {1786 / 15.0, 1770 / 15.0, 7110 / 15.0}},
            {"second cell, edges on the page", "\\cellx1500\\cellx10710", 0,
                {296 / 15.0, 1770 / 15.0, 7110 / 15.0}},
        }) {
        // In the second case an outer cell x comes first, so the nested table stands in the outer
        // row's second cell.
        const QByteArray skip = outer.count("cellx") == 2 ? "\\pard\\intbl x\\cell" : "";
        const QByteArray nested = "{\\rtf1\\trowd" + outer + skip
            + "\\pard\\intbl\\itap2 i\\nestcell j\\nestcell k\\nestcell{\\*\\nesttableprops\\trowd"
              "\\trleft"
            + QByteArray::number(left)
            + "\\cellx1796\\cellx3566\\cellx10676\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\cell"
              "\\row}";
        QTextDocument n;
        richtext::readRtf(n, nested);
        QTextTable *inner = nullptr;
        // The nested table is found through the block that holds i.
        for (QTextBlock b = n.begin(); b.isValid() && !inner; b = b.next()) {
            if (b.text() == QStringLiteral("i"))
                inner = QTextCursor(b).currentTable();
        }
        ASSERT_TRUE(inner) << name;
        QList<qreal> widths;
        for (const QTextLength &w : inner->format().columnWidthConstraints())
            widths << w.rawValue();
        EXPECT_EQ(widths, expected) << name;
    }
}

TEST(RtfReader, ListTextAtTheLeftIndentLabelInTheHangingIndent)
{
    // Qt draws a label left of the first line; with the text indent of the page the label
    // would stand left of the hanging indent, off the page's edge. The first line starts
    // at the left indent instead, and the indent as written is kept for writing back.
    for (const QByteArray &list : {
             QByteArray("{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'95}}"
                        "\\fi-360\\li720 one\\par{\\pntext\\'95\\tab}one b\\par"),
             QByteArray("{\\listtext 1.\\tab}\\ls1\\fi-360\\li720 one\\par"
                        "{\\listtext 2.\\tab}one b\\par"),
         }) {
        const QByteArray rtf = "{\\rtf1{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc0"
                               "\\levelstartat1{\\leveltext\\'02\\'00.;}}}}"
                               "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\pard "
            + list + "\\pard after\\par}";
        QTextDocument doc;
        richtext::readRtf(doc, rtf);
        doc.setIndentWidth(0); // as the editor has it: a list's level adds no indent
        doc.setTextWidth(400);
        const QTextBlock one = doc.begin();
        ASSERT_TRUE(one.textList()) << list.constData();
        // \li720 gives 48 px of left margin. The -360 first-line indent is not applied, so the
        // first line starts at 48 and the label falls in the hanging part.
        EXPECT_DOUBLE_EQ(one.blockFormat().textIndent(), 0);
        EXPECT_DOUBLE_EQ(one.blockFormat().leftMargin(), 48);
        EXPECT_DOUBLE_EQ(one.next().blockFormat().textIndent(), 0);
        doc.documentLayout()->blockBoundingRect(one); // lays the block out
        EXPECT_NEAR(one.layout()->lineAt(0).naturalTextRect().left(), 48, 0.5);
        // paragraphAttributes keeps the indents as written, in points: -360 twips is -18 and 720
        // is 36.
        EXPECT_DOUBLE_EQ(richtext::paragraphAttributes(one).firstIndent, -18);
        EXPECT_DOUBLE_EQ(richtext::paragraphAttributes(one).leftIndent, 36);
        const QByteArray written = richtext::writeRtf(doc);
        // Both paragraphs are written with the indent they were read with.
        EXPECT_TRUE(written.contains("\\fi-360\\li720")) << written.constData();
        // The zero text indent used for display is not written in place of the kept indent.
        EXPECT_FALSE(written.contains("\\fi0")) << written.constData();
        // The paragraph after the list is not indented.
        EXPECT_DOUBLE_EQ(doc.lastBlock().blockFormat().textIndent(), 0);
        EXPECT_DOUBLE_EQ(doc.lastBlock().blockFormat().leftMargin(), 0);
    }
}
