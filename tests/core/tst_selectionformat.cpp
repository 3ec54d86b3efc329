/*
 * Checks SelectionFormat::of, which sums up the character formats in a cursor's selection. A style
 * flag, the face and the size each count only when every selected character shares them. An empty
 * selection reports the character before the caret, and properties a run leaves unset come from
 * the document's default font.
 */
#include "core/editor/selectionformat.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace kelp::editor;

namespace {

// Runs of text, each with a style sum (1 bold, 2 italic, 4 underline, 8 strike-out), a
// face and a size.
struct Run
{
    const char *text;
    int style;
    const char *face;
    double size;
};

// Every run sets all four styles, the face and the size explicitly, so nothing falls back to the
// document default here.
void build(QTextDocument &doc, std::initializer_list<Run> runs)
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

// Selects from..to with from as the anchor.
SelectionFormat of(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return SelectionFormat::of(c);
}

} // namespace

TEST(SelectionFormat, FlagsHoldOnlyWhenEveryCharacterHasThem)
{
    QTextDocument doc;
    // 0..3 bold, 4..7 italic, 8..11 bold+italic+underline, 12..15 plain
    build(doc,
        {{"aaaa", 1, "ＭＳ ゴシック", 10}, {"bbbb", 2, "ＭＳ ゴシック", 10},
            {"cccc", 7, "ＭＳ 明朝", 10}, {"dddd", 0, "ＭＳ 明朝", 12}});
    struct Case
    {
        int from, to;
        int flags;
        bool faceUniform, sizeUniform;
    };
    // For example, 4..12 spans italic bbbb and bold-italic-underlined cccc, so only italic (2) is
    // common to all, and the face changes at 8; 10..14 keeps Mincho but crosses the size change at
    // 12.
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
        const SelectionFormat f = of(doc, c.from, c.to);
        EXPECT_EQ(styleFlags(f), c.flags) << c.from << ".." << c.to;
        EXPECT_EQ(f.faceUniform, c.faceUniform) << c.from << ".." << c.to;
        EXPECT_EQ(f.sizeUniform, c.sizeUniform) << c.from << ".." << c.to;
    }
    const SelectionFormat mincho = of(doc, 8, 16);
    EXPECT_EQ(mincho.face, QString::fromUtf8("ＭＳ 明朝"));
    EXPECT_FALSE(mincho.sizeUniform);
}

TEST(SelectionFormat, EmptySelectionReportsTheCharacterBeforeTheCaret)
{
    QTextDocument doc;
    build(doc, {{"ab", 1, "ＭＳ ゴシック", 14}, {"cd", 8, "ＭＳ 明朝", 9}});
    QTextCursor c(&doc);
    // At position 1 the character before the caret is a (bold, 14 points); at 4 it is d, the last
    // character, struck out in Mincho.
    c.setPosition(1);
    SelectionFormat f = SelectionFormat::of(c);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.pointSize, 14);
    c.setPosition(4);
    f = SelectionFormat::of(c);
    EXPECT_TRUE(f.strikeOut);
    EXPECT_FALSE(f.bold);
    EXPECT_EQ(f.face, QString::fromUtf8("ＭＳ 明朝"));
}

TEST(SelectionFormat, ScriptsAndUnsetPropertiesFallBackToTheDocumentFont)
{
    QTextDocument doc;
    QFont def(QStringLiteral("IPAGothic"));
    def.setPointSize(11);
    doc.setDefaultFont(def);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("plain"));
    QTextCharFormat sup;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("up"), sup);
    // 0..5 is the plain run, with no face or size of its own, so both come from the default font;
    // 3..7 mixes plain and superscript text, so superScript is false.
    SelectionFormat f = of(doc, 0, 5);
    EXPECT_EQ(f.face, QStringLiteral("IPAGothic"));
    EXPECT_EQ(f.pointSize, 11);
    EXPECT_FALSE(f.superScript);
    EXPECT_TRUE(of(doc, 5, 7).superScript);
    EXPECT_FALSE(of(doc, 3, 7).superScript);
}
