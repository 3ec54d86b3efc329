/*
 * Turns a QColor into the CSS colour text of an HTML font span: an exact RGB match against the
 * table of named colours gives the name, and any other colour gives an upper-case hex triplet.
 */
#include "core/export/htmlcolors.h"

namespace kelp::html {

namespace {

struct NamedColor
{
    QRgb rgb;
    const char *name;
};

// HTML 4.01's own colour names, which every browser knows.
constexpr NamedColor Names[] = {
    {qRgb(0, 0, 0), "black"},
    {qRgb(255, 255, 255), "white"},
    {qRgb(255, 0, 0), "red"},
    {qRgb(255, 255, 0), "yellow"},
    {qRgb(0, 0, 255), "blue"},
    {qRgb(0, 128, 0), "green"},
    {qRgb(128, 128, 128), "gray"},
    {qRgb(192, 192, 192), "silver"},
    {qRgb(0, 255, 0), "lime"},
    {qRgb(0, 128, 128), "teal"},
    {qRgb(255, 0, 255), "fuchsia"},
    {qRgb(128, 0, 0), "maroon"},
    {qRgb(0, 255, 255), "aqua"},
    {qRgb(128, 0, 128), "purple"},
    {qRgb(128, 128, 0), "olive"},
    {qRgb(0, 0, 128), "navy"},
};

} // namespace

QString colorText(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("black");
    // Alpha is dropped before the comparison, so a half-transparent red still matches "red".
    const QRgb rgb = qRgb(color.red(), color.green(), color.blue());
    for (const NamedColor &named : Names) {
        if (named.rgb == rgb)
            return QLatin1String(named.name);
    }
    // Example: (18, 171, 5) gives "#12ab05", which toUpper turns into "#12AB05"; width 2 with '0'
    // fill keeps values below 16 at two digits.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace kelp::html
