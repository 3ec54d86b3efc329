/*
 * Draws and edits the ruler. Centimetre values for margins, indents and tabs become pixels through
 * the horizontal DPI, and RulerInset is the x of the page's left edge. A press hit-tests the
 * markers, or adds a tab on the free scale, and records the dragged item. Each move updates that
 * item's value with snapping and clamping and emits itemMoved. Release tidies the tab list and
 * emits indentsChanged or tabsChanged only if something changed. Margins emit marginsChanged on
 * every move, while the indent and tab setters emit nothing.
 */
#include "gui/editor/editorruler.h"

#include "core/editor/rulerunits.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kelp::gui {

using namespace kelp::editor;

namespace {

// The scale band covers y 4 to 18; indent markers are 2 * MarkerHalf + 1 = 9 pixels wide, centred
// on their x.
constexpr int BandTop = 4;
constexpr int BandBottom = 19;
constexpr int MarkerHalf = 4;
// A tab held this far above or below the ruler is removed when released.
constexpr int RemoveDistance = 8;

} // namespace

EditorRuler::EditorRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setFixedHeight(25);
    setMouseTracking(true);
}

QSize EditorRuler::sizeHint() const
{
    // Width is the whole page plus RulerInset on each side; the height matches the fixed height.
    return {xForPageCm(PageWidthCm) + RulerInset, 25};
}

void EditorRuler::setLeftMargin(double cm)
{
    // An exact repeat of the current value emits no marginsChanged.
    if (cm == m_leftMargin)
        return;
    m_leftMargin = cm;
    update();
    emit marginsChanged();
}

void EditorRuler::setRightMargin(double cm)
{
    if (cm == m_rightMargin)
        return;
    m_rightMargin = cm;
    update();
    emit marginsChanged();
}

// No signal here, unlike the margin setters, so loading values never reaches the indent or tab
// handlers.
void EditorRuler::setIndents(double first, double left, double right)
{
    m_firstIndent = first;
    m_leftIndent = left;
    m_rightIndent = right;
    update();
}

void EditorRuler::setTabs(const QList<double> &tabs)
{
    m_tabs = tabs;
    update();
}

double EditorRuler::pixelsPerCm() const
{
    return editor::pixelsPerCm(logicalDpiX());
}

int EditorRuler::xForPageCm(double cm) const
{
    // Rounded to the nearest pixel; for example, 2.5 cm at 40 pixels per cm gives RulerInset +
    // 100.
    return RulerInset + int(std::lround(cm * pixelsPerCm()));
}

double EditorRuler::pageCmForX(double x) const
{
    // Inverse of xForPageCm without rounding, so a pixel maps to a fractional centimetre.
    return (x - RulerInset) / pixelsPerCm();
}

int EditorRuler::xForTextCm(double cm) const
{
    return xForPageCm(m_leftMargin + cm);
}

int EditorRuler::textLeftX() const
{
    return xForPageCm(m_leftMargin);
}

int EditorRuler::textRightX() const
{
    return xForPageCm(PageWidthCm - m_rightMargin);
}

QRect EditorRuler::itemRect(Item item, int tabIndex) const
{
    // Boxes stack vertically: first-line marker y 0–8, hanging 12–17, left-indent box 18–23, tabs
    // y 10–18 from 2 pixels left of the stop, and margins the full band at 5 pixels wide.
    switch (item) {
    case Item::FirstIndent: {
        const int x = xForTextCm(m_leftIndent + m_firstIndent);
        return {x - MarkerHalf, 0, 2 * MarkerHalf + 1, 9};
    }
    case Item::HangingIndent: {
        const int x = xForTextCm(m_leftIndent);
        return {x - MarkerHalf, 12, 2 * MarkerHalf + 1, 6};
    }
    case Item::LeftIndent: {
        const int x = xForTextCm(m_leftIndent);
        return {x - MarkerHalf, 18, 2 * MarkerHalf + 1, 6};
    }
    case Item::Tab: {
        // An out-of-range index gives an empty rect, which contains no point.
        if (tabIndex < 0 || tabIndex >= m_tabs.size())
            return {};
        const int x = xForTextCm(m_tabs.at(tabIndex));
        return {x - 2, 10, 8, 9};
    }
    case Item::LeftMargin:
        return {textLeftX() - 2, BandTop, 5, BandBottom - BandTop};
    case Item::RightMargin:
        return {textRightX() - 2, BandTop, 5, BandBottom - BandTop};
    case Item::None:
        break;
    }
    return {};
}

EditorRuler::Item EditorRuler::hitTest(const QPoint &pos, int *tabIndex) const
{
    // The order sets priority where boxes overlap: indent markers first, then tabs in list order,
    // then margins, so a tab on the left margin wins over the margin.
    for (const Item item : {Item::FirstIndent, Item::HangingIndent, Item::LeftIndent}) {
        if (itemRect(item).contains(pos))
            return item;
    }
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (itemRect(Item::Tab, i).contains(pos)) {
            if (tabIndex)
                *tabIndex = i;
            return Item::Tab;
        }
    }
    if (itemRect(Item::LeftMargin).contains(pos))
        return Item::LeftMargin;
    if (itemRect(Item::RightMargin).contains(pos))
        return Item::RightMargin;
    return Item::None;
}

