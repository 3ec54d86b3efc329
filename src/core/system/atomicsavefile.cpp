#include "core/system/atomicsavefile.h"

#include "core/system/systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelp {
namespace {

constexpr int SuffixLength = 6;
const char SuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString resolveTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // A link is followed to its end so that saving keeps the link; a dangling link is
    // followed too, so the save creates the file it points at.
    QString target = info.symLinkTarget();
    return target.isEmpty() ? path : target;
}

} // namespace

AtomicSaveFile::AtomicSaveFile(const QString &path) : m_target(resolveTarget(path)) { }

AtomicSaveFile::~AtomicSaveFile()
{
    if (m_fd >= 0)
        cancelWriting();
}

bool AtomicSaveFile::isTemporaryNameFor(const QString &fileName, const QString &documentFileName)
{
    if (fileName.size() != documentFileName.size() + 1 + SuffixLength
        || !fileName.startsWith(documentFileName)
        || fileName[documentFileName.size()] != QLatin1Char('.'))
        return false;
    for (qsizetype i = fileName.size() - SuffixLength; i < fileName.size(); ++i) {
        const QChar c = fileName[i];
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

void AtomicSaveFile::fail(int errorNumber)
{
    if (m_errno == 0) {
        m_errno = errorNumber;
        setErrorString(systemErrorText(errorNumber));
    }
}

void AtomicSaveFile::removeTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

bool AtomicSaveFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) {
        fail(EINVAL);
        return false;
    }
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old
    {
    };
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return false;
    }
    // O_EXCL claims a fresh name even when another copy saves beside us; the mode 0666
    // lets the umask decide a new file's permissions, as for any other new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = m_target + QLatin1Char('.');
        for (int i = 0; i < SuffixLength; ++i)
            name += QLatin1Char(
                SuffixLetters[QRandomGenerator::global()->bounded(int(sizeof SuffixLetters - 1))]);
        m_fd = ::open(
            QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = name;
            break;
        }
        if (errno != EEXIST) {
            fail(errno);
            return false;
        }
    }
    if (m_fd < 0) {
        fail(EEXIST);
        return false;
    }
    if (exists)
        ::fchmod(m_fd, old.st_mode & 07777);
    return QIODevice::open(mode | Unbuffered);
}

qint64 AtomicSaveFile::writeData(const char *data, qint64 length)
{
    if (m_fd < 0 || m_errno != 0)
        return -1;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(m_fd, data + done, size_t(length - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return -1;
        }
        // A short write is followed by another, which reports why the first stopped
        // (ENOSPC on a full disk).
        done += n;
    }
    return done;
}

bool AtomicSaveFile::commit()
{
    if (m_fd < 0) {
        fail(EBADF);
        return false;
    }
    QIODevice::close();
    // The data must be on disk before the name points at it, or a power failure could
    // leave an empty document under the old name.
    if (m_errno == 0 && ::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && m_errno == 0)
        fail(errno);
    if (m_errno == 0
        && std::rename(
               QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData())
            != 0)
        fail(errno);
    if (m_errno != 0) {
        removeTemporary();
        return false;
    }
    m_temporary.clear();
    return true;
}

void AtomicSaveFile::cancelWriting()
{
    QIODevice::close();
    removeTemporary();
}

void AtomicSaveFile::close()
{
    // Closing without commit keeps the target as it was.
    cancelWriting();
}

} // namespace kelp
