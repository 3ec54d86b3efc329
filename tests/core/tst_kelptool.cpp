/*
 * Runs the built kelptool executable as a child process and checks its exit code, standard output
 * and standard error for each command: convert, tree, stat, generate, page, rtf2txt, find and
 * help. Input documents are written into temporary folders, either as raw bytes, from
 * pagesDocument(), from generate's own output, or through a DocumentModel saved with
 * writeDocument. Across these tests, exit code 0 means success, 2 means a command line error (a
 * usage line or a "kelptool: " message on stderr) and 1 means the command ran but a file could not
 * be read, written or found; find uses 1 for "no hit" instead.
 */
#include "testutil.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"

#include <QProcess>

namespace {

// The result of one run. exitCode stays -1 unless the process ended normally, so a crash or a
// killed run fails every exit code check, since the tests only expect 0, 1 or 2.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the tool at the path given by the KELPTOOL_PATH macro and collects everything it printed
// once it has ended.
ToolRun kelptool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KELPTOOL_PATH), args);
    // A run that hangs is stopped after 60 seconds; the second wait below then collects the killed
    // process before its output is read.
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    // Both streams are read only after the process has finished, so each holds all of the output;
    // the exit code is taken only for a normal exit.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError()};
}

} // namespace

TEST(Kelptool, UsageErrorsExitTwo)
{
    // Each case either lacks a required argument or option, has an unknown command or option, or
    // gives --nodes a value that is not a number.
    const QStringList cases[] = {
        {},
        {"nosuchcommand"},
        {"convert", "only-one"},
        {"convert", "--bogus", "a", "b"},
        {"tree"},
        {"stat", "a", "b"},
        {"generate", "--nodes", "x", "--page-bytes", "10", "out.kpa"},
        {"generate", "--page-bytes", "10", "out.kpa"},
    };
    // Every usage error must exit with 2 and also print the usage text on stderr, so a bare
    // one-line message would fail this test.
    for (const QStringList &args : cases) {
        const ToolRun r = kelptool(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: kelptool")) << args.join(' ').toStdString();
    }
}

TEST(Kelptool, HelpVersionAndCommandLineErrors)
{
    const QString doc = kelptest::dataPath("abc.kpa");
    // With a null out or err, the matching stream must stay empty; otherwise it only has to
    // contain the given text.
    struct Row
    {
        QStringList args;
        int exitCode;
        const char *out; // part of stdout, which must be empty when this is null
        const char *err; // part of stderr, which must be empty when this is null
    };
    // Built from the KELP_VERSION macro plus a newline; "--version" and "-v" must both print it on
    // stdout. After a command name, "--version" is an unknown option (see the convert row below).
    const QByteArray version = QByteArray("kelptool ") + KELP_VERSION + "\n";
    // The help forms exit with 0 and print only to stdout. Errors exit with 2 and print only to
    // stderr. In the "page --rtf=yes" row, the message begins with "kelptool: " yet still holds
    // the page usage line.
    const Row rows[] = {
        {{"--help"}, 0, "usage: kelptool [--help] [--version] COMMAND", nullptr},
        {{"-h"}, 0, "usage: kelptool [--help] [--version] COMMAND", nullptr},
        {{"help"}, 0, "usage: kelptool [--help] [--version] COMMAND", nullptr},
        {{"--version"}, 0, version.constData(), nullptr},
        {{"-v"}, 0, version.constData(), nullptr},
        {{"help", "convert"}, 0,
            "usage: kelptool convert [--as-text-on-failure] [--restore-tree] IN OUT\n", nullptr},
        {{"convert", "--help"}, 0,
            "usage: kelptool convert [--as-text-on-failure] [--restore-tree] IN OUT\n", nullptr},
        // Required options go without brackets, optional arguments with them.
        {{"generate", "-h"}, 0,
            "usage: kelptool generate --nodes N --page-bytes B [--depth D] [--seed S] OUT\n",
            nullptr},
        {{"help", "--help"}, 0, "usage: kelptool help [COMMAND]\n", nullptr},
        // Options may follow the arguments: A comes out expanded and not focused.
        {{"tree", doc, "--restore-tree"}, 0, "\t1\t0\tA\n", nullptr},
        {{"nosuchcommand"}, 2, nullptr, "kelptool: unknown command: nosuchcommand\n"},
        {{"help", "nosuchcommand"}, 2, nullptr, "kelptool: unknown command: nosuchcommand\n"},
        {{"help", "convert", "tree"}, 2, nullptr, "kelptool: unexpected argument: tree\n"},
        {{"--bogus", "convert"}, 2, nullptr, "kelptool: unknown option: --bogus\n"},
        {{"convert", "--bogus", "a", "b"}, 2, nullptr, "kelptool: unknown option: --bogus\n"},
        {{"convert", "-x", "a", "b"}, 2, nullptr, "kelptool: unknown option: -x\n"},
        {{"convert", "--version", "a", "b"}, 2, nullptr, "kelptool: unknown option: --version\n"},
        {{"page", "--rtf=yes", doc, "1"}, 2, nullptr, "usage: kelptool page [--rtf] DOC N\n"},
        {{"convert", "a"}, 2, nullptr, "kelptool: missing argument: OUT\n"},
        {{"convert", "a", "b", "c"}, 2, nullptr, "kelptool: unexpected argument: c\n"},
        {{"generate", "--nodes", "1", "out.kpa"}, 2, nullptr,
            "kelptool: missing option: --page-bytes B\n"},
        {{"generate", "--page-bytes", "10", "out.kpa", "--nodes"}, 2, nullptr, "'--nodes'"},
        {{"generate", "--nodes=-1", "--page-bytes", "10", "out.kpa"}, 2, nullptr,
            "kelptool: --nodes needs a count"},
        {{"generate", "--nodes", "1", "--page-bytes", "10", "--depth", "0", "out.kpa"}, 2, nullptr,
            "kelptool: --depth needs a depth"},
        {{"generate", "--nodes", "1", "--page-bytes", "10", "--seed", "1x", "out.kpa"}, 2, nullptr,
            "kelptool: --seed needs a non-negative number"},
    };
    for (const Row &r : rows) {
        // The joined arguments label every failure, so a failing row can be found in the output.
        const std::string what = r.args.join(' ').toStdString();
        const ToolRun run = kelptool(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << what;
        // out only has to contain the row's text, so longer help after the usage line is allowed.
        if (r.out)
            EXPECT_TRUE(run.out.contains(r.out)) << what << ": " << run.out.toStdString();
        else
            EXPECT_TRUE(run.out.isEmpty()) << what << ": " << run.out.toStdString();
        if (r.err) {
            // Every error message, whatever its kind, starts with the program name and a colon.
            EXPECT_TRUE(run.err.startsWith("kelptool: ")) << what << ": " << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(r.err)) << what << ": " << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.isEmpty()) << what << ": " << run.err.toStdString();
        }
    }
}

