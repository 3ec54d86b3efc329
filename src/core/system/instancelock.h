#pragma once

#include <QString>

namespace kelp {

// The key under which one copy of the program claims its document: the program's file
// name followed by the document argument as given, with every backslash, hyphen, comma,
// full stop, slash and blank removed (other characters, double-byte ones included, are
// kept whole and keep their letter case). So "a-b.kpa" and "ab.kpa" share a key.
QString instanceKey(const QString &programFileName, const QString &documentArgument);

// A system-wide lock named after an instance key: a file in the user's runtime folder
// held with flock(), which the kernel frees when the holder dies, so a crashed copy never
// blocks its document. Held until the object is destroyed.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &key);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Tries to take the lock without waiting; true when this process now holds it.
    // False when another process holds it (or the lock file cannot be made; then
    // errorString() says why).
    bool tryLock();
    bool isLocked() const { return m_fd >= 0 && m_locked; }
    QString errorString() const { return m_error; }

    // The name both the lock file and the local server of a copy use for a key: short
    // and free of characters a file or socket name cannot hold.
    static QString serverName(const QString &key);
    static QString lockFilePath(const QString &key);

private:
    QString m_key;
    int m_fd = -1;
    bool m_locked = false;
    QString m_error;
};

} // namespace kelp
