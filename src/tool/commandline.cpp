/*
 * Implements CommandLine, a wrapper around QCommandLineParser that keeps its own list of declared
 * options and arguments. The constructor adds -h/--help and then calls the command's setup, which
 * declares everything through addOption and addArgument. parse runs Qt's parser and then checks
 * what Qt does not: required options, and the count of positional arguments. usageLine is built
 * from the same declarations and shared by helpText and usageError. The free helpers reword Qt's
 * errors, splice the usage line into Qt's help, and parse bounded numbers.
 */
#include "tool/commandline.h"

#include "tool/commands.h"

namespace kelptool {

CommandLine::CommandLine(const Command &command)
    : m_command(command),
      m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."))
{
    // setup runs last, after the help option is added, so every declaration lands in the parser
    // that the constructor prepared.
    m_parser.setApplicationDescription(QString::fromUtf8(command.description));
    m_parser.addOption(m_help);
    command.setup(*this);
}

void CommandLine::addOption(const QCommandLineOption &option, Need need)
{
    m_parser.addOption(option);
    // The long name reads best in a usage line.
    QString name = option.names().constFirst();
    for (const QString &n : option.names()) {
        if (n.size() > 1) {
            name = n;
            break;
        }
    }
    // For example, "--format F", or "-x" for a single-letter option without a value.
    QString text = (name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + name;
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    m_options.push_back({name, text, need});
}

void CommandLine::addArgument(const QString &name, const QString &description, Need need)
{
    // Every optional argument must follow all the required ones. parse relies on this by checking
    // only the first argument that was not given.
    Q_ASSERT(need == Optional || m_arguments.empty() || m_arguments.back().need == Required);
    // An optional argument is shown in brackets in Qt's help text.
    m_parser.addPositionalArgument(name, description,
        need == Required ? name : QString(QLatin1Char('[') + name + QLatin1Char(']')));
    m_arguments.push_back({name, name, need});
}

CommandLine::Parsed CommandLine::parse(const QStringList &arguments)
{
    // The parser takes the first element for the program name.
    if (!m_parser.parse(QStringList {QStringLiteral("kelptool")} + arguments)) {
        usageError(parseErrorMessage(m_parser));
        return Parsed::UsageError;
    }
    if (m_parser.isSet(m_help))
        return Parsed::Help;
    for (const Declared &option : m_options) {
        if (option.need == Required && !m_parser.isSet(option.name)) {
            usageError(QStringLiteral("missing option: ") + option.text);
            return Parsed::UsageError;
        }
    }
    const QStringList given = m_parser.positionalArguments();
    const auto declared = qsizetype(m_arguments.size());
    // Only the first extra argument is named in the message.
    if (given.size() > declared) {
        usageError(QStringLiteral("unexpected argument: ") + given[declared]);
        return Parsed::UsageError;
    }
    // With DOC and TEXT declared and only one argument given, this reports "missing argument:
    // TEXT".
    if (given.size() < declared && m_arguments[size_t(given.size())].need == Required) {
        usageError(QStringLiteral("missing argument: ") + m_arguments[size_t(given.size())].name);
        return Parsed::UsageError;
    }
    return Parsed::Run;
}

QString CommandLine::usageLine() const
{
    QString line = QStringLiteral("kelptool ") + QString::fromUtf8(m_command.name);
    // Options come first and arguments after, each optional one in brackets, giving a line such as
    // "kelptool find [--whole-word] [--match-case] DOC TEXT".
    for (const auto *list : {&m_options, &m_arguments}) {
        for (const Declared &d : *list) {
            line += QLatin1Char(' ');
            line += d.need == Required ? d.text
                                       : QString(QLatin1Char('[') + d.text + QLatin1Char(']'));
        }
    }
    return line;
}

QString CommandLine::helpText() const
{
    return withUsageLine(m_parser.helpText(), usageLine());
}

int CommandLine::usageError(const QString &message) const
{
    QString text;
    if (!message.isEmpty())
        text = QStringLiteral("kelptool: ") + message + QLatin1Char('\n');
    printErr(text + QStringLiteral("usage: ") + usageLine() + QLatin1Char('\n'));
    return Usage;
}

QString parseErrorMessage(const QCommandLineParser &parser)
{
    // Qt names unknown options without their dashes.
    QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        for (QString &name : unknown)
            name.prepend(name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-"));
        return (unknown.size() > 1 ? QStringLiteral("unknown options: ")
                                   : QStringLiteral("unknown option: "))
            + unknown.join(QStringLiteral(", "));
    }
    // Qt's own sentence ("Missing value after '--nodes'.") as a clause.
    QString text = parser.errorText();
    // "Missing value after '--nodes'." becomes "missing value after '--nodes'".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString withUsageLine(const QString &qtHelp, const QString &usageLine)
{
    const qsizetype end = qtHelp.indexOf(QLatin1Char('\n'));
    // Only Qt's first line is replaced. If Qt's help has no newline, the result is just the usage
    // line.
    return QStringLiteral("usage: ") + usageLine
        + (end < 0 ? QStringLiteral("\n") : qtHelp.mid(end));
}

bool parseNumber(const QString &text, qint64 min, qint64 max, qint64 *value)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // Text that is not a whole number, or a value outside [min, max], leaves *value unchanged.
    if (!ok || v < min || v > max)
        return false;
    *value = v;
    return true;
}

} // namespace kelptool
