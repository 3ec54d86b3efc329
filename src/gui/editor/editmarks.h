#pragma once

#include <functional>

#include "gui/editor/editmark.h"

class QWidget;

namespace kelp::gui {

// The five layout marks of the page editor. The marks start disabled with their default
// texts; the settings switch and colour them.
class TEditMarks
{
public:
    // control is repainted whenever a mark changes.
    explicit TEditMarks(QWidget &control);

    TEditMark &eofMark() { return m_eof; } // just past the last character
    TEditMark &crlfMark() { return m_crlf; } // each paragraph end
    TEditMark &lineMark() { return m_line; } // each line break inside a paragraph
    TEditMark &tabMark() { return m_tab; } // each tab
    TEditMark &spaceMark() { return m_space; } // each ideographic space U+3000
    const TEditMark &eofMark() const { return m_eof; }
    const TEditMark &crlfMark() const { return m_crlf; }
    const TEditMark &lineMark() const { return m_line; }
    const TEditMark &tabMark() const { return m_tab; }
    const TEditMark &spaceMark() const { return m_space; }

    bool anyEnabled() const;
    void invalidate();
    // Called after any mark changes (the control shows hidden text while marks are on).
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    QWidget &m_control;
    TEditMark m_eof;
    TEditMark m_crlf;
    TEditMark m_line;
    TEditMark m_tab;
    TEditMark m_space;
    std::function<void()> m_changed;
};

} // namespace kelp::gui