TEST(Kelptool, HelpListsEveryCommandAndEachExplainsItself)
{
    const ToolRun help = kelptool({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // The command list is the block of lines indented by two spaces that follows the "Commands:"
    // line.
    const QByteArrayList lines = help.out.split('\n');
    const qsizetype start = lines.indexOf("Commands:");
    ASSERT_GE(start, 0) << help.out.toStdString();
    QStringList listed;
    // The loop stops at the first line not indented by two spaces, so the block has to be
    // contiguous.
    for (qsizetype i = start + 1; i < lines.size() && lines[i].startsWith("  "); ++i) {
        const QStringList nameAndDescription
            = QString::fromUtf8(lines[i]).simplified().split(' ', Qt::SkipEmptyParts);
        // Each listed line needs a name and at least one word of description after it.
        ASSERT_GE(nameAndDescription.size(), 2) << lines[i].toStdString();
        listed.append(nameAndDescription.first());
    }
    // The order must match exactly, so a new command has to be added here in its listed place.
    EXPECT_EQ(listed,
        QStringList({"convert", "tree", "stat", "generate", "page", "rtf2txt", "find", "export",
            "print", "help"}));

    // Each command's help comes from its own parser, the same both ways of asking.
    for (const QString &name : listed) {
        // Each listed command must answer its own --help with exit 0, a usage line naming it, a
        // "-h, --help" option line and nothing on stderr.
        const ToolRun own = kelptool({name, "--help"});
        EXPECT_EQ(own.exitCode, 0) << name.toStdString();
        EXPECT_TRUE(own.out.startsWith(QByteArray("usage: kelptool " + name.toUtf8())))
            << own.out.toStdString();
        EXPECT_TRUE(own.out.contains("\n  -h, --help ")) << own.out.toStdString();
        EXPECT_TRUE(own.err.isEmpty()) << own.err.toStdString();
        // "help NAME" must give exactly the same bytes as "NAME --help".
        EXPECT_EQ(kelptool({"help", name}).out, own.out) << name.toStdString();
    }
    // The option and argument names must show up as indented lines in each command's help.
    EXPECT_TRUE(kelptool({"page", "--help"}).out.contains("\n  --rtf "));
    const ToolRun convert = kelptool({"convert", "--help"});
    for (const char *piece :
        {"\n  --as-text-on-failure ", "\n  --restore-tree ", "\n  IN ", "\n  OUT "})
        EXPECT_TRUE(convert.out.contains(piece)) << piece;
}

TEST(Kelptool, ConvertFailuresAndFallback)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.kpa");
    // A line outside any node tag, which makes the file unreadable as a kelp document.
    ASSERT_TRUE(kelptest::writeAll(bad, "stray line\r\n"));
    const QString out = dir.filePath("out.kpa");

    // Without the fallback, convert fails with 1, names the input path in its message and creates
    // no output file.
    ToolRun r = kelptool({"convert", bad, out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        QString::fromUtf8(r.err).contains(bad + "をkelpファイルとして読み込めませんでした。"));
    EXPECT_FALSE(QFileInfo::exists(out));

    // With --as-text-on-failure, the whole input becomes one node with attribute "-1,1,0" and the
    // original bytes as plain-text content.
    r = kelptool({"convert", "--as-text-on-failure", bad, out});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(kelptest::readAll(out),
        kelptest::sjis("<chapter>新規ノード\r\n")
            + "<attribute>-1,1,0\r\n<content>\r\nstray line\r\n</content>\r\n");

    // A missing input file and an output folder that does not exist both end with exit code 1.
    r = kelptool({"convert", dir.filePath("missing.kpa"), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains("ファイルが見つかりませんでした"));

    r = kelptool({"convert", kelptest::dataPath("abc.kpa"), dir.filePath("no/such/folder.kpa")});
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Kelptool, TreeListsNodesInDocumentOrder)
{
    // Tab-separated columns, the first being the node's depth (used that way further down). With
    // --restore-tree, A's fourth and fifth columns change from 0,1 to 1,0 and B's fifth column
    // becomes 1; the help table above reads A's result as expanded and not focused.
    const ToolRun plain = kelptool({"tree", kelptest::dataPath("abc.kpa")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, QByteArray("1\t1\t2\t0\t1\tA\n2\t-1\t0\t0\t0\tB\n1\t-1\t0\t0\t0\tC\n"));
    const ToolRun restored = kelptool({"tree", "--restore-tree", kelptest::dataPath("abc.kpa")});
    EXPECT_EQ(restored.out, QByteArray("1\t1\t2\t1\t0\tA\n2\t-1\t0\t0\t1\tB\n1\t-1\t0\t0\t0\tC\n"));
}

TEST(Kelptool, DeepChainsAreListedInLinearTime)
{
    // 100,000 nested nodes: climbing to the top for each node's depth would take minutes.
    QTemporaryDir dir;
    // Each level opens a chapter followed by a group. This puts the leaf at depth 100001, and the
    // groups are then closed by repeating the closing tag depth times.
    const int depth = 100000;
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "<chapter>n\r\n<attribute>-1,1,0\r\n<group>\r\n";
    text += "<chapter>leaf\r\n<attribute>-1,1,1\r\n";
    text += QByteArray("</group>\r\n").repeated(depth);
    const QString path = dir.filePath("deep.kpa");
    ASSERT_TRUE(kelptest::writeAll(path, text));

    const ToolRun tree = kelptool({"tree", path});
    EXPECT_EQ(tree.exitCode, 0);
    // The leaf is the last line, and its first column is the full depth. stat must report the same
    // depth as its maximum.
    EXPECT_TRUE(tree.out.endsWith("\n100001\t-1\t0\t0\t0\tleaf\n"));
    const ToolRun stat = kelptool({"stat", path});
    EXPECT_TRUE(stat.out.contains("max depth\t100001\n")) << stat.out.constData();
}

TEST(Kelptool, GenerateIsDeterministicAndLooksLikeRichEditPages)
{
    QTemporaryDir dir;
    // Same options and seed: a.kpa and b.kpa must match byte for byte. c.kpz differs only by its
    // extension, yet its bytes must differ, which ties the stored form to the file extension.
    const QStringList common
        = {"generate", "--nodes", "40", "--page-bytes", "3000", "--depth", "4", "--seed", "7"};
    ASSERT_EQ(kelptool(common + QStringList {dir.filePath("a.kpa")}).exitCode, 0);
    ASSERT_EQ(kelptool(common + QStringList {dir.filePath("b.kpa")}).exitCode, 0);
    ASSERT_EQ(kelptool(common + QStringList {dir.filePath("c.kpz")}).exitCode, 0);
    const QByteArray a = kelptest::readAll(dir.filePath("a.kpa"));
    EXPECT_EQ(a, kelptest::readAll(dir.filePath("b.kpa")));
    EXPECT_NE(a, kelptest::readAll(dir.filePath(QStringLiteral("c.kpz"))));

    // The generated pages must carry a code page 932 RTF header, a font with charset 128, bold,
    // italic, colour and paragraph marks, as well as nlink tags and groups.
    for (const char *piece :
        {"{\\rtf1\\ansi\\ansicpg932", "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53", "\\b ",
            "\\i ", "\\cf1 ", "\\par\r\n", "<nlink>", "</nlink>", "<group>\r\n"})
        EXPECT_TRUE(a.contains(piece)) << piece;

    // stat reads the .kpz form too, and its first line gives the node count asked for.
    const ToolRun stat = kelptool({"stat", dir.filePath("c.kpz")});
    EXPECT_EQ(stat.exitCode, 0);
    EXPECT_TRUE(stat.out.startsWith("nodes\t40\n")) << stat.out.constData();
    const ToolRun tree = kelptool({"tree", dir.filePath("a.kpa")});
    int maxDepth = 0;
    // The deepest first column of tree must fall between 2 and 4, so --depth 4 sets an upper bound
    // and the tree really nests.
    for (const QByteArray &line : tree.out.split('\n')) {
        if (!line.isEmpty())
            maxDepth = std::max(maxDepth, line.split('\t').first().toInt());
    }
    EXPECT_GT(maxDepth, 1);
    EXPECT_LE(maxDepth, 4);

    // Each page is about the size asked for.
    const ToolRun other = kelptool({"generate", "--nodes", "40", "--page-bytes", "3000", "--seed",
        "8", dir.filePath("d.kpa")});
    ASSERT_EQ(other.exitCode, 0);
    EXPECT_NE(kelptest::readAll(dir.filePath("d.kpa")), a);
    // 40 pages of about 3000 bytes: the file must exceed 40 * 3000 = 120000 bytes and stay under
    // twice that, 240000.
    EXPECT_GT(a.size(), 40 * 3000);
    EXPECT_LT(a.size(), 40 * 3000 * 2);
}

TEST(Kelptool, ConvertRoundTripsThroughCompressedForm)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("g.kpa");
    ASSERT_EQ(
        kelptool({"generate", "--nodes", "30", "--page-bytes", "500", "--seed", "3", src}).exitCode,
        0);
    // Going to .kpz and back with --restore-tree on both legs must reproduce the generated source
    // byte for byte.
    ASSERT_EQ(kelptool({"convert", "--restore-tree", src, dir.filePath("g.kpz")}).exitCode, 0);
    ASSERT_EQ(kelptool({"convert", "--restore-tree", dir.filePath("g.kpz"), dir.filePath("h.kpa")})
                  .exitCode,
        0);
    EXPECT_EQ(kelptest::readAll(dir.filePath("h.kpa")), kelptest::readAll(src));
}

namespace {

// Three nodes: an empty page, a rich edit page with Japanese text, a plain-text page.
QByteArray pagesDocument()
{
    // Node 1 has an empty content block, node 2 holds RTF with \{ and \} escapes, and node 3 holds
    // two lines of plain text.
    return kelptest::sjis("<chapter>空\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n"
                          "<chapter>日本語\r\n<attribute>-1,1,0\r\n<content>\r\n")
        + "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 "
          "\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
          "\\viewkind4\\uc1\\pard\\f0\\fs20 \\'93\\'fa\\'96\\'7b\\'8c\\'ea\\par\r\n"
          "2nd \\{line\\}\\par\r\n}\r\n"
        + kelptest::sjis("</content>\r\n<chapter>テキスト\r\n<attribute>-1,1,0\r\n<content>\r\n"
                         "ただの文字\r\n二行目\r\n</content>\r\n");
}

} // namespace

TEST(Kelptool, PageAndRtf2TxtUsageAndFailures)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("pages.kpa");
    ASSERT_TRUE(kelptest::writeAll(doc, pagesDocument()));
    const QString notRtf = dir.filePath("plain.rtf");
    ASSERT_TRUE(kelptest::writeAll(notRtf, "just text\r\n"));

    struct Row
    {
        QStringList args;
        int exitCode;
        const char *err; // part of the message on stderr
    };
    // A bad node number (0, or not a number), a missing or extra argument and an unknown option
    // exit with 2. A node past the end (4 of 3) and missing or non-RTF files exit with 1.
    const Row rows[] = {
        {{"page"}, 2, "usage: kelptool page"},
        {{"page", doc}, 2, "usage: kelptool page"},
        {{"page", doc, "0"}, 2, "usage: kelptool page"},
        {{"page", doc, "x"}, 2, "usage: kelptool page"},
        {{"page", "--html", doc, "1"}, 2, "unknown option"},
        {{"page", doc, "1", "2"}, 2, "usage: kelptool page"},
        {{"rtf2txt"}, 2, "usage: kelptool rtf2txt"},
        {{"rtf2txt", "a", "b"}, 2, "usage: kelptool rtf2txt"},
        {{"page", doc, "4"}, 1, "there is no node 4; the document has 3 nodes"},
        {{"page", dir.filePath("missing.kpa"), "1"}, 1, "ファイルが見つかりませんでした"},
        {{"rtf2txt", dir.filePath("missing.rtf")}, 1, "missing.rtf"},
        {{"rtf2txt", notRtf}, 1, "not an RTF file"},
    };
    for (const Row &r : rows) {
        const ToolRun run = kelptool(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << r.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(r.err)))
            << r.args.join(' ').toStdString() << ": " << run.err.toStdString();
        // No failure may print anything on stdout.
        EXPECT_TRUE(run.out.isEmpty()) << r.args.join(' ').toStdString();
    }
}

TEST(Kelptool, PagePrintsTextAndRtfOfTheNthNode)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("pages.kpa");
    ASSERT_TRUE(kelptest::writeAll(doc, pagesDocument()));

    // An empty page prints nothing at all, not even a newline.
    ToolRun r = kelptool({"page", doc, "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray());
    r = kelptool({"page", doc, "2"});
    EXPECT_EQ(r.exitCode, 0);
    // Each \par ends a line, and the escaped braces come out as plain braces.
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("日本語\n2nd {line}\n"));
    r = kelptool({"page", doc, "3"});
    // A plain-text page's lines each end with CR LF, so an empty last line follows.
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("ただの文字\n二行目\n\n"));

    // The RTF our writer gives reads back to the same text, through page and rtf2txt alike.
    for (const char *n : {"2", "3"}) {
        // --rtf prints RTF even for the plain-text page 3. Saved to a file and read back by
        // rtf2txt, it must give the same text as page without --rtf.
        r = kelptool({"page", "--rtf", doc, n});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith("{\\rtf1\\ansi\\ansicpg932")) << r.out.constData();
        const QString rtf = dir.filePath(QStringLiteral("page%1.rtf").arg(QLatin1String(n)));
        ASSERT_TRUE(kelptest::writeAll(rtf, r.out));
        const ToolRun text = kelptool({"rtf2txt", rtf});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_EQ(text.out, kelptool({"page", doc, n}).out) << n;
    }
}

