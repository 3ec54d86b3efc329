/*
 * Exercises the editor ruler of an EditorWindow through real mouse presses, moves and releases on
 * the ruler widget, and checks what lands in the editor. The left margin moves the edit rectangle
 * and the margin line, the markers change the caret paragraph's indents and tab stops, and each
 * marker shows a hint. Positions come from the ruler's own geometry, itemRect() for a marker and
 * xForTextCm() for a point on the scale, so only the edit-rectangle check depends on the screen's
 * dpi. Indent and tab values are read back in points and compared with cmToWholePoints().
 */
#include "editortestutil.h"

#include "core/editor/rulerunits.h"
#include "core/page/paragraphattributes.h"
#include "gui/editor/editorruler.h"

#include <QFrame>
#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace kelp::gui;
using namespace kelp::editor;
using namespace kelp::richtext;

namespace {

// Reads the paragraph attributes at the caret, the ones the ruler markers edit.
ParagraphAttributes caretParagraph(EditorWindow &w)
{
    return paragraphAttributes(w.editor()->textCursor());
}

// Presses at `from`, sends one move to `to` with the left button held in the event's buttons, runs
// `during` while the button is still down, then releases at `to`, so a test can look at state that
// only exists mid-drag.
void drag(QWidget *ruler, QPoint from, QPoint to, const std::function<void()> &during = {})
{
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, ruler->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(ruler, &move);
    if (during)
        during();
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

TEST(EditorRuler, EditRectangleAndMarginLineFollowTheLeftMargin)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    // 0.5 cm is the margin the window starts with; at 96 dpi that is 96 / 2.54 × 0.5 ≈ 18.9,
    // rounded to 19 pixels.
    const double dpi = w.editor()->logicalDpiX();
    const int left = editRectLeft(0.5, dpi);
    if (dpi == 96) {
        EXPECT_EQ(left, 19);
    }
    EXPECT_EQ(e->editRectLeft(), left);
    // The text starts at the edit rectangle's left edge, in client pixels.
    auto textStart = [e] {
        QTextCursor c(e->document());
        // Maps the caret rectangle at offset 0 from viewport to editor coordinates.
        return e->viewport()->geometry().left() + e->cursorRect(c).left();
    };
    EXPECT_NEAR(textStart(), e->contentsRect().left() + left, 1);
    const QFrame *line = w.form->marginLine();
    EXPECT_EQ(line->width(), 1);
    // The margin line sits one pixel left of the text start and two pixels below the editor's top,
    // in the coordinates of the editor's parent.
    EXPECT_EQ(line->x(), e->x() + e->contentsRect().left() + left - 1);
    EXPECT_EQ(line->y(), e->y() + 2);

    w.form->ruler()->setLeftMargin(2.0);
    EXPECT_EQ(e->editRectLeft(), editRectLeft(2.0, dpi));
    EXPECT_NEAR(textStart(), e->contentsRect().left() + editRectLeft(2.0, dpi), 1);
    // A zero margin puts the text at the contents edge.
    w.form->ruler()->setLeftMargin(0);
    EXPECT_NEAR(textStart(), e->contentsRect().left(), 1);
    w.form->ruler()->setLeftMargin(2.0);
    // Moving the margin is no edit.
    EXPECT_FALSE(e->isModified());
    EXPECT_FALSE(e->canUndo());
    EXPECT_EQ(line->x(), e->x() + e->contentsRect().left() + editRectLeft(2.0, dpi) - 1);

    // Hiding the ruler moves the editor up; the line goes with it.
    w.form->setRulerVisible(false);
    EXPECT_FALSE(w.form->isRulerVisible());
    // With the ruler hidden the editor sits at the top, and the line follows it to y = 2.
    EXPECT_EQ(e->y(), 0);
    EXPECT_EQ(line->y(), 2);
    w.form->setRulerVisible(true);
    EXPECT_EQ(line->y(), e->y() + 2);
    EXPECT_GT(e->y(), 0);
}

TEST(EditorRuler, DraggingIndentMarkersSetsTheParagraphWithAGuideLine)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    EditorRuler *ruler = w.form->ruler();
    e->clearPage();
    QTest::keyClicks(e, "indented paragraph");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "next");
    e->setSelection(3, 0);

    // First-line marker to 1 cm: the guide line follows it over the page while dragging.
    const QPoint first = ruler->itemRect(EditorRuler::Item::FirstIndent).center();
    // One pixel right of the 1 cm mark, and the marker still lands on 1 cm.
    const QPoint to(ruler->xForTextCm(1.0) + 1, first.y());
    // -2 is neither a guide position nor the -1 that means no guide, so a callback that never ran
    // would show up.
    int guideDuring = -2;
    drag(ruler, first, to, [&] { guideDuring = w.form->guidePosition(); });
    // During the drag the guide sits at the 1 cm x less RulerInset; after the release it is gone,
    // which reads as -1.
    EXPECT_EQ(guideDuring, ruler->xForTextCm(1.0) - RulerInset);
    EXPECT_EQ(w.form->guidePosition(), -1);
    ParagraphAttributes p = caretParagraph(w);
    // firstIndent holds the first line's offset, 1 cm in whole points.
    EXPECT_NEAR(p.firstIndent, cmToWholePoints(1.0), 1e-6);
    EXPECT_NEAR(p.leftIndent, 0, 1e-6);
    // Only the caret's paragraph changed.
    EXPECT_NEAR(paragraphAttributes(e->document()->findBlockByNumber(1)).firstIndent, 0, 1e-6);

    // Hanging marker to 2 cm: the first line stays at 1 cm.
    const QPoint hanging = ruler->itemRect(EditorRuler::Item::HangingIndent).center();
    // The hanging marker sets leftIndent and pulls firstIndent back by the same amount: left 2 cm
    // plus first −1 cm keeps the first line at 1 cm, within a point of rounding.
    drag(ruler, hanging, QPoint(ruler->xForTextCm(2.0), hanging.y()));
    p = caretParagraph(w);
    EXPECT_NEAR(p.leftIndent, cmToWholePoints(2.0), 1e-6);
    EXPECT_NEAR(p.leftIndent + p.firstIndent, cmToWholePoints(1.0), 1.0);

    // Left indent box to 3 cm: both move together.
    const QPoint box = ruler->itemRect(EditorRuler::Item::LeftIndent).center();
    // The left box shifts both by 1 cm: left 3 cm with first still −1 cm, so the first line is at
    // 2 cm.
    drag(ruler, box, QPoint(ruler->xForTextCm(3.0), box.y()));
    p = caretParagraph(w);
    EXPECT_NEAR(p.leftIndent, cmToWholePoints(3.0), 1e-6);
    EXPECT_NEAR(p.leftIndent + p.firstIndent, cmToWholePoints(2.0), 1.0);
    // Unlike the margin, indent changes are edits and can be undone.
    EXPECT_TRUE(e->canUndo());
}

