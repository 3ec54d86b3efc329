#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace kelp::richtext {

// The small pictures that stand in a page for what it holds but does not show: a
// footnote's reference mark, a header or footer sign, a text box frame with its text, a
// sign for any other kept group. Drawn here, never stored: the writer gives back the
// group's bytes, not the marker.
QImage keptGroupMarker(QByteArrayView word, const QString &text);

// Where "{" at `open` is closed in `data` (the offset after its "}"), or data.size() when
// it never is. Escaped braces and \bin data do not count.
qsizetype rtfGroupEnd(QByteArrayView data, qsizetype open);

} // namespace kelp::richtext
