/*
 * Checks how character attributes are read at a position and over a selection, how a CharChange is
 * applied, how a picture is looked up by position, and how the font dialog's start font and result
 * map to and from attributes. Two helper pairs build the pages. fillRuns with select gives fixed
 * runs plus a picture. buildRuns with of gives runs whose styles, face and size are all set
 * explicitly. Positions throughout are document positions, with a picture taking one place.
 */
#include "testutil.h"

#include <functional>

#include "core/page/embeddedobject.h"
#include "core/page/textattributes.h"
#include "core/rtf/richtextformat.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace kelp::richtext;

namespace {

using kelptest::face;

// "ゴシック" 10pt, "太字" bold 10pt, "明朝" in another face 12pt, a picture, "赤" red.
void fillRuns(QTextDocument &doc)
{
    // The default font is what gets reported for a position outside the page, as the -1 check
    // below shows.
    QFont defaultFont(QStringLiteral("ＭＳ ゴシック"));
    defaultFont.setPointSize(10);
    doc.setDefaultFont(defaultFont);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("ゴシック"), face(QStringLiteral("ＭＳ ゴシック"), 10));
    QTextCharFormat bold = face(QStringLiteral("ＭＳ ゴシック"), 10);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("太字"), bold);
    c.insertText(QStringLiteral("明朝"), face(QStringLiteral("ＭＳ 明朝"), 12));
    // Runs land at 0..3 plain, 4..5 bold, 6..7 in the other face, with the picture at 8 and the
    // red character at 9.
    c.insertImage(QImage(2, 2, QImage::Format_RGB32));
    QTextCharFormat red = face(QStringLiteral("ＭＳ ゴシック"), 10);
    red.setForeground(QColor(255, 0, 0));
    // The red run carries italic, underline and strike-out but not bold, so its style sum is 2 | 4
    // | 8.
    red.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    red.setFontStrikeOut(true);
    red.setFontItalic(true);
    red.setFontUnderline(true);
    c.insertText(QStringLiteral("赤"), red);
}

// The anchor goes at from and the position at to, so a from greater than to gives a backward
// selection.
QTextCursor select(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

} // namespace

