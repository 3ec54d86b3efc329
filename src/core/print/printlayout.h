#pragma once

#include "core/print/pagemacros.h"
#include "core/settings/appliedsettings.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace kelp::print {

// What the layout takes from the printer: its resolution, its paper in device pixels and
// the margins it cannot print on.
struct PrintDevice
{
    int dpiX = 600;
    int dpiY = 600;
    QSize paper;
    QMargins unprintable;

    // A4 portrait with no unprintable margin: the page of a machine without a printer.
    static PrintDevice a4(int dpi = 600);
    // The device's current page layout and resolution. The margins the device cannot
    // print on are its page layout's minimum margins.
    static PrintDevice of(const QPagedPaintDevice &device);
};

// The values of the settings that shape the pages.
struct PageSettings
{
    MarginsInches margins;
    int pageNumberAdjust = 0;
    QString headerText; // "%F%" already replaced
    QString footerText;

    // The print values the settings were applied with.
    static PageSettings from(const PrintSettings &print);
};

// Lays a rich text out into printed pages and draws them: the text area is the paper less
// the margins, every page gets its header and footer line, and a paragraph marked to
// start a page (a form feed line of the assembled document) starts one. Pages are laid
// out once, at the printer's resolution; drawing them scaled (the preview) reuses that
// layout, so what is shown is what prints.
//
// The text is the caller's and must outlive the layout; setup() makes the layout device
// the text's paint device, so that device too must outlive both (or be replaced by the
// next setup()).
class PrintLayout
{
public:
    explicit PrintLayout(QTextDocument &text);

    // Turns every form feed in the text into a page break before the paragraph that
    // follows it; a paragraph holding only the form feed disappears. Call once after
    // the text is loaded, before setup().
    static void convertFormFeeds(QTextDocument &text);

    // Takes the device's metrics and the settings, then lays the pages out: first with
    // the page total the layout had before, then again with the total just found, so that
    // "%PT%" in the footer gives the real count. layoutDevice provides the font metrics
    // at the printer's resolution. False (with error()) when the margins leave no room
    // for text; the pages are then empty.
    bool setup(const PrintDevice &device, QPaintDevice *layoutDevice, const PageSettings &settings);
    // The same, but only the first page is laid out now (when it is drawn); finish()
    // lays out the rest and counts the pages. Until then pageCount() is 1 for a text
    // that is not empty, and a footer that uses "%PT%" is not drawn. For a window that
    // shows the first page of a long text at once.
    bool setupFirstPage(
        const PrintDevice &device, QPaintDevice *layoutDevice, const PageSettings &settings);
    void finish();
    // Lays out about `paragraphs` more paragraphs of a layout that is not complete, so that
    // a window can go on between the steps; pageCount() grows with the pages laid out.
    // True once the layout is complete (the last step does what finish() does).
    bool layOutMore(int paragraphs);
    bool isComplete() const { return !m_pending; }

    // Clears the pages and lays the whole text out again. An empty text makes no page
    // and leaves the pages there were.
    void renderPages();

    int pageCount() const { return m_pageCount; }
    // The total that "%PT%" stands for.
    int pageTotal() const { return m_pageTotal; }
    QString error() const { return m_error; }

    const PrintDevice &device() const { return m_device; }
    // Device pixels, the paper's top-left corner at 0, 0.
    QRect paperRect() const { return QRect(QPoint(0, 0), m_device.paper); }
    QRect textRect() const { return m_textRect; }

    QString header(int pageIndex) const;
    QString footer(int pageIndex) const;

    // Draws the page with index pageIndex in device pixels, the paper's corner at the
    // painter's origin (scale the painter to show it smaller). Text is black whatever the
    // palette; the background is not painted.
    void drawPage(QPainter &painter, int pageIndex) const;

    // Prints the pages in order (indices, repeats allowed) onto a paged device whose
    // origin is the paper's corner, one device page each. progress(done, total) is
    // called before each page; returning false stops the printing. False when stopped or
    // when the device would not start a page.
    bool print(QPagedPaintDevice &device, const QList<int> &order,
        const std::function<bool(int done, int total)> &progress = {}) const;

private:
    // The layout device, the page size and no margin of its own, set on the text where
    // they are not yet.
    void applyPageGeometry();

    QTextDocument &m_text;
    QPaintDevice *m_layoutDevice = nullptr;
    PrintDevice m_device;
    PageSettings m_settings;
    QRect m_textRect;
    int m_pageCount = 0;
    int m_pageTotal = 0;
    bool m_pending = false;
    int m_laidOut = 0; // paragraphs laid out while pending
    QString m_error;
};

// The page indices to print for pages from..to (1-based, inclusive) with the copies:
// collated, every copy runs through the range; otherwise every page is repeated.
QList<int> printOrder(int fromPage, int toPage, int copies, bool collate);

// Prepares a paged device for PrintLayout::print: the whole paper is the page, with no
// margins of its own, so that device pixels are counted from the paper's corner.
void useWholePaper(QPagedPaintDevice &device);

} // namespace kelp::print
