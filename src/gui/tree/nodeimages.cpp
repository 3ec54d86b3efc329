/*
 * Paints the tree's small pictures with QPainter into transparent pixmaps whose physical size is
 * the logical size times the device pixel ratio, so the drawing code works on one 16-unit grid at
 * any density. structureImage and userImage cache one pixmap per image and ratio in function-local
 * static hashes; nodeDecoration copies those two side by side into a wider pixmap cached under its
 * own key; userImageIcon gathers the 1x and 2x versions into an icon. The caches are never
 * emptied, so each new ratio adds a fixed, small set of pixmaps.
 */
#include "gui/tree/nodeimages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelp::gui::nodeimages {
namespace {

constexpr int Gap = 2;

QPixmap blank(int width, qreal dpr)
{
    // Physical size scales with the ratio while setDevicePixelRatio keeps the logical size: width
    // 16 at ratio 2 gives a 32 by 32 pixmap that lays out as 16 by 16.
    QPixmap pm(QSize(width, ImageSize) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

void drawPage(QPainter &p)
{
    // A sheet with a folded corner and a few text lines.
    QPainterPath sheet;
    // Coordinates end in .5 so 1-pixel antialiased strokes fall on pixel centres and stay sharp.
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10.5, 1.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x7b, 0x8c), 1));
    p.setBrush(QColor(0xfd, 0xfd, 0xfd));
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(10.5, 1.5);
    fold.lineTo(10.5, 4.5);
    fold.lineTo(13.5, 4.5);
    p.setBrush(QColor(0xdd, 0xe3, 0xea));
    p.drawPath(fold);
    p.setPen(QPen(QColor(0x9a, 0xb0, 0xcc), 1));
    // Four lines at y 6, 8, 10 and 12; the first is shorter, ending at x 9.5 instead of 11.5.
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(y == 6 ? 9.5 : 11.5, y + 0.5));
}

void drawFolder(QPainter &p, bool open)
{
    const QColor edge(0xb0, 0x84, 0x1c);
    const QColor back(0xf0, 0xc0, 0x4c);
    const QColor front(0xfc, 0xda, 0x78);
    p.setPen(QPen(edge, 1));
    p.setBrush(back);
    QPainterPath body;
    body.moveTo(1.5, 3.5);
    body.lineTo(6.0, 3.5);
    body.lineTo(7.5, 5.0);
    body.lineTo(14.5, 5.0);
    body.lineTo(14.5, 13.5);
    body.lineTo(1.5, 13.5);
    body.closeSubpath();
    p.drawPath(body);
    // The back body is drawn first in both cases, so the flap or front panel paints over its lower
    // part.
    if (open) {
        // The front flap tilted forward, with a sheet peeking out.
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 6.5, 9, 4));
        p.setPen(QPen(edge, 1));
        p.setBrush(front);
        QPainterPath flap;
        flap.moveTo(3.5, 8.5);
        flap.lineTo(15.5, 8.5);
        flap.lineTo(13.0, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        p.drawPath(flap);
    } else {
        p.setBrush(front);
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

struct UserLook
{
    QColor fill;
    QColor edge;
    int shape; // 0 circle, 1 star, 2 flag, 3 diamond, 4 heart, 5 check, 6 square, 7 triangle
};

// Indexed by imageIndex; each entry's shape picks a case in drawUser.
const UserLook Looks[8] = {
    {QColor(0xe5, 0x3b, 0x35), QColor(0x9c, 0x1c, 0x18), 0}, // red circle
    {QColor(0xff, 0xc1, 0x07), QColor(0xb3, 0x7d, 0x00), 1}, // yellow star
    {QColor(0x2e, 0x9c, 0x4a), QColor(0x1b, 0x62, 0x2d), 2}, // green flag
    {QColor(0x1e, 0x88, 0xe5), QColor(0x0d, 0x52, 0x94), 3}, // blue diamond
    {QColor(0xec, 0x40, 0x7a), QColor(0x9e, 0x1a, 0x4b), 4}, // pink heart
    {QColor(0x43, 0xa0, 0x47), QColor(0x1b, 0x5e, 0x20), 5}, // green check
    {QColor(0x8e, 0x44, 0xad), QColor(0x5b, 0x2a, 0x70), 6}, // purple square
    {QColor(0xff, 0x7f, 0x1e), QColor(0xa8, 0x4c, 0x00), 7}, // orange warning triangle
};

void drawUser(QPainter &p, const UserLook &look)
{
    p.setPen(QPen(look.edge, 1));
    p.setBrush(look.fill);
    switch (look.shape) {
    case 0:
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawEllipse(QRectF(4.5, 4.0, 4, 3));
        break;
    case 1: {
        QPainterPath star;
        // Ten points alternate between radius 6.8 and 2.9, starting straight up and stepping 36
        // degrees, giving a five-pointed star centred at 8, 8.6.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2) ? 2.9 : 6.8;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(8.0 + r * std::cos(a), 8.6 + r * std::sin(a));
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
        break;
    }
    case 2:
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
        p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 14.5));
        p.setPen(QPen(look.edge, 1));
        {
            QPainterPath flag;
            flag.moveTo(4.0, 2.5);
            flag.lineTo(13.5, 2.5);
            flag.lineTo(11.0, 5.5);
            flag.lineTo(13.5, 8.5);
            flag.lineTo(4.0, 8.5);
            flag.closeSubpath();
            p.drawPath(flag);
        }
        break;
    case 3: {
        QPainterPath d;
        d.moveTo(8, 1.5);
        d.lineTo(14.5, 8);
        d.lineTo(8, 14.5);
        d.lineTo(1.5, 8);
        d.closeSubpath();
        p.drawPath(d);
        break;
    }
    case 4: {
        QPainterPath h;
        h.moveTo(8, 14);
        h.cubicTo(1, 9, 1.5, 2.5, 5, 2.5);
        h.cubicTo(6.8, 2.5, 7.7, 3.8, 8, 5);
        h.cubicTo(8.3, 3.8, 9.2, 2.5, 11, 2.5);
        h.cubicTo(14.5, 2.5, 15, 9, 8, 14);
        p.drawPath(h);
        break;
    }
    case 5:
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.0), QPointF(7.0, 10.5), QPointF(11.5, 5.0)}));
        break;
    case 6:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawRect(QRectF(4.5, 4.5, 4, 4));
        break;
    // Shape 7, and any value no case above names, draws the triangle.
    default: {
        QPainterPath t;
        t.moveTo(8, 1.5);
        t.lineTo(15, 14.5);
        t.lineTo(1, 14.5);
        t.closeSubpath();
        p.drawPath(t);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 6), QPointF(8, 10));
        p.drawPoint(QPointF(8, 12.5));
        break;
    }
    }
}