TEST(TextAttributes, AtPositions)
{
    QTextDocument doc;
    fillRuns(doc);
    const CharAttributes plain = charAttributesAt(doc, 0);
    EXPECT_EQ(plain.face, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(plain.size, 10);
    EXPECT_FALSE(plain.color.isValid()); // automatic
    EXPECT_EQ(plain.styles(), 0);
    EXPECT_EQ(plain.vertical, VerticalPosition::Normal);

    // A position names the character that starts there: 4 is the first bold character, and 6 is
    // the first in the other face.
    EXPECT_EQ(charAttributesAt(doc, 4).styles(), 1);
    EXPECT_EQ(charAttributesAt(doc, 6).face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(charAttributesAt(doc, 7).size, 12);

    const CharAttributes red = charAttributesAt(doc, 9);
    EXPECT_EQ(red.color, QColor(255, 0, 0));
    EXPECT_EQ(red.styles(), 2 | 4 | 8);
    EXPECT_EQ(red.vertical, VerticalPosition::Superscript);

    // Outside the page: the defaults.
    EXPECT_EQ(charAttributesAt(doc, -1).face, QStringLiteral("ＭＳ ゴシック"));
}

TEST(TextAttributes, SelectionUniformity)
{
    struct Row
    {
        int from, to;
        bool faceUniform, sizeUniform;
        const char *face;
    };
    // When faces differ, the reported face is the first character's: 4..8 reports the bold run's
    // face and 6..10 the second face.
    const Row rows[] = {
        {0, 6, true, true, "ＭＳ ゴシック"}, // plain and bold: one face, one size
        {4, 8, false, false, "ＭＳ ゴシック"}, // bold into the other face and size
        {6, 8, true, true, "ＭＳ 明朝"},
        {6, 10, false, false, "ＭＳ 明朝"}, // the picture has no face; the red one has
        {8, 9, true, true, "ＭＳ 明朝"}, // the picture alone: the typing format there
        {9, 10, true, true, "ＭＳ ゴシック"},
    };
    QTextDocument doc;
    fillRuns(doc);
    for (const Row &r : rows) {
        const CharAttributes a = selectionCharAttributes(select(doc, r.from, r.to));
        EXPECT_EQ(a.faceUniform, r.faceUniform) << r.from << "-" << r.to;
        EXPECT_EQ(a.sizeUniform, r.sizeUniform) << r.from << "-" << r.to;
        EXPECT_EQ(a.face, QString::fromUtf8(r.face)) << r.from << "-" << r.to;
    }
    // Empty selection: the typing format, which follows the character before the caret
    // and what the caret was given.
    QTextCursor caret(&doc);
    // The character before position 6 is the last bold one.
    caret.setPosition(6);
    EXPECT_TRUE(selectionCharAttributes(caret).bold);
    CharChange italic;
    italic.italic = true;
    // Applied to a caret, the change goes into the typing format, which then holds both bold and
    // italic.
    applyCharChange(caret, italic);
    const CharAttributes typing = selectionCharAttributes(caret);
    EXPECT_TRUE(typing.italic);
    EXPECT_TRUE(typing.bold);
}

TEST(TextAttributes, ApplyChangeToSelection)
{
    QTextDocument doc;
    fillRuns(doc);
    // 0..8 covers every text run before the picture, so it mixes faces, sizes and bold.
    QTextCursor c = select(doc, 0, 8);
    CharChange change;
    change.face = QStringLiteral("ＭＳ Ｐゴシック");
    change.size = 9;
    change.color = QColor(0, 128, 0);
    change.bold = false;
    change.vertical = VerticalPosition::Subscript;
    applyCharChange(c, change);
    const CharAttributes a = selectionCharAttributes(c);
    EXPECT_TRUE(a.faceUniform && a.sizeUniform);
    EXPECT_EQ(a.face, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(a.size, 9);
    EXPECT_EQ(a.color, QColor(0, 128, 0));
    EXPECT_FALSE(charAttributesAt(doc, 4).bold);
    EXPECT_EQ(charAttributesAt(doc, 5).vertical, VerticalPosition::Subscript);
    // The red superscript after the range is untouched.
    EXPECT_EQ(charAttributesAt(doc, 9).vertical, VerticalPosition::Superscript);
    // A CharChange whose only field is an invalid colour returns the range to automatic colour.
    CharChange automatic;
    automatic.color = QColor();
    applyCharChange(c, automatic);
    EXPECT_FALSE(charAttributesAt(doc, 1).color.isValid());
}

namespace {

// Runs of text, each with a style sum (1 bold, 2 italic, 4 underline, 8 strike-out), a
// face and a size.
struct Run
{
    const char *text;
    // Sum of the style bits; each bit left out is set explicitly off in the format.
    int style;
    const char *face;
    double size;
};

// Sets every style flag, the face and the size on each run, so no character falls back on the
// document default.
void buildRuns(QTextDocument &doc, std::initializer_list<Run> runs)
{
    QTextCursor c(&doc);
    for (const Run &r : runs) {
        QTextCharFormat f;
        f.setFontWeight(r.style & StyleBold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(r.style & StyleItalic);
        f.setFontUnderline(r.style & StyleUnderline);
        f.setFontStrikeOut(r.style & StyleStrikeOut);
        f.setFontFamilies({QString::fromUtf8(r.face)});
        f.setFontPointSize(r.size);
        c.insertText(QString::fromUtf8(r.text), f);
    }
}

CharAttributes of(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return selectionCharAttributes(c);
}

} // namespace

TEST(TextAttributes, SelectionFlagsHoldOnlyWhenEveryCharacterHasThem)
{
    QTextDocument doc;
    // 0..3 bold, 4..7 italic, 8..11 bold+italic+underline, 12..15 plain
    buildRuns(doc,
        {{"aaaa", 1, "ＭＳ ゴシック", 10}, {"bbbb", 2, "ＭＳ ゴシック", 10},
            {"cccc", 7, "ＭＳ 明朝", 10}, {"dddd", 0, "ＭＳ 明朝", 12}});
    struct Case
    {
        int from, to;
        int flags;
        bool faceUniform, sizeUniform;
    };
    // The flags are the bits that every character shares: 4..12 spans italic (2) and the 7 run,
    // and 2 & 7 leaves 2; 0..12 has no common bit.
    const Case cases[] = {
        {0, 4, 1, true, true},
        {0, 8, 0, true, true},
        {8, 12, 7, true, true},
        {0, 12, 0, false, true},
        {10, 14, 0, true, false},
        {2, 10, 0, false, true},
        {4, 12, 2, false, true},
        {0, 16, 0, false, false},
    };
    for (const Case &c : cases) {
        const CharAttributes f = of(doc, c.from, c.to);
        EXPECT_EQ(f.styles(), c.flags) << c.from << ".." << c.to;
        EXPECT_EQ(f.faceUniform, c.faceUniform) << c.from << ".." << c.to;
        EXPECT_EQ(f.sizeUniform, c.sizeUniform) << c.from << ".." << c.to;
    }
    // 8..16 keeps one face across two sizes, so the face is reported while sizeUniform is false.
    const CharAttributes mincho = of(doc, 8, 16);
    EXPECT_EQ(mincho.face, QString::fromUtf8("ＭＳ 明朝"));
    EXPECT_FALSE(mincho.sizeUniform);
}

TEST(TextAttributes, EmptySelectionReportsTheCharacterBeforeTheCaret)
{
    QTextDocument doc;
    buildRuns(doc, {{"ab", 1, "ＭＳ ゴシック", 14}, {"cd", 8, "ＭＳ 明朝", 9}});
    QTextCursor c(&doc);
    // Position 1 reports 'a', the bold 14pt character before it.
    c.setPosition(1);
    CharAttributes f = selectionCharAttributes(c);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.size, 14);
    // Position 4 is the end of the page; the character before it, 'd', is strike-out only and in
    // the other face.
    c.setPosition(4);
    f = selectionCharAttributes(c);
    EXPECT_TRUE(f.strikeOut);
    EXPECT_FALSE(f.bold);
    EXPECT_EQ(f.face, QString::fromUtf8("ＭＳ 明朝"));
}

TEST(TextAttributes, ScriptsAndUnsetPropertiesFallBackToTheDocumentFont)
{
    QTextDocument doc;
    QFont def(QStringLiteral("IPAGothic"));
    def.setPointSize(11);
    doc.setDefaultFont(def);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("plain"));
    // This format sets only the vertical alignment, so face and size come from the document font.
    QTextCharFormat sup;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("up"), sup);
    CharAttributes f = of(doc, 0, 5);
    EXPECT_EQ(f.face, QStringLiteral("IPAGothic"));
    EXPECT_EQ(f.size, 11);
    EXPECT_EQ(f.vertical, VerticalPosition::Normal);
    EXPECT_EQ(of(doc, 5, 7).vertical, VerticalPosition::Superscript);
    // A range that mixes normal and superscript characters reports Normal.
    EXPECT_EQ(of(doc, 3, 7).vertical, VerticalPosition::Normal);
}

TEST(EmbeddedObject, PictureAtItsNaturalSize)
{
    QTextDocument doc;
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The resource holds the picture's own 7x5 pixels; the format below shows it at 70x50.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kelp-pict:1")), picture);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("絵:"));
    QTextImageFormat shown;
    shown.setName(QStringLiteral("kelp-pict:1"));
    shown.setWidth(70);
    shown.setHeight(50);
    // The original picture group is kept on the format and is read back unchanged as
    // originalGroup.
    shown.setProperty(OriginalPictureGroup, QByteArray("{\\pict\\pngblip 00}"));
    c.insertImage(shown);
    c.insertText(QStringLiteral("後"));

    // "絵:" takes positions 0 and 1, the picture 2 and "後" 3, so only position 2 finds an object.
    EXPECT_FALSE(objectAt(doc, 1).found);
    EXPECT_FALSE(objectAt(doc, 3).found);
    const EmbeddedObject o = objectAt(doc, 2);
    ASSERT_TRUE(o.found);
    // The picture comes back at its natural size, not at the shown size.
    EXPECT_EQ(o.picture.size(), QSize(7, 5));
    EXPECT_EQ(o.picture.pixel(3, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(o.shownSize, QSizeF(70, 50));
    EXPECT_FALSE(o.isObject);
    EXPECT_EQ(o.originalGroup, QByteArray("{\\pict\\pngblip 00}"));
}

// The font dialog opens on the face the page shows for a stored Windows face, and OK
// changes only what the user changed there.
TEST(TextAttributes, FontDialogOpensOnTheSelectionAndChangesOnlyWhatChanged)
{
    CharAttributes selection;
    selection.face = QStringLiteral("ＭＳ Ｐゴシック"); // a Windows face this system lacks
    selection.size = 10.5;
    selection.bold = false;
    selection.italic = false;
    selection.underline = true;
    const QFont start = fontDialogStart(selection);
    // The start font's family is whatever the system resolves for the stored face, not the stored
    // name itself.
    EXPECT_EQ(start.family(), QFontInfo(QFont(selection.face)).family());
    EXPECT_EQ(start.pointSizeF(), 10.5);
    EXPECT_FALSE(start.bold());
    EXPECT_FALSE(start.italic());
    EXPECT_TRUE(start.underline());

    // OK without a change: nothing to apply, so the stored face stays.
    const CharChange none = fontDialogChange(start, start);
    EXPECT_FALSE(
        none.face || none.size || none.bold || none.italic || none.underline || none.strikeOut);

    // Each row edits one property of a copy of the start font and checks that only that field is
    // set in the change. Switching underline off comes back as underline set to false, not as an
    // unset field.
    struct Row
    {
        const char *name;
        std::function<void(QFont &)> edit;
        std::function<bool(const CharChange &)> onlyThis;
    };
    const Row rows[] = {
        {"bold", [](QFont &f) { f.setBold(true); },
            [](const CharChange &c) {
                return c.bold == true && !c.face && !c.size && !c.italic && !c.underline;
            }},
        {"size", [](QFont &f) { f.setPointSizeF(14); },
            [](const CharChange &c) { return c.size == 14.0 && !c.face && !c.bold; }},
        {"face", [](QFont &f) { f.setFamily(QStringLiteral("Other Face")); },
            [](const CharChange &c) {
                return c.face == QStringLiteral("Other Face") && !c.size && !c.bold;
            }},
        {"underline off", [](QFont &f) { f.setUnderline(false); },
            [](const CharChange &c) { return c.underline == false && !c.face && !c.bold; }},
    };
    for (const Row &r : rows) {
        QFont chosen = start;
        r.edit(chosen);
        EXPECT_TRUE(r.onlyThis(fontDialogChange(start, chosen))) << r.name;
    }
}
