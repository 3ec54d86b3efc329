#include "testutil.h"

#include "core/print/pagemacros.h"
#include "core/print/printlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

using namespace kelp::print;

namespace {

// A small paper at 600 dpi, so that a page drawn into an image stays small: 2 by 3 inches.
PrintDevice smallPaper()
{
    PrintDevice d;
    d.paper = QSize(1200, 1800);
    return d;
}

// Font metrics at 600 dpi without a printer.
QImage layoutDevice(const PrintDevice &d)
{
    QImage image(d.paper, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(d.dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(d.dpiY / 0.0254)));
    image.fill(Qt::white);
    return image;
}

void addParagraphs(QTextDocument &doc, const QStringList &lines)
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 || !doc.isEmpty())
            c.insertBlock();
        c.insertText(lines[i]);
    }
}

// The page each paragraph starts on, by the layout's own page height.
int pageOf(const QTextDocument &doc, const QString &text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text() == text) {
            const QRectF r = doc.documentLayout()->blockBoundingRect(b);
            return int(r.top() / doc.pageSize().height());
        }
    }
    return -1;
}

} // namespace

TEST(PrintMacros, HeaderAndFooterLines)
{
    struct Row
    {
        const char *text;
        bool footer;
        int index; // 0-based page
        int adjust;
        int total;
        const char *expected;
    };
    const QString tail(300, QLatin1Char('x'));
    const Row rows[] = {
        // Footer totals are the raw page count, also when the numbers are shifted.
        {"Page %P% / %PT%", true, 0, 0, 3, "Page 1 / 3"},
        {"Page %P% / %PT%", true, 1, 0, 3, "Page 2 / 3"},
        {"Page %P% / %PT%", true, 2, 0, 3, "Page 3 / 3"},
        {"Page %P% / %PT%", true, 0, 1, 3, ""},
        {"Page %P% / %PT%", true, 1, 1, 3, "Page 1 / 3"},
        {"Page %P% / %PT%", true, 2, 1, 3, "Page 2 / 3"},
        {"全 %PT% 頁", true, 0, 1, 3, ""},
        {"全 %PT% 頁", true, 1, 1, 3, "全 3 頁"},
        {"%PT%-%PT%", true, 0, 0, 7, "7-%PT%"},
        // A header without the page number stands on every page, numbered or not.
        {"社外秘", false, 0, 5, 0, "社外秘"},
        {"社外秘", true, 0, 5, 3, "社外秘"},
        {"%P%%P%", false, 0, 0, 0, "1%P%"},
        {"- %P% -", false, 3, 2, 0, "- 2 -"},
        {"- %P% -", false, 0, -4, 0, "- 5 -"},
        {"- %P% -", false, 1, 2, 0, ""},
        // A header knows no total.
        {"%P%/%PT%", false, 0, 0, 9, "1/%PT%"},
        {"", false, 0, 0, 1, ""},
        {"", true, 0, 0, 1, ""},
    };
    for (const Row &r : rows) {
        const QString text = QString::fromUtf8(r.text);
        const QString got = r.footer ? footerLine(text, r.index, r.adjust, r.total)
                                     : headerLine(text, r.index, r.adjust);
        EXPECT_EQ(got, QString::fromUtf8(r.expected))
            << r.text << " page " << r.index << " adjust " << r.adjust;
    }
    // After a replaced macro only 256 characters of the text remain.
    EXPECT_EQ(headerLine(QStringLiteral("%P%") + tail, 0, 0), QStringLiteral("1") + tail.left(256));
    EXPECT_EQ(
        footerLine(QStringLiteral("%PT%") + tail, 0, 0, 4), QStringLiteral("4") + tail.left(256));
    EXPECT_EQ(headerLine(tail, 0, 0), tail);
}

