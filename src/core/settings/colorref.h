#pragma once

#include <QColor>

namespace kelp::editor {

// Settings keep colours as 0x00BBGGRR; a negative value names a system colour, for which
// the caller's fallback (the palette's text colour) stands.
QColor colorFromRef(int colorRef, const QColor &systemColor);
int colorRefFromColor(const QColor &color);

} // namespace kelp::editor
