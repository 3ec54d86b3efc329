/*
 * Keeps its own count of the undo steps within reach beside the QTextDocument's stacks. Each added
 * undo command and each redo raise the count, up to the limit. Each undo lowers it, and clear() or
 * an emptied Qt stack sets it back to zero.
 */
#include "core/page/undolimit.h"

#include <QTextDocument>

namespace kelp::richtext {

UndoLimit::UndoLimit(QTextDocument &doc, int steps) : QObject(&doc), m_doc(doc), m_steps(steps)
{
    connect(&doc, &QTextDocument::undoCommandAdded, this,
        [this] { m_reach = qMin(m_reach + 1, m_steps); });
    // setPlainText, clear() and the like empty Qt's stacks behind our back.
    connect(&doc, &QTextDocument::undoAvailable, this, [this](bool available) {
        if (!available)
            m_reach = 0;
    });
}

bool UndoLimit::canRedo() const
{
    return m_doc.isRedoAvailable();
}

void UndoLimit::undo(QTextCursor *cursor)
{
    // Once the count reaches zero, undo stops even if Qt still holds older steps.
    if (!canUndo() || !m_doc.isUndoAvailable())
        return;
    --m_reach;
    m_doc.undo(cursor);
}

void UndoLimit::redo(QTextCursor *cursor)
{
    if (!canRedo())
        return;
    m_doc.redo(cursor);
    m_reach = qMin(m_reach + 1, m_steps);
}

void UndoLimit::clear()
{
    m_doc.clearUndoRedoStacks();
    m_reach = 0;
}

} // namespace kelp::richtext
