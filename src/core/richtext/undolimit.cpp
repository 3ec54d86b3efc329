/*
 * Caps how many undo steps are reachable by keeping m_floor, the stack size below which undo
 * stops; undoSteps is the stack size less the floor. Redo is not limited.
 */
#include "core/richtext/undolimit.h"

#include <QTextDocument>

namespace kelp::richtext {

UndoLimit::UndoLimit(QTextDocument &doc, int steps) : QObject(&doc), m_doc(doc), m_steps(steps)
{
    connect(&doc, &QTextDocument::undoCommandAdded, this, &UndoLimit::onCommandAdded);
    // setPlainText, setHtml and clear() empty Qt's stacks behind our back.
    connect(&doc, &QTextDocument::undoAvailable, this, [this](bool available) {
        // A stack the document emptied restarts the floor at zero.
        if (!available && m_doc.availableUndoSteps() == 0)
            m_floor = 0;
    });
}

void UndoLimit::onCommandAdded()
{
    const int steps = m_doc.availableUndoSteps();
    if (steps < m_floor)
        m_floor = steps; // the stack was cleared and refilled meanwhile
    // Raises the floor so at most m_steps stay reachable: with 100 allowed and 105 on the stack,
    // the floor becomes 5.
    if (steps - m_floor > m_steps)
        m_floor = steps - m_steps;
}

int UndoLimit::undoSteps() const
{
    return qMax(0, m_doc.availableUndoSteps() - m_floor);
}

bool UndoLimit::canUndo() const
{
    return undoSteps() > 0;
}

bool UndoLimit::canRedo() const
{
    return m_doc.isRedoAvailable();
}

void UndoLimit::undo()
{
    if (canUndo())
        m_doc.undo();
}

void UndoLimit::redo()
{
    if (canRedo())
        m_doc.redo();
}

void UndoLimit::clear()
{
    m_doc.clearUndoRedoStacks();
    m_floor = 0;
}

} // namespace kelp::richtext
