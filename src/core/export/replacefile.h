#pragma once

#include <QByteArray>
#include <QString>

namespace kelp::html {

// Writes one file of an export: the bytes go to a new temporary file in the same folder,
// which is then renamed over the name. So a failed write leaves the old file (or none)
// rather than a cut one, and a name that is a symbolic link is replaced by the new file
// instead of writing through the link to wherever it points. No sync: an export is made
// again easily, and thousands of page files must not wait for the disk one by one.
// False with *error set (a sentence for the user, naming the file and the reason).
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace kelp::html
