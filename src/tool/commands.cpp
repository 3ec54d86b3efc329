#include "tool/commands.h"

#include <cstdio>

namespace kelptool {

int runConvert(const QStringList &args);
int runTree(const QStringList &args);
int runStat(const QStringList &args);
int runGenerate(const QStringList &args);
int runPage(const QStringList &args);
int runRtf2Txt(const QStringList &args);

const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        {"convert", "convert [--as-text-on-failure] [--restore-tree] IN OUT", runConvert},
        {"tree", "tree [--restore-tree] DOC", runTree},
        {"stat", "stat DOC", runStat},
        {"generate", "generate --nodes N --page-bytes B [--depth D] [--seed S] OUT", runGenerate},
        {"page", "page [--rtf] DOC N   (N: 1-based node number in document order)", runPage, true},
        {"rtf2txt", "rtf2txt FILE", runRtf2Txt, true},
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

void printPlainText(QString text)
{
    if (text.isEmpty())
        return;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text += QLatin1Char('\n');
    printOut(text);
}

} // namespace kelptool
