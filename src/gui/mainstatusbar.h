#pragma once

#include <QStatusBar>

class QLabel;

namespace kelp::gui {

// The main window's status bar: four panels of fixed widths. Panel 0 shows the long part
// of the hint under the mouse, panel 1 the node position, panel 2 the caret position in
// the page; panel 3 is kept empty.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);

    // Widens a panel beyond its usual width when the font makes a typical text longer,
    // so that text is never cut off.
    void reserveWidth(int panel, const QString &sample);

    // "ノード位置：%4d / %4d": each number right-aligned in four places.
    static QString nodePositionText(int position, int count);

private:
    QWidget *m_strip;
    QLabel *m_panels[4];
};

} // namespace kelp::gui
