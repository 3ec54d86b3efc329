#include "editortestutil.h"

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace kelp::gui;

namespace {

QImage render(TKelpRichEdit *e)
{
    return e->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between two renderings of the same page.
QRect changedArea(const QImage &a, const QImage &b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

bool hasColour(const QImage &img, const QRect &area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Glyph edges are blended with the page, so look for the colour's hue.
            const int r = c.red() - qMax(c.green(), c.blue());
            const int g = c.green() - qMax(c.red(), c.blue());
            const int b = c.blue() - qMax(c.red(), c.green());
            const int want = colour.red() > 128 ? r : colour.green() > 128 ? g : b;
            if (want > 60)
                return true;
        }
    }
    return false;
}

// The top-left corner of the character at pos, in viewport pixels.
QPoint charCorner(TKelpRichEdit *e, int pos)
{
    QTextCursor c(e->document());
    c.setPosition(pos);
    return e->cursorRect(c).topLeft();
}

void allMarks(TKelpRichEdit *e, bool on)
{
    TEditMarks &m = e->editMarks();
    for (TEditMark *mark :
        {&m.eofMark(), &m.crlfMark(), &m.lineMark(), &m.tabMark(), &m.spaceMark()})
        mark->setEnabled(on);
}

struct MarksPage : EditorWindow
{
    // "a<tab>b<ideographic space>c d" / "x<line break>y"
    const QString text = QString::fromUtf8("a\tb　c d\u2029x\u2028y");
    MarksPage()
    {
        editor()->clearPage();
        editor()->textCursor().insertText(text);
        editor()->setSelection(0, 0);
        editor()->setCursorWidth(0); // keep the blinking caret out of the pictures
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(EditorMarks, EachMarkIsDrawnOverItsCharacterOnly)
{
    struct Case
    {
        const char *name;
        TEditMark &(TEditMarks::*mark)();
        int position; // of the character the mark stands for
    };
    MarksPage w;
    TKelpRichEdit *e = w.editor();
    const Case cases[] = {
        {"tab", &TEditMarks::tabMark, 1},
        {"ideographic space", &TEditMarks::spaceMark, 3},
        {"paragraph end", &TEditMarks::crlfMark, 7},
        {"line break", &TEditMarks::lineMark, 9},
        {"end of page", &TEditMarks::eofMark, 11},
    };
    const QImage plain = render(e);
    for (const Case &c : cases) {
        TEditMark &mark = (e->editMarks().*c.mark)();
        mark.setColor(QColor(255, 0, 0));
        mark.setEnabled(true);
        const QImage marked = render(e);
        const QRect area = changedArea(plain, marked);
        ASSERT_FALSE(area.isEmpty()) << c.name;
        const QPoint corner = charCorner(e, c.position);
        // Drawn from the character's top-left corner, in the mark's colour.
        EXPECT_GE(area.left(), corner.x() - 1) << c.name;
        // The end mark begins with an ideographic space.
        EXPECT_LE(area.left(), corner.x() + (c.position == 11 ? 16 : 8)) << c.name;
        EXPECT_GE(area.top(), corner.y()) << c.name;
        EXPECT_LE(area.bottom(), corner.y() + 20) << c.name;
        EXPECT_TRUE(hasColour(marked, area, QColor(255, 0, 0))) << c.name;
        mark.setEnabled(false);
        EXPECT_EQ(render(e), plain) << c.name;
    }
}

TEST(EditorMarks, AsciiSpaceGetsNoMarkAndAllOffPaintsThePlainPage)
{
    MarksPage w;
    TKelpRichEdit *e = w.editor();
    const QImage plain = render(e);
    e->editMarks().spaceMark().setEnabled(true);
    const QRect area = changedArea(plain, render(e));
    // Only the ideographic space at 3 is marked, not the ASCII space at 5.
    EXPECT_LT(area.right(), charCorner(e, 5).x());

    allMarks(e, true);
    EXPECT_NE(render(e), plain);
    allMarks(e, false);
    EXPECT_EQ(render(e), plain);
}

TEST(EditorMarks, EmptyPageShowsTheEndMarkAtTheStart)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->setCursorWidth(0);
    const QImage plain = render(e);
    e->editMarks().eofMark().setEnabled(true);
    const QRect area = changedArea(plain, render(e));
    ASSERT_FALSE(area.isEmpty());
    // "　[EOF]": the ideographic space comes first, so the text starts a few pixels in.
    const QPoint start = charCorner(e, 0);
    EXPECT_GT(area.left(), start.x() + 4);
    EXPECT_LT(area.left(), start.x() + 16);
    EXPECT_LT(area.top(), start.y() + 8);
}

TEST(EditorMarks, SettingTheSameValueDoesNotRepaint)
{
    MarksPage w;
    TKelpRichEdit *e = w.editor();
    int paints = 0;
    QObject::connect(e, &TKelpRichEdit::painted, [&] { ++paints; });
    QCoreApplication::processEvents();
    paints = 0;
    TEditMark &tab = e->editMarks().tabMark();
    tab.setEnabled(false);
    tab.setColor(tab.color());
    tab.setMark(tab.mark());
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    tab.setMark(QStringLiteral("→"));
    QCoreApplication::processEvents();
    EXPECT_GT(paints, 0);
}

TEST(EditorMarks, ScrolledOutTabsAreMarkedOnceInView)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->setCursorWidth(0);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\u2029").arg(i);
    text += QStringLiteral("last\tline");
    e->textCursor().insertText(text);
    e->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    e->editMarks().tabMark().setColor(QColor(255, 0, 0));
    const QImage topPlain = render(e);
    e->editMarks().tabMark().setEnabled(true);
    EXPECT_EQ(render(e), topPlain); // the only tab is far below

