#pragma once

#include <QString>
#include <QStringList>

namespace kelp::gui {

// The printers of the system (CUPS queues, as Qt lists them), sorted with letter case
// ignored: the one list that the main window's printer box and the print preview use.
QStringList printerNames();
// Sorts printer names as printerNames() does.
void sortPrinterNames(QStringList &names);
// The system's default printer; empty when there is none.
QString defaultPrinterName();

} // namespace kelp::gui
