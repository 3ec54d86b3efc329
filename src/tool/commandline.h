#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelptool {

struct Command;

// The command line of one subcommand. QCommandLineParser shows positional arguments in
// the help but never counts them, knows no required options, and cannot list the options
// it was given; so options and arguments are declared here, which keeps the usage line,
// the help and the checks made before a command runs in step with one declaration.
class CommandLine
{
public:
    enum Need { Optional, Required };
    enum class Parsed { Run, Help, UsageError };

    // Declares the command's options and arguments through command.setup.
    explicit CommandLine(const Command &command);

    void addOption(const QCommandLineOption &option, Need need = Optional);
    // Optional arguments come after the required ones.
    void addArgument(const QString &name, const QString &description, Need need = Required);

    // arguments: what follows the command name. A usage error has been printed when
    // UsageError comes back; the help has not been printed when Help does.
    Parsed parse(const QStringList &arguments);

    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QString value(const QString &option) const { return m_parser.value(option); }
    // The positional arguments given: all the required ones, perhaps some optional ones.
    QStringList arguments() const { return m_parser.positionalArguments(); }

    // "kelptool convert [--as-text-on-failure] [--restore-tree] IN OUT"
    QString usageLine() const;
    QString helpText() const;
    // Prints "kelptool: message" (when there is one) and the usage line to stderr;
    // returns the usage exit code.
    int usageError(const QString &message) const;

private:
    struct Declared
    {
        QString name;
        QString text; // as the usage line shows it, without brackets
        Need need;
    };

    const Command &m_command;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    std::vector<Declared> m_options;
    std::vector<Declared> m_arguments;
};

// Why QCommandLineParser::parse() failed, worded to follow "kelptool: ".
QString parseErrorMessage(const QCommandLineParser &parser);
// Qt's help with its first line, which names the program by the path it was started
// with and stands "[options]" for the options, replaced by "usage: " + usageLine.
QString withUsageLine(const QString &qtHelp, const QString &usageLine);
// Reads a whole base-10 number within [min, max]; false for anything else.
bool parseNumber(const QString &text, qint64 min, qint64 max, qint64 *value);

} // namespace kelptool
