/*
 * Writes an export through an AtomicSaveFile that the caller's callback fills, and commits it only
 * when the callback succeeds. Every failure becomes an ExportResult that carries the path and the
 * system's reason.
 */
#include "core/export/exportfile.h"

#include "core/system/atomicsavefile.h"
#include "core/system/systemerror.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <new>

namespace kelp {

QString exportWriteFailed(const QString &path, const QString &reason)
{
    return QStringLiteral("「%1」に書き込めませんでした。").arg(QDir::toNativeSeparators(path))
        + QLatin1Char('\n') + reason;
}

QString exportNotAvailable(const QString &typeName)
{
    return QStringLiteral("「%1」へのエクスポートはまだ使えません。").arg(typeName);
}

ExportResult writeExportFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    // A directory path is refused before any file is opened, and is reported as EISDIR.
    if (QFileInfo(path).isDir())
        return ExportResult::failed(exportWriteFailed(path, systemErrorText(EISDIR)));
    AtomicSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ExportResult::failed(exportWriteFailed(path, systemErrorText(file.errorNumber())));
    bool written = false;
    try {
        written = write(file);
    } catch (const std::bad_alloc &) {
        file.cancelWriting();
        return ExportResult::failed(exportWriteFailed(path, outOfMemoryText()));
    }
    if (!written) {
        // The error number is read before the writing is cancelled. A false return with no error
        // number counts as a cancel, not a failure.
        const int error = file.errorNumber();
        file.cancelWriting();
        if (error == 0)
            return ExportResult::cancelled();
        return ExportResult::failed(exportWriteFailed(path, systemErrorText(error)));
    }
    // A commit failure is reported with the file's error number.
    if (!file.commit())
        return ExportResult::failed(exportWriteFailed(path, systemErrorText(file.errorNumber())));
    return {};
}

} // namespace kelp
