#include "core/page/tabletext.h"

#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kelp::richtext {

namespace {

// The row definition of every row: borders, gap, left edge and cell padding.
const char kRowDefinition[]
    = "\\trowd\\trgaph108\\trleft8\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 "
      "\\trbrdrr\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10\\trpaddl108\\trpaddr108"
      "\\trpaddfl3\\trpaddfr3";

const char kCellDefinition[] = "\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr"
                               "\\brdrw10\\brdrs\\clbrdrb\\brdrw10\\brdrs\\cellx";

} // namespace

int tableWidthTwips(TableWidth width)
{
    switch (width) {
    case TableWidth::Narrow:
        return 4000;
    case TableWidth::Wide:
        return 7000;
    case TableWidth::Medium:
        break;
    }
    return 5500;
}

QList<QByteArray> tableRtfLines(int rows, int columns, TableWidth width)
{
    rows = std::clamp(rows, 1, kMaxTableRows);
    columns = std::clamp(columns, 1, kMaxTableColumns);
    // The remainder is dropped: the table may end a few twips short of its width.
    const int cellWidth = tableWidthTwips(width) / columns;
    QByteArray row = kRowDefinition;
    for (int d = 1; d <= columns; ++d)
        row += kCellDefinition + QByteArray::number(d * cellWidth);
    row += "\\pard\\intbl";
    for (int d = 0; d < columns; ++d)
        row += "\\cell";
    row += "\\row";

    QList<QByteArray> lines;
    lines.reserve(rows + 1);
    lines.append("{\\rtf1");
    for (int r = 0; r < rows; ++r)
        lines.append(row);
    return lines;
}

QByteArray tableRtf(int rows, int columns, TableWidth width)
{
    QByteArray out;
    for (const QByteArray &line : tableRtfLines(rows, columns, width))
        out += line + "\r\n";
    return out;
}

void insertTable(QTextCursor &cursor, int rows, int columns, TableWidth width)
{
    // Through a scratch document and back out, so the page receives the table in the
    // form our writer gives every table.
    QTextDocument scratch;
    readRtf(scratch, tableRtf(rows, columns, width));
    insertRtf(cursor, writeRtf(scratch));
}

} // namespace kelp::richtext
