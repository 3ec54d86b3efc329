/*
 * Estimates how many more bytes the process can allocate. It reads MemAvailable from /proc/meminfo
 * and, when an address-space limit is set, also subtracts VmSize in /proc/self/status from that
 * limit; the smaller figure wins.
 */
#include "core/system/memorybudget.h"

#include <QFile>

#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace kelp {
namespace {

// A /proc line "Name:   1234 kB" as bytes; -1 when missing.
qint64 meminfoBytes(const QByteArray &text, const QByteArray &name)
{
    const qsizetype at = text.indexOf(QByteArray("\n" + name + ':'));
    if (at < 0)
        return -1;
    const qsizetype end = text.indexOf('\n', at + 1);
    // Skips the newline, name and colon. For example "\nVmSize:\t 1234 kB" leaves "1234" after
    // trimming and dropping " kB", which gives 1263616 bytes.
    QByteArray field = text.mid(at + name.size() + 2, end - at - name.size() - 2).trimmed();
    if (field.endsWith(" kB"))
        field.chop(3);
    bool ok = false;
    const qint64 kb = field.trimmed().toLongLong(&ok);
    return ok ? kb * 1024 : -1;
}

QByteArray readProc(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The leading newline lets the "\n" + name search also find a field on the file's first line.
    return '\n' + file.readAll();
}

} // namespace

qsizetype availableMemoryBytes()
{
    qint64 available = std::numeric_limits<qsizetype>::max();
    const qint64 system = meminfoBytes(readProc("/proc/meminfo"), "MemAvailable");
    if (system > 0)
        available = system;
    struct rlimit limit
    {
    };
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = meminfoBytes(readProc("/proc/self/status"), "VmSize");
        const qint64 left = qint64(limit.rlim_cur) - std::max<qint64>(used, 0);
        available = std::min(available, std::max<qint64>(left, 0));
    }
    return qsizetype(available);
}

} // namespace kelp
