// The installed program: `cmake --install` into a scratch prefix, the freedesktop checks of
// the menu entry, the document types and the icon, then the installed program started from
// its read-only folder keeps its files under $XDG_CONFIG_HOME/Kelpwood.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 for a timeout or a crash, so such a run never looks like a success.
struct Outcome
{
    int exitCode = -1;
    QString output;
};

// Merges stdout and stderr into one stream and waits up to 120 seconds. On timeout it kills the
// process, waits for it to end and reports "timed out"; an abnormal exit reports -1 whatever its
// code.
Outcome runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("timed out")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromLocal8Bit(p.readAll())};
}

// Each test installs afresh into its own temporary prefix, using the cmake program and build
// folder that KELP_CMAKE and KELP_BUILD_DIR name at build time.
class InstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        prefix = m_root.filePath("prefix");
        const Outcome install = runProgram(QStringLiteral(KELP_CMAKE),
            {"--install", QStringLiteral(KELP_BUILD_DIR), "--prefix", prefix});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }
    // TearDown runs before m_root is destroyed, even after a failed test, so bin is writable again
    // when QTemporaryDir removes the tree.
    void TearDown() override
    {
        // The read-only folder has to be writable again to be removed.
        QFile::setPermissions(prefix + "/bin",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString root(const QString &name) const { return m_root.filePath(name); }

    QString prefix;

private:
    QTemporaryDir m_root;
};

} // namespace

TEST_F(InstallTest, EveryFileGoesToItsPlace)
{
    for (const char *path : {"bin/kelpwood", "bin/kelptool", "share/applications/kelpwood.desktop",
             "share/mime/packages/kelpwood.xml", "share/icons/hicolor/scalable/apps/kelpwood.svg",
             "share/icons/hicolor/16x16/apps/kelpwood.png",
             "share/icons/hicolor/48x48/apps/kelpwood.png",
             "share/icons/hicolor/256x256/apps/kelpwood.png",
             "share/kelpwood/templates/tmpFrame.htm", "share/kelpwood/templates/tmpMenu.htm"})
        EXPECT_TRUE(QFileInfo(prefix + "/" + path).isFile()) << path;
    // The program must be installed with execute permission, not just present as a file.
    EXPECT_TRUE(QFileInfo(prefix + "/bin/kelpwood").isExecutable());
    // Nothing but the programs beside them: the settings are not the installation's.
    EXPECT_EQ(QDir(prefix + "/bin").entryList(QDir::Files), QStringList({"kelptool", "kelpwood"}));

    QFile desktop(prefix + "/share/applications/kelpwood.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    // The desktop entry must launch with %f, name the icon, list both document MIME types, and
    // have a Japanese name key.
    for (const char *line : {"Exec=kelpwood %f", "Icon=kelpwood",
             "MimeType=application/x-kelpwood-document;application/x-kelpwood-compressed-document;",
             "Name=Kelpwood", "Name[ja]="})
        EXPECT_TRUE(entry.contains(line)) << line;
}

TEST_F(InstallTest, TheDesktopFilesPassTheirValidators)
{
    // Without all three tools the test is skipped, not failed.
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    const QString mimeDatabase = QStandardPaths::findExecutable("update-mime-database");
    if (validate.isEmpty() || xmllint.isEmpty() || mimeDatabase.isEmpty())
        GTEST_SKIP() << "desktop-file-validate, xmllint or update-mime-database missing "
                        "(KELP_DESKTOP_DEPS=1 scripts/setup.sh)";
    const Outcome desktop = runProgram(validate, {prefix + "/share/applications/kelpwood.desktop"});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output.toStdString();
    EXPECT_TRUE(desktop.output.trimmed().isEmpty()) << desktop.output.toStdString();
    for (const char *xml :
        {"share/mime/packages/kelpwood.xml", "share/icons/hicolor/scalable/apps/kelpwood.svg"}) {
        const Outcome lint = runProgram(xmllint, {"--noout", prefix + "/" + xml});
        EXPECT_EQ(lint.exitCode, 0) << xml << ": " << lint.output.toStdString();
    }
    // The MIME database compiler understands both types and their extensions.
    const Outcome mime = runProgram(mimeDatabase, {prefix + "/share/mime"});
    EXPECT_EQ(mime.exitCode, 0) << mime.output.toStdString();
    // "rror" matches both "Error" and "error" in the compiler's output.
    EXPECT_FALSE(mime.output.contains("rror")) << mime.output.toStdString();
    for (const char *type :
        {"application/x-kelpwood-document", "application/x-kelpwood-compressed-document"})
        EXPECT_TRUE(QFileInfo(prefix + "/share/mime/" + type + ".xml").isFile()) << type;
    QFile globs(prefix + "/share/mime/globs2");
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray g = globs.readAll();
    // In globs2 the trailing ":cs" marks the pattern as case-sensitive, so only lower-case .kpa
    // and .kpz match.
    EXPECT_TRUE(g.contains("application/x-kelpwood-document:*.kpa:cs")) << g.constData();
    EXPECT_TRUE(g.contains("application/x-kelpwood-compressed-document:*.kpz:cs"));
}

TEST_F(InstallTest, FromAReadOnlyFolderTheProgramKeepsItsFilesInTheUsersConfiguration)
{
    // Owner write permission is removed from bin, so the program cannot write its files beside
    // itself.
    ASSERT_TRUE(QFile::setPermissions(prefix + "/bin",
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString config = root("config");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without KELPWOOD_HOME the program has to fall back to XDG_CONFIG_HOME. The offscreen
    // platform and KELPWOOD_QUIT_AFTER_START let it start, close and exit with no display, and
    // prompts go to stderr, which lands in the captured output.
    env.remove("KELPWOOD_HOME");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("HOME", root("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELPWOOD_PROMPTS", "stderr");
    env.insert("KELPWOOD_QUIT_AFTER_START", "1");
    const Outcome program = runProgram(prefix + "/bin/kelpwood", {}, env);
    ASSERT_EQ(program.exitCode, 0) << program.output.toStdString();

    const QString folder = config + "/Kelpwood";
    for (const char *name : {"Kelpwood.ini", "KelpwoodMRU.ini", "KelpwoodDocking.ini",
             "KelpwoodToolbar.ini", "tmpFrame.htm", "tmpMenu.htm"})
        EXPECT_TRUE(QFileInfo(folder + "/" + name).isFile()) << name;
    // The program wrote nothing new into the installed bin folder.
    EXPECT_EQ(QDir(prefix + "/bin").entryList(QDir::Files), QStringList({"kelptool", "kelpwood"}));
    // What it wrote there is the layout it closed with.
    QFile docking(folder + "/KelpwoodDocking.ini");
    ASSERT_TRUE(docking.open(QIODevice::ReadOnly));
    // The docking file is written on close, and it starts with the forms that were open, MainForm
    // and TreeForm.
    EXPECT_TRUE(docking.readAll().startsWith("[Forms]\r\nFormNames=MainForm;TreeForm;\r\n"));
}
