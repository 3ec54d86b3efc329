/*
 * Checks the functions that read and write paragraph attributes: reading ParagraphAttributes from
 * a block or a cursor, and setting alignment, indents, tab stops and numbering on the paragraphs a
 * cursor selects. The Page helper builds a QTextDocument from plain-text paragraphs and selects a
 * run of paragraphs by block number. It also reads one paragraph's attributes back and sets a left
 * margin directly in layout units. Each test applies setters through a selection and checks that
 * the selected paragraphs change while their neighbours keep the defaults. The numbering tests
 * also check the shared QTextList, the left-indent rule, undo, and item numbers that still match
 * after a write to RTF and a read back.
 */
#include "core/page/pagecontent.h"
#include "core/page/paragraphattributes.h"
#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace kelp::richtext;

namespace {

// A document of the given paragraphs; the cursor selects paragraphs [from, to].
struct Page
{
    // Cursors that select returns point into this document, so they are usable only while the Page
    // lives.
    QTextDocument doc;
    // setPlainText makes one block per line, numbered from 0 in the order given: {"一", "二", "三"}
    // gives blocks 0, 1 and 2.
    explicit Page(const QStringList &paragraphs) { doc.setPlainText(paragraphs.join('\n')); }
    QTextCursor select(int from, int to)
    {
        QTextCursor c(&doc);
        c.setPosition(doc.findBlockByNumber(from).position());
        const QTextBlock last = doc.findBlockByNumber(to);
        // A block's length counts its closing separator, so minus one ends the selection after the
        // last character of block to. For "one\ntwo", block 1 starts at 4 with length 4, so the
        // selection ends at 7.
        c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        return c;
    }
    ParagraphAttributes para(int n) { return paragraphAttributes(doc.findBlockByNumber(n)); }
    void setLeft(int n, double points)
    {
        QTextCursor c(doc.findBlockByNumber(n));
        QTextBlockFormat f;
        // The points are scaled into layout units, and the tests expect leftIndent to read back in
        // points: 25 set here reads as 25.
        f.setLeftMargin(points * LayoutUnitsPerPoint);
        // Merging keeps the block's other properties, such as a list it was put in before this
        // call.
        c.mergeBlockFormat(f);
    }
};

} // namespace

TEST(ParagraphAttributes, ReadAndWrite)
{
    Page page({"一", "二", "三"});
    // A cursor at the start of an untouched document reads as default-constructed attributes.
    EXPECT_EQ(paragraphAttributes(QTextCursor(&page.doc)), ParagraphAttributes());

    // Only paragraphs 1 and 2 are selected; paragraph 0 must keep the defaults, as checked below.
    const QTextCursor c = page.select(1, 2);
    setAlignment(c, Alignment::Center);
    // The order is first-line, left, right; a negative first indent hangs the first line left of
    // the others.
    setIndents(c, -10, 20, 5);
    setTabStops(c, {36, 72, 144});
    setNumbering(c, NumberingKind::Arabic, 3);

    const ParagraphAttributes p = page.para(2);
    EXPECT_EQ(p.alignment, Alignment::Center);
    EXPECT_EQ(p.numbering, NumberingKind::Arabic);
    EXPECT_EQ(p.numberingStart, 3);
    EXPECT_DOUBLE_EQ(p.firstIndent, -10);
    EXPECT_DOUBLE_EQ(p.leftIndent, 20);
    EXPECT_DOUBLE_EQ(p.rightIndent, 5);
    EXPECT_EQ(p.tabStops, (QList<qreal> {36, 72, 144}));
    EXPECT_EQ(page.para(1), p);
    EXPECT_EQ(page.para(0), ParagraphAttributes());
    // Numbering a selection puts its paragraphs into one shared QTextList rather than one list
    // each.
    EXPECT_EQ(page.doc.findBlockByNumber(1).textList(), page.doc.findBlockByNumber(2).textList());
    // The list sits at the first level, as lists read from a page do.
    EXPECT_EQ(page.doc.findBlockByNumber(1).textList()->format().indent(), 1);

    // Bullets replace the numbers; none takes the paragraphs out of any list.
    setNumbering(c, NumberingKind::Bullet);
    EXPECT_EQ(page.para(1).numbering, NumberingKind::Bullet);
    setNumbering(c, NumberingKind::None);
    EXPECT_EQ(page.para(2).numbering, NumberingKind::None);
    // Turning numbering off removes the block from its list and leaves a block indent of 0.
    EXPECT_EQ(page.doc.findBlockByNumber(2).textList(), nullptr);
    EXPECT_EQ(page.doc.findBlockByNumber(2).blockFormat().indent(), 0);
}

