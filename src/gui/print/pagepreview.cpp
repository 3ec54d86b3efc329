/*
 * Lays out and draws the print layout's pages as a scrolled grid. relayout turns the scale mode
 * and the viewport size into a zoom, a column and row count, an on-screen page size and the scroll
 * ranges. pageRect then places each page from those numbers and the scroll bar values. Every
 * setter clamps its value and goes through layoutChanged, so the grid and the drawing follow at
 * once, and a resize runs relayout too. paintEvent draws only the rows that the scroll position
 * and the update rectangle reach, and hands each page to the layout under a painter scaled from
 * device pixels to screen pixels.
 */
#include "gui/print/pagepreview.h"

#include "core/print/printlayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kelp::gui {

namespace {

constexpr int kGap = 12; // between pages and around them, screen pixels
// Upper bound of the zoom in percent, used both by setZoom and by the clamp at the end of
// relayout.
constexpr int kMaxZoom = 1000;

} // namespace

PagePreview::PagePreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PreviewControl"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // With the vertical bar always shown, relayout can subtract its width from the room to fit as
    // a constant.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // Works out the zoom and scroll ranges before any layout is set, from the A4 default device.
    relayout();
}

void PagePreview::setLayout(const kelp::print::PrintLayout *layout)
{
    m_layout = layout;
    // A null layout shows no pages: pageCount is then 0 and paintEvent draws nothing.
    layoutChanged();
}

void PagePreview::layoutChanged()
{
    relayout();
    viewport()->update();
}

int PagePreview::pageCount() const
{
    return m_layout ? m_layout->pageCount() : 0;
}

int PagePreview::topRow() const
{
    // Integer division gives the row whose band holds the scroll value; setTopRow sets whole
    // multiples of the row height, so it reads back the row that was set.
    return verticalScrollBar()->value() / rowHeight();
}

void PagePreview::setScaleMode(int mode)
{
    // Out-of-range values fall to the nearest mode; for example a combo index of -1 becomes
    // WholePage.
    m_mode = ScaleMode(std::clamp(mode, int(WholePage), int(ColsRows)));
    layoutChanged();
}

void PagePreview::setZoom(int percent)
{
    // WholePage, PageWidth and ColsRows recompute the zoom in relayout; only Manual and Auto keep
    // this value.
    m_zoom = std::clamp(percent, 1, kMaxZoom);
    layoutChanged();
}

void PagePreview::setColumns(int columns)
{
    // WholePage and PageWidth reset this to 1 and Auto recomputes it. The number of rows drawn
    // always comes from the page count and the columns, and m_rows only enters the ColsRows zoom
    // fit.
    m_cols = std::clamp(columns, 1, 100);
    layoutChanged();
}

void PagePreview::setRows(int rows)
{
    m_rows = std::clamp(rows, 1, 100);
    layoutChanged();
}

void PagePreview::setTopRow(int row)
{
    // Clamps to the last row: 10 pages in 3 columns give 4 rows, so row 7 becomes row 3 at value 3
    // * rowHeight, which relayout's range allows. scrolled is emitted even when the bar already
    // stood there.
    verticalScrollBar()->setValue(std::clamp(row, 0, std::max(0, rowCount() - 1)) * rowHeight());
    emit scrolled();
}

void PagePreview::setShowMargins(bool show)
{
    m_showMargins = show;
    viewport()->update();
}

QSize PagePreview::paperPixels() const
{
    // Paper size in device pixels of the layout's device, or of an A4 device when there is no
    // layout.
    return m_layout ? m_layout->device().paper : kelp::print::PrintDevice::a4().paper;
}

QSizeF PagePreview::pageSizeAt(qreal zoom) const
{
    const kelp::print::PrintDevice device
        = m_layout ? m_layout->device() : kelp::print::PrintDevice::a4();
    const QSize paper = paperPixels();
    // Device pixels to inches to screen pixels, then scaled by the zoom: paper 4800 pixels wide at
    // 600 dpi is 8 inches, so at zoom 50 on a 96 dpi screen it is 4800 / 600 * 96 * 0.5 = 384
    // pixels.
    return QSizeF(paper.width() / qreal(device.dpiX) * logicalDpiX() * zoom / 100.0,
        paper.height() / qreal(device.dpiY) * logicalDpiY() * zoom / 100.0);
}

int PagePreview::rowCount() const
{
    // Ceiling division with at least one row: 7 pages in 3 columns give 3 rows, and no pages give
    // 1.
    return std::max(1, (pageCount() + m_cols - 1) / m_cols);
}

int PagePreview::rowHeight() const
{
    // One page plus one gap; at least 1 so topRow and paintEvent can always divide by it.
    return std::max(1, m_pageOnScreen.height() + kGap);
}

int PagePreview::columnWidth() const
{
    return std::max(1, m_pageOnScreen.width() + kGap);
}

