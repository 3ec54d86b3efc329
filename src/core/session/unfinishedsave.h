#pragma once

#include <QString>

namespace kelp {

// A save is written under a temporary name beside the document and renamed over it at
// the end; a kill at that last step leaves the new version only under the temporary
// name. Returns the newest such file that is newer than the document and holds a
// complete document (a whole zlib stream for .kpz; for .kpa, text that ends with a
// closed page at the top level), or an empty string. Files still being written are
// never complete, so a save running in another copy is not offered.
QString findUnfinishedSave(const QString &documentPath);

// Whether bytes written by the document writer were written to the end.
bool isCompleteDocument(const QByteArray &bytes, bool compressed);

} // namespace kelp
