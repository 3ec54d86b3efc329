#include "testutil.h"

#include "core/richtext/embeddedobject.h"
#include "core/richtext/paragraphattributes.h"
#include "core/richtext/richtextformat.h"
#include "core/richtext/textattributes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace kelp::richtext;

namespace {

QTextCharFormat face(const QString &family, qreal size)
{
    QTextCharFormat f;
    f.setProperty(QTextFormat::FontFamilies, QStringList(family));
    f.setFontPointSize(size);
    return f;
}

// "ゴシック" 10pt, "太字" bold 10pt, "明朝" in another face 12pt, a picture, "赤" red.
void fillRuns(QTextDocument &doc)
{
    QFont defaultFont(QStringLiteral("ＭＳ ゴシック"));
    defaultFont.setPointSize(10);
    doc.setDefaultFont(defaultFont);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("ゴシック"), face(QStringLiteral("ＭＳ ゴシック"), 10));
    QTextCharFormat bold = face(QStringLiteral("ＭＳ ゴシック"), 10);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("太字"), bold);
    c.insertText(QStringLiteral("明朝"), face(QStringLiteral("ＭＳ 明朝"), 12));
    c.insertImage(QImage(2, 2, QImage::Format_RGB32));
    QTextCharFormat red = face(QStringLiteral("ＭＳ ゴシック"), 10);
    red.setForeground(QColor(255, 0, 0));
    red.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    red.setFontStrikeOut(true);
    red.setFontItalic(true);
    red.setFontUnderline(true);
    c.insertText(QStringLiteral("赤"), red);
}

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
    caret.setPosition(6);
    EXPECT_TRUE(selectionCharAttributes(caret).bold);
    CharChange italic;
    italic.italic = true;
    applyCharChange(caret, italic);
    const CharAttributes typing = selectionCharAttributes(caret);
    EXPECT_TRUE(typing.italic);
    EXPECT_TRUE(typing.bold);
}

TEST(TextAttributes, ApplyChangeToSelection)
{
    QTextDocument doc;
    fillRuns(doc);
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
    CharChange automatic;
    automatic.color = QColor();
    applyCharChange(c, automatic);
    EXPECT_FALSE(charAttributesAt(doc, 1).color.isValid());
}

TEST(ParagraphAttributes, ReadAndWrite)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("一\n二\n三"));
    QTextCursor c(&doc);
    EXPECT_EQ(paragraphAttributes(c), ParagraphAttributes());

    // The second and third paragraphs.
    c = select(doc, 2, 5);
    setAlignment(c, Alignment::Center);
    setIndents(c, -10, 20, 5);
    setTabStops(c, {36, 72, 144});
    setNumbering(c, NumberingKind::Arabic, 3);

    const ParagraphAttributes p = paragraphAttributes(doc.findBlockByNumber(2));
    EXPECT_EQ(p.alignment, Alignment::Center);
    EXPECT_EQ(p.numbering, NumberingKind::Arabic);
    EXPECT_EQ(p.numberingStart, 3);
    EXPECT_DOUBLE_EQ(p.firstIndent, -10);
    EXPECT_DOUBLE_EQ(p.leftIndent, 20);
    EXPECT_DOUBLE_EQ(p.rightIndent, 5);
    EXPECT_EQ(p.tabStops, (QList<qreal> {36, 72, 144}));
    EXPECT_EQ(paragraphAttributes(doc.findBlockByNumber(1)), p);
    EXPECT_EQ(paragraphAttributes(doc.findBlockByNumber(0)), ParagraphAttributes());
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), doc.findBlockByNumber(2).textList());

    // Bullets replace the numbers; none takes the paragraphs out of any list.
    setNumbering(c, NumberingKind::Bullet);
    EXPECT_EQ(paragraphAttributes(doc.findBlockByNumber(1)).numbering, NumberingKind::Bullet);
    setNumbering(c, NumberingKind::None);
    EXPECT_EQ(paragraphAttributes(doc.findBlockByNumber(2)).numbering, NumberingKind::None);
    EXPECT_EQ(doc.findBlockByNumber(2).textList(), nullptr);
    setAlignment(c, Alignment::Right);
    EXPECT_EQ(paragraphAttributes(c).alignment, Alignment::Right);
    setAlignment(c, Alignment::Justify);
    EXPECT_EQ(paragraphAttributes(c).alignment, Alignment::Justify);
}

TEST(EmbeddedObject, PictureAtItsNaturalSize)
{
    QTextDocument doc;
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kelp-pict:1")), picture);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("絵:"));
    QTextImageFormat shown;
    shown.setName(QStringLiteral("kelp-pict:1"));
    shown.setWidth(70);
    shown.setHeight(50);
    shown.setProperty(OriginalPictureGroup, QByteArray("{\\pict\\pngblip 00}"));
    c.insertImage(shown);
    c.insertText(QStringLiteral("後"));

    EXPECT_FALSE(objectAt(doc, 1).found);
    EXPECT_FALSE(objectAt(doc, 3).found);
    const EmbeddedObject o = objectAt(doc, 2);
    ASSERT_TRUE(o.found);
    EXPECT_EQ(o.picture.size(), QSize(7, 5));
    EXPECT_EQ(o.picture.pixel(3, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(o.shownSize, QSizeF(70, 50));
    EXPECT_FALSE(o.isObject);
    EXPECT_EQ(o.originalGroup, QByteArray("{\\pict\\pngblip 00}"));
}
