// Hostile inputs under a memory limit (ulimit -v): line storms, a compressed bomb and an
// outline of a million headings. The tool must finish with a message and exit 1, or
// succeed, and never abort. The inputs are made here, not stored.

#include "testutil.h"

#include "core/kpa/compression.h"

#include <QBuffer>
#include <QProcess>

using kelp::DocumentSink;

namespace {

struct ToolRun
{
    bool crashed = false;
    int exitCode = -1;
    QString err;
};

ToolRun toolUnderLimit(qint64 limitKb, const QStringList &args)
{
    QStringList quoted;
    for (const QString &a : args)
        quoted << "'" + a + "'";
    QProcess p;
    p.start("sh",
        {"-c",
            QString("ulimit -v %1; exec '%2' %3")
                .arg(limitKb)
                .arg(KELPTOOL_PATH)
                .arg(quoted.join(' '))});
    p.waitForFinished(300000);
    return {p.exitStatus() != QProcess::NormalExit, p.exitCode(),
        QString::fromLocal8Bit(p.readAllStandardError())};
}

// A document whose one page is `count` empty lines, compressed or not, written piece by
// piece so the test itself never holds it.
void writeLineStorm(const QString &path, qint64 count, bool compressed)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    DocumentSink sink(&file, compressed);
    sink.append("<chapter>storm\r\n<attribute>-1,1,1\r\n<content>\r\n");
    const QByteArray piece = QByteArray("\r\n").repeated(1 << 20);
    for (qint64 done = 0; done < count; done += 1 << 20)
        sink.append(piece);
    sink.append("</content>\r\n");
    ASSERT_TRUE(sink.finish());
}

// AddressSanitizer reserves terabytes of address space at start, so a sanitized
// kelptool cannot run under ulimit -v at all.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ADDRESS_SANITIZER() GTEST_SKIP() << "ulimit -v does not apply under ASan"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER() (void)0
#endif

const QString OutOfMemory = QStringLiteral("メモリが不足しています。");
const QString TooLarge = QStringLiteral("文書が大きすぎるため開けません。");

} // namespace

TEST(MemoryLimits, StormsAndBombsEndWithAMessage)
{
    SKIP_UNDER_ADDRESS_SANITIZER();
    QTemporaryDir dir;
    struct Case
    {
        const char *what;
        QString file;
        qint64 lines;
        bool compressed;
    };
    const Case cases[] = {
        // 40 MB of empty lines: 20 million page lines.
        {"plain line storm", dir.filePath("storm.kpa"), 20 << 20, false},
        // Half a megabyte that inflates to 512 MB.
        {"compressed bomb", dir.filePath("bomb.kpz"), qint64(1) << 28, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeLineStorm(c.file, c.lines, c.compressed);
        const ToolRun run = toolUnderLimit(700 * 1024, {"stat", c.file});
        EXPECT_FALSE(run.crashed) << run.err.toStdString();
        if (run.exitCode != 0) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(OutOfMemory) || run.err.contains(TooLarge))
                << run.err.toStdString();
        }
    }
    // The bomb is refused before it is inflated, whatever memory there is.
    const ToolRun bomb = toolUnderLimit(700 * 1024, {"stat", dir.filePath("bomb.kpz")});
    EXPECT_TRUE(bomb.err.contains(TooLarge)) << bomb.err.toStdString();
}

TEST(MemoryLimits, AnImportStopsAtAMillionNodes)
{
    SKIP_UNDER_ADDRESS_SANITIZER();
    QTemporaryDir dir;
    const QString outline = dir.filePath("outline.txt");
    QFile file(outline);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1,000,001 headings; the nodes before the limit stay, the tool reports the stop.
    const QByteArray heading = ".h\r\n";
    file.write(heading.repeated(1000001));
    file.close();
    const ToolRun run
        = toolUnderLimit(4 * 1024 * 1024, {"convert", outline, dir.filePath("out.kpa")});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ノードが多すぎるため、読み込みを中止しました。")))
        << run.err.toStdString();
}
