/*
 * Builds a status bar of four labels held in a strip widget that places them itself instead of
 * through a layout. The strip asks for the sum of the panel widths but accepts any width down to
 * zero, so the window can shrink and the last panels are cut off at its edge. setPanelText writes
 * only when the text changes. reserveWidth can widen a panel afterwards and lays the strip out
 * again.
 */
#include "gui/mainstatusbar.h"

#include <QLabel>

#include <algorithm>

namespace kelp::gui {

namespace {

// The panels stand side by side at their own widths and are cut off at the window's
// edge, as fixed status panels are, instead of holding the window at their total width.
class PanelStrip : public QWidget
{
public:
    explicit PanelStrip(QWidget *parent) : QWidget(parent) { }

    // Sums each panel's current width plus the spacing. With the starting widths this is
    // 280+150+188+50 = 668, plus 4×2 = 676. The height is that of the tallest panel.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const QWidget *panel : panels()) {
            width += panel->width() + Spacing;
            height = std::max(height, panel->sizeHint().height());
        }
        return {width, height};
    }
    // A minimum width of zero is what lets the window grow narrower than the panels.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // Places the panels left to right at their own widths and the strip's full height.
    // updateGeometry makes the bar ask for sizeHint again after a panel has been widened.
    void place()
    {
        int x = 0;
        for (QWidget *panel : panels()) {
            panel->setGeometry(x, 0, panel->width(), height());
            x += panel->width() + Spacing;
        }
        updateGeometry();
    }

protected:
    // Placing again on resize lets the panels take the strip's new height.
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    static constexpr int Spacing = 2;
    QList<QLabel *> panels() const
    {
        // Direct children only, so nothing nested inside a label is counted. Qt returns children
        // in the order they were added, which puts panel 0 first.
        return findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    auto *strip = new PanelStrip(this);
    m_strip = strip;
    // These are only the starting widths; reserveWidth may widen a panel later but never narrows
    // one.
    static const int widths[4] = {280, 150, 188, 50};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(strip);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        // The node position is padded with blanks to stay in place as it counts.
        if (i == 1)
            m_panels[i]->setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
    }
    addWidget(strip, 1);
    // 9999 is the widest value %4d keeps to four places, so panel 1 is widened once here if the
    // chosen font needs more room.
    reserveWidth(1, nodePositionText(9999, 9999));
}

QString MainStatusBar::panelText(int panel) const
{
    // A panel index outside 0..3 gives an empty string instead of failing.
    return panel >= 0 && panel < 4 ? m_panels[panel]->text() : QString();
}

void MainStatusBar::setPanelText(int panel, const QString &text)
{
    // Skipping unchanged text avoids a repaint each time the same position is written again.
    if (panel >= 0 && panel < 4 && m_panels[panel]->text() != text)
        m_panels[panel]->setText(text);
}

void MainStatusBar::reserveWidth(int panel, const QString &sample)
{
    if (panel < 0 || panel >= 4)
        return;
    QLabel *label = m_panels[panel];
    const QMargins margins = label->contentsMargins();
    // The width is the text's advance plus the left and right margins, twice the label margin,
    // twice the frame width, and 4 more. The panel only grows when that sum is larger than its
    // current width.
    const int needed = label->fontMetrics().horizontalAdvance(sample) + margins.left()
        + margins.right() + 2 * label->margin() + 2 * label->frameWidth() + 4;
    if (needed > label->width()) {
        label->setFixedWidth(needed);
        static_cast<PanelStrip *>(m_strip)->place();
    }
}

QString MainStatusBar::nodePositionText(int position, int count)
{
    // For example, (12, 340) gives "ノード位置：  12 /  340". A number above 9999 takes more than four
    // places and lengthens the text.
    return QString::asprintf("ノード位置：%4d / %4d", position, count);
}

} // namespace kelp::gui
