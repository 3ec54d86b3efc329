#pragma once

#include <QIODevice>
#include <QString>

namespace kelp {

// Writes a file through a temporary file beside it ("name.XXXXXX") that replaces the
// file by a rename only once every byte is on disk, so a crash or a failed write leaves
// the complete old file. Unlike QSaveFile it keeps the system's error number of the
// failing step, which is what tells a full disk from a refused permission.
//
// A path that is a symbolic link is saved into the link's target, so the link stays. An
// existing file keeps its permission bits.
class AtomicSaveFile : public QIODevice
{
public:
    explicit AtomicSaveFile(const QString &path);
    ~AtomicSaveFile() override;

    // Only write-only opening is supported; false with errorNumber() set.
    bool open(OpenMode mode) override;
    // Flushes, syncs and renames the temporary file over the target; false (the target
    // untouched, the temporary file removed) with errorNumber() set.
    bool commit();
    // Drops the temporary file; the target is untouched.
    void cancelWriting();
    void close() override;

    // errno of the first failing step, 0 while nothing failed.
    int errorNumber() const { return m_errno; }
    // The path being replaced (the link's target for a symbolic link).
    QString targetPath() const { return m_target; }
    bool isSequential() const override { return true; }

    // The names temporary files of saves to path get: path + "." + six letters or digits.
    static bool isTemporaryNameFor(const QString &fileName, const QString &documentFileName);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    void fail(int errorNumber);
    void removeTemporary();

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    int m_errno = 0;
};

} // namespace kelp