TEST(Kelptool, LongPagesArePrintedWholeAcrossTheWritePieces)
{
    // Text is written in pieces of 2^20 characters: a paragraph end, a surrogate pair and a
    // multi-byte character standing on a piece's edge must come out whole.
    QTemporaryDir dir;
    const QString doc = dir.filePath("long.kpa");
    // One piece is 2^20 = 1048576 characters. With before = piece - 1, the first character of each
    // edge case is the last one of the first piece, so its second half starts the next piece.
    const qsizetype piece = 1 << 20;
    struct Row
    {
        const char *name;
        qsizetype before; // plain "a" characters before the edge case
        QByteArray rtfAtEdge;
        QString textAtEdge;
    };
    const Row rows[] = {
        {"CR LF across the edge", piece - 1, "\\par b", QStringLiteral("\nb")},
        {"surrogate pair across the edge", piece - 1, "\\u-10179?\\u-8694?",
            QString::fromUtf8("\xF0\x9F\x98\x8A")},
        {"kanji on the edge", piece - 1, "\\'93\\'fa", QString::fromUtf8("日")},
    };
    for (const Row &r : rows) {
        // A minimal RTF header. The 'a' run and the edge case follow it, and a final \par closes
        // the page.
        QByteArray page = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 x;}}"
                          "\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
        page += QByteArray(r.before, 'a') + r.rtfAtEdge + "\\par\r\n}";
        ASSERT_TRUE(kelptest::writeAll(doc,
            "<chapter>long\r\n<attribute>-1,0,0\r\n<content>\r\n" + page + "\r\n</content>\r\n"));
        const ToolRun run = kelptool({"page", doc, "1"});
        EXPECT_EQ(run.exitCode, 0) << r.name;
        // The final \par adds the trailing newline after the edge text.
        EXPECT_EQ(
            QString::fromUtf8(run.out), QString(r.before, QLatin1Char('a')) + r.textAtEdge + "\n")
            << r.name;
    }
}

