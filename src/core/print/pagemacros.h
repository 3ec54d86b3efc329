#pragma once

#include <QMargins>
#include <QString>

namespace kelp::print {

// The rules of the header and footer lines and of the text area, kept apart from any
// device so that they can be checked one by one.

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4), as the margin
// conversion has always rounded.
int roundHalfEven(double value);

// The distance of the text area from each paper edge in device pixels: the wanted margin
// (inches times the resolution of its axis) or the printer's unprintable margin, whichever
// is larger. Negative margins count as 0.
struct MarginsInches
{
    double top = 0.5;
    double left = 0.5;
    double right = 0.5;
    double bottom = 0.5;
};
QMargins textAreaOffsets(
    const MarginsInches &margins, int dpiX, int dpiY, const QMargins &unprintable);

// The header of the page with 0-based index pageIndex. "%P%" stands for the page number,
// index + 1 - adjust; a page whose number falls below 1 gets an empty header when the text
// uses "%P%", while a header without it stands on every page. Only the first "%P%" is
// replaced, and at most 256 characters of the text after it are kept.
QString headerLine(const QString &text, int pageIndex, int adjust);

// The footer: the header's "%P%" rule, then the first "%PT%" becomes total (the raw page
// count, not shifted by adjust), again keeping at most 256 characters after it.
QString footerLine(const QString &text, int pageIndex, int adjust, int total);

// Distances of the header's top above the text area and of the footer's top below it, in
// device pixels.
inline constexpr int kHeaderRise = 150;
inline constexpr int kFooterDrop = 50;

} // namespace kelp::print
