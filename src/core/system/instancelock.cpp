/*
 * Turns a program name and a document argument into an instance key, names a lock file and a local
 * server after the key's SHA-1 hash, and claims that file with a non-blocking exclusive flock.
 * tryLock opens the file once and keeps the descriptor, so a later call only retries the flock.
 * The descriptor, and with it the lock, lives until the destructor closes it.
 */
#include "core/system/instancelock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelp {

QString instanceKey(const QString &programFileName, const QString &documentArgument)
{
    QString key;
    const QString whole = programFileName + documentArgument;
    key.reserve(whole.size());
    for (const QChar c : whole) {
        switch (c.unicode()) {
        case '\\':
        case '-':
        case ',':
        case '.':
        case '/':
        case ' ':
            break;
        default:
            key.append(c);
        }
    }
    return key;
}

QString InstanceLock::serverName(const QString &key)
{
    // A hash keeps every key, however long or odd, within the limits of a socket path.
    const QByteArray hash
        = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("kelpwood-") + QString::fromLatin1(hash);
}

QString InstanceLock::lockFilePath(const QString &key)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + serverName(key) + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString &key) : m_key(key) { }

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the flock
}

bool InstanceLock::tryLock()
{
    if (m_locked)
        return true;
    if (m_fd < 0) {
        const QByteArray path = QFile::encodeName(lockFilePath(m_key));
        // O_CREAT makes the file on first use, and mode 0600 keeps it to this user. O_CLOEXEC
        // stops programs this process starts from inheriting the descriptor and so holding the
        // lock.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_locked = true;
        return true;
    }
    // EWOULDBLOCK means another process holds the lock, which is no error, so m_error keeps
    // whatever it held.
    if (errno != EWOULDBLOCK)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace kelp
