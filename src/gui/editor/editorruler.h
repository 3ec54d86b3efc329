#pragma once

#include <QList>
#include <QWidget>

namespace kelp::gui {

// The editor pane's ruler, in centimetres: the page's left and right margins, the
// first-line, hanging and left indent markers of the paragraph under the caret and its
// tab stops. Indents and tabs count from the left margin; the first-line indent counts
// from the left indent, as paragraphs keep it. Dragging a marker reports the item's
// position for the guide line over the page; dragging a tab off the ruler removes it, and
// a click on the empty strip below the scale adds one.
class EditorRuler : public QWidget
{
    Q_OBJECT

public:
    enum class Item { None, LeftMargin, RightMargin, FirstIndent, HangingIndent, LeftIndent, Tab };

    static constexpr double PageWidthCm = 21.0;

    explicit EditorRuler(QWidget *parent = nullptr);

    double leftMargin() const { return m_leftMargin; }
    double rightMargin() const { return m_rightMargin; }
    void setLeftMargin(double cm);
    void setRightMargin(double cm);

    double firstIndent() const { return m_firstIndent; }
    double leftIndent() const { return m_leftIndent; }
    double rightIndent() const { return m_rightIndent; }
    void setIndents(double first, double left, double right);

    QList<double> tabs() const { return m_tabs; }
    void setTabs(const QList<double> &tabs);

    // Margins, indents and tabs snap to the ruler's grid while dragged.
    void setSnap(bool snap) { m_snap = snap; }
    bool snap() const { return m_snap; }

    double pixelsPerCm() const;
    // Ruler x of a position counted from the left margin.
    int xForTextCm(double cm) const;
    // Where an item sits (its hit box), for the ruler's own use and for tests.
    QRect itemRect(Item item, int tabIndex = -1) const;

    QSize sizeHint() const override;

signals:
    void marginsChanged();
    void indentsChanged();
    void tabsChanged();
    // Dragging: the item's ruler x at the start and on every move; removing is set while
    // a tab is held off the ruler.
    void itemSelected(int x);
    void itemMoved(int x, bool removing);
    void itemReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    Item hitTest(const QPoint &pos, int *tabIndex) const;
    int xForPageCm(double cm) const;
    double pageCmForX(double x) const;
    int textLeftX() const;
    int textRightX() const;
    int itemX() const;

    double m_leftMargin = 0.5;
    double m_rightMargin = 7.0;
    double m_firstIndent = 0;
    double m_leftIndent = 0;
    double m_rightIndent = 0;
    QList<double> m_tabs;
    bool m_snap = true;

    Item m_dragItem = Item::None;
    int m_dragTab = -1;
    bool m_dragRemoving = false;
    bool m_dragChanged = false;
};

} // namespace kelp::gui