// The dragged item's marker x, used for the guide line; 0 when nothing, or a tab index out of
// range, is dragged.
int EditorRuler::itemX() const
{
    switch (m_dragItem) {
    case Item::FirstIndent:
        return xForTextCm(m_leftIndent + m_firstIndent);
    case Item::HangingIndent:
    case Item::LeftIndent:
        return xForTextCm(m_leftIndent);
    case Item::Tab:
        return m_dragTab >= 0 && m_dragTab < m_tabs.size() ? xForTextCm(m_tabs.at(m_dragTab)) : 0;
    case Item::LeftMargin:
        return textLeftX();
    case Item::RightMargin:
        return textRightX();
    case Item::None:
        break;
    }
    return 0;
}

void EditorRuler::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    int tab = -1;
    Item item = hitTest(pos, &tab);
    // The free scale is y 4 to 22 between the margins, and a tab is added only when the press
    // misses every marker.
    if (item == Item::None && pos.y() >= BandTop && pos.y() < BandBottom + 4
        && pos.x() >= textLeftX() && pos.x() < textRightX()) {
        // A click on the free scale sets a tab stop there.
        const double cm = std::max(0.0, snapCm(pageCmForX(pos.x()) - m_leftMargin, m_snap));
        m_tabs.append(cm);
        tab = int(m_tabs.size()) - 1;
        item = Item::Tab;
        // A new tab counts as a change without any move, so the release reports it.
        m_dragChanged = true;
        update();
    } else {
        // A press on an existing item changes nothing until it moves.
        m_dragChanged = false;
    }
    if (item == Item::None)
        return;
    m_dragItem = item;
    m_dragTab = tab;
    m_dragRemoving = false;
    emit itemSelected(itemX());
}

void EditorRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragItem == Item::None)
        return;
    const QPointF pos = event->position();
    const double pageCm = pageCmForX(pos.x());
    // The text width is kept non-negative so the clamp ranges below stay valid.
    const double textWidth = std::max(0.0, PageWidthCm - m_leftMargin - m_rightMargin);
    const double textCm = std::clamp(snapCm(pageCm - m_leftMargin, m_snap), 0.0, textWidth);
    switch (m_dragItem) {
    case Item::LeftMargin:
        // Up to 1 cm short of the right margin's edge: with a right margin of 7, the left margin
        // is at most 21 - 7 - 1 = 13.
        m_leftMargin = std::clamp(
            snapCm(pageCm, m_snap), 0.0, std::max(0.0, PageWidthCm - m_rightMargin - 1.0));
        emit marginsChanged();
        break;
    case Item::RightMargin:
        // Measured from the page's right edge: the pointer at 18 cm gives 3 cm, limited so 1 cm of
        // text remains.
        m_rightMargin = std::clamp(PageWidthCm - snapCm(pageCm, m_snap), 0.0,
            std::max(0.0, PageWidthCm - m_leftMargin - 1.0));
        emit marginsChanged();
        break;
    case Item::FirstIndent:
        // Stored relative to the left indent: the marker at 3 with a left indent of 1 gives 2.
        m_firstIndent = textCm - m_leftIndent;
        break;
    case Item::HangingIndent: {
        // The first line stays where it is; the other lines follow the marker.
        const double firstAbs = m_leftIndent + m_firstIndent;
        m_leftIndent = textCm;
        // Example: the first line at 2 and the marker moved to 3 give firstIndent -1.
        m_firstIndent = firstAbs - m_leftIndent;
        break;
    }
    case Item::LeftIndent:
        // The whole paragraph moves; its first line may not leave the margin.
        m_leftIndent = std::clamp(textCm, std::max(0.0, -m_firstIndent), textWidth);
        break;
    case Item::Tab:
        if (m_dragTab >= 0 && m_dragTab < m_tabs.size())
            m_tabs[m_dragTab] = textCm;
        // Held more than RemoveDistance above or below the widget; moving back onto the ruler
        // clears it.
        m_dragRemoving = pos.y() < -RemoveDistance || pos.y() > height() + RemoveDistance;
        break;
    case Item::None:
        break;
    }
    // Every move marks the drag changed, even one that ends on the same value.
    m_dragChanged = true;
    update();
    emit itemMoved(itemX(), m_dragRemoving);
}

void EditorRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragItem == Item::None || event->button() != Qt::LeftButton)
        return;
    const Item item = m_dragItem;
    m_dragItem = Item::None;
    if (item == Item::Tab) {
        // The tab goes only if it is still held off the ruler at release.
        if (m_dragRemoving && m_dragTab >= 0 && m_dragTab < m_tabs.size())
            m_tabs.removeAt(m_dragTab);
        // Sort then unique keeps the list ascending and drops tabs that landed on exactly the same
        // value.
        std::sort(m_tabs.begin(), m_tabs.end());
        m_tabs.erase(std::unique(m_tabs.begin(), m_tabs.end()), m_tabs.end());
        if (m_dragChanged)
            emit tabsChanged();
    } else if (item == Item::FirstIndent || item == Item::HangingIndent
        || item == Item::LeftIndent) {
        if (m_dragChanged)
            emit indentsChanged();
    }
    m_dragTab = -1;
    m_dragRemoving = false;
    update();
    emit itemReleased();
}

