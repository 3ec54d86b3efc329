#include "core/print/printlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace kelp::print {

namespace {

constexpr QChar kFormFeed = QChar(0x0C);

int pixels(double points, int dpi)
{
    return roundHalfEven(points * dpi / 72.0);
}

// The header and footer are single plain lines in a face that has the Japanese glyphs;
// the size is given in device pixels so that the line scales with the page in the preview.
QFont lineFont(const QTextDocument &text, int dpiY)
{
    QFont font = text.defaultFont();
    font.setPixelSize(std::max(1, pixels(10.0, dpiY)));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// The last paragraph that starts at or above y, by halving: the layout's own hit test
// walks the document from its start, which costs a long printout seconds.
QTextBlock blockAt(const QTextDocument &text, qreal y)
{
    const QAbstractTextDocumentLayout *layout = text.documentLayout();
    int low = 0;
    int high = text.blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (layout->blockBoundingRect(text.findBlockByNumber(mid)).top() <= y)
            low = mid;
        else
            high = mid - 1;
    }
    return text.findBlockByNumber(low);
}

void markPageBreak(QTextCursor &cursor)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

} // namespace

PrintDevice PrintDevice::a4(int dpi)
{
    PrintDevice d;
    d.dpiX = d.dpiY = dpi;
    // In whole points, as Qt gives its paper sizes and so the PDF page.
    const QSize points = QPageSize(QPageSize::A4).sizePoints();
    d.paper = QSize(pixels(points.width(), dpi), pixels(points.height(), dpi));
    return d;
}

PrintDevice PrintDevice::of(const QPagedPaintDevice &device)
{
    PrintDevice d;
    d.dpiX = device.logicalDpiX();
    d.dpiY = device.logicalDpiY();
    QPageLayout layout = device.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QRectF full = layout.fullRect(QPageLayout::Point);
    d.paper = QSize(pixels(full.width(), d.dpiX), pixels(full.height(), d.dpiY));
    const QMarginsF least = layout.minimumMargins();
    d.unprintable = QMargins(pixels(least.left(), d.dpiX), pixels(least.top(), d.dpiY),
        pixels(least.right(), d.dpiX), pixels(least.bottom(), d.dpiY));
    return d;
}

PageSettings PageSettings::from(const PrintSettings &print)
{
    PageSettings s;
    s.margins = {print.marginTop, print.marginLeft, print.marginRight, print.marginBottom};
    s.pageNumberAdjust = print.pageNumberAdjust;
    s.headerText = print.headerText;
    s.footerText = print.footerText;
    return s;
}

PrintLayout::PrintLayout(QTextDocument &text) : m_text(text) { }

