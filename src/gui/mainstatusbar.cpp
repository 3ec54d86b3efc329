#include "gui/mainstatusbar.h"

#include <QLabel>

namespace kelp::gui {

MainStatusBar::MainStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    static const int widths[4] = {280, 150, 188, 50};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        // The node position is padded with blanks to stay in place as it counts.
        if (i == 1)
            m_panels[i]->setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
        addWidget(m_panels[i]);
    }
    reserveWidth(1, nodePositionText(9999, 9999));
}

QString MainStatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < 4 ? m_panels[panel]->text() : QString();
}

void MainStatusBar::setPanelText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 4 && m_panels[panel]->text() != text)
        m_panels[panel]->setText(text);
}

void MainStatusBar::reserveWidth(int panel, const QString &sample)
{
    if (panel < 0 || panel >= 4)
        return;
    QLabel *label = m_panels[panel];
    const QMargins margins = label->contentsMargins();
    const int needed = label->fontMetrics().horizontalAdvance(sample) + margins.left()
        + margins.right() + 2 * label->margin() + 2 * label->frameWidth() + 4;
    if (needed > label->width())
        label->setFixedWidth(needed);
}

QString MainStatusBar::nodePositionText(int position, int count)
{
    return QString::asprintf("ノード位置：%4d / %4d", position, count);
}

} // namespace kelp::gui
