/*
 * Converts between 0x00BBGGRR integers and QColor, and maps negative values to the caller's
 * colour.
 */
#include "core/settings/colorref.h"

namespace kelp::editor {

QColor colorFromRef(int colorRef, const QColor &systemColor)
{
    if (colorRef < 0)
        return systemColor;
    // 0x0000FF gives QColor(255, 0, 0): red sits in the low byte.
    return QColor(colorRef & 0xff, (colorRef >> 8) & 0xff, (colorRef >> 16) & 0xff);
}

int colorRefFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace kelp::editor
