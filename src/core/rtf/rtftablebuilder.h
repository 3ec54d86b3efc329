#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QList>
#include <QTextLength>

class QByteArrayView;
class QTextCursor;
class QTextTable;
class QTextTableCellFormat;

namespace kelp::richtext {

// How many table rows the outermost table still needs, read ahead in the RTF that follows
// (`rest`, from inside the current row): each row that ends with \row takes one, or as many
// as its cells fill at `columns` a row, and the count stops where a paragraph outside the
// table follows a row, or at `limit`. An estimate only: the builder keeps working when it
// is wrong, it just makes or removes rows it did not expect.
int tableRowsAhead(QByteArrayView rest, int limit, int columns);

// Builds QTextTables from RTF's flat table form: paragraphs marked \intbl (nested ones
// \itapN) whose cells end with \cell (\nestcell) and rows with \row (\nestrow). Tables,
// rows and cells are made when something is put into them, so a row definition with no
// row, or a row that never ends, costs nothing; cells beyond the columns made so far add
// columns.
class RtfTableBuilder
{
public:
    int depth() const { return int(m_levels.size()); }

    // Tells how many rows the outermost table still needs (see tableRowsAhead), so that
    // rows are made as many as are needed: Qt lays out a table's grid again after every
    // change to its rows and removes rows at the square of their cells.
    void setRowsAhead(std::function<int(int limit)> rowsAhead)
    {
        m_rowsAhead = std::move(rowsAhead);
    }
    static constexpr int kMaxColumns = 64;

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
    // The page has ended: cells still to be merged are merged.
    void finish();

    // How a cell of the row definition takes part in a merge: \clmgf and \clvmgf start one
    // across and down, \clmrg and \clvmrg mark the cells it covers.
    enum Merge : unsigned char {
        MergeFirst = 1,
        Merged = 2,
        VMergeFirst = 4,
        VMerged = 8,
    };

    // \trowd starts a row definition, \trgaphN gives half the space between cells (the
    // cell padding, twips), merge words describe the next cell and \cellxN ends it with its
    // right edge (twips).
    void startRowDefinition();
    void setGap(int twips) { m_gap = qBound(0, twips, 1 << 16); }
    // \trrhN: the row at least N twips high, or exactly -N when negative; \trleftN: where
    // the row starts, the left of its first cell; \trpadd* the padding of its cells on one
    // side (0 top, 1 left, 2 bottom, 3 right), used when \trpaddf* gives its unit as twips
    // (3), in place of \trgaph left and right and of none above and below.
    void setRowHeight(int twips) { m_row.height = qBound(-(1 << 16), twips, 1 << 16); }
    void setRowLeft(int twips) { m_row.left = qBound(-(1 << 16), twips, 1 << 16); }
    void setRowPadding(int side, int twips)
    {
        if (side >= 0 && side < 4)
            m_row.padding[side] = qBound(0, twips, 1 << 16);
    }
    void setRowPaddingUnit(int side, int unit)
    {
        if (side >= 0 && side < 4)
            m_row.paddingUnit[side] = unit;
    }
    void setCellMerge(Merge merge) { m_nextMerge |= merge; }
    void addCellEdge(int twips);

    // Borders and shading of the row definition. A side word (\clbrdrt... for the next
    // cell, \trbrdrt... for the row: 0-3 cell top, left, bottom, right; 4-9 row top, left,
    // bottom, right, inner horizontal, inner vertical) makes the following border words
    // describe it; a paragraph border word ends that. A side drawn by no word has no line
    // (\brdrnone and \brdrtbl neither).
    void setBorderSide(int side);
    void endBorderSide() { m_side = -1; }
    void setBorderLine(bool line);
    void setBorderWidth(int twips);
    void setBorderColor(const QColor &color);
    void setCellShadingColor(const QColor &color) { m_next.shading = color; }
    void setCellShading(int hundredthsPercent)
    {
        m_next.shadingPercent = qBound(0, hundredthsPercent, 10000);
    }
    void setCellPatternColor(const QColor &color) { m_next.pattern = color; }

private:
    // What a row definition says of the row as a whole.
    struct RowDefinition
    {
        int height = 0;
        int left = 0;
        int padding[4] = {0, 0, 0, 0};
        int paddingUnit[4] = {0, 0, 0, 0};
        int gap = -1;
    };
    struct Side
    {
        bool line = false;
        int width = 0; // twips; 0 as thin as can be drawn
        QColor color;
    };
    struct Cell
    {
        int edge = 0;
        unsigned char merge = 0;
        bool hasLook = false; // a border or shading word was given for it
        Side sides[4]; // top, left, bottom, right
        QColor shading;
        int shadingPercent = 0;
        QColor pattern;
    };
    // A merge down in progress: merged once it ends, so that a long one costs one merge.
    struct MergeDown
    {
        int from = -1;
        int to = -1;
        int span = 1;
    };
    struct Level
    {
        QTextTable *table = nullptr;
        int row = 0;
        int firstRow = 0; // of the RTF row: a row of more cells than columns takes more
        int column = 0;
        bool cellEnded = false;
        bool rowEnded = false;
        QList<Cell> cells; // definition of the current row, for the outermost table
        RowDefinition definition; // ... and what it says of the row
        bool widthsGiven = false;
        QList<MergeDown> down; // per column
        bool endExpected = false; // the last look ahead saw the table end
        int misses = 0; // times the table went on after that
    };
    int rowsToAdd(Level &level);
    void mergeRow(Level &level, const QList<Cell> &cells);
    void applyLook(Level &level, const QList<Cell> &cells, const RowDefinition &row);
    void applyCellLook(
        QTextTableCellFormat &format, const Cell &cell, int column, int columns) const;
    static QList<QTextLength> columnWidths(const QList<Cell> &cells, int rowLeft, int columns);
    RowDefinition currentRow() const
    {
        RowDefinition r = m_row;
        r.gap = m_gap;
        return r;
    }
    static void endMergeDown(Level &level, int column);
    // Leaves the innermost table: pending merges are made and rows made ahead removed.
    void closeLevel();

    std::vector<Level> m_levels;
    QList<Cell> m_cells;
    Cell m_next; // borders and shading of the cell being defined
    Side m_rowSides[6];
    bool m_rowHasLook = false;
    int m_side = -1; // the side border words describe
    unsigned char m_nextMerge = 0;
    int m_gap = -1; // none given
    RowDefinition m_row;
    std::function<int(int)> m_rowsAhead;
};

} // namespace kelp::richtext
