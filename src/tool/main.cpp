#include "tool/commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace kelptool;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usageError(QString());
    const QString name = args.takeFirst();
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    return usageError(QStringLiteral("unknown command: ") + name);
}
