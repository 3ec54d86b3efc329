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
// leaves both. Failures are not reported, as a missing backup must not stop a save; the
// return value is the backup's path, empty when none was made.
QString makeBackup(const QString &path, bool enabled);

} // namespace kelp
