// Saves of the real program under real faults: kill -9 at random moments of a save onto
// an existing document, and a disk that fills up during the save.

#include "testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

namespace {

int runTool(const QStringList &args, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(KELPTOOL_PATH), args);
    if (!p.waitForFinished(120000))
        p.kill();
    p.waitForFinished();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(ToolSaves, KilledConversionsLeaveTheOldOrTheNewDocument)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.kpa");
    ASSERT_EQ(runTool({"generate", "--nodes", "1000", "--page-bytes", "2000", source}), 0);
    const QString small = dir.filePath("small.kpa");
    ASSERT_EQ(runTool({"generate", "--nodes", "3", "--page-bytes", "10", "--seed", "7", small}), 0);

    for (const QString &suffix : {QStringLiteral("kpa"), QStringLiteral("kpz")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString target = dir.filePath("target." + suffix);
        const QString expectedNew = dir.filePath("new." + suffix);
        const QString expectedOld = dir.filePath("old." + suffix);
        ASSERT_EQ(runTool({"convert", source, expectedNew}), 0);
        ASSERT_EQ(runTool({"convert", small, expectedOld}), 0);
        const QByteArray newBytes = kelptest::readAll(expectedNew);
        const QByteArray oldBytes = kelptest::readAll(expectedOld);

        // How long one conversion takes, so the kills spread over all of it.
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(runTool({"convert", source, target}), 0);
        const qint64 span = std::max<qint64>(clock.elapsed() * 6 / 5, 5);

        int completed = 0;
        for (int i = 0; i < 15; ++i) {
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(expectedOld, target));
            QProcess p;
            p.start(QStringLiteral(KELPTOOL_PATH), {"convert", source, target});
            ASSERT_TRUE(p.waitForStarted());
            QThread::msleep(QRandomGenerator::global()->bounded(int(span)));
            if (p.state() != QProcess::NotRunning)
                p.kill(); // SIGKILL
            p.waitForFinished();
            const QByteArray now = kelptest::readAll(target);
            EXPECT_TRUE(now == oldBytes || now == newBytes)
                << "kill " << i << ": " << now.size() << " bytes";
            completed += now == newBytes;
            // What a kill leaves is only ever a temporary file, never the document.
            for (const QString &name : QDir(dir.path()).entryList({"target." + suffix + ".*"}))
                QFile::remove(dir.filePath(name));
        }
        std::printf("%s: %d of 15 kills came after the rename\n", qPrintable(suffix), completed);
    }
}

TEST(ToolSaves, AFullDiskIsNamedAsTheReason)
{
    // A small tmpfs in a private mount namespace fills up during the write.
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "unshare (util-linux) is missing";
    QTemporaryDir dir;
    const QString source = dir.filePath("source.kpa");
    ASSERT_EQ(runTool({"generate", "--nodes", "200", "--page-bytes", "2000", source}), 0);
    const QString mountPoint = dir.filePath("small");
    ASSERT_TRUE(QDir(dir.path()).mkdir("small"));
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k none \"$1\" || exit 99; "
        "printf 'old' > \"$1/doc.kpa\"; "
        "\"$2\" convert \"$3\" \"$1/doc.kpa\"; rc=$?; "
        "printf '\\n%s\\n' \"$(cat \"$1/doc.kpa\")\" >&2; ls \"$1\" >&2; exit $rc");
    QProcess p;
    p.start(unshare, {"-rm", "sh", "-c", script, "sh", mountPoint, KELPTOOL_PATH, source});
    ASSERT_TRUE(p.waitForFinished(60000));
    if (p.exitCode() == 99)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << p.readAllStandardError().toStdString();
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("ディスクの空き容量が不足しています。")))
        << err.toStdString();
    // The old file is still there, whole, and no temporary file stays behind.
    EXPECT_TRUE(err.endsWith(QStringLiteral("\nold\ndoc.kpa\n"))) << err.toStdString();
}
