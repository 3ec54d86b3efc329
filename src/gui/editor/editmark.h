#pragma once

#include <QColor>
#include <QString>

namespace kelp::gui {

class TEditMarks;

// One kind of layout mark: whether it is painted, its colour and its text. A change
// repaints the owning editor at once; setting the value it already has does nothing.
class TEditMark
{
public:
    TEditMark(TEditMarks &owner, const QString &mark);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QString mark() const { return m_mark; }
    void setMark(const QString &mark);

private:
    TEditMarks &m_owner;
    bool m_enabled = false;
    QColor m_color = QColor(192, 192, 192); // silver, 12632256
    QString m_mark;
};

} // namespace kelp::gui
