#pragma once

#include <QObject>

class QTextCursor;
class QTextDocument;

namespace kelp::richtext {

// Holds a document's undo to the last 100 steps, as the page editor promises. Qt cannot
// drop the oldest steps of a QTextDocument, and its own step count counts the pieces of
// a step, so the steps within reach are counted here, one per undoCommandAdded (an edit
// block or a run of merged typing). Older steps stay in memory until the history is
// cleared (every page change clears it) but can no longer be reached. Undo and redo must
// go through this object for the count to hold.
class UndoLimit : public QObject
{
    Q_OBJECT

public:
    static constexpr int Steps = 100;

    explicit UndoLimit(QTextDocument &doc, int steps = Steps);

    bool canUndo() const { return m_reach > 0; }
    bool canRedo() const;
    // Each does nothing when it cannot. A cursor given ends where the step was, as an
    // editor's caret should.
    void undo(QTextCursor *cursor = nullptr);
    void redo(QTextCursor *cursor = nullptr);
    // Forgets the whole history.
    void clear();
    // Undo steps within reach.
    int undoSteps() const { return m_reach; }

private:
    QTextDocument &m_doc;
    int m_steps;
    int m_reach = 0;
};

} // namespace kelp::richtext
