#include "testutil.h"

#include <QProcess>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun kelptool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KELPTOOL_PATH), args);
    if (!p.waitForFinished(60000))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

TEST(Kelptool, UsageErrorsExitTwo)
{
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
    for (const QStringList &args : cases) {
        const ToolRun r = kelptool(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: kelptool")) << args.join(' ').toStdString();
    }
}

TEST(Kelptool, ConvertFailuresAndFallback)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.kpa");
    ASSERT_TRUE(kelptest::writeAll(bad, "stray line\r\n"));
    const QString out = dir.filePath("out.kpa");

    ToolRun r = kelptool({"convert", bad, out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(bad + "をkelpファイルとして読み込めませんでした。"));
    EXPECT_FALSE(QFileInfo::exists(out));

    r = kelptool({"convert", "--as-text-on-failure", bad, out});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(kelptest::readAll(out),
              kelptest::sjis("<chapter>新規ノード\r\n") + "<attribute>-1,1,0\r\n<content>\r\nstray line\r\n</content>\r\n");

    r = kelptool({"convert", dir.filePath("missing.kpa"), out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains("ファイルが見つかりませんでした"));

    r = kelptool({"convert", kelptest::dataPath("abc.kpa"), dir.filePath("no/such/folder.kpa")});
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Kelptool, TreeListsNodesInDocumentOrder)
{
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
    EXPECT_TRUE(tree.out.endsWith("\n100001\t-1\t0\t0\t0\tleaf\n"));
    const ToolRun stat = kelptool({"stat", path});
    EXPECT_TRUE(stat.out.contains("max depth\t100001\n")) << stat.out.constData();
}

TEST(Kelptool, GenerateIsDeterministicAndLooksLikeRichEditPages)
{
    QTemporaryDir dir;
    const QStringList common = {"generate", "--nodes", "40", "--page-bytes", "3000", "--depth", "4", "--seed", "7"};
    ASSERT_EQ(kelptool(common + QStringList{dir.filePath("a.kpa")}).exitCode, 0);
    ASSERT_EQ(kelptool(common + QStringList{dir.filePath("b.kpa")}).exitCode, 0);
    ASSERT_EQ(kelptool(common + QStringList{dir.filePath("c.kpz")}).exitCode, 0);
    const QByteArray a = kelptest::readAll(dir.filePath("a.kpa"));
    EXPECT_EQ(a, kelptest::readAll(dir.filePath("b.kpa")));
    EXPECT_NE(a, kelptest::readAll(dir.filePath(QStringLiteral("c.kpz"))));

    for (const char *piece : {"{\\rtf1\\ansi\\ansicpg932", "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53",
                              "\\b ", "\\i ", "\\cf1 ", "\\par\r\n", "<nlink>", "</nlink>", "<group>\r\n"})
        EXPECT_TRUE(a.contains(piece)) << piece;

    const ToolRun stat = kelptool({"stat", dir.filePath("c.kpz")});
    EXPECT_EQ(stat.exitCode, 0);
    EXPECT_TRUE(stat.out.startsWith("nodes\t40\n")) << stat.out.constData();
    const ToolRun tree = kelptool({"tree", dir.filePath("a.kpa")});
    int maxDepth = 0;
    for (const QByteArray &line : tree.out.split('\n')) {
        if (!line.isEmpty())
            maxDepth = std::max(maxDepth, line.split('\t').first().toInt());
    }
    EXPECT_GT(maxDepth, 1);
    EXPECT_LE(maxDepth, 4);

    // Each page is about the size asked for.
    const ToolRun other = kelptool({"generate", "--nodes", "40", "--page-bytes", "3000", "--seed", "8", dir.filePath("d.kpa")});
    ASSERT_EQ(other.exitCode, 0);
    EXPECT_NE(kelptest::readAll(dir.filePath("d.kpa")), a);
    EXPECT_GT(a.size(), 40 * 3000);
    EXPECT_LT(a.size(), 40 * 3000 * 2);
}

TEST(Kelptool, ConvertRoundTripsThroughCompressedForm)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("g.kpa");
    ASSERT_EQ(kelptool({"generate", "--nodes", "30", "--page-bytes", "500", "--seed", "3", src}).exitCode, 0);
    ASSERT_EQ(kelptool({"convert", "--restore-tree", src, dir.filePath("g.kpz")}).exitCode, 0);
    ASSERT_EQ(kelptool({"convert", "--restore-tree", dir.filePath("g.kpz"), dir.filePath("h.kpa")}).exitCode, 0);
    EXPECT_EQ(kelptest::readAll(dir.filePath("h.kpa")), kelptest::readAll(src));
}
