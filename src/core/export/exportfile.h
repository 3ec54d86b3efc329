#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace kelp {

// How an export ended. A failed one has left no file behind (an existing file keeps its
// old content); error says why in words for the user.
struct ExportResult
{
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString error;

    bool ok() const { return status == Status::Done; }
    static ExportResult failed(const QString &error) { return {Status::Failed, error}; }
    static ExportResult cancelled() { return {Status::Cancelled, {}}; }
};

// Writes path through a temporary file that replaces it only once write has given every
// byte. write returns false to stop: a failed write of the device, or a cancel.
ExportResult writeExportFile(const QString &path, const std::function<bool(QIODevice &)> &write);

// The message for a file that could not be written.
QString exportWriteFailed(const QString &path, const QString &reason);
// The message for a type whose export is not available.
QString exportNotAvailable(const QString &typeName);

} // namespace kelp
