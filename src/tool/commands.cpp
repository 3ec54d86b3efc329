/*
 * Runs the command-line tool: ToolLine parses the options that may come before a command name,
 * looks that name up in the static commands() table, and hands the remaining arguments to a
 * CommandLine built from that row. The CommandLine then decides between running the command,
 * printing its help or reporting a usage error. Each table row pairs a name with a setup and a run
 * function, and runHelp uses ToolLine and CommandLine only to print help text. Program output goes
 * to stdout as UTF-8, messages go to stderr, and printPlainText streams large page text in bounded
 * pieces.
 */
#include "tool/commands.h"

#include "tool/commandline.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace kelptool {

void setupConvert(CommandLine &line);
int runConvert(const CommandLine &line);
void setupTree(CommandLine &line);
int runTree(const CommandLine &line);
void setupStat(CommandLine &line);
int runStat(const CommandLine &line);
void setupGenerate(CommandLine &line);
int runGenerate(const CommandLine &line);
void setupPage(CommandLine &line);
int runPage(const CommandLine &line);
void setupRtf2Txt(CommandLine &line);
int runRtf2Txt(const CommandLine &line);
void setupFind(CommandLine &line);
int runFind(const CommandLine &line);
void setupExport(CommandLine &line);
int runExport(const CommandLine &line);
void setupPrint(CommandLine &line);
int runPrint(const CommandLine &line);

namespace {

void setupHelp(CommandLine &line);
int runHelp(const CommandLine &line);

// The options that come before the command name.
class ToolLine
{
public:
    // Only --help and --version are declared here, so any other option before the command name
    // makes parse fail and ends in a usage error.
    ToolLine()
        : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")),
          m_version({QStringLiteral("v"), QStringLiteral("version")},
              QStringLiteral("Print the version."))
    {
        m_parser.setApplicationDescription(
            QStringLiteral("Reads, writes and inspects Kelpwood documents (.kpa, .kpz)."));
        m_parser.addOption(m_help);
        m_parser.addOption(m_version);
        // From the command name on, every argument is the command's, options included.
        m_parser.setOptionsAfterPositionalArgumentsMode(
            QCommandLineParser::ParseAsPositionalArguments);
    }

    int run(const QStringList &arguments)
    {
        // QCommandLineParser treats the first entry as the program name, so a fixed name is put in
        // front of arguments that arrive without one.
        if (!m_parser.parse(QStringList {QStringLiteral("kelptool")} + arguments))
            return usageError(parseErrorMessage(m_parser));
        // Help is checked before version, so when both are given only the help is printed.
        if (m_parser.isSet(m_help)) {
            printOut(helpText());
            return Success;
        }
        if (m_parser.isSet(m_version)) {
            printOut(QStringLiteral("kelptool " KELP_VERSION "\n"));
            return Success;
        }
        QStringList rest = m_parser.positionalArguments();
        if (rest.isEmpty())
            return usageError(QStringLiteral("no command given"));
        // For "kelptool tree --help a.kpa", name is tree and rest is --help, a.kpa, which
        // CommandLine then parses against tree's own declarations.
        const QString name = rest.takeFirst();
        const Command *command = findCommand(name);
        if (!command)
            return usageError(QStringLiteral("unknown command: ") + name);
        CommandLine line(*command);
        switch (line.parse(rest)) {
        case CommandLine::Parsed::Run:
            return command->run(line);
        case CommandLine::Parsed::Help:
            printOut(line.helpText());
            return Success;
        case CommandLine::Parsed::UsageError:
            break;
        }
        return Usage;
    }

