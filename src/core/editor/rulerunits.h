#pragma once

namespace kelp::editor {

// The ruler measures in centimetres and draws at the screen's logical resolution;
// paragraph measures exchanged with the page are in points (lengths inside pages are
// pixels at 96 dpi, see richtext::LayoutUnitsPerPoint).
inline constexpr double PointsPerCm = 72.0 / 2.54;
// Ruler grid: margins, indents and tabs snap to quarter centimetres when snapping is on.
inline constexpr double RulerGridCm = 0.25;
// Pixels left of the ruler's zero.
inline constexpr int RulerInset = 2;
// Default tab width of pages, 720 twips.
inline constexpr double DefaultTabCm = 1.27;

// Rounds halves to the even neighbour (18.5 -> 18, 19.5 -> 20), the rounding the
// margin and indent conversions use.
int roundHalfEven(double value);

inline double cmToPoints(double cm)
{
    return cm * PointsPerCm;
}
inline double pointsToCm(double points)
{
    return points / PointsPerCm;
}
inline double pixelsPerCm(double dpi)
{
    return dpi / 2.54;
}

// A ruler position after snapping to the grid (unchanged when snapping is off).
double snapCm(double cm, bool snap);

// Left edge of the text, in editor client pixels, for the ruler's left margin.
int editRectLeft(double leftMarginCm, double dpi);
// The margin line stands one pixel left of the text on this platform.
inline int marginLineX(int editRectLeft)
{
    return editRectLeft - 1;
}

// Whole points of a ruler indent or tab position given in centimetres.
inline int cmToWholePoints(double cm)
{
    return roundHalfEven(cmToPoints(cm));
}

} // namespace kelp::editor