TEST(Kelptool, Rtf2TxtReadsForeignFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("bom.rtf");
    // A byte order mark and a blank line before the document, as some writers leave.
    ASSERT_TRUE(kelptest::writeAll(file,
        "\xEF\xBB\xBF\r\n{\\rtf1\\ansi\\ansicpg932 "
        "\\'83\\'65\\'83\\'58\\'83\\'67\\par\r\nok\\par\r\n}"));
    const ToolRun r = kelptool({"rtf2txt", file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("テスト\nok\n"));

    // Every corpus file converts without a crash and ends normally.
    const QDir corpus(kelptest::corpusPath("rtf"));
    // Any .rtf file in the corpus folder must convert with exit code 0; the text itself is not
    // checked.
    const QStringList files = corpus.entryList({"*.rtf"}, QDir::Files);
    for (const QString &name : files) {
        const ToolRun c = kelptool({"rtf2txt", corpus.filePath(name)});
        EXPECT_EQ(c.exitCode, 0) << name.toStdString() << ": " << c.err.toStdString();
    }
}

// find: every hit in tree order with node number, editor position, caption and excerpt;
// the exit code tells hit (0), none (1) and could not run (2) apart.
TEST(Kelptool, FindListsEveryHitAndExitsLikeGrep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Built through the model and writeDocument, so the file has the same form the writer gives
    // for any document.
    kelp::DocumentModel model;
    // An empty rtf string leaves the node's content unset, as for the "Empty" node.
    auto add = [&](kelp::TreeNode *parent, const char *caption, const char *rtf) {
        kelp::TreeNode *n = model.addChild(parent);
        model.setCaption(n, QString::fromUtf8(caption));
        if (*rtf)
            n->data().content = {QByteArray(rtf)};
        return n;
    };
    // Node 2 is a collapsed child; node 3's hit spans two formats and follows a picture,
    // which counts one position in the editor.
    kelp::TreeNode *top = add(nullptr, "表紙", R"({\rtf1 Tokyo tokyo\par})");
    add(top, "子", R"({\rtf1\ansi\ansicpg932 \'93\'8c\'8b\'9e Tokyo\par})");
    add(nullptr, "Three", R"({\rtf1 {\pict\pngblip 00}To{\b kyo}to\par})");
    add(nullptr, "Empty", "");
    const QString doc = dir.filePath("find.kpa");
    QString error;
    ASSERT_TRUE(kelp::writeDocument(model, doc, &error)) << qPrintable(error);

    // Columns are node number, editor position, caption and excerpt. By default the search ignores
    // case, so node 1 hits twice, at positions 0 and 6. In node 2, the two-character word and a
    // space put the hit at 3. In node 3, the picture takes one position, putting the hit at 1, and
    // the match crosses from plain into bold text. The empty node gives no line.
    const ToolRun all = kelptool({"find", doc, "tokyo"});
    EXPECT_EQ(all.exitCode, 0) << all.err.constData();
    EXPECT_EQ(QString::fromUtf8(all.out).split('\n', Qt::SkipEmptyParts),
        QStringList({"1\t0\t表紙\tTokyo tokyo", "1\t6\t表紙\tTokyo tokyo", "2\t3\t子\t東京 Tokyo",
            "3\t1\tThree\tTokyoto"}));
    // Matching case drops "tokyo"; whole words drop "Tokyoto", in which the word runs on.
    const ToolRun exact = kelptool({"find", "--match-case", "--whole-word", doc, "Tokyo"});
    EXPECT_EQ(exact.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(exact.out).split('\n', Qt::SkipEmptyParts),
        QStringList({"1\t0\t表紙\tTokyo tokyo", "2\t3\t子\t東京 Tokyo"}));
    const ToolRun japanese = kelptool({"find", doc, "東京"});
    // The two-character search finds node 2 at position 0; this is only a startsWith check, so
    // later lines are not examined.
    EXPECT_TRUE(japanese.out.startsWith("2\t0\t")) << japanese.out.constData();

    // No hit exits with 1 and prints nothing. A missing file, a missing pattern and an empty
    // pattern cannot run and exit with 2.
    EXPECT_EQ(kelptool({"find", doc, "Osaka"}).exitCode, 1);
    EXPECT_TRUE(kelptool({"find", doc, "Osaka"}).out.isEmpty());
    EXPECT_EQ(kelptool({"find", dir.filePath("missing.kpa"), "x"}).exitCode, 2);
    EXPECT_EQ(kelptool({"find", doc}).exitCode, 2);
    EXPECT_EQ(kelptool({"find", doc, ""}).exitCode, 2);
}