    QString helpText() const
    {
        QString text = withUsageLine(m_parser.helpText(),
            QStringLiteral("kelptool [--help] [--version] COMMAND [ARGUMENTS]"));
        text += QStringLiteral("\nCommands:\n");
        // The command names are padded to the longest one so that the descriptions line up. With
        // generate the longest at eight characters, tree gets four spaces of padding before the
        // two-space gap.
        size_t width = 0;
        for (const Command &c : commands())
            width = std::max(width, qstrlen(c.name));
        for (const Command &c : commands()) {
            text += QStringLiteral("  ") + QString::fromUtf8(c.name).leftJustified(qsizetype(width))
                + QStringLiteral("  ") + QString::fromUtf8(c.description) + QLatin1Char('\n');
        }
        text += QStringLiteral("\n\"kelptool help COMMAND\" shows the options and arguments of "
                               "one command.\n");
        return text;
    }

private:
    // Every top-level usage error prints its message and then the full help text on stderr, and
    // gives exit code 2.
    int usageError(const QString &message) const
    {
        printErr(QStringLiteral("kelptool: ") + message + QLatin1Char('\n') + helpText());
        return Usage;
    }

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};

void setupHelp(CommandLine &line)
{
    line.addArgument(QStringLiteral("COMMAND"),
        QStringLiteral("The command to show; without one, the list of commands."),
        CommandLine::Optional);
}

int runHelp(const CommandLine &line)
{
    const QStringList args = line.arguments();
    if (args.isEmpty()) {
        printOut(ToolLine().helpText());
        return Success;
    }
    // A help request for an unknown name is a usage error of the help command itself, reported
    // through its own line rather than the top-level help.
    const Command *command = findCommand(args.constFirst());
    if (!command)
        return line.usageError(QStringLiteral("unknown command: ") + args.constFirst());
    printOut(CommandLine(*command).helpText());
    return Success;
}

} // namespace

const std::vector<Command> &commands()
{
    // Built once on the first call and never changed, so the pointers that findCommand returns
    // stay valid for the whole run. The row order is the order of the help's command list.
    static const std::vector<Command> table = {
        {"convert", "Read a file and write it as a document (.kpa, or .kpz compressed)",
            setupConvert, runConvert},
        {"tree", "List the nodes: depth, icon, page lines, expanded, focused, caption", setupTree,
            runTree},
        {"stat", "Count the nodes, levels and page bytes of a document and time its reading",
            setupStat, runStat},
        {"generate", "Write a made-up document of a chosen size, the same for the same seed",
            setupGenerate, runGenerate},
        {"page", "Print the page of one node as plain text or as RTF", setupPage, runPage, true},
        {"rtf2txt", "Print the plain text of an RTF file", setupRtf2Txt, runRtf2Txt, true},
        {"find", "List every place a text occurs in a document's pages (exit 1 when none)",
            setupFind, runFind, true},
        {"export",
            "Write a page or the whole document as text, hierarchical text, RTF, HTML or OPML",
            setupExport, runExport, true},
        {"print", "Lay a document (or one node's page) out in pages and write them as PDF",
            setupPrint, runPrint, true},
        {"help", "Show the help of one command", setupHelp, runHelp},
    };
    return table;
}

const Command *findCommand(const QString &name)
{
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

int runTool(const QStringList &arguments)
{
    return ToolLine().run(arguments);
}

int failure(const QString &message)
{
    printErr(QStringLiteral("kelptool: ") + message + QLatin1Char('\n'));
    return Failure;
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printErr(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void printPlainText(QStringView text)
{
    if (text.isEmpty())
        return;
    // In pieces, so that a page of hundreds of megabytes is never held a second and a
    // third time (without its CRs, then as UTF-8) while it is written.
    constexpr qsizetype Piece = 1 << 20;
    QByteArray out;
    // Each piece is at most 1 << 20 UTF-16 units, or one more when the boundary falls inside a
    // pair. Each piece is converted and written before the next one is taken.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + Piece);
        // A surrogate pair and a CR LF stay whole.
        if (end < text.size()
            && (text[end - 1].isHighSurrogate()
                || (text[end - 1] == QLatin1Char('\r') && text[end] == QLatin1Char('\n'))))
            ++end;
        QString piece = text.mid(at, end - at).toString();
        piece.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        out = piece.toUtf8();
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        at = end;
    }
    // Only a non-empty page gets this final LF, which ends its last line.
    std::fputc('\n', stdout);
}

} // namespace kelptool
