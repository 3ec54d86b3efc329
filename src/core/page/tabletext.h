#pragma once

// The table the insert command puts into a page: equal columns across one of three
// widths, single 10-twip borders, empty cells, as rich text lines.

#include <QByteArray>
#include <QList>

class QTextCursor;

namespace kelp::richtext {

enum class TableWidth { Narrow = 0, Medium = 1, Wide = 2 };

constexpr int kMaxTableRows = 100;
constexpr int kMaxTableColumns = 10;

// The whole width in twips: 4000, 5500 or 7000.
int tableWidthTwips(TableWidth width);

// "{\rtf1", then one line per row: the row definition, a cell definition per column
// ending at d × (width / columns), "\pard\intbl", a "\cell" per column and "\row". No
// closing brace: the reader completes the fragment. rows and columns are clamped to
// 1..100 and 1..10.
QList<QByteArray> tableRtfLines(int rows, int columns, TableWidth width);
// The lines, each ended by CR LF.
QByteArray tableRtf(int rows, int columns, TableWidth width);

// Replaces the cursor's selection by the table as our writer gives it back after
// reading the fragment; one undo step. The cursor ends after the table.
void insertTable(QTextCursor &cursor, int rows, int columns, TableWidth width);

} // namespace kelp::richtext
