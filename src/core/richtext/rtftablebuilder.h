#pragma once

#include <vector>

#include <QList>

class QTextCursor;
class QTextTable;

namespace kelp::richtext {

// Builds QTextTables from RTF's flat table form: paragraphs marked \intbl (nested ones
// \itapN) whose cells end with \cell (\nestcell) and rows with \row (\nestrow). Tables,
// rows and cells are made when something is put into them, so a row definition with no
// row, or a row that never ends, costs nothing; cells beyond the columns made so far add
// columns.
class RtfTableBuilder
{
public:
    int depth() const { return int(m_levels.size()); }

    // Puts the cursor where the content of a paragraph at table depth `depth` goes:
    // leaves inner tables, makes missing ones and, unless advance is false, moves to the
    // next cell or row. Returns true when the cursor moved to a fresh place (a new cell,
    // or the block after a table).
    bool prepare(QTextCursor &cursor, int depth, bool advance = true);

    // The current cell of the innermost table has ended; the next content goes to the
    // next cell.
    void endCell();
    // The current row of the innermost table has ended.
    void endRow();

    // \trowd starts a row definition, \cellxN adds a cell's right edge (twips).
    void startRowDefinition() { m_cellEdges.clear(); }
    void addCellEdge(int twips) { m_cellEdges.append(twips); }

private:
    struct Level
    {
        QTextTable *table = nullptr;
        int row = 0;
        int column = 0;
        bool cellEnded = false;
        bool rowEnded = false;
    };
    std::vector<Level> m_levels;
    QList<int> m_cellEdges;
};

} // namespace kelp::richtext
