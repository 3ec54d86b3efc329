/*
 * Rounding and grid snapping for ruler measures.
 */
#include "core/editor/rulerunits.h"

#include <cmath>

namespace kelp::editor {

int roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    double r;
    if (diff > 0.5)
        r = lower + 1;
    else if (diff < 0.5)
        r = lower;
    else
        r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<int>(r);
}

double snapCm(double cm, bool snap)
{
    if (!snap)
        return cm;
    return std::round(cm / RulerGridCm) * RulerGridCm;
}

int editRectLeft(double leftMarginCm, double dpi)
{
    // At 96 dpi, a 2.54 cm margin gives 96 pixels.
    return roundHalfEven(leftMarginCm * pixelsPerCm(dpi));
}

} // namespace kelp::editor
