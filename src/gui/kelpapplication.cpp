/*
 * Every event is delivered through notify, which catches a std::exception thrown while handling it
 * and shows failureText's message in an error box over the active window instead of letting it
 * escape.
 */
#include "gui/kelpapplication.h"

#include "gui/prompter.h"

#include <new>

namespace kelp::gui {

KelpApplication::KelpApplication(int &argc, char **argv) : QApplication(argc, argv) { }

QString KelpApplication::failureText(const std::exception &failure)
{
    if (dynamic_cast<const std::bad_alloc *>(&failure))
        return QStringLiteral("メモリが不足しています。");
    return QString::fromLocal8Bit(failure.what());
}

bool KelpApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        Prompter::instance().message(
            activeWindow(), failureText(failure), Prompter::Buttons::Ok, Prompter::Icon::Error);
    }
    // Reached only after a caught exception, so that event counts as unhandled.
    return false;
}

} // namespace kelp::gui
