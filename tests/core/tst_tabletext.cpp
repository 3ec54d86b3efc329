// The inserted table's rich text lines, and the table they make in a page.

#include "core/page/tabletext.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using kelp::richtext::TableWidth;

namespace {

// Every row line must begin with exactly these row properties; the size check below makes any edit
// to them show at once.
const QByteArray kRow
    = "\\trowd\\trgaph108\\trleft8\\trbrdrl\\brdrs\\brdrw10 \\trbrdrt\\brdrs\\brdrw10 "
      "\\trbrdrr\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10\\trpaddl108\\trpaddr108"
      "\\trpaddfl3\\trpaddfr3";

// Collects the number after each \cellx in the order they appear, and returns an empty list when
// the line has none.
QList<int> cellEdges(const QByteArray &line)
{
    QList<int> edges;
    // The four backslashes in the C++ literal become the regex escape for one literal backslash.
    const QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
    auto it = cellx.globalMatch(QString::fromLatin1(line));
    while (it.hasNext())
        edges << it.next().captured(1).toInt();
    return edges;
}

} // namespace

TEST(TableText, RowDefinitionCellEdgesAndLineCount)
{
    ASSERT_EQ(kRow.size(), 157);
    struct Row
    {
        int rows;
        int columns;
        TableWidth width;
        QList<int> edges;
    };
    // Expected edges are multiples of the total width divided by the column count, with the
    // remainder dropped: Medium's three columns are 1833 each (5500 / 3), so the last edge is
    // 5499, not 5500.
    const Row rows[] = {
        {1, 1, TableWidth::Narrow, {4000}},
        {2, 3, TableWidth::Medium, {1833, 3666, 5499}},
        {1, 3, TableWidth::Wide, {2333, 4666, 6999}},
        {1, 7, TableWidth::Medium, {785, 1570, 2355, 3140, 3925, 4710, 5495}},
        {100, 10, TableWidth::Wide, {700, 1400, 2100, 2800, 3500, 4200, 4900, 5600, 6300, 7000}},
        // Out of range counts are held to the dialog's limits.
        {0, 0, TableWidth::Medium, {5500}},
        {500, 11, TableWidth::Narrow, {400, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600, 4000}},
    };
    for (const Row &r : rows) {
        const QList<QByteArray> lines = kelp::richtext::tableRtfLines(r.rows, r.columns, r.width);
        // Rows are held to 1..100, so 0 gives one row line and 500 gives a hundred; the one extra
        // line is the header.
        const int expectedRows = std::clamp(r.rows, 1, 100);
        ASSERT_EQ(lines.size(), expectedRows + 1) << r.rows;
        EXPECT_EQ(lines[0], "{\\rtf1");
        // Columns are taken from the expected edges, since the requested count may have been
        // clamped (11 becomes 10).
        const int columns = static_cast<int>(r.edges.size());
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray &line = lines[i];
            EXPECT_TRUE(line.startsWith(kRow));
            EXPECT_EQ(cellEdges(line), r.edges) << r.columns;
            EXPECT_EQ(line.count("\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs\\clbrdrr"
                                 "\\brdrw10\\brdrs\\clbrdrb\\brdrw10\\brdrs\\cellx"),
                columns);
            const QByteArray tail
                = "\\pard\\intbl" + QByteArray("\\cell").repeated(columns) + "\\row";
            EXPECT_TRUE(line.endsWith(tail));
        }
    }
    const QByteArray text = kelp::richtext::tableRtf(100, 2, TableWidth::Medium);
    // A header and 100 rows make 101 lines, each ending in CRLF, and no brace closes the group
    // that the header opens.
    EXPECT_EQ(text.count("\r\n"), 101);
    EXPECT_TRUE(text.endsWith("\\row\r\n"));
    EXPECT_FALSE(text.contains('}'));
}

TEST(TableText, InsertingReplacesTheSelectionWithATableOfThatShape)
{
    QTextDocument doc;
    kelp::richtext::readRtf(doc, "{\\rtf1 before SELECTED after\\par}");
    QTextCursor cursor(&doc);
    const int at = doc.toPlainText().indexOf(QStringLiteral("SELECTED"));
    cursor.setPosition(at);
    cursor.setPosition(at + 8, QTextCursor::KeepAnchor);
    kelp::richtext::insertTable(cursor, 2, 3, TableWidth::Medium);
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("SELECTED")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("before")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("after")));
    QTextCursor probe(&doc);
    probe.setPosition(at + 1);
    // The table's position after insertion is not known, so every position is probed until one
    // lies inside a table.
    QTextTable *table = nullptr;
    for (int p = 0; p < doc.characterCount() && !table; ++p) {
        probe.setPosition(p);
        table = probe.currentTable();
    }
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // The page writes the table back with its cell edges.
    const QByteArray written = kelp::richtext::writeRtf(doc);
    EXPECT_EQ(written.count("\\row"), 2) << written.toStdString();
    // 5499 is the last edge of a three-column Medium table, as in the row-definition test.
    EXPECT_TRUE(written.contains("\\cellx5499")) << written.toStdString();
}
