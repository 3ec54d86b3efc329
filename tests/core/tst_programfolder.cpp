/*
 * Checks how ProgramFolder picks the program's folder. choose prefers the first folder given, then
 * the second only if it can be written, then an absolute XDG config folder with /Kelpwood added,
 * and last home's .config/Kelpwood. path() must create the folder named by KELPWOOD_HOME, and
 * settingsFile() must name Kelpwood.ini inside it.
 */
#include "testutil.h"

#include "core/system/programfolder.h"

#include <QFileInfo>

using namespace kelp;

TEST(ProgramFolder, ChoiceOrder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString writable = tmp.path() + QStringLiteral("/bin");
    const QString readOnly = tmp.path() + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkpath(writable));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // The owner may read and enter this folder but not write to it, so choose must pass it over.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    const QString home = QStringLiteral("/home/u");
    // The trailing slash is dropped from the chosen folder.
    EXPECT_EQ(ProgramFolder::choose(QStringLiteral("/opt/kw/"), writable, QString(), home),
        QStringLiteral("/opt/kw"));
    EXPECT_EQ(ProgramFolder::choose(QString(), writable, QStringLiteral("/x/cfg"), home), writable);
    EXPECT_EQ(ProgramFolder::choose(QString(), QString(), QStringLiteral("/x/cfg"), home),
        QStringLiteral("/x/cfg/Kelpwood"));
    EXPECT_EQ(ProgramFolder::choose(QString(), QString(), QString(), home),
        QStringLiteral("/home/u/.config/Kelpwood"));
    // A relative XDG_CONFIG_HOME is not valid and falls back to ~/.config.
    EXPECT_EQ(ProgramFolder::choose(QString(), QString(), QStringLiteral("cfg"), home),
        QStringLiteral("/home/u/.config/Kelpwood"));
    // Also for root, who may write into a folder without write permission.
    EXPECT_EQ(ProgramFolder::choose(QString(), readOnly, QString(), home),
        QStringLiteral("/home/u/.config/Kelpwood"));
    // Gives write permission back so QTemporaryDir can delete the folder when it is destroyed.
    QFile::setPermissions(
        readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ProgramFolder, EnvironmentFolderIsCreatedOnDemand)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + QStringLiteral("/a/b");
    // Keeps the caller's value so it can be restored below; isNull tells an unset variable from
    // one set to an empty value.
    const QByteArray old = qgetenv("KELPWOOD_HOME");
    qputenv("KELPWOOD_HOME", folder.toLocal8Bit());
    // Neither a nor b exists yet, so path() must make both levels.
    EXPECT_EQ(ProgramFolder::path(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ProgramFolder::settingsFile(), folder + QStringLiteral("/Kelpwood.ini"));
    if (old.isNull())
        qunsetenv("KELPWOOD_HOME");
    else
        qputenv("KELPWOOD_HOME", old);
}
