#pragma once

#include <QString>

namespace kelp {

// Keeps the file about to be overwritten at path in the folder "Backup" beside it, under
// its own name or, when that is taken there, the first free "name (2).ext",
// "name (3).ext", ...; no earlier copy is ever replaced. Does nothing when enabled is
// false. The folder is created even when there is no file yet.
//
// The file is linked (or, where links are not possible, copied) rather than moved: the
// document stays in place until the new version replaces it, so a save that fails
// leaves both. A missing backup must not stop a save, so failures only explain
// themselves in *problem (for a warning); the return value is the backup's path, empty
// when none was made.
//
// When the backup folder already holds this very file (the same inode, or for copies the
// same bytes) no further copy is made: failed saves in a row must not pile up copies.
QString makeBackup(const QString &path, bool enabled, QString *problem = nullptr);

} // namespace kelp
