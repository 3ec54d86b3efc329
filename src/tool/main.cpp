#include "tool/commands.h"

#include "core/system/systemerror.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <exception>
#include <memory>
#include <new>

using namespace kelptool;

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns about a missing XDG_RUNTIME_DIR, which only matters to
// programs with windows; keep the tool's error output to its own messages.
void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    // Only the commands that read pages need the GUI application; they run on the
    // offscreen platform, so kelptool never needs a display.
    const Command *command = argc > 1 ? findCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui) {
        g_defaultHandler = qInstallMessageHandler(filterMessages);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Running out of memory on a hostile file is a failure like any other: say so and
    // exit 1 rather than abort with a core dump.
    try {
        return runTool(app->arguments().mid(1));
    } catch (const std::bad_alloc &) {
        return failure(kelp::outOfMemoryText());
    } catch (const std::exception &e) {
        return failure(QString::fromLocal8Bit(e.what()));
    }
}