TEST(ParagraphAttributes, NumberingKindsAndTheLeftIndentRule)
{
    // One row: the numbering and left indent a paragraph has, the numbering then set, and the left
    // indent expected after it.
    struct Case
    {
        const char *name;
        NumberingKind before;
        double leftBefore;
        NumberingKind set;
        double leftAfter;
    };
    // The rows show the rule: turning numbering or bullets on raises the left indent to at least
    // 10 points (0 and 4 become 10, 25 stays). Switching between kinds keeps the indent, and
    // turning numbering off sets it to 0, even from 25.
    const Case cases[] = {
        {"numbering from none at 0", NumberingKind::None, 0, NumberingKind::Arabic, 10},
        {"bullet from none at 4", NumberingKind::None, 4, NumberingKind::Bullet, 10},
        {"numbering keeps a larger indent", NumberingKind::None, 25, NumberingKind::Arabic, 25},
        {"off drops a larger indent to 0", NumberingKind::Arabic, 25, NumberingKind::None, 0},
        {"bullet replaces numbers", NumberingKind::Arabic, 10, NumberingKind::Bullet, 10},
        {"numbers replace a bullet", NumberingKind::Bullet, 10, NumberingKind::Arabic, 10},
        {"off from bullet", NumberingKind::Bullet, 10, NumberingKind::None, 0},
    };
    for (const Case &c : cases) {
        Page page({"one", "two"});
        // Numbering goes on before setLeft, so that the indent set next replaces whatever indent
        // numbering gave and the paragraph starts at exactly leftBefore.
        if (c.before != NumberingKind::None)
            setNumbering(page.select(0, 0), c.before);
        page.setLeft(0, c.leftBefore);
        setNumbering(page.select(0, 0), c.set);
        const ParagraphAttributes p = page.para(0);
        EXPECT_EQ(p.numbering, c.set) << c.name;
        EXPECT_NEAR(p.leftIndent, c.leftAfter, 1e-6) << c.name;
        // The paragraph after it is not touched.
        EXPECT_EQ(page.para(1).numbering, NumberingKind::None) << c.name;
        EXPECT_NEAR(page.para(1).leftIndent, 0, 1e-6) << c.name;
    }
}

TEST(ParagraphAttributes, NumberingASelectionMakesOneListStartingAtOne)
{
    Page page({"a", "b", "c", "d"});
    setNumbering(page.select(1, 3), NumberingKind::Arabic);
    EXPECT_EQ(page.para(0).numbering, NumberingKind::None);
    const QTextList *list = page.doc.findBlockByNumber(1).textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    // A fresh selection numbers from 1, so the third paragraph of the list reads "3.".
    EXPECT_EQ(list->format().intProperty(ListStart), 1);
    EXPECT_EQ(list->itemText(page.doc.findBlockByNumber(3)), QString("3."));
    for (int n = 1; n <= 3; ++n)
        EXPECT_NEAR(page.para(n).leftIndent, 10, 1e-6);

    // The whole change is one undo step.
    page.doc.undo();
    for (int n = 0; n <= 3; ++n) {
        EXPECT_EQ(page.para(n).numbering, NumberingKind::None);
        EXPECT_NEAR(page.para(n).leftIndent, 0, 1e-6);
    }
}

TEST(ParagraphAttributes, IndentsAndTabsAreWholePoints)
{
    Page page({"x", "y"});
    // Values round to whole points, halves to even: -14.4 gives -14, 28.5 gives 28, 3.6 gives 4.
    setIndents(page.select(0, 1), -14.4, 28.5, 3.6);
    for (int n = 0; n <= 1; ++n) {
        const ParagraphAttributes p = page.para(n);
        EXPECT_NEAR(p.firstIndent, -14, 1e-6);
        EXPECT_NEAR(p.leftIndent, 28, 1e-6); // 28.5 rounds to even
        EXPECT_NEAR(p.rightIndent, 4, 1e-6);
    }
    // Tab stops round the same way: 35.9 gives 36, 72.2 gives 72, 100.5 gives 100. Only paragraph
    // 1 is selected, so paragraph 0 keeps no tabs.
    setTabStops(page.select(1, 1), {35.9, 72.2, 100.5});
    EXPECT_TRUE(page.para(0).tabStops.isEmpty());
    const QList<qreal> tabs = page.para(1).tabStops;
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_NEAR(tabs[0], 36, 1e-6);
    EXPECT_NEAR(tabs[1], 72, 1e-6);
    EXPECT_NEAR(tabs[2], 100, 1e-6);
    // An empty list clears the tab stops.
    setTabStops(page.select(1, 1), {});
    EXPECT_TRUE(page.para(1).tabStops.isEmpty());
}

