/*
 * Turns RTF's flat cell and row marks into nested QTextTables. m_levels holds one entry per open
 * table, innermost last, with the cell the cursor is in. endCell and endRow only set flags on the
 * innermost level; the next prepare acts on them, moving the cursor and growing the table. Cell
 * edges of the last row definition size an outermost table only when it is created.
 */
#include "core/richtext/rtftablebuilder.h"

#include <QTextCursor>
#include <QTextTable>

namespace kelp::richtext {

namespace {

// Nested tables could otherwise make the document as deep as the input.
constexpr int kMaxDepth = 16;
// Columns and rows come from the input; beyond these more cells add nothing.
constexpr int kMaxColumns = 64;

} // namespace

bool RtfTableBuilder::prepare(QTextCursor &cursor, int depth, bool advance)
{
    // Depth is clamped to 0..16, so deeper nesting goes into the sixteenth table.
    depth = qBound(0, depth, kMaxDepth);
    bool moved = false;
    while (int(m_levels.size()) > depth) {
        QTextTable *t = m_levels.back().table;
        m_levels.pop_back();
        // Just past the table's last position is the block after the table.
        cursor.setPosition(t->lastPosition() + 1);
        moved = true;
    }
    while (int(m_levels.size()) < depth) {
        // Before nesting, the outer level first moves on to its pending cell, so the inner table
        // is made there.
        if (!m_levels.empty())
            prepare(cursor, int(m_levels.size()));
        Level level;
        QTextTableFormat format;
        format.setCellSpacing(0);
        format.setCellPadding(4);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        int columns = 1;
        if (m_levels.empty() && !m_cellEdges.isEmpty()) {
            // Cell edges give the widths of the first row's cells, in twips; kept in
            // pixels at 96 dpi like every other length of the document.
            columns = int(qMin<qsizetype>(m_cellEdges.size(), kMaxColumns));
            QList<QTextLength> widths;
            int left = 0;
            for (int i = 0; i < columns; ++i) {
                const int edge = m_cellEdges.at(i);
                // Widths are the differences between successive edges, from twips to pixels at 96
                // dpi: edges 1440 and 2880 give two 96 px columns; an edge that goes backwards
                // gives 0.
                widths.append(QTextLength(QTextLength::FixedLength, qMax(0, edge - left) / 15.0));
                left = qMax(left, edge);
            }
            format.setColumnWidthConstraints(widths);
        }
        format.setAlignment(Qt::AlignLeft);
        level.table = cursor.insertTable(1, columns, format);
        m_levels.push_back(level);
        moved = true;
    }
    if (m_levels.empty() || !advance)
        return moved;
    Level &l = m_levels.back();
    if (l.rowEnded) {
        l.rowEnded = false;
        l.cellEnded = false;
        ++l.row;
        l.column = 0;
        if (l.row >= l.table->rows())
            l.table->appendRows(1);
        cursor = l.table->cellAt(l.row, 0).firstCursorPosition();
        moved = true;
    } else if (l.cellEnded) {
        l.cellEnded = false;
        // At the column cap the cell is not left, so content of later cells joins the last column.
        if (l.column + 1 < kMaxColumns) {
            ++l.column;
            if (l.column >= l.table->columns())
                l.table->appendColumns(1);
            cursor = l.table->cellAt(l.row, l.column).firstCursorPosition();
            moved = true;
        }
    }
    return moved;
}

void RtfTableBuilder::endCell()
{
    if (!m_levels.empty())
        m_levels.back().cellEnded = true;
}

void RtfTableBuilder::endRow()
{
    if (!m_levels.empty()) {
        m_levels.back().rowEnded = true;
        m_levels.back().cellEnded = false;
    }
}

} // namespace kelp::richtext
