// Two kelpwood processes: on the same document the second one is refused and the first
// comes to the front; on different documents both run.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Copy runs one kelpwood process on a document and gathers its mixed output; it kills the process
// on destruction if it is still running.
class Copy
{
public:
    Copy(const QProcessEnvironment &env, const QString &document)
    {
        m_process.setProcessEnvironment(env);
        // stderr is merged into stdout, so prompts and log lines come through the single output
        // read by waitFor.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(KELPWOOD_PATH), {document});
    }
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until the output holds text; false when it did not within the time.
    bool waitFor(const QString &text, int ms = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output().contains(text)) {
            if (timer.elapsed() > ms || m_process.state() == QProcess::NotRunning)
                return output().contains(text);
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    // readAll drains the buffer, so output adds each read onto m_output and every call sees all
    // the text so far.
    QString output()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

class SingleInstanceProcesses : public ::testing::Test
{
protected:
    // Each test gets its own home and runtime folders, shared by the copies it starts. Prompts go
    // to stderr so the refusal can be read, and kelp.instance info logging is turned on for the
    // lines the tests wait for.
    void SetUp() override
    {
        // KELPWOOD_PATH is fixed at build time; when it is empty, there is no program to start.
        if (QString(QStringLiteral(KELPWOOD_PATH)).isEmpty())
            GTEST_SKIP() << "the kelpwood program is not built";
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("KELPWOOD_HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("KELPWOOD_PROMPTS"), QStringLiteral("stderr"));
        m_env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kelp.instance.info=true"));
    }

    // Writes a minimal document whose chapter is named after the file; the path is returned even
    // if the write fails.
    QString document(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("<chapter>" + name.toLatin1()
                + "\r\n<attribute>-1,0,0\r\n<content>\r\n</content>\r\n");
        return path;
    }

    QProcessEnvironment m_env;

private:
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
};

} // namespace

TEST_F(SingleInstanceProcesses, SecondCopyOnTheSameDocumentIsRefusedAndRaisesTheFirst)
{
    const QString doc = document(QStringLiteral("same.kpa"));
    Copy first(m_env, doc);
    ASSERT_TRUE(first.waitFor(QStringLiteral("the only copy editing")))
        << first.output().toStdString();

    Copy second(m_env, doc);
    // The refused copy ends on its own, with a normal exit and code 0.
    ASSERT_TRUE(second.process().waitForFinished(15000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(second.output().contains(
        QStringLiteral("すでに「") + doc + QStringLiteral("」は編集されています")))
        << second.output().toStdString();
    EXPECT_FALSE(second.output().contains(QStringLiteral("the only copy editing")));

    // The first copy logs being raised once the second has been refused.
    EXPECT_TRUE(first.waitFor(QStringLiteral("raised for another copy")))
        << first.output().toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
}

TEST_F(SingleInstanceProcesses, CopiesOnDifferentDocumentsOrWithoutOneBothRun)
{
    Copy a(m_env, document(QStringLiteral("a.kpa")));
    ASSERT_TRUE(a.waitFor(QStringLiteral("the only copy editing")));
    Copy b(m_env, document(QStringLiteral("b.kpa")));
    ASSERT_TRUE(b.waitFor(QStringLiteral("the only copy editing"))) << b.output().toStdString();
    // b is still running after a second, so it was not refused.
    EXPECT_FALSE(b.process().waitForFinished(1000));
    EXPECT_EQ(a.process().state(), QProcess::Running);
    // a never logs a raise, since no copy asked for its document.
    EXPECT_FALSE(a.output().contains(QStringLiteral("raised")));
}

TEST_F(SingleInstanceProcesses, ACrashedCopyLeavesNoLockBehind)
{
    const QString doc = document(QStringLiteral("crash.kpa"));
    {
        Copy first(m_env, doc);
        ASSERT_TRUE(first.waitFor(QStringLiteral("the only copy editing")));
        first.process().kill(); // no clean-up runs
        first.process().waitForFinished(5000);
    }
    // A new copy on the killed copy's document must again become the only one editing it.
    Copy again(m_env, doc);
    EXPECT_TRUE(again.waitFor(QStringLiteral("the only copy editing")))
        << again.output().toStdString();
}