TEST(ParagraphAttributes, AlignmentOfTheTouchedParagraphs)
{
    Page page({"a", "b", "c"});
    setAlignment(page.select(0, 1), Alignment::Center);
    EXPECT_EQ(page.para(0).alignment, Alignment::Center);
    EXPECT_EQ(page.para(1).alignment, Alignment::Center);
    // Paragraphs never touched read as Left, the default.
    EXPECT_EQ(page.para(2).alignment, Alignment::Left);
    setAlignment(page.select(1, 2), Alignment::Right);
    EXPECT_EQ(page.para(0).alignment, Alignment::Center);
    EXPECT_EQ(page.para(1).alignment, Alignment::Right);
    EXPECT_EQ(page.para(2).alignment, Alignment::Right);
    setAlignment(page.select(2, 2), Alignment::Justify);
    EXPECT_EQ(page.para(2).alignment, Alignment::Justify);
    setAlignment(page.select(0, 2), Alignment::Left);
    for (int n = 0; n <= 2; ++n)
        EXPECT_EQ(page.para(n).alignment, Alignment::Left);
}

TEST(ParagraphAttributes, NumbersCountOverNeighbouringParagraphsOfTheSameKind)
{
    // What each paragraph shows after a series of commands, one paragraph or a run of
    // paragraphs at a time: a list is always one unbroken run of paragraphs, so the page
    // shows the same numbers after it is written and read back.
    struct Step
    {
        int from, to;
        NumberingKind kind;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        // In shown, "b" marks a disc bullet and "" a paragraph in no list.
        QStringList shown; // item text per paragraph, "" without numbering
    };
    const auto A = NumberingKind::Arabic, B = NumberingKind::Bullet, N = NumberingKind::None;
    const auto R = NumberingKind::LowerRoman;
    // Traces: in "filling the gap joins them", paragraphs 0 and 2-3 first form separate lists
    // because paragraph 1 is not numbered; numbering 1 then merges them into one list counting 1
    // to 4. In "off in the middle counts afresh", turning paragraph 1 off splits the list, so 2
    // and 3 restart at "1.".
    const Case cases[] = {
        {"numbered one after the other", {{0, 0, A}, {1, 1, A}}, {"1.", "2.", "", ""}},
        {"numbered before a numbered one", {{1, 1, A}, {0, 0, A}}, {"1.", "2.", "", ""}},
        {"bullets one after the other", {{0, 0, B}, {1, 1, B}}, {"b", "b", "", ""}},
        {"a gap keeps counts apart", {{0, 0, A}, {2, 2, A}}, {"1.", "", "1.", ""}},
        {"filling the gap joins them", {{0, 0, A}, {2, 3, A}, {1, 1, A}}, {"1.", "2.", "3.", "4."}},
        {"off in the middle counts afresh", {{0, 3, A}, {1, 1, N}}, {"1.", "", "1.", "2."}},
        {"a bullet in the middle", {{0, 2, A}, {1, 1, B}}, {"1.", "b", "1.", ""}},
        {"numbers next to bullets", {{0, 0, B}, {1, 1, A}}, {"b", "1.", "", ""}},
        {"roman numerals continue too", {{0, 1, R}, {2, 2, R}}, {"i.", "ii.", "iii.", ""}},
        {"roman next to arabic counts apart", {{0, 0, A}, {1, 2, R}}, {"1.", "i.", "ii.", ""}},
    };
    for (const Case &c : cases) {
        Page page({"a", "b", "c", "d"});
        for (const Step &s : c.steps)
            setNumbering(page.select(s.from, s.to), s.kind);
        QTextDocument reread;
        // The page is written to RTF and parsed into a second document, and the same expectations
        // run on both.
        loadPageBytes(reread, writeRtf(page.doc));
        for (const QTextDocument *doc : {&page.doc, &reread}) {
            for (int n = 0; n < 4; ++n) {
                const QTextBlock block = doc->findBlockByNumber(n);
                const QTextList *list = block.textList();
                QString shown = list ? list->itemText(block) : QString();
                // Qt gives a disc item an empty item text, which would match an unnumbered
                // paragraph, so disc lists are shown as "b".
                if (list && list->format().style() == QTextListFormat::ListDisc)
                    shown = "b";
                EXPECT_EQ(shown, c.shown.at(n))
                    << c.name << " paragraph " << n << (doc == &reread ? " read back" : "");
            }
        }
    }
}
