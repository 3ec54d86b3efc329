#include "tool/commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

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
    bool needsGui = false;
    for (const Command &command : commands()) {
        if (argc > 1 && std::strcmp(argv[1], command.name) == 0)
            needsGui = command.needsGui;
    }
    std::unique_ptr<QCoreApplication> app;
    if (needsGui) {
        g_defaultHandler = qInstallMessageHandler(filterMessages);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return usageError(QString());
    const QString name = args.takeFirst();
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    return usageError(QStringLiteral("unknown command: ") + name);
}
