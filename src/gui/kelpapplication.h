#pragma once

#include <QApplication>

namespace kelp::gui {

// The application object. A failure that escapes a command (an exception out of an event
// handler, such as running out of memory on a huge page) ends that command only: its text
// is shown in a message box and the program goes on, instead of the whole program
// aborting with the document unsaved.
class KelpApplication : public QApplication
{
    Q_OBJECT

public:
    KelpApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The text shown for a failure.
    static QString failureText(const std::exception &failure);
};

} // namespace kelp::gui