TEST(PrintMacros, TextAreaOffsetsTakeTheLargerMargin)
{
    struct Row
    {
        MarginsInches inches;
        int dpiX, dpiY;
        QMargins unprintable;
        QMargins expected; // left, top, right, bottom
    };
    const double nan = std::nan("");
    const Row rows[] = {
        // Half an inch at 600 dpi with smaller unprintable margins: 300 pixels each side.
        {{0.5, 0.5, 0.5, 0.5}, 600, 600, {100, 100, 100, 100}, {300, 300, 300, 300}},
        // A margin below the unprintable one gives the unprintable one.
        {{0.1, 0.2, 0.5, 0.0}, 600, 600, {150, 160, 170, 180}, {150, 160, 300, 180}},
        // Each axis at its own resolution: top and bottom vertical, left and right horizontal.
        {{1.0, 0.5, 0.25, 2.0}, 300, 600, {}, {150, 600, 75, 1200}},
        // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, 0.5 -> 0, 1.5 -> 2.
        {{1.25, 1.75, 0.25, 0.75}, 2, 2, {}, {4, 2, 0, 2}},
        // Nonsense margins give no text area offset of their own.
        {{-1, nan, -0.5, 0}, 600, 600, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(textAreaOffsets(r.inches, r.dpiX, r.dpiY, r.unprintable), r.expected)
            << r.inches.top << " " << r.inches.left << " at " << r.dpiX << "x" << r.dpiY;
    }
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    // A margin far beyond any paper does not overflow.
    EXPECT_GT(textAreaOffsets({1e30, 1e30, 1e30, 1e30}, 600, 600, {}).top(), 1000000);
}

TEST(PrintMacros, PrintOrderWithCopiesAndCollation)
{
    EXPECT_EQ(printOrder(1, 3, 1, true), (QList<int> {0, 1, 2}));
    EXPECT_EQ(printOrder(2, 3, 2, true), (QList<int> {1, 2, 1, 2}));
    EXPECT_EQ(printOrder(2, 3, 2, false), (QList<int> {1, 1, 2, 2}));
    EXPECT_EQ(printOrder(4, 4, 3, false), (QList<int> {3, 3, 3}));
    EXPECT_TRUE(printOrder(3, 2, 1, true).isEmpty());
    EXPECT_TRUE(printOrder(0, 2, 1, true).isEmpty());
    EXPECT_TRUE(printOrder(1, 2, 0, true).isEmpty());
}

TEST(PrintLayout, FormFeedLinesStartPages)
{
    const QChar ff(0x0C);
    QTextDocument doc;
    // Page break lines between nodes (two in a row make one break), one inside a line and
    // one at the end, which adds no blank page.
    addParagraphs(doc,
        {QStringLiteral("第一"), QString(ff), QString(ff), QStringLiteral("第二"), QString(ff),
            QStringLiteral("第三") + ff + QStringLiteral("第四"), QString(ff)});
    PrintLayout::convertFormFeeds(doc);
    EXPECT_FALSE(doc.toPlainText().contains(ff));

    const PrintDevice device = smallPaper();
    QImage image = layoutDevice(device);
    PrintLayout layout(doc);
    ASSERT_TRUE(layout.setup(device, &image, {}));
    EXPECT_EQ(layout.pageCount(), 4);
    EXPECT_EQ(pageOf(doc, QStringLiteral("第一")), 0);
    EXPECT_EQ(pageOf(doc, QStringLiteral("第二")), 1);
    EXPECT_EQ(pageOf(doc, QStringLiteral("第三")), 2);
    EXPECT_EQ(pageOf(doc, QStringLiteral("第四")), 3);

    // A document whose first node has a break before it starts on the first page.
    QTextDocument first;
    addParagraphs(first, {QString(ff), QStringLiteral("一"), QString(ff), QStringLiteral("二")});
    PrintLayout::convertFormFeeds(first);
    PrintLayout firstLayout(first);
    ASSERT_TRUE(firstLayout.setup(device, &image, {}));
    EXPECT_EQ(firstLayout.pageCount(), 2);
    EXPECT_EQ(pageOf(first, QStringLiteral("一")), 0);
}

TEST(PrintLayout, LongTextSplitsAtWholeLinesAndCountsTheTotal)
{
    QTextDocument doc;
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines
            << QStringLiteral("段落 %1 の本文、少し長めに書いて折り返させる。").arg(i).repeated(2);
    addParagraphs(doc, lines);

    const PrintDevice device = smallPaper();
    QImage image = layoutDevice(device);
    PageSettings settings;
    settings.footerText = QStringLiteral("Page %P% / %PT%");
    PrintLayout layout(doc);
    // First only the first page, as the preview shows it at once: no total yet.
    ASSERT_TRUE(layout.setupFirstPage(device, &image, settings));
    EXPECT_FALSE(layout.isComplete());
    EXPECT_EQ(layout.pageCount(), 1);
    EXPECT_EQ(layout.footer(0), QString());
    // Then the rest in steps, the page count growing as it goes.
    int steps = 0;
    int seen = layout.pageCount();
    while (!layout.layOutMore(5)) {
        EXPECT_GE(layout.pageCount(), seen);
        seen = layout.pageCount();
        ++steps;
    }
    EXPECT_GE(steps, 5);
    EXPECT_TRUE(layout.isComplete());
    EXPECT_EQ(layout.textRect(), QRect(300, 300, 600, 1200));
    const int pages = layout.pageCount();
    ASSERT_GT(pages, 3);
    // The second pass gives "%PT%" the count that the first pass found.
    EXPECT_EQ(layout.pageTotal(), pages);
    EXPECT_EQ(layout.footer(pages - 1), QStringLiteral("Page %1 / %1").arg(pages));

    const qreal height = doc.pageSize().height();
    EXPECT_EQ(height, 1200);
    int lastPage = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            const qreal top = r.top() + line.y();
            const qreal bottom = top + line.height();
            const int page = int(top / height);
            EXPECT_LE(bottom, (page + 1) * height + 0.01) << "a line crosses page " << page;
            lastPage = std::max(lastPage, page);
        }
    }
    EXPECT_EQ(lastPage, pages - 1);
}