    e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QImage bottomMarked = render(e);
    e->editMarks().tabMark().setEnabled(false);
    const QImage bottomPlain = render(e);
    const QRect area = changedArea(bottomPlain, bottomMarked);
    ASSERT_FALSE(area.isEmpty());
    const QPoint corner = charCorner(e, text.size() - 5);
    EXPECT_NEAR(area.left(), corner.x(), 8);
    EXPECT_NEAR(area.top(), corner.y(), 8);
}

TEST(EditorMarks, MarkAtTheRightEdgeIsCut)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->setCursorWidth(0);
    e->setLineWrapMode(QTextEdit::NoWrap);
    // Place a tab just inside the right edge of the text area.
    QString text;
    while (charCorner(e, text.size()).x() < e->viewport()->width() - 3) {
        text += QLatin1Char('m');
        e->clearPage();
        e->textCursor().insertText(text);
    }
    text.chop(1);
    e->clearPage();
    e->textCursor().insertText(text + QLatin1String("\tz"));
    QCoreApplication::processEvents();
    TEditMark &tab = e->editMarks().tabMark();
    tab.setColor(QColor(255, 0, 0));
    tab.setMark(QStringLiteral(">>>>"));
    const QImage plain = render(e);
    tab.setEnabled(true);
    const QImage marked = render(e);
    const QRect area = changedArea(plain, marked);
    ASSERT_FALSE(area.isEmpty());
    EXPECT_LE(area.right(), e->viewport()->width() - 1);
    EXPECT_GE(area.left(), charCorner(e, text.size()).x() - 1);
}

TEST(EditorMarks, BottomLineIsScannedToTheRightEdge)
{
    // The visible stretch ends at the character under the client area's bottom-right
    // corner, so a tab far right on the last visible line is still marked.
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->setCursorWidth(0);
    e->setLineWrapMode(QTextEdit::NoWrap);
    QString line;
    while (charCorner(e, line.size()).x() < e->viewport()->width() - 12) {
        line += QLatin1Char('m');
        e->clearPage();
        e->textCursor().insertText(line);
    }
    QString text;
    for (int i = 0; i < 80; ++i)
        text += line + QStringLiteral("\tz\u2029");
    e->clearPage();
    e->textCursor().insertText(text);
    QCoreApplication::processEvents();
    // Scroll so that a line starts a little above the bottom edge.
    const int rows = int(e->viewport()->height() / e->cursorRect().height()) + 10;
    QTextCursor c(e->document());
    c.setPosition(e->document()->findBlockByNumber(rows).position());
    const int lineTop = e->cursorRect(c).top() + e->verticalScrollBar()->value();
    e->verticalScrollBar()->setValue(lineTop - (e->viewport()->height() - 8));
    QCoreApplication::processEvents();
    const QPoint tab = charCorner(e, c.position() + line.size());
    ASSERT_LT(tab.y(), e->viewport()->height());
    ASSERT_GT(tab.y(), e->viewport()->height() - 12);
    ASSERT_GT(tab.x(), e->viewport()->width() - 24);

    TEditMark &mark = e->editMarks().tabMark();
    mark.setColor(QColor(255, 0, 0));
    mark.setMark(QStringLiteral("█"));
    const QImage plain = render(e);
    mark.setEnabled(true);
    const QImage marked = render(e);
    const QRect corner(tab, QSize(4, e->viewport()->height() - tab.y()));
    EXPECT_TRUE(hasColour(marked, corner & marked.rect(), QColor(255, 0, 0)));
    EXPECT_FALSE(hasColour(plain, corner & plain.rect(), QColor(255, 0, 0)));
}

