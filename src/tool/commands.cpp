#include "tool/commands.h"

#include <cstdio>

namespace kelptool {

int runConvert(const QStringList &args);
int runTree(const QStringList &args);
int runStat(const QStringList &args);
int runGenerate(const QStringList &args);


const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        {"convert", "convert [--as-text-on-failure] [--restore-tree] IN OUT", runConvert},
        {"tree", "tree [--restore-tree] DOC", runTree},
        {"stat", "stat DOC", runStat},
        {"generate", "generate --nodes N --page-bytes B [--depth D] [--seed S] OUT", runGenerate},
    };
    return table;
}

int usageError(const QString &message, const char *commandName)
{
    if (!message.isEmpty())
        std::fprintf(stderr, "kelptool: %s\n", message.toLocal8Bit().constData());
    for (const Command &c : commands()) {
        if (!commandName || qstrcmp(commandName, c.name) == 0)
            std::fprintf(stderr, "usage: kelptool %s\n", c.usage);
    }
    return Usage;
}

int failure(const QString &message)
{
    std::fprintf(stderr, "kelptool: %s\n", message.toLocal8Bit().constData());
    return Failure;
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace kelptool
