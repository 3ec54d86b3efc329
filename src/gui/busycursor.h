#pragma once

#include <QApplication>

namespace kelp::gui {

// The busy cursor around a long operation, taken back however the operation ends (a
// return, an exception). Questions asked meanwhile lift it through the prompter.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace kelp::gui
