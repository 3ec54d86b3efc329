#pragma once

#include <QAbstractScrollArea>

namespace kelp::print {
class PrintLayout;
}

namespace kelp::gui {

// The page view of the print preview: the pages of a print layout, drawn scaled from the
// layout made at the printer's resolution, in a grid of page columns and rows. The scale
// modes are those of the preview's scale box:
//   WholePage  one whole page fitted into the view;
//   PageWidth  one page column fitted to the width, scrolled down;
//   Manual     the given zoom, page columns and rows;
//   Auto       the given zoom, as many columns and rows as fit;
//   ColsRows   the given columns and rows, zoomed to fit.
// Zoom is in percent of the paper's real size on the screen. The top row is the row of
// pages at the top of the view, counted from 0.
class PagePreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum ScaleMode { WholePage = 0, PageWidth = 1, Manual = 2, Auto = 3, ColsRows = 4 };

    explicit PagePreview(QWidget *parent = nullptr);

    // The layout whose pages are shown; not owned. Call layoutChanged() after it was laid
    // out again.
    void setLayout(const kelp::print::PrintLayout *layout);
    void layoutChanged();

    int pageCount() const;
    ScaleMode scaleMode() const { return m_mode; }
    int zoom() const { return m_zoom; }
    int columns() const { return m_cols; }
    int rows() const { return m_rows; }
    int topRow() const;

    void setScaleMode(int mode);
    // At least 1.
    void setZoom(int percent);
    // 0 counts as 1.
    void setColumns(int columns);
    void setRows(int rows);
    void setTopRow(int row);

    // Draw the text area's outline on every page.
    void setShowMargins(bool show);

    // The page under a point of the viewport, -1 for none (tests, clicks).
    int pageAt(const QPoint &viewportPoint) const;
    // Where a page stands in the viewport.
    QRect pageRect(int pageIndex) const;

signals:
    // After every layout or option change (mode, zoom, columns, rows, page count).
    void changed();
    // After the view scrolled; the top row may be another.
    void scrolled();
    // After the view has drawn its pages.
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The paper's size on the screen at a zoom.
    QSizeF pageSizeAt(qreal zoom) const;
    QSize paperPixels() const;
    // Works out zoom, columns and rows for the mode and the view size, then the scroll
    // ranges; emits changed().
    void relayout();
    int rowCount() const;
    int rowHeight() const;
    int columnWidth() const;

    const kelp::print::PrintLayout *m_layout = nullptr;
    ScaleMode m_mode = WholePage;
    int m_zoom = 72;
    int m_cols = 1;
    int m_rows = 1;
    qreal m_scale = 0; // screen pixels per device pixel, from the zoom
    QSize m_pageOnScreen;
    bool m_showMargins = true;
};

} // namespace kelp::gui
