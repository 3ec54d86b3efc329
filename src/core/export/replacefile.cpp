/*
 * Writes an export file through a temporary made by mkstemp in the target's folder, then renames
 * the temporary over the target. On any failure the temporary is unlinked, and exportWriteFailed
 * turns the error number into a sentence for the user.
 */
#include "core/export/replacefile.h"

#include "core/export/exportfile.h"

#include "core/system/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelp::html {

namespace {

mode_t currentUmask()
{
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    QByteArray pattern
        = QFile::encodeName(info.absolutePath() + QStringLiteral("/.kelp-export-XXXXXX"));
    // mkstemp fills in the XXXXXX of pattern itself, so pattern then names the temporary used by
    // unlink and rename.
    const int fd = ::mkstemp(pattern.data());
    const auto fail = [&](int errorNumber) {
        if (error)
            *error = exportWriteFailed(path, systemErrorText(errorNumber));
        return false;
    };
    if (fd < 0)
        return fail(errno);
    // mkstemp makes the file private; an export is an ordinary file for others to read.
    static const mode_t mask = currentUmask();
    ::fchmod(fd, 0666 & ~mask);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        // write may take only part of the bytes, so the loop continues from where it stopped and
        // retries a call cut short by a signal.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes no bytes would loop forever, so it is reported as a full disk.
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(pattern.constData());
            return fail(e);
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(pattern.constData());
        return fail(e);
    }
    if (::rename(pattern.constData(), QFile::encodeName(info.absoluteFilePath()).constData())
        != 0) {
        const int e = errno;
        ::unlink(pattern.constData());
        return fail(e);
    }
    return true;
}

} // namespace kelp::html
