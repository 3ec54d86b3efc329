#pragma once

// A file embedded in a page as an object: the RTF group {\object\objemb ...} whose
// \objdata holds the file in the OLE 1 "Package" form the Windows packager writes (an
// embedded-object header with class "Package", the packager's native data: label, file
// name, temporary path, the bytes), and whose \result picture is always there, so that
// any reader shows something.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>

class QTextCursor;

namespace kelp::richtext {

struct PackagedFile
{
    QString label; // the name shown under the icon
    QString fileName; // the original path as stored
    QByteArray contents;
};

// Files larger than this are not embedded: a page is held in memory whole, twice as hex.
constexpr qint64 kMaxEmbeddedFileBytes = 64LL * 1024 * 1024;

// The packager's native data for the file.
QByteArray packageNativeData(const PackagedFile &file);
// The OLE 1 embedded object stream: header, class "Package", native data, no
// presentation.
QByteArray packageObjectData(const PackagedFile &file);
// The file back out of an OLE 1 object stream; nothing when it is not a package or is
// damaged.
std::optional<PackagedFile> packagedFileFromObjectData(QByteArrayView data);
// The file back out of a whole {\object ...} group (its \objdata hex).
std::optional<PackagedFile> packagedFileFromGroup(QByteArrayView group);

// The {\object\objemb ...} group, shown through the picture given (its \result), at the
// picture's pixels at 96 dpi.
QByteArray packageObjectGroup(const PackagedFile &file, const QImage &shown);

// Replaces the cursor's selection by the object; one undo step.
void insertPackage(QTextCursor &cursor, const PackagedFile &file, const QImage &shown);

} // namespace kelp::richtext