QPainter &prepare(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    return p;
}

} // namespace

QPixmap structureImage(Structure kind, qreal dpr)
{
    // Keyed by kind and ratio, so the same picture at 1x and 2x is kept apart.
    static QHash<QPair<int, qreal>, QPixmap> cache;
    const QPair<int, qreal> key(int(kind), dpr);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm = blank(ImageSize, dpr);
    {
        QPainter p(&pm);
        prepare(p);
        if (kind == Structure::Leaf)
            drawPage(p);
        else
            drawFolder(p, kind == Structure::Expanded);
    }
    cache.insert(key, pm);
    return pm;
}

QPixmap userImage(int imageIndex, qreal dpr)
{
    // Checked before the cache, so an out-of-range index never reads Looks and never stores an
    // entry.
    if (imageIndex < 0 || imageIndex >= 8)
        return QPixmap();
    static QHash<QPair<int, qreal>, QPixmap> cache;
    const QPair<int, qreal> key(imageIndex, dpr);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm = blank(ImageSize, dpr);
    {
        QPainter p(&pm);
        prepare(p);
        drawUser(p, Looks[imageIndex]);
    }
    cache.insert(key, pm);
    return pm;
}

QIcon userImageIcon(int imageIndex)
{
    QIcon icon;
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap pm = userImage(imageIndex, dpr);
        // For an index outside 0..7 a dotted square fills the slot, so the command still has an
        // icon of the same size.
        if (pm.isNull()) {
            pm = blank(ImageSize, dpr);
            QPainter p(&pm);
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
            p.drawRect(QRectF(2.5, 2.5, 10, 10));
        }
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap nodeDecoration(int imageIndex, Structure kind, qreal dpr)
{
    const bool hasUser = imageIndex >= 0 && imageIndex < 8;
    // Without a user image the 16-pixel structure image is returned alone, from its own cache.
    if (!hasUser)
        return structureImage(kind, dpr);
    static QHash<QPair<int, qreal>, QPixmap> cache;
    // imageIndex * 3 + kind is distinct for 8 images and 3 kinds: image 2 on an expanded folder
    // gives 8.
    const QPair<int, qreal> key(imageIndex * 3 + int(kind), dpr);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // 2 * 16 + 2 = 34 logical pixels wide: the user image at x 0, the structure image at x 18.
    QPixmap pm = blank(2 * ImageSize + Gap, dpr);
    {
        QPainter p(&pm);
        p.drawPixmap(0, 0, userImage(imageIndex, dpr));
        p.drawPixmap(ImageSize + Gap, 0, structureImage(kind, dpr));
    }
    cache.insert(key, pm);
    return pm;
}

} // namespace kelp::gui::nodeimages
