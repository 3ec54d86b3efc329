#pragma once

#include <QByteArrayView>
#include <QList>

namespace kelp {

// Splits text into lines the way documents and imported text files are read: at CR LF,
// at a lone CR and at a lone LF; a NUL byte ends the text; a final line without a line
// end counts, an empty text has no lines. The views point into `text`.
QList<QByteArrayView> splitLines(QByteArrayView text);

} // namespace kelp