bool EditorRuler::event(QEvent *event)
{
    // Text depends on the marker under the pointer; margins and empty areas hide any tooltip.
    // Returning true stops the default tooltip handling.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        switch (hitTest(help->pos(), nullptr)) {
        case Item::FirstIndent:
            tip = QStringLiteral("先頭行インデント");
            break;
        case Item::HangingIndent:
            tip = QStringLiteral("ぶら下げインデント");
            break;
        case Item::LeftIndent:
            tip = QStringLiteral("左インデント");
            break;
        case Item::Tab:
            tip = QStringLiteral("タブマーク");
            break;
        default:
            break;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void EditorRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));

    // Scale band: the page in the base colour, the margins in the button face colour.
    const QRect band(
        RulerInset, BandTop, xForPageCm(PageWidthCm) - RulerInset, BandBottom - BandTop);
    p.fillRect(band, pal.color(QPalette::Button));
    const QRect text(textLeftX(), BandTop, textRightX() - textLeftX(), BandBottom - BandTop);
    p.fillRect(text, pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(band.adjusted(0, 0, -1, -1));

    // Ticks every quarter centimetre from the left margin, numbers every centimetre.
    QFont small = font();
    small.setPointSizeF(6.5);
    p.setFont(small);
    p.setPen(pal.color(QPalette::WindowText));
    const double ppcm = pixelsPerCm();
    const int mid = (BandTop + BandBottom) / 2;
    const int steps = int(PageWidthCm / RulerGridCm) + 1;
    // s counts grid steps from the left margin and starts negative enough to cover the margin
    // area; labels are whole centimetres as distance from the margin, so s = -8 shows 2.
    for (int s = -int(m_leftMargin / RulerGridCm); s <= steps; ++s) {
        const double cm = s * RulerGridCm;
        const int x = textLeftX() + int(std::lround(cm * ppcm));
        if (x < band.left() || x > band.right())
            continue;
        // Step 0 is the margin itself and gets no label.
        if (s % 4 == 0) {
            if (s != 0) {
                const QString label = QString::number(std::abs(s / 4));
                p.drawText(
                    QRect(x - 10, BandTop, 20, BandBottom - BandTop), Qt::AlignCenter, label);
            }
        } else if (s % 2 == 0) {
            p.drawLine(x, mid - 2, x, mid + 2);
        } else {
            p.drawLine(x, mid, x, mid);
        }
    }

    // Default tabs after the left indent and the last tab stop.
    double from = m_leftIndent;
    for (const double t : m_tabs)
        from = std::max(from, t);
    p.setPen(pal.color(QPalette::Mid));
    // With a step of 1.25 and from at 3, the first default tab is at (floor(2.4) + 1) * 1.25 =
    // 3.75; a stop exactly on a multiple moves to the next one.
    for (double t = (std::floor(from / DefaultTabCm) + 1) * DefaultTabCm;
         xForTextCm(t) < textRightX(); t += DefaultTabCm) {
        const int x = xForTextCm(t);
        p.drawLine(x, BandBottom, x, BandBottom + 2);
    }

    // Tab stops: left tabs drawn as an "L".
    p.setPen(QPen(pal.color(QPalette::WindowText), 2));
    for (int i = 0; i < m_tabs.size(); ++i) {
        // The tab held off the ruler is not drawn, so it shows as already removed.
        if (m_dragItem == Item::Tab && i == m_dragTab && m_dragRemoving)
            continue;
        const int x = xForTextCm(m_tabs.at(i));
        p.drawLine(x, 11, x, 17);
        p.drawLine(x, 17, x + 5, 17);
    }

    // Indent markers: first line above, hanging below with the left indent box.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(pal.color(QPalette::Shadow), 1));
    p.setBrush(pal.color(QPalette::Button));
    const int fx = xForTextCm(m_leftIndent + m_firstIndent);
    QPainterPath first;
    first.moveTo(fx - MarkerHalf + 0.5, 1.5);
    first.lineTo(fx + MarkerHalf + 0.5, 1.5);
    first.lineTo(fx + 0.5, 8.5);
    first.closeSubpath();
    p.drawPath(first);
    const int lx = xForTextCm(m_leftIndent);
    QPainterPath hanging;
    hanging.moveTo(lx + 0.5, 11.5);
    hanging.lineTo(lx + MarkerHalf + 0.5, 17.5);
    hanging.lineTo(lx - MarkerHalf + 0.5, 17.5);
    hanging.closeSubpath();
    p.drawPath(hanging);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The left-indent box is drawn without antialiasing so its edges fall on whole pixels.
    p.drawRect(lx - MarkerHalf, 18, 2 * MarkerHalf, 5);
}

} // namespace kelp::gui