TEST(EditorRuler, TabsAreAddedByClickAndRemovedByDraggingOff)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    EditorRuler *ruler = w.form->ruler();
    e->clearPage();
    QTest::keyClicks(e, "tabs");
    // A click on the scale at about 2.1 cm snaps to 2 cm.
    const int y = 15;
    QTest::mouseClick(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(ruler->xForTextCm(2.05), y));
    // One click adds one stop, stored in whole points.
    ASSERT_EQ(caretParagraph(w).tabStops.size(), 1);
    EXPECT_NEAR(caretParagraph(w).tabStops.at(0), cmToWholePoints(2.0), 1e-6);
    QTest::mouseClick(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(ruler->xForTextCm(4.0), y));
    EXPECT_EQ(caretParagraph(w).tabStops.size(), 2);

    // Dragged below the ruler and released there, the first tab goes.
    const QPoint tab = ruler->itemRect(EditorRuler::Item::Tab, 0).center();
    bool removingShown = false;
    // The second argument of itemMoved tells whether the dragged marker counts as off the ruler;
    // the last value seen is kept.
    QObject::connect(
        ruler, &EditorRuler::itemMoved, [&](int, bool removing) { removingShown = removing; });
    // 30 pixels below the ruler's bottom edge counts as off the ruler.
    drag(ruler, tab, QPoint(tab.x(), ruler->height() + 30));
    EXPECT_TRUE(removingShown);
    ASSERT_EQ(caretParagraph(w).tabStops.size(), 1);
    // The stop at 4 cm is now the only one, at index 0.
    EXPECT_NEAR(caretParagraph(w).tabStops.at(0), cmToWholePoints(4.0), 1e-6);

    // Without snapping a tab lands where it is dropped.
    ruler->setSnap(false);
    const QPoint left = ruler->itemRect(EditorRuler::Item::Tab, 0).center();
    drag(ruler, left, QPoint(ruler->xForTextCm(3.1), left.y()));
    // 0.06 cm allows for pixel and whole-point rounding of an unsnapped drop.
    EXPECT_NEAR(pointsToCm(caretParagraph(w).tabStops.at(0)), 3.1, 0.06);
}

TEST(EditorRuler, DraggingTheLeftMarginMovesTheText)
{
    EditorWindow w;
    EditorRuler *ruler = w.form->ruler();
    const QPoint margin = ruler->itemRect(EditorRuler::Item::LeftMargin).center();
    // One centimetre of pixels to the right of the starting 0.5 cm margin gives exactly 1.5 cm.
    drag(ruler, margin, QPoint(margin.x() + int(ruler->pixelsPerCm()), margin.y()));
    EXPECT_NEAR(ruler->leftMargin(), 1.5, 1e-9);
    EXPECT_EQ(w.editor()->editRectLeft(), editRectLeft(1.5, w.editor()->logicalDpiX()));
}

TEST(EditorRuler, MarkersNameThemselvesInTheirHints)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->textCursor().insertText(QStringLiteral("x"));
    // A hanging first line keeps the first-line marker clear of the other two, and a tab
    // stop gives the tab marker.
    setIndents(e->textCursor(), -20, 60, 0);
    setTabStops(e->textCursor(), {150});
    // The indents and the tab were set on the cursor directly, so the form is told by hand to
    // refresh the ruler from the caret paragraph.
    w.form->editorSelectionChange();
    EditorRuler *ruler = w.form->ruler();
    struct Case
    {
        EditorRuler::Item item;
        const char *hint;
    };
    const Case cases[] = {
        {EditorRuler::Item::FirstIndent, "先頭行インデント"},
        {EditorRuler::Item::HangingIndent, "ぶら下げインデント"},
        {EditorRuler::Item::LeftIndent, "左インデント"},
        {EditorRuler::Item::Tab, "タブマーク"},
    };
    for (const Case &c : cases) {
        const QPoint at = ruler->itemRect(c.item, 0).center();
        // A ToolTip help event at each marker's centre shows its hint, and hiding it after each
        // case keeps the previous text from being read again.
        QHelpEvent help(QEvent::ToolTip, at, ruler->mapToGlobal(at));
        QApplication::sendEvent(ruler, &help);
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.hint)) << c.hint;
        QToolTip::hideText();
    }
}