TEST(PrintLayout, EmptyTextMakesNoPageAndKeepsThePagesThereWere)
{
    const PrintDevice device = smallPaper();
    QImage image = layoutDevice(device);
    QTextDocument doc;
    PrintLayout layout(doc);
    ASSERT_TRUE(layout.setup(device, &image, {}));
    EXPECT_EQ(layout.pageCount(), 0);

    addParagraphs(doc, {QStringLiteral("一"), QString(QChar(0x0C)), QStringLiteral("二")});
    PrintLayout::convertFormFeeds(doc);
    layout.renderPages();
    EXPECT_EQ(layout.pageCount(), 2);
    doc.clear();
    layout.renderPages();
    EXPECT_EQ(layout.pageCount(), 2);
}

TEST(PrintLayout, MarginsThatLeaveNoRoomFail)
{
    const PrintDevice device = smallPaper();
    QImage image = layoutDevice(device);
    QTextDocument doc;
    addParagraphs(doc, {QStringLiteral("本文")});
    PrintLayout layout(doc);
    PageSettings settings;
    settings.margins = {0.5, 1.0, 1.0, 0.5}; // 2 inches of 2 wide
    EXPECT_FALSE(layout.setup(device, &image, settings));
    EXPECT_FALSE(layout.error().isEmpty());
    EXPECT_EQ(layout.pageCount(), 0);
}

TEST(PrintLayout, HeaderAndFooterStandAboveAndBelowTheTextArea)
{
    const PrintDevice device = smallPaper();
    QImage image = layoutDevice(device);
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("IPAGothic"), 10));
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("本文の行");
    addParagraphs(doc, lines);
    PageSettings settings;
    settings.headerText = QStringLiteral("見出し");
    settings.footerText = QStringLiteral("%P%");
    PrintLayout layout(doc);
    ASSERT_TRUE(layout.setup(device, &image, settings));
    ASSERT_GE(layout.pageCount(), 2);

    image.fill(Qt::white);
    {
        QPainter p(&image);
        layout.drawPage(p, 1);
    }
    // The rows that hold ink, outside the text area and inside it.
    const QRect text = layout.textRect();
    int firstInk = -1, lastInk = -1, footerInk = -1, lastFooterInk = -1;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (!ink)
            continue;
        if (firstInk < 0)
            firstInk = y;
        if (y < text.top())
            lastInk = y;
        if (y > text.bottom()) {
            if (footerInk < 0)
                footerInk = y;
            lastFooterInk = y;
        }
        EXPECT_TRUE(y < text.top() || y > text.bottom() || image.pixel(text.left() - 1, y) != 0)
            << "row " << y;
    }
    // The header line's top is 150 pixels above the text area, the footer's 50 below it.
    EXPECT_GE(firstInk, text.top() - kHeaderRise);
    EXPECT_LT(firstInk, text.top() - kHeaderRise + 40);
    EXPECT_LT(lastInk, text.top());
    EXPECT_GE(footerInk, text.bottom() + 1 + kFooterDrop);
    EXPECT_LT(footerInk, text.bottom() + 1 + kFooterDrop + 40);
    EXPECT_LT(lastFooterInk, text.bottom() + 1 + kFooterDrop + 120);
}
