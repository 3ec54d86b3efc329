#pragma once

#include <QColor>
#include <QString>

namespace kelp::html {

// The colour of a font span as CSS: the sixteen HTML colour names where the value is one
// of them, "black" for the automatic colour (an invalid QColor), otherwise "#RRGGBB" in
// upper-case hexadecimal.
QString colorText(const QColor &color);

} // namespace kelp::html
