/*
 * Setters of one layout mark: each returns early when the value is unchanged; otherwise it stores
 * the value and calls the owner's invalidate, which runs the change callback and repaints.
 */
#include "gui/editor/editmark.h"

#include "gui/editor/editmarks.h"

namespace kelp::gui {

TEditMark::TEditMark(TEditMarks &owner, const QString &mark) : m_owner(owner), m_mark(mark) { }

void TEditMark::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_owner.invalidate();
}

void TEditMark::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_owner.invalidate();
}

void TEditMark::setMark(const QString &mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    m_owner.invalidate();
}

} // namespace kelp::gui
