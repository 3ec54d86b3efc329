/*
 * Stands in as the layout's handler for image objects. Characters whose format carries the
 * HiddenText property are sized and drawn here, and every other object goes on to the handler that
 * was registered before. of() installs one view per layout and records it in a dynamic property of
 * the layout, so later calls return the same instance. setShown only marks the whole document
 * dirty, so the layout asks intrinsicSize again: zero width while the text is hidden, and the
 * text's advance while it is shown. drawObject paints to match.
 */
#include "core/page/hiddentextview.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

#include "core/rtf/richtextformat.h"

namespace kelp::richtext {

namespace {

// Dynamic property of the layout that holds its view; of() reads it first, so a second call never
// registers a second handler.
constexpr char kViewProperty[] = "kelpHiddenTextView";

bool isHiddenText(const QTextFormat &format)
{
    // Only the presence of the property marks a hidden-text marker; its string value is the text
    // shown.
    return format.hasProperty(HiddenText);
}

} // namespace

HiddenTextView *HiddenTextView::of(QTextDocument &doc)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    if (auto *view = layout->property(kViewProperty).value<HiddenTextView *>())
        return view;
    // The previous image handler is kept so that ordinary pictures still reach it after
    // registerHandler replaces it below.
    QTextObjectInterface *before = layout->handlerForObject(QTextFormat::ImageObject);
    // The constructor parents the view to the layout, so the view is deleted along with it. The
    // fallback is used only while the QPointer still holds that object.
    auto *view = new HiddenTextView(doc, dynamic_cast<QObject *>(before));
    view->m_fallback = before;
    layout->registerHandler(QTextFormat::ImageObject, view);
    layout->setProperty(kViewProperty, QVariant::fromValue(view));
    return view;
}

HiddenTextView::HiddenTextView(QTextDocument &doc, QObject *fallbackObject)
    : QObject(doc.documentLayout()), m_doc(doc), m_fallbackObject(fallbackObject)
{ }

void HiddenTextView::setShown(bool shown)
{
    // Returning early on an unchanged value avoids a needless layout pass over the whole page.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Laid out again, not changed: no modification, no undo step.
    m_doc.markContentsDirty(0, m_doc.characterCount());
}

QSizeF HiddenTextView::intrinsicSize(QTextDocument *doc, int pos, const QTextFormat &format)
{
    if (!isHiddenText(format)) {
        if (m_fallback && m_fallbackObject)
            return m_fallback->intrinsicSize(doc, pos, format);
        return {};
    }
    if (!m_shown)
        return QSizeF(0, 1); // takes no room
    // The object stands on the baseline: as tall as the font's ascent, the descenders
    // drawn below it as text has them.
    const QTextCharFormat f = format.toCharFormat();
    const QFontMetricsF metrics(f.font());
    return QSizeF(metrics.horizontalAdvance(f.stringProperty(HiddenText)), metrics.ascent());
}

void HiddenTextView::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *doc, int pos, const QTextFormat &format)
{
    if (!isHiddenText(format)) {
        if (m_fallback && m_fallbackObject)
            m_fallback->drawObject(painter, rect, doc, pos, format);
        return;
    }
    if (!m_shown)
        return;
    const QTextCharFormat f = format.toCharFormat();
    const QFontMetricsF metrics(f.font());
    painter->save();
    painter->setFont(f.font());
    const QColor grey(128, 128, 128);
    painter->setPen(grey);
    // The rect's bottom is the baseline because intrinsicSize made the object exactly one ascent
    // tall.
    const QPointF baseline(rect.left(), rect.bottom());
    painter->drawText(baseline, f.stringProperty(HiddenText));
    QPen dots(grey);
    dots.setStyle(Qt::DotLine);
    // At least one unit wide, so the dotted line stays visible with thin fonts.
    dots.setWidthF(qMax(1.0, metrics.lineWidth()));
    painter->setPen(dots);
    // At least one unit below the baseline, even when the font reports a smaller underline
    // position.
    const qreal y = baseline.y() + qMax(1.0, metrics.underlinePos());
    painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    painter->restore();
}

} // namespace kelp::richtext
