#pragma once

#include <QObject>

class QTextDocument;

namespace kelp::richtext {

// Holds a document's undo to the last 100 steps, as the page editor promises. Qt cannot
// drop the oldest steps of a QTextDocument, so the limit is a floor below which undo
// stops: older steps stay in memory until the history is cleared (every page change
// clears it) but can no longer be reached.
class UndoLimit : public QObject
{
    Q_OBJECT

public:
    static constexpr int Steps = 100;

    explicit UndoLimit(QTextDocument &doc, int steps = Steps);

    bool canUndo() const;
    bool canRedo() const;
    // Each does nothing when it cannot.
    void undo();
    void redo();
    // Forgets the whole history (and the floor with it).
    void clear();
    // Undo steps within reach.
    int undoSteps() const;

private:
    void onCommandAdded();

    QTextDocument &m_doc;
    int m_steps;
    int m_floor = 0;
};

} // namespace kelp::richtext
