#include "core/session/backup.h"

#include "core/system/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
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

bool sameInode(const struct stat &a, const QString &path)
{
    struct stat b
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Piece = 1 << 20;
    while (!fa.atEnd()) {
        if (fa.read(Piece) != fb.read(Piece))
            return false;
    }
    return true;
}

void explain(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
}

} // namespace

QString makeBackup(const QString &path, bool enabled, QString *problem)
{
    if (problem)
        problem->clear();
    if (!enabled)
        return QString();
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + QStringLiteral("/Backup");
    const QFileInfo folderInfo(folder);
    if (folderInfo.exists() && !folderInfo.isDir()) {
        explain(problem,
            QStringLiteral("「%1」はフォルダではありません。")
                .arg(QDir::toNativeSeparators(folder)));
        return QString();
    }
    if (!QDir().mkpath(folder)) {
        explain(problem,
            QStringLiteral("「%1」を作成できません。").arg(QDir::toNativeSeparators(folder)));
        return QString();
    }
    if (!info.exists() || info.isDir())
        return QString();

    // A document reached through a symbolic link is saved into the link's target, so the
    // backup must hold that file: a second link to the link would show the new version.
    const QString sourcePath
        = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (sourcePath.isEmpty())
        return QString(); // a dangling link: nothing to keep
    const QByteArray source = QFile::encodeName(sourcePath);
    struct stat sourceStat
    {
    };
    if (::stat(source.constData(), &sourceStat) != 0) {
        explain(problem, systemErrorText(errno));
        return QString();
    }
    bool linksWork = true;
    for (int n = 1; n < 100000; ++n) {
        const QString target = folder + QLatin1Char('/') + candidateName(info, n);
        if (linksWork) {
            // link() fails with EEXIST when the name is taken, which makes finding a free
            // name and claiming it one step even when another copy saves at the same time.
            if (::link(source.constData(), QFile::encodeName(target).constData()) == 0)
                return target;
            if (errno == EEXIST) {
                if (sameInode(sourceStat, target))
                    return target; // kept by an earlier save that then failed
                continue;
            }
            linksWork = false;
        }
        if (QFileInfo::exists(target)) {
            if (sameBytes(sourcePath, target))
                return target;
            continue;
        }
        if (QFile::copy(sourcePath, target))
            return target;
        if (!QFileInfo::exists(target)) {
            explain(problem,
                QStringLiteral("「%1」にコピーできません。").arg(QDir::toNativeSeparators(folder)));
            return QString();
        }
    }
    explain(problem, QStringLiteral("空いている名前がありません。"));
    return QString();
}

} // namespace kelp
