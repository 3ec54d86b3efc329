#include "core/system/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelp {

namespace {

QString executableFolder()
{
    // applicationDirPath() needs an application object; a library user without one
    // (a fuzzer, a small tool) still has /proc.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QString() : QFileInfo(exe).path();
}

} // namespace

QString ProgramFolder::choose(const QString &kelpwoodHome, const QString &exeDir,
    const QString &xdgConfigHome, const QString &homeDir)
{
    if (!kelpwoodHome.isEmpty())
        return QDir::cleanPath(kelpwoodHome);
    if (!exeDir.isEmpty()) {
        const QFileInfo info(exeDir);
        // A folder without its owner's write permission counts as read-only even for
        // root, who could write into it anyway: an installed program's folder is not
        // the place for one user's settings.
        if (info.isDir() && info.isWritable() && (info.permissions() & QFileDevice::WriteOwner))
            return QDir::cleanPath(exeDir);
    }
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    const QString config = (!xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome))
        ? xdgConfigHome
        : homeDir + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/Kelpwood"));
}

QString ProgramFolder::path()
{
    const QString folder = choose(qEnvironmentVariable("KELPWOOD_HOME"), executableFolder(),
        qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    QDir().mkpath(folder);
    return folder;
}

QString ProgramFolder::settingsFile()
{
    return path() + QStringLiteral("/Kelpwood.ini");
}

} // namespace kelp
