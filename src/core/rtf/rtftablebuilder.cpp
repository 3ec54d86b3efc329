#include "core/rtf/rtftablebuilder.h"

#include "core/rtf/rtftokenizer.h"

#include <cmath>

#include <QByteArrayView>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableCellFormat>

namespace kelp::richtext {

namespace {

// Nested tables could otherwise make the document as deep as the input.
constexpr int kMaxDepth = 16;
// Columns come from the input. Qt lays out a table's whole grid again for every column
// added, so a row of more cells goes on in the next table row: every cell is kept, and a
// row of n cells costs n, not n squared.
constexpr int kMaxColumns = RtfTableBuilder::kMaxColumns;
// Qt lays out a table's whole grid again after every change to its rows, and rows added at
// once cost the square of their cells. Rows are therefore added in batches that grow as
// the square root of the table: a table of n rows costs about sqrt(n) grid layouts. Where
// the look ahead is not used (nested tables) or has been wrong too often, the rows left
// over go when the table ends (removing rows costs the removed cells times the table's).
int rowBatch(int rows)
{
    return qMax(16, 4 * int(std::sqrt(double(rows))));
}
constexpr int kMaxMisses = 4;

bool isWord(const RtfToken &t, const char *word)
{
    return t.text == QByteArrayView(word);
}

} // namespace

int tableRowsAhead(QByteArrayView rest, int limit, int columns)
{
    columns = qMax(1, columns);
    RtfTokenizer tokens(rest);
    int rows = 0;
    qint64 cells = 0;
    bool afterRow = false; // a row has ended; what follows decides whether the table goes on
    bool pard = false; // ... and a paragraph has been reset since
    int depth = 0;
    int skipFrom = -1; // depth of a "{\*" group being stepped over
    bool groupJustStarted = false;
    for (;;) {
        const RtfToken t = tokens.next();
        const bool started = groupJustStarted;
        groupJustStarted = false;
        switch (t.kind) {
        case RtfToken::End:
            return rows;
        case RtfToken::GroupStart:
            ++depth;
            groupJustStarted = true;
            continue;
        case RtfToken::GroupEnd:
            if (skipFrom >= 0 && depth <= skipFrom)
                skipFrom = -1;
            --depth;
            continue;
        case RtfToken::ControlSymbol:
            if (t.symbol == '*' && started && skipFrom < 0)
                skipFrom = depth;
            continue;
        case RtfToken::Text:
            if (skipFrom < 0 && afterRow && pard)
                return rows; // text of a paragraph outside the table
            continue;
        case RtfToken::HexByte:
            if (skipFrom < 0 && afterRow && pard)
                return rows;
            continue;
        case RtfToken::ControlWord:
            break;
        }
        if (isWord(t, "bin")) {
            tokens.readBinary(t.hasParam ? t.param : 0);
            continue;
        }
        if (skipFrom >= 0)
            continue;
        if (isWord(t, "cell")) {
            ++cells;
            afterRow = false;
        } else if (isWord(t, "row")) {
            rows += int(qMax<qint64>(1, (cells + columns - 1) / columns));
            cells = 0;
            if (rows >= limit)
                return limit;
            afterRow = true;
            pard = false;
        } else if (afterRow) {
            if (isWord(t, "pard"))
                pard = true;
            else if (isWord(t, "intbl") || isWord(t, "trowd") || isWord(t, "itap"))
                afterRow = false;
            else if (pard && (isWord(t, "par") || isWord(t, "sect") || isWord(t, "page")))
                return rows;
        }
    }
}

int RtfTableBuilder::rowsToAdd(Level &l)
{
    const int batch = rowBatch(l.table->rows());
    if (m_levels.size() != 1 || !m_rowsAhead || l.misses >= kMaxMisses)
        return batch;
    // The look ahead keeps the rows made from being more than the table needs, so that none
    // has to be removed.
    const int ahead = m_rowsAhead(batch);
    if (ahead >= batch) {
        l.endExpected = false;
        return batch;
    }
    if (l.endExpected)
        ++l.misses;
    l.endExpected = true;
    return qMax(1, ahead);
}

bool RtfTableBuilder::prepare(QTextCursor &cursor, int depth, bool advance)
{
    depth = qBound(0, depth, kMaxDepth);
    bool moved = false;
    while (int(m_levels.size()) > depth) {
        QTextTable *t = m_levels.back().table;
        closeLevel();
        cursor.setPosition(t->lastPosition() + 1);
        moved = true;
    }
    while (int(m_levels.size()) < depth) {
        if (!m_levels.empty())
            prepare(cursor, int(m_levels.size()));
        Level level;
        QTextTableFormat format;
        format.setCellSpacing(0);
        // A nested row is defined after its cells: its padding is set when it ends.
        format.setCellPadding(m_levels.empty() && m_gap >= 0 ? m_gap / 15.0 : 4);
        // Lines are the cells' own, as their border words give them.
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        int columns = 1;
        if (m_levels.empty())
            level.cells = m_cells;
        if (m_levels.empty() && !m_cells.isEmpty()) {
            // Cell edges give the widths of the first row's cells, in twips; kept in
            // pixels at 96 dpi like every other length of the document.
            columns = int(qMin<qsizetype>(m_cells.size(), kMaxColumns));
            QList<QTextLength> widths;
            int left = 0;
            for (int i = 0; i < columns; ++i) {
                const int edge = m_cells.at(i).edge;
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
        l.firstRow = l.row;
        l.column = 0;
        if (m_levels.size() == 1)
            l.cells = m_cells;
        if (l.row >= l.table->rows())
            l.table->appendRows(rowsToAdd(l));
        cursor = l.table->cellAt(l.row, 0).firstCursorPosition();
        moved = true;
    } else if (l.cellEnded) {
        l.cellEnded = false;
        if (l.column + 1 < kMaxColumns) {
            ++l.column;
            if (l.column >= l.table->columns())
                l.table->appendColumns(1);
        } else {
            ++l.row;
            l.column = 0;
            if (l.row >= l.table->rows())
                l.table->appendRows(rowsToAdd(l));
        }
        cursor = l.table->cellAt(l.row, l.column).firstCursorPosition();
        moved = true;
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
    if (m_levels.empty())
        return;
    Level &l = m_levels.back();
    // The outermost row was defined before its cells (a nested row's definition may have
    // come since); a nested row is defined just before it ends.
    const bool outermost = m_levels.size() == 1;
    if (!outermost && l.row == 0 && m_gap >= 0) {
        QTextTableFormat format = l.table->format();
        format.setCellPadding(m_gap / 15.0);
        l.table->setFormat(format);
    }
    applyLook(l, outermost ? l.cells : m_cells);
    mergeRow(l, outermost ? l.cells : m_cells);
    l.rowEnded = true;
    l.cellEnded = false;
}

void RtfTableBuilder::startRowDefinition()
{
    m_cells.clear();
    m_nextMerge = 0;
    m_gap = -1;
    m_next = Cell();
    for (Side &s : m_rowSides)
        s = Side();
    m_rowHasLook = false;
    m_side = -1;
}

void RtfTableBuilder::addCellEdge(int twips)
{
    m_next.edge = twips;
    m_next.merge = m_nextMerge;
    if (m_next.shading.isValid() || m_next.shadingPercent > 0)
        m_next.hasLook = true;
    if (m_cells.size() < kMaxColumns)
        m_cells.append(m_next);
    m_next = Cell();
    m_nextMerge = 0;
    m_side = -1;
}

void RtfTableBuilder::setBorderSide(int side)
{
    m_side = side >= 0 && side < 10 ? side : -1;
    if (m_side >= 0 && m_side < 4)
        m_next.hasLook = true;
    else if (m_side >= 4)
        m_rowHasLook = true;
}

void RtfTableBuilder::setBorderLine(bool line)
{
    if (m_side >= 0)
        (m_side < 4 ? m_next.sides[m_side] : m_rowSides[m_side - 4]).line = line;
}

void RtfTableBuilder::setBorderWidth(int twips)
{
    if (m_side >= 0)
        (m_side < 4 ? m_next.sides[m_side] : m_rowSides[m_side - 4]).width = qBound(0, twips, 1000);
}

void RtfTableBuilder::setBorderColor(const QColor &color)
{
    if (m_side >= 0)
        (m_side < 4 ? m_next.sides[m_side] : m_rowSides[m_side - 4]).color = color;
}

void RtfTableBuilder::applyLook(Level &l, const QList<Cell> &cells)
{
    QTextTable *table = l.table;
    if (!m_rowHasLook) {
        bool any = false;
        for (const Cell &c : cells)
            any = any || c.hasLook;
        if (!any) {
            // \trgaph is the space left and right of a cell's text; above and below it
            // there is none (Qt's table padding would add it on all four sides).
            const int row = l.firstRow;
            const int columns = int(qMin<qsizetype>(cells.size(), table->columns()));
            for (int c = 0; c < columns && row < table->rows(); ++c) {
                QTextTableCell cell = table->cellAt(row, c);
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setTopPadding(0);
                f.setBottomPadding(0);
                cell.setFormat(f);
            }
            return;
        }
    }
    const int row = l.firstRow;
    const int columns = int(qMin<qsizetype>(cells.size(), table->columns()));
    if (row >= table->rows())
        return;
    for (int c = 0; c < columns; ++c) {
        const Cell &cell = cells.at(c);
        // A side the cell does not describe takes the row's: its outer edges or the lines
        // between cells.
        const Side sides[4] = {
            cell.sides[0].line ? cell.sides[0] : m_rowSides[0],
            cell.sides[1].line ? cell.sides[1] : (c == 0 ? m_rowSides[1] : m_rowSides[5]),
            cell.sides[2].line ? cell.sides[2] : m_rowSides[2],
            cell.sides[3].line ? cell.sides[3] : (c == columns - 1 ? m_rowSides[3] : m_rowSides[5]),
        };
        QTextTableCellFormat f = table->cellAt(row, c).format().toTableCellFormat();
        f.setTopPadding(0);
        f.setBottomPadding(0);
        const auto border = [](const Side &s) { return s.line ? qMax(1.0, s.width / 15.0) : 0.0; };
        const auto style = [](const Side &s) {
            return s.line ? QTextFrameFormat::BorderStyle_Solid
                          : QTextFrameFormat::BorderStyle_None;
        };
        const auto brush
            = [](const Side &s) { return QBrush(s.color.isValid() ? s.color : QColor(Qt::black)); };
        f.setTopBorder(border(sides[0]));
        f.setTopBorderStyle(style(sides[0]));
        f.setTopBorderBrush(brush(sides[0]));
        f.setLeftBorder(border(sides[1]));
        f.setLeftBorderStyle(style(sides[1]));
        f.setLeftBorderBrush(brush(sides[1]));
        f.setBottomBorder(border(sides[2]));
        f.setBottomBorderStyle(style(sides[2]));
        f.setBottomBorderBrush(brush(sides[2]));
        f.setRightBorder(border(sides[3]));
        f.setRightBorderStyle(style(sides[3]));
        f.setRightBorderBrush(brush(sides[3]));
        if (cell.shading.isValid() && cell.shadingPercent == 0) {
            f.setBackground(cell.shading);
        } else if (cell.shadingPercent > 0) {
            // A pattern colour over the background colour at the given share.
            const QColor back = cell.shading.isValid() ? cell.shading : QColor(Qt::white);
            const QColor fore = cell.pattern.isValid() ? cell.pattern : QColor(Qt::black);
            const double share = cell.shadingPercent / 10000.0;
            const auto mix = [share](int b, int f) { return qRound(b + (f - b) * share); };
            f.setBackground(QColor(mix(back.red(), fore.red()), mix(back.green(), fore.green()),
                mix(back.blue(), fore.blue())));
        }
        table->cellAt(row, c).setFormat(f);
    }
}

void RtfTableBuilder::mergeRow(Level &l, const QList<Cell> &cells)
{
    // Covered cells are cells of their own in RTF, empty as a rule: they are read as such and
    // merged when their row (or, down, the last row of the merge) has ended, so that what
    // they hold is kept.
    QTextTable *table = l.table;
    const int row = l.firstRow;
    if (row >= table->rows())
        return;
    const int columns = int(qMin<qsizetype>(cells.size(), table->columns()));
    if (l.down.size() < table->columns())
        l.down.resize(table->columns());
    for (int c = 0; c < columns; ++c) {
        const unsigned char merge = cells.at(c).merge;
        if (merge & Merged)
            continue; // part of the cell on its left
        int span = 1;
        if (merge & MergeFirst) {
            while (c + span < columns && (cells.at(c + span).merge & Merged))
                ++span;
        }
        MergeDown &down = l.down[c];
        if ((merge & VMerged) && down.from >= 0) {
            down.to = row;
            continue;
        }
        endMergeDown(l, c);
        if (merge & VMergeFirst)
            l.down[c] = {row, row, span};
        if (span > 1)
            table->mergeCells(row, c, 1, span);
    }
    for (int c = columns; c < l.down.size(); ++c)
        endMergeDown(l, c);
}

void RtfTableBuilder::endMergeDown(Level &l, int column)
{
    if (column >= l.down.size())
        return;
    const MergeDown down = l.down.at(column);
    l.down[column] = MergeDown();
    if (down.from >= 0 && down.to > down.from)
        l.table->mergeCells(down.from, column, down.to - down.from + 1, down.span);
}

void RtfTableBuilder::finish()
{
    while (!m_levels.empty())
        closeLevel();
}

void RtfTableBuilder::closeLevel()
{
    Level &l = m_levels.back();
    for (int c = 0; c < l.down.size(); ++c)
        endMergeDown(l, c);
    const int spare = l.table->rows() - l.row - 1;
    if (spare > 0)
        l.table->removeRows(l.row + 1, spare);
    m_levels.pop_back();
}

} // namespace kelp::richtext
