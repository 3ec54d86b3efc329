/*
 * Handles the table control words met while reading RTF. tableWord passes row definitions, cell
 * edges, merges, borders and shading to the table builder m_tables, and turns cell and row ends
 * into endCell and endRow calls with a nesting depth. Both end calls first flush the current text
 * run. They then let m_tables.prepare set up the table at that depth, and finally mark the block
 * as ended.
 */
#include "core/rtf/rtfinterpreter.h"

#include "core/rtf/rtfkeywords.h"

// Table words: row definitions, cell and row ends (nested ones too).

namespace kelp::richtext {

bool RtfInterpreter::tableWord(RtfKey key, int value)
{
    const RtfParaState &para = m_state.para;
    switch (key) {
    case RtfKey::Cell:
        // \cell always ends a depth-1 cell: a paragraph depth above 1 gives 1, and a depth of 0 or
        // 1 is raised to 1 by qMax.
        endCell(qMax(1, para.depth() > 1 ? 1 : para.depth()));
        break;
    case RtfKey::NestCell:
        // \nestcell ends a cell at least two levels deep, so depth 3 stays 3 while depth 1 becomes
        // 2.
        endCell(qMax(2, para.depth()));
        break;
    case RtfKey::Row:
        // \row always closes a top-level row, whatever the paragraph depth.
        endRow(1);
        break;
    case RtfKey::NestRow:
        endRow(qMax(2, para.depth()));
        break;
    case RtfKey::Trowd:
        m_tables.startRowDefinition();
        break;
    case RtfKey::Cellx:
        m_tables.addCellEdge(value);
        break;
    case RtfKey::Trgaph:
        m_tables.setGap(value);
        break;
    case RtfKey::RowHeight:
        m_tables.setRowHeight(value);
        break;
    case RtfKey::RowLeft:
        m_tables.setRowLeft(value);
        break;
    case RtfKey::CellMergeFirst:
        m_tables.setCellMerge(RtfTableBuilder::MergeFirst);
        break;
    case RtfKey::CellMerged:
        m_tables.setCellMerge(RtfTableBuilder::Merged);
        break;
    case RtfKey::CellVMergeFirst:
        m_tables.setCellMerge(RtfTableBuilder::VMergeFirst);
        break;
    case RtfKey::CellVMerged:
        m_tables.setCellMerge(RtfTableBuilder::VMerged);
        break;
    case RtfKey::BorderSide:
        m_tables.setBorderSide(value);
        break;
    case RtfKey::ParagraphBorder:
        m_tables.endBorderSide();
        break;
    case RtfKey::BorderStyle:
        m_tables.setBorderLine(true);
        break;
    case RtfKey::BorderNone:
        m_tables.setBorderLine(false);
        break;
    case RtfKey::BorderWidth:
        m_tables.setBorderWidth(value);
        break;
    case RtfKey::BorderColor:
        // Colour words carry an index into the colour table, which m_fontsColors resolves to a
        // colour.
        m_tables.setBorderColor(m_fontsColors.color(value));
        break;
    case RtfKey::CellShadingColor:
        m_tables.setCellShadingColor(m_fontsColors.color(value));
        break;
    case RtfKey::CellShading:
        m_tables.setCellShading(value);
        break;
    case RtfKey::CellPatternColor:
        m_tables.setCellPatternColor(m_fontsColors.color(value));
        break;
    default:
        // Not a table word: returning false lets the caller handle the key elsewhere.
        return false;
    }
    return true;
}

void RtfInterpreter::endCell(int depth)
{
    flushRun();
    // The pending flag is read before it is cleared, so whether a paragraph was already ended
    // decides below if the block format is applied.
    const bool pending = m_pendingBlock;
    m_pendingBlock = false;
    // When prepare reports true, m_blockFormatKnown is cleared, so the block format is not treated
    // as already known.
    if (m_tables.prepare(m_cursor, depth))
        m_blockFormatKnown = false;
    // A "\par" just before "\cell" ends the cell's last paragraph, as at the end of a page.
    if (!pending)
        applyBlockFormat();
    m_tables.endCell();
    m_blockEnded = true;
}

void RtfInterpreter::endRow(int depth)
{
    flushRun();
    // A row that had no cell still makes its table; the row's last cell is left as it is.
    if (m_tables.prepare(m_cursor, depth, m_tables.depth() < depth))
        m_blockFormatKnown = false;
    // A row end drops any pending paragraph and applies no block format of its own.
    m_pendingBlock = false;
    m_tables.endRow();
    m_blockEnded = true;
}

} // namespace kelp::richtext
