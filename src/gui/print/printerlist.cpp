#include "gui/print/printerlist.h"

#include <QPrinterInfo>

#include <algorithm>

namespace kelp::gui {

void sortPrinterNames(QStringList &names)
{
    // Names that differ only in case keep a fixed order between them.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

QStringList printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    sortPrinterNames(names);
    return names;
}

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace kelp::gui
