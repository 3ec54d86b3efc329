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
    // Pages are read into QTextDocument, which wants a QGuiApplication (fonts, pictures).
    bool needsGui = false;
};

const std::vector<Command> &commands();

int usageError(const QString &message, const char *commandName = nullptr);
int failure(const QString &message);
void printOut(const QString &text);
// Plain page text (paragraphs ended by CR LF) as UTF-8 lines ended by LF, the last one
// included; an empty page prints nothing.
void printPlainText(QString text);

} // namespace kelptool
