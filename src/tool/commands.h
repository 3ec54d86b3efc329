#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kelptool {

class CommandLine;

// Exit codes: 0 success, 1 failure with a message on stderr, 2 usage error.
enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

// A subcommand: one cmd_*.cpp file with its two functions, declared in commands.cpp beside
// their row in commands().
struct Command
{
    const char *name;
    // One line for the list of commands in "kelptool --help".
    const char *description;
    // Declares the options and positional arguments; the frame adds --help.
    void (*setup)(CommandLine &line);
    // Called once the line has parsed and the declared arguments are all there.
    int (*run)(const CommandLine &line);
    // Pages are read into QTextDocument, which wants a QGuiApplication (fonts, pictures).
    bool needsGui = false;
};

const std::vector<Command> &commands();
const Command *findCommand(const QString &name);

// The whole command line without the program name: parses the options common to all
// commands, then hands the rest to the command named first. Returns the exit code.
int runTool(const QStringList &arguments);

int failure(const QString &message);
void printOut(const QString &text);
void printErr(const QString &text);
// Plain page text (paragraphs ended by CR LF) as UTF-8 lines ended by LF, the last one
// included; an empty page prints nothing.
void printPlainText(QStringView text);

} // namespace kelptool
