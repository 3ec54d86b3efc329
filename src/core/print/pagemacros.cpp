#include "core/print/pagemacros.h"

#include <algorithm>
#include <cmath>

namespace kelp::print {

namespace {

const QString kPage = QStringLiteral("%P%");
const QString kTotal = QStringLiteral("%PT%");
constexpr qsizetype kTailKept = 256;

// The first macro replaced by number; the text after it is cut to kTailKept characters.
QString replaceFirst(const QString &text, qsizetype at, qsizetype macroLength, int number)
{
    return text.left(at) + QString::number(number) + text.mid(at + macroLength, kTailKept);
}

// Empty when the page number is below 1 and the text asks for it.
QString pageStep(const QString &text, int pageIndex, int adjust)
{
    const qsizetype at = text.indexOf(kPage);
    if (at < 0)
        return text;
    const int number = pageIndex + 1 - adjust;
    if (number < 1)
        return QString();
    return replaceFirst(text, at, kPage.size(), number);
}

} // namespace

int roundHalfEven(double value)
{
    // std::nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(value));
}

QMargins textAreaOffsets(
    const MarginsInches &margins, int dpiX, int dpiY, const QMargins &unprintable)
{
    // A margin beyond any paper (or not a number) must not overflow the pixel count; the
    // layout reports a text area that has no room.
    const auto side = [](double inches, int dpi, int least) {
        const double pixels = inches * dpi;
        const double kept = pixels > 0 ? std::min(pixels, 1e7) : 0.0;
        return std::max(least, roundHalfEven(kept));
    };
    return QMargins(side(margins.left, dpiX, unprintable.left()),
        side(margins.top, dpiY, unprintable.top()), side(margins.right, dpiX, unprintable.right()),
        side(margins.bottom, dpiY, unprintable.bottom()));
}

QString headerLine(const QString &text, int pageIndex, int adjust)
{
    if (text.isEmpty())
        return text;
    return pageStep(text, pageIndex, adjust);
}

QString footerLine(const QString &text, int pageIndex, int adjust, int total)
{
    if (text.isEmpty())
        return text;
    const QString line = pageStep(text, pageIndex, adjust);
    const qsizetype at = line.indexOf(kTotal);
    if (at < 0)
        return line;
    if (pageIndex - adjust < 0)
        return QString();
    return replaceFirst(line, at, kTotal.size(), total);
}

} // namespace kelp::print