void PrintLayout::convertFormFeeds(QTextDocument &text)
{
    if (text.find(QString(kFormFeed)).isNull())
        return;
    const bool undo = text.isUndoRedoEnabled();
    text.setUndoRedoEnabled(false);
    QTextCursor cursor(&text);
    cursor.beginEditBlock();
    for (QTextBlock block = text.begin(); block.isValid();) {
        const QString line = block.text();
        if (!line.contains(kFormFeed)) {
            block = block.next();
            continue;
        }
        const QTextBlock next = block.next();
        if (line.size() == 1 && next.isValid()) {
            // The whole line is the break: drop it and let the next paragraph, with its own
            // formats, start the page.
            const QTextBlockFormat format = next.blockFormat();
            const QTextCharFormat charFormat = next.charFormat();
            cursor.setPosition(block.position());
            cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(charFormat);
            markPageBreak(cursor);
            block = cursor.block(); // the next line may be a break as well
            continue;
        }
        // A form feed inside a line ends the paragraph there; what follows starts a page.
        const int at = int(line.indexOf(kFormFeed));
        cursor.setPosition(block.position() + at);
        cursor.setPosition(block.position() + at + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (line.size() == 1) {
            // A break at the very end would only add a blank page.
        } else if (at == 0) {
            markPageBreak(cursor);
        } else {
            cursor.insertBlock();
            markPageBreak(cursor);
        }
        block = cursor.block(); // may hold further form feeds
    }
    // A break before the first text separates nothing and would print a blank page.
    cursor.movePosition(QTextCursor::Start);
    QTextBlockFormat first = cursor.blockFormat();
    if (first.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        first.setPageBreakPolicy(first.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(first);
    }
    cursor.endEditBlock();
    text.setUndoRedoEnabled(undo);
}

bool PrintLayout::setup(
    const PrintDevice &device, QPaintDevice *layoutDevice, const PageSettings &settings)
{
    if (!setupFirstPage(device, layoutDevice, settings))
        return false;
    finish();
    return true;
}

bool PrintLayout::setupFirstPage(
    const PrintDevice &device, QPaintDevice *layoutDevice, const PageSettings &settings)
{
    m_device = device;
    m_settings = settings;
    m_error.clear();
    m_pending = false;
    const QMargins offsets
        = textAreaOffsets(settings.margins, device.dpiX, device.dpiY, device.unprintable);
    m_textRect = paperRect().marginsRemoved(offsets);
    if (m_textRect.width() < 1 || m_textRect.height() < 1) {
        m_error = QStringLiteral("余白が大きすぎて、本文を置く場所がありません。");
        m_textRect = QRect();
        m_pageCount = 0;
        m_pageTotal = 0;
        return false;
    }
    // An empty text makes no page; its layout is left unmade, so that filling the text
    // afterwards (the whole document, node by node) does not lay it out again and again.
    m_layoutDevice = layoutDevice;
    if (m_text.isEmpty())
        return true;
    applyPageGeometry();
    // The text's layout goes only as far as what is drawn asks for.
    m_pending = true;
    m_laidOut = 0;
    m_pageCount = 1;
    return true;
}

void PrintLayout::finish()
{
    if (!m_pending)
        return;
    m_pending = false;
    // The footer's total is taken before each pass; the second pass sees the count the
    // first one found.
    m_pageTotal = m_pageCount;
    renderPages();
    m_pageTotal = m_pageCount;
    renderPages();
}

bool PrintLayout::layOutMore(int paragraphs)
{
    if (!m_pending)
        return true;
    const int count = m_text.blockCount();
    m_laidOut = std::min(count, m_laidOut + std::max(1, paragraphs));
    if (m_laidOut >= count) {
        finish();
        return true;
    }
    // Asking where a paragraph stands lays the text out up to it.
    const QRectF last
        = m_text.documentLayout()->blockBoundingRect(m_text.findBlockByNumber(m_laidOut - 1));
    const qreal height = m_text.pageSize().height();
    m_pageCount = std::max(m_pageCount, int(std::ceil(last.bottom() / height)));
    return false;
}

void PrintLayout::applyPageGeometry()
{
    if (m_layoutDevice && m_text.documentLayout()->paintDevice() != m_layoutDevice)
        m_text.documentLayout()->setPaintDevice(m_layoutDevice);
    if (m_text.documentMargin() != 0)
        m_text.setDocumentMargin(0);
    if (m_text.pageSize() != QSizeF(m_textRect.size()))
        m_text.setPageSize(m_textRect.size());
}

void PrintLayout::renderPages()
{
    if (m_text.isEmpty() || !m_textRect.isValid())
        return;
    applyPageGeometry();
    m_pending = false;
    // The text's own layout splits it at the page height, keeping lines whole and
    // honouring page breaks; it is laid out once and kept until the text or the page
    // size changes, so the second pass costs nothing more.
    m_pageCount = m_text.pageCount();
}

QString PrintLayout::header(int pageIndex) const
{
    return headerLine(m_settings.headerText, pageIndex, m_settings.pageNumberAdjust);
}

QString PrintLayout::footer(int pageIndex) const
{
    if (m_pending && m_settings.footerText.contains(QLatin1String("%PT%")))
        return QString();
    return footerLine(m_settings.footerText, pageIndex, m_settings.pageNumberAdjust, m_pageTotal);
}

void PrintLayout::drawPage(QPainter &painter, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= m_pageCount)
        return;
    const qreal pageHeight = m_text.pageSize().height();
    const qreal pageTop = pageIndex * pageHeight;
    const QRectF page(0, pageTop, m_textRect.width(), pageHeight);
    painter.save();
    painter.translate(m_textRect.topLeft());
    painter.translate(0, -pageTop);
    painter.setClipRect(page, Qt::IntersectClip);

    // The text layout draws, besides the lines inside the clip, the line just above it in
    // the same paragraph; on paper the clip hides it, but in a PDF it stays as invisible
    // text that search and copy find. So the paragraph that runs over from the page before
    // draws its own lines of this page, and the rest starts below it.
    QRectF clip = page.adjusted(0, 0.5, 0, -0.5);
    QAbstractTextDocumentLayout *layout = m_text.documentLayout();
    const QTextBlock carried = pageIndex > 0 ? blockAt(m_text, pageTop + 0.5) : QTextBlock();
    bool rest = true;
    if (carried.isValid() && carried.layout()
        && QTextCursor(carried).currentFrame() == m_text.rootFrame()) {
        const QRectF r = layout->blockBoundingRect(carried);
        if (r.top() < pageTop - 0.5 && r.bottom() > pageTop + 0.5) {
            const QTextLayout *lines = carried.layout();
            const QPointF origin = lines->position();
            painter.setPen(Qt::black);
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const qreal y = origin.y() + line.y();
                if (y >= pageTop - 0.5 && y < pageTop + pageHeight - 0.5)
                    line.draw(&painter, origin);
            }
            rest = r.bottom() + 0.5 < clip.bottom();
            clip.setTop(r.bottom() + 0.5);
        }
    }
    if (rest) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
    }
    painter.restore();

    const QString top = header(pageIndex);
    const QString bottom = footer(pageIndex);
    if (top.isEmpty() && bottom.isEmpty())
        return;
    painter.save();
    painter.setFont(lineFont(m_text, m_device.dpiY));
    painter.setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    if (!top.isEmpty())
        painter.drawText(
            QRect(m_textRect.left(), m_textRect.top() - kHeaderRise, 1, 1), flags, top);
    if (!bottom.isEmpty()) {
        painter.drawText(
            QRect(m_textRect.left(), m_textRect.bottom() + 1 + kFooterDrop, 1, 1), flags, bottom);
    }
    painter.restore();
}

bool PrintLayout::print(QPagedPaintDevice &device, const QList<int> &order,
    const std::function<bool(int done, int total)> &progress) const
{
    Q_ASSERT(!m_pending);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int total = int(order.size());
    for (int done = 0; done < total; ++done) {
        if (progress && !progress(done, total)) {
            painter.end();
            return false;
        }
        if (done > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        drawPage(painter, order[done]);
    }
    if (progress)
        progress(total, total);
    return painter.end();
}

QList<int> printOrder(int fromPage, int toPage, int copies, bool collate)
{
    QList<int> order;
    if (fromPage < 1 || toPage < fromPage || copies < 1)
        return order;
    if (collate) {
        for (int c = 0; c < copies; ++c) {
            for (int p = fromPage; p <= toPage; ++p)
                order.append(p - 1);
        }
    } else {
        for (int p = fromPage; p <= toPage; ++p) {
            for (int c = 0; c < copies; ++c)
                order.append(p - 1);
        }
    }
    return order;
}

void useWholePaper(QPagedPaintDevice &device)
{
    QPageLayout layout = device.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    device.setPageLayout(layout);
}

} // namespace kelp::print