void PagePreview::relayout()
{
    // The vertical bar is always there, so the width to fit does not change with it.
    const QSize view = maximumViewportSize() - QSize(verticalScrollBar()->sizeHint().width(), 0);
    const QSizeF full = pageSizeAt(100);
    const auto fit = [](qreal room, qreal size) {
        // The largest whole zoom percent at which a page of the 100% size fits the room, at least
        // 1. A room of 560 for a page 794 wide gives floor(70.5) = 70.
        return size > 0 ? std::max(1, int(std::floor(room / size * 100.0))) : 1;
    };
    switch (m_mode) {
    case WholePage:
        m_cols = m_rows = 1;
        // The smaller of the width fit and the height fit, with one gap left on each side.
        m_zoom = std::min(fit(view.width() - 2 * kGap, full.width()),
            fit(view.height() - 2 * kGap, full.height()));
        break;
    case PageWidth:
        m_cols = m_rows = 1;
        m_zoom = fit(view.width() - 2 * kGap, full.width());
        break;
    case Manual:
        break;
    case Auto: {
        const QSizeF page = pageSizeAt(m_zoom);
        // A gap goes before each page and one after the last: a view 1000 wide with pages 300 wide
        // gives (1000 - 12) / 312 = 3 columns.
        m_cols = std::max(1, int((view.width() - kGap) / (page.width() + kGap)));
        m_rows = std::max(1, int((view.height() - kGap) / (page.height() + kGap)));
        break;
    }
    case ColsRows:
        // Each column gets an equal share of the width left after its cols + 1 gaps: width 1000
        // with 3 columns leaves (1000 - 48) / 3 = 317.3 per page.
        m_zoom = std::min(fit((view.width() - kGap * (m_cols + 1)) / qreal(m_cols), full.width()),
            fit((view.height() - kGap * (m_rows + 1)) / qreal(m_rows), full.height()));
        break;
    }
    // Clamped again because the fit results have no upper bound of their own.
    m_zoom = std::clamp(m_zoom, 1, kMaxZoom);
    // At least 1x1; rowHeight, columnWidth, pageRect and paintEvent all read this size.
    m_pageOnScreen = pageSizeAt(m_zoom).toSize().expandedTo(QSize(1, 1));

    const int width = m_cols * columnWidth() + kGap;
    const int height = rowCount() * rowHeight() + kGap;
    // The range is 0 when the grid fits the viewport; pageRect then centres the grid instead.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // The last row of pages can come to the top, as Page Down brings it there.
    verticalScrollBar()->setRange(
        0, std::max({0, height - viewport()->height(), (rowCount() - 1) * rowHeight()}));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Also emitted from resizeEvent, so listeners learn of the zooms and grids that the fit modes
    // work out.
    emit changed();
}

QRect PagePreview::pageRect(int pageIndex) const
{
    // Pages go row by row: with 3 columns, page 4 is row 1, column 1.
    const int row = pageIndex / m_cols;
    const int col = pageIndex % m_cols;
    const int width = m_cols * columnWidth() + kGap;
    // A grid narrower than the viewport is centred; a wider one starts at 0 and scrolls.
    const int centre = std::max(0, (viewport()->width() - width) / 2);
    return QRect(centre + kGap + col * columnWidth() - horizontalScrollBar()->value(),
        kGap + row * rowHeight() - verticalScrollBar()->value(), m_pageOnScreen.width(),
        m_pageOnScreen.height());
}

int PagePreview::pageAt(const QPoint &viewportPoint) const
{
    // Starts at the first page of the top row and stops at the first page whose top lies below the
    // point, so only rows on screen are tested.
    for (int i = topRow() * m_cols; i < pageCount(); ++i) {
        const QRect r = pageRect(i);
        if (r.top() > viewportPoint.y())
            break;
        if (r.contains(viewportPoint))
            return i;
    }
    return -1;
}

void PagePreview::paintEvent(QPaintEvent *event)
{
    if (!m_layout || pageCount() == 0)
        return;
    QPainter painter(viewport());
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect area = event->rect();
    const QSize paper = paperPixels();
    // Screen pixels per device pixel, taken from the widths and used for both axes.
    const qreal scale = m_pageOnScreen.width() / qreal(std::max(1, paper.width()));
    // The first row that can reach the viewport: the scroll value less the top gap, divided by the
    // row height, times the column count.
    const int first = std::max(0, (verticalScrollBar()->value() - kGap) / rowHeight()) * m_cols;
    for (int i = first; i < pageCount(); ++i) {
        const QRect r = pageRect(i);
        if (r.top() > area.bottom())
            break;
        if (!r.intersects(area))
            continue;
        // A translucent shadow offset by 3 pixels, with the white paper drawn over it.
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(r, Qt::white);
        painter.save();
        painter.setClipRect(r);
        painter.translate(r.topLeft());
        // The layout draws in device pixels from the page's top left corner, and the clip keeps
        // its output inside the page.
        painter.scale(scale, scale);
        m_layout->drawPage(painter, i);
        if (m_showMargins) {
            QPen pen(QColor(160, 160, 160), 0, Qt::DotLine);
            // A width of 0 and a cosmetic pen keep the dotted text-area outline one screen pixel
            // wide despite the scale.
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(m_layout->textRect());
        }
        painter.restore();
        painter.setPen(QColor(80, 80, 80));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.end();
    emit painted();
}

void PagePreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes what the fit modes give and the scroll ranges.
    relayout();
}

void PagePreview::scrollContentsBy(int, int)
{
    // Pages are placed from the bar values in pageRect, so every scroll repaints the whole
    // viewport instead of moving pixels.
    viewport()->update();
    emit scrolled();
}

} // namespace kelp::gui
