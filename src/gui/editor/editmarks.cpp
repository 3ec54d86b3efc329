/*
 * Holds the five marks, each made with a back-reference to this object and its default text.
 * Invalidate, reached from every mark setter, runs the optional callback, then repaints the
 * control.
 */
#include "gui/editor/editmarks.h"

#include <QWidget>

namespace kelp::gui {

TEditMarks::TEditMarks(QWidget &control)
    : m_control(control),
      m_eof(*this, QStringLiteral("[EOF]")),
      m_crlf(*this, QStringLiteral("↓")),
      m_line(*this, QStringLiteral("←")),
      m_tab(*this, QStringLiteral(">")),
      m_space(*this, QStringLiteral("□"))
{ }

bool TEditMarks::anyEnabled() const
{
    return m_eof.enabled() || m_crlf.enabled() || m_line.enabled() || m_tab.enabled()
        || m_space.enabled();
}

void TEditMarks::invalidate()
{
    if (m_changed)
        m_changed();
    m_control.update();
}

} // namespace kelp::gui
