#include "core/rtf/rtftablebuilder.h"

#include "core/rtf/richtextformat.h"
#include "core/rtf/rtftokenizer.h"

#include <cmath>

#include <QByteArrayView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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
constexpr qsizetype kMaxLookAheadBytes = 4 << 20;

} // namespace

// Cell edges give the widths of a row's cells, in twips from where the row starts (\trleft);
// kept in pixels at 96 dpi like every other length of the document.
QList<QTextLength> RtfTableBuilder::columnWidths(const QList<Cell> &cells, int rowLeft, int columns)
{
    QList<QTextLength> widths;
    int left = qMax(0, qMin(rowLeft, cells.isEmpty() ? 0 : cells.first().edge));
    for (int i = 0; i < columns && i < cells.size(); ++i) {
        const int edge = cells.at(i).edge;
        widths.append(QTextLength(QTextLength::FixedLength, qMax(0, edge - left) / 15.0));
        left = qMax(left, edge);
    }
    return widths;
}

namespace {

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
        // A look ahead that finds no end soon stops: an estimate that falls short costs a
        // batch more, a look ahead over the rest of a long page for each table would cost
        // the square of the page.
        if (tokens.position() > kMaxLookAheadBytes)
            return rows;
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
        // A nested row is defined after its cells: its padding and widths are set when it
        // ends.
        format.setCellPadding(m_levels.empty() && m_gap >= 0 ? m_gap / 15.0 : 0);
        // Lines are the cells' own, as their border words give them.
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        int columns = 1;
        if (m_levels.empty()) {
            level.cells = m_cells;
            level.definition = currentRow();
        }
        if (m_levels.empty() && !m_cells.isEmpty()) {
            columns = int(qMin<qsizetype>(m_cells.size(), kMaxColumns));
            // The writer puts the row at 0 (\trleft0): edges read from 0 come back as they were.
            format.setColumnWidthConstraints(columnWidths(m_cells, 0, columns));
            level.widthsGiven = true;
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
        if (m_levels.size() == 1) {
            l.cells = m_cells;
            l.definition = currentRow();
        }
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
    if (!outermost && l.row == 0) {
        QTextTableFormat format = l.table->format();
        if (m_gap >= 0)
            format.setCellPadding(m_gap / 15.0);
        // The nested row's cell edges are on the page like the outer ones: its widths are
        // as given, not shared out over the cell.
        if (!l.widthsGiven && !m_cells.isEmpty()) {
            const int columns = int(qMin<qsizetype>(m_cells.size(), l.table->columns()));
            // Writers give a nested row's \trleft and edges on the page or from the cell it
            // stands in; either way its first cell starts no further left than that cell.
            int cellLeft = 0;
            const Level &outer = m_levels.front();
            if (m_levels.size() == 2 && outer.column > 0 && outer.column <= outer.cells.size())
                cellLeft = outer.cells.at(outer.column - 1).edge;
            format.setColumnWidthConstraints(
                columnWidths(m_cells, qMax(cellLeft, m_row.left), columns));
            l.widthsGiven = true;
        }
        l.table->setFormat(format);
    }
    const RowDefinition row = outermost ? l.definition : currentRow();
    applyLook(l, outermost ? l.cells : m_cells, row);
    mergeRow(l, outermost ? l.cells : m_cells);
    l.rowEnded = true;
    l.cellEnded = false;
}

void RtfTableBuilder::startRowDefinition()
{
    m_cells.clear();
    m_nextMerge = 0;
    m_gap = -1;
    m_row = RowDefinition();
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

namespace {

// About how tall the text of a cell stands: a line per paragraph at its font's size. Row
// heights are drawn by padding the cells to them, and the page is not laid out while it
// is read.
qreal estimatedTextHeight(const QTextTableCell &cell)
{
    qreal height = 0;
    const QTextDocument *doc = cell.firstCursorPosition().document();
    const int end = cell.lastPosition();
    for (QTextBlock b = doc->findBlock(cell.firstPosition()); b.isValid() && b.position() <= end;
         b = b.next()) {
        qreal points = b.charFormat().fontPointSize();
        if (b.begin() != b.end())
            points = qMax(points, b.begin().fragment().charFormat().fontPointSize());
        height += (points > 0 ? points : 10.5) * 96 / 72 * 1.2;
    }
    return height;
}

} // namespace

void RtfTableBuilder::applyLook(Level &l, const QList<Cell> &cells, const RowDefinition &def)
{
    QTextTable *table = l.table;
    const int row = l.firstRow;
    const int columns = int(qMin<qsizetype>(cells.size(), table->columns()));
    if (row >= table->rows())
        return;
    // \trgaph is the space left and right of a cell's text; above and below it there is
    // none, unless \trpadd words say otherwise (Qt's table padding would put the same on
    // all four sides).
    qreal padding[4];
    QList<int> given;
    for (int side = 0; side < 4; ++side) {
        const bool set = def.paddingUnit[side] == 3;
        given.append(set ? def.padding[side] : -1);
        const int gap = (side == 1 || side == 3) && def.gap >= 0 ? def.gap : 0;
        padding[side] = (set ? def.padding[side] : gap) / 15.0;
    }
    const bool anyGiven = given != QList<int> {-1, -1, -1, -1};
    bool look = m_rowHasLook;
    for (const Cell &c : cells)
        look = look || c.hasLook;
    for (int c = 0; c < columns; ++c) {
        QTextTableCell tableCell = table->cellAt(row, c);
        QTextTableCellFormat f = tableCell.format().toTableCellFormat();
        f.setTopPadding(padding[0]);
        f.setLeftPadding(padding[1]);
        f.setBottomPadding(padding[2]);
        f.setRightPadding(padding[3]);
        if (anyGiven)
            f.setProperty(RowPaddingProperty, QVariant::fromValue(given));
        if (def.height != 0) {
            f.setProperty(RowHeightProperty, def.height);
            // Qt has no row heights: the cell is padded below to the height asked for.
            const qreal want = qAbs(def.height) / 15.0 - padding[0] - padding[2];
            const qreal extra = want - estimatedTextHeight(tableCell);
            if (extra > 0)
                f.setBottomPadding(padding[2] + extra);
        }
        if (look)
            applyCellLook(f, cells.at(c), c, columns);
        tableCell.setFormat(f);
    }
}

void RtfTableBuilder::applyCellLook(
    QTextTableCellFormat &f, const Cell &cell, int c, int columns) const
{
    // A side the cell does not describe takes the row's: its outer edges or the lines
    // between cells.
    const Side sides[4] = {
        cell.sides[0].line ? cell.sides[0] : m_rowSides[0],
        cell.sides[1].line ? cell.sides[1] : (c == 0 ? m_rowSides[1] : m_rowSides[5]),
        cell.sides[2].line ? cell.sides[2] : m_rowSides[2],
        cell.sides[3].line ? cell.sides[3] : (c == columns - 1 ? m_rowSides[3] : m_rowSides[5]),
    };
    const auto border = [](const Side &s) { return s.line ? qMax(1.0, s.width / 15.0) : 0.0; };
    const auto style = [](const Side &s) {
        return s.line ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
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
