#include "core/session/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace kelp {
namespace {

QString candidateName(const QFileInfo &info, int n)
{
    if (n == 1)
        return info.fileName();
    const QString number = QStringLiteral(" (%1)").arg(n);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return info.fileName() + number;
    return info.completeBaseName() + number + QLatin1Char('.') + suffix;
}

} // namespace

QString makeBackup(const QString &path, bool enabled)
{
    if (!enabled)
        return QString();
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + QStringLiteral("/Backup");
    if (!QDir().mkpath(folder))
        return QString();
    if (!info.exists() || info.isDir())
        return QString();

    // A document reached through a symbolic link is saved into the link's target, so the
    // backup must hold that file: a second link to the link would show the new version.
    const QString sourcePath
        = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (sourcePath.isEmpty())
        return QString(); // a dangling link: nothing to keep
    const QByteArray source = QFile::encodeName(sourcePath);
    bool linksWork = true;
    for (int n = 1; n < 100000; ++n) {
        const QString target = folder + QLatin1Char('/') + candidateName(info, n);
        if (linksWork) {
            // link() fails with EEXIST when the name is taken, which makes finding a free
            // name and claiming it one step even when another copy saves at the same time.
            if (::link(source.constData(), QFile::encodeName(target).constData()) == 0)
                return target;
            if (errno == EEXIST)
                continue;
            linksWork = false;
        }
        if (QFileInfo::exists(target))
            continue;
        if (QFile::copy(sourcePath, target))
            return target;
        if (!QFileInfo::exists(target))
            return QString(); // the copy itself failed
    }
    return QString();
}

} // namespace kelp