TEST(EditorMarks, HorizontallyScrolledTextKeepsItsMarks)
{
    // Without word wrap the page scrolls sideways; text that moved into the strip left of
    // the margin is still on screen and keeps its marks.
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->clearPage();
    e->setCursorWidth(0);
    e->setLineWrapMode(QTextEdit::NoWrap);
    QString text = QStringLiteral("mm\t");
    for (int i = 0; i < 400; ++i)
        text += QLatin1Char('m');
    e->textCursor().insertText(text);
    e->setSelection(0, 0);
    QCoreApplication::processEvents();
    const int shift = charCorner(e, 2).x() - 4;
    e->horizontalScrollBar()->setValue(shift);
    QCoreApplication::processEvents();
    const QPoint tab = charCorner(e, 2);
    ASSERT_GE(tab.x(), 0);
    ASSERT_LT(tab.x(), 10);

    TEditMark &mark = e->editMarks().tabMark();
    mark.setColor(QColor(255, 0, 0));
    mark.setMark(QStringLiteral("█"));
    mark.setEnabled(true);
    const QImage marked = render(e);
    EXPECT_TRUE(hasColour(marked, QRect(tab, QSize(6, 12)), QColor(255, 0, 0)));
}

TEST(EditorMarks, HiddenTextIsShownDottedWithTheMarksAndThePageStaysAsItWas)
{
    EditorWindow w;
    TKelpRichEdit *e = w.editor();
    e->loadPage(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ab{\\v secret note}cd\\par}");
    e->setCursorWidth(0);
    QCoreApplication::processEvents();
    const QString shown = e->document()->toPlainText();
    const QByteArray rtf = e->pageRtf();
    const int c = int(shown.indexOf(QLatin1Char('c')));
    ASSERT_GT(c, 0);
    const int hiddenX = charCorner(e, c).x();
    const QImage hidden = render(e);

    e->editMarks().crlfMark().setEnabled(true);
    QCoreApplication::processEvents();
    // The text takes its room in the line: what follows moves right by about its width.
    const int shownX = charCorner(e, c).x();
    EXPECT_GT(shownX - hiddenX, 40);
    const QImage marked = render(e);
    // Grey text and its dotted line between "b" and "c", on the line of the text.
    const QPoint b = charCorner(e, c - 1);
    int grey = 0;
    for (int y = b.y(); y < b.y() + 24 && y < marked.height(); ++y) {
        for (int x = b.x() + 12; x < shownX - 2; ++x) {
            const QColor p = marked.pixelColor(x, y);
            grey += p.red() == p.green() && p.green() == p.blue() && p.red() > 60 && p.red() < 200
                ? 1
                : 0;
        }
    }
    EXPECT_GT(grey, 20);
    // Shown, not written: the page is unchanged and not modified, and the history holds no
    // step for it.
    EXPECT_FALSE(e->document()->isModified());
    EXPECT_FALSE(e->document()->isUndoAvailable());
    EXPECT_EQ(e->document()->toPlainText(), shown);
    EXPECT_EQ(e->pageRtf(), rtf);

    e->editMarks().crlfMark().setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(charCorner(e, c).x(), hiddenX);
    EXPECT_EQ(render(e), hidden);

    // A page loaded while the marks are on shows its hidden text at once.
    e->editMarks().tabMark().setEnabled(true);
    e->loadPage(rtf);
    QCoreApplication::processEvents();
    EXPECT_EQ(charCorner(e, c).x(), shownX);
}
