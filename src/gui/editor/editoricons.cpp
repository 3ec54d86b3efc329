/*
 * Paints the formatting toolbar icons at run time with QPainter onto 16 by 16 transparent pixmaps.
 * Each command maps to one of a few painters: a styled letter, an x with a raised or lowered 2,
 * five lines aligned left, centre or right, or three list rows with numbers or dots. The font
 * colour button's icon is painted separately from a colour and a palette. Pixmaps become QIcons on
 * return, and commands without a picture get an empty icon.
 */
#include "gui/editor/editoricons.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace kelp::gui {

namespace {

// Edge length in pixels of every icon drawn here.
constexpr int Size = 16;

// Starts transparent so only the painted strokes show on the toolbar.
QPixmap blank()
{
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap letter(const QString &text, int weight, bool italic, bool underline, bool strike)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(13);
    // weight arrives as an int and is cast to QFont::Weight, so callers pass QFont's weight
    // values.
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, text);
    return pm;
}

QPixmap script(bool super)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    // The x fills the left 10 pixels; the 2 sits in a 7-pixel column at x 9, at the top for
    // superscript or 8 pixels down for subscript.
    p.drawText(QRect(0, 3, 10, 12), Qt::AlignCenter, QStringLiteral("x"));
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRect(9, super ? 0 : 8, 7, 8), Qt::AlignCenter, QStringLiteral("2"));
    return pm;
}

QPixmap align(Qt::Alignment a)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setPen(Qt::black);
    // Long and short lines alternate like rows of text.
    const int widths[] = {12, 8, 12, 6, 12};
    for (int i = 0; i < 5; ++i) {
        const int w = widths[i];
        int x = 2;
        if (a == Qt::AlignHCenter)
            x = 2 + (12 - w) / 2;
        else if (a == Qt::AlignRight)
            x = 14 - w;
        // y = 3 + 2i + i/2 adds an extra pixel after every second line, giving rows at 3, 5, 8, 10
        // and 13.
        p.drawLine(x, 3 + i * 2 + i / 2, x + w - 1, 3 + i * 2 + i / 2);
    }
    return pm;
}

QPixmap list(bool numbers)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(6);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
        // Rows sit 5 pixels apart at y 3, 8 and 13. The marker takes the left 5 pixels, and the
        // text line runs from x 7 to 14.
        const int y = 3 + i * 5;
        p.setPen(Qt::black);
        if (numbers) {
            p.drawText(QRect(0, y - 3, 5, 7), Qt::AlignCenter, QString::number(i + 1));
        } else {
            // The brush fills the bullet dots.
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(2.5, y + 0.5), 1.5, 1.5);
        }
        p.drawLine(7, y, 14, y);
    }
    return pm;
}

} // namespace

QIcon editorIcon(commands::Command command)
{
    using commands::Command;
    switch (command) {
    case Command::Bold:
        return letter(QStringLiteral("B"), QFont::Bold, false, false, false);
    case Command::Italic:
        return letter(QStringLiteral("I"), QFont::Normal, true, false, false);
    case Command::Underline:
        return letter(QStringLiteral("U"), QFont::Normal, false, true, false);
    case Command::StrikeOut:
        return letter(QStringLiteral("S"), QFont::Normal, false, false, true);
    case Command::SuperScript:
        return script(true);
    case Command::SubScript:
        return script(false);
    case Command::AlignLeft:
        return align(Qt::AlignLeft);
    case Command::AlignCenter:
        return align(Qt::AlignHCenter);
    case Command::AlignRight:
        return align(Qt::AlignRight);
    case Command::Bullets:
        return list(false);
    case Command::Numbering:
        return list(true);
    default:
        return {};
    }
}

QIcon colorButtonIcon(const QColor &color, const QPalette &palette)
{
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // The letter takes the top 12 pixels, leaving the bottom 4 for the colour bar.
    p.drawText(QRect(0, 0, Size, 12), Qt::AlignCenter, QStringLiteral("A"));
    const QRect bar(0, Size - 4, Size, 4);
    if (color.isValid()) {
        p.fillRect(bar, color);
    } else {
        p.fillRect(bar, palette.color(QPalette::Button));
        p.setPen(palette.color(QPalette::Dark));
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    return pm;
}

} // namespace kelp::gui
