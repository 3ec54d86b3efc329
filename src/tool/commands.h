#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kelptool {

// Exit codes: 0 success, 1 failure with a message on stderr, 2 usage error.
enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

struct Command
{
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
};

const std::vector<Command> &commands();

int usageError(const QString &message, const char *commandName = nullptr);
int failure(const QString &message);
void printOut(const QString &text);

} // namespace kelptool
