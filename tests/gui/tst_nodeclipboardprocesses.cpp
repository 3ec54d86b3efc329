// Nodes over the real X clipboard between two running processes: a virtual X server
// (Xvfb) and two peers, each a document tree with its node transfer. Where Xvfb is
// missing the test says so and is skipped.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Peer
{
public:
    explicit Peer(const QString &display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KELP_CLIPBOARD_PEER), {});
    }
    ~Peer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool started() { return m_process.waitForStarted(5000); }

    // One command, its one answer line.
    std::string operator()(const char *command)
    {
        m_process.write(QByteArray(command) + '\n');
        m_process.waitForBytesWritten(5000);
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return "TIMEOUT " + std::string(command);
        }
        return m_process.readLine().trimmed().toStdString();
    }

private:
    QProcess m_process;
};

class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_reason = "Xvfb not installed (scripts/setup.sh installs xvfb)";
            return;
        }
        // Xvfb picks a free display number itself and names it on the descriptor given,
        // so tests running side by side never share or fight over a server.
        m_server.start(xvfb,
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("640x480x24")});
        if (m_server.waitForStarted(5000)) {
            QByteArray number;
            while (!number.contains('\n') && m_server.waitForReadyRead(10000))
                number += m_server.readAllStandardOutput();
            bool ok = false;
            const int n = number.trimmed().toInt(&ok);
            if (ok) {
                m_display = QStringLiteral(":%1").arg(n);
                return;
            }
            m_server.kill();
            m_server.waitForFinished(3000);
        }
        m_reason = "Xvfb did not start";
    }
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000))
                m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
    QString display() const { return m_display; }
    const char *reason() const { return m_reason; }

private:
    QProcess m_server;
    QString m_display;
    const char *m_reason = "";
};

} // namespace

TEST(NodeClipboardProcesses, PasteTakesTheOtherProcessesNodes)
{
    VirtualDisplay x;
    if (x.display().isEmpty())
        GTEST_SKIP() << x.reason();
    Peer a(x.display());
    Peer b(x.display());
    ASSERT_TRUE(a.started());
    ASSERT_TRUE(b.started());
    for (const char *c : {"add - Doc", "add Doc Sec1", "add Doc Sec2", "add Sec2 Deep"})
        ASSERT_EQ(a(c), "OK");
    for (const char *c : {"add - Own", "add - Target"})
        ASSERT_EQ(b(c), "OK");

    // A copy of B's own tree is pending (paste enabled), then A puts its nodes up.
    ASSERT_EQ(b("copy Own"), "OK");
    ASSERT_EQ(a("copy Doc"), "OK");
    ASSERT_EQ(b("focus Target"), "OK");
    EXPECT_EQ(b("paste"), "OK added 4 moved 0");
    EXPECT_EQ(b("dump"), "OK Own#0 Target#1 .Doc#2 ..Sec1#3 ..Sec2#4 ...Deep#5");

    // A cut in B while the clipboard holds A's nodes: new nodes, B's cut node stays.
    ASSERT_EQ(b("cut Own"), "OK");
    ASSERT_EQ(a("copy Sec1"), "OK");
    EXPECT_EQ(b("paste"), "OK added 1 moved 0");
    EXPECT_EQ(b("dump"), "OK Own#0 Target#1 .Doc#2 ..Sec1#3 ..Sec2#4 ...Deep#5 .Sec1#6");

    // B's own cut, read back over the X clipboard, moves the node itself.
    ASSERT_EQ(b("cut Own"), "OK");
    EXPECT_EQ(b("paste"), "OK added 0 moved 1");
    EXPECT_EQ(b("dump"), "OK Target#1 .Doc#2 ..Sec1#3 ..Sec2#4 ...Deep#5 .Sec1#6 .Own#0");
}
