#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSizeF>

class QTextEdit;
class QWidget;

namespace kelp::gui {

// Resizing a picture in the page by its handles: a click on a picture selects it and
// shows eight handles around it; dragging one changes the size the page shows it at
// (Shift keeps the picture's proportions). Only the shown size changes, so the writer
// gives the picture's own bytes back with new goal size words.
class PictureResizer : public QObject
{
    Q_OBJECT

public:
    explicit PictureResizer(QTextEdit *editor);

    // The picture with handles, by its position in the document; -1 for none.
    int selectedPicture() const { return m_position; }
    // The picture's rectangle in viewport coordinates; empty when none is selected.
    QRect pictureRect() const;
    // The eight handles in viewport coordinates, corners first (top left, top right,
    // bottom right, bottom left), then the edge middles (top, right, bottom, left).
    QList<QRect> handleRects() const;

signals:
    // A double click on an embedded object (not a plain picture) at that position.
    void objectActivated(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect rectAt(int position) const;
    int pictureAt(const QPoint &viewportPos) const;
    void select(int position);
    void resizeTo(const QSizeF &size);

    QTextEdit *m_editor;
    QWidget *m_overlay;
    int m_position = -1;
    int m_dragHandle = -1;
    QPoint m_dragStart;
    QRect m_startRect;
    QRect m_dragRect;
};

} // namespace kelp::gui
