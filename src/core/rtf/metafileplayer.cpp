/*
 * Plays the vector records of Windows metafiles (WMF) and enhanced metafiles (EMF) onto a white
 * QImage through a QPainter. Each entry point walks the records twice. The first pass finds the
 * logical window: the first window origin and extent records, or else the header's box. That
 * window sizes the canvas and is mapped onto it, and the second pass draws. Drawing records go to
 * a Player, which holds the GDI object table, the current position and the fill mode, and notes
 * whether anything was drawn; a picture that drew nothing comes back null.
 */
#include "core/rtf/metafileplayer.h"

#include <map>
#include <vector>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kelp::richtext {

namespace {

// Longest image side in pixels; larger windows are scaled down to it, smaller ones are never
// enlarged.
constexpr int kMaxSide = 1024;
// The drawing loop stops after this many records even if the data goes on.
constexpr int kMaxRecords = 200000;
// Table slots run from 0 to kMaxObjects - 1; add() refuses higher indices, so a select or delete
// clamped to kMaxObjects finds nothing.
constexpr int kMaxObjects = 4096;

// Little-endian read with no bounds check here: the caller must already know that at + 4 lies
// within d (at + 2 for u16).
quint32 u32(QByteArrayView d, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(d.data()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
qint32 i32(QByteArrayView d, qsizetype at)
{
    return qint32(u32(d, at));
}
quint16 u16(QByteArrayView d, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(d.data()) + at;
    return quint16(p[0] | p[1] << 8);
}
qint16 i16(QByteArrayView d, qsizetype at)
{
    return qint16(u16(d, at));
}

// A COLORREF keeps red in the low byte, then green, then blue, and its top byte is ignored:
// 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor colorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A GDI object as far as drawing needs it.
struct GdiObject
{
    // Other stands for created objects that are not drawn; they still take a slot, and selecting
    // one leaves pen and brush unchanged.
    enum Kind { Other, Pen, Brush } kind = Other;
    QPen pen;
    QBrush brush;
};

// Only the low four bits of the style are read, and styles 0 and 6 to 15 stay solid. A width of 0
// or 1 gives a cosmetic pen, one device pixel at any window scale, and a negative width counts as
// 0.
QPen makePen(quint32 style, int width, quint32 color)
{
    if ((style & 0xF) == 5) // PS_NULL
        return QPen(Qt::NoPen);
    QPen pen(colorRef(color));
    pen.setWidth(qMax(0, width));
    pen.setCosmetic(width <= 1);
    switch (style & 0xF) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return pen;
}

// Hatch indices above 5 fall back to horizontal lines; styles other than 0 to 2 give plain light
// grey.
QBrush makeBrush(quint32 style, quint32 color, quint32 hatch)
{
    switch (style) {
    case 0: // BS_SOLID
        return QBrush(colorRef(color));
    case 1: // BS_NULL
        return QBrush(Qt::NoBrush);
    case 2: { // BS_HATCHED
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colorRef(color), hatches[hatch < 6 ? hatch : 0]);
    }
    default: // pattern brushes: their bitmap is not read
        return QBrush(Qt::lightGray);
    }
}

// The drawing state shared by both formats.
class Player
{
public:
    // These defaults serve files that draw before selecting any pen or brush.
    explicit Player(QPainter &p) : m_p(p)
    {
        m_p.setPen(QPen(Qt::black, 0));
        m_p.setBrush(Qt::white);
    }
    // A negative index takes the lowest free slot: with 0, 1 and 3 taken the object goes to 2, so
    // a deleted slot is reused by the next creation. An explicit index replaces whatever is there.
    // Returns -1 and stores nothing for slots of kMaxObjects or more.
    int add(GdiObject o, int index = -1)
    {
        if (index < 0) {
            index = 0;
            while (m_objects.count(index))
                ++index;
        }
        if (index >= kMaxObjects)
            return -1;
        m_objects[index] = std::move(o);
        return index;
    }
    // An empty slot is ignored. The painter keeps its own copy of the pen or brush, so a later
    // remove() does not change what is drawn with.
    void select(int index)
    {
        const auto it = m_objects.find(index);
        if (it == m_objects.end())
            return;
        if (it->second.kind == GdiObject::Pen)
            m_p.setPen(it->second.pen);
        else if (it->second.kind == GdiObject::Brush)
            m_p.setBrush(it->second.brush);
    }
    void remove(int index) { m_objects.erase(index); }
    void moveTo(QPointF p) { m_at = p; }
    // Draws from the last moveTo or lineTo point (the origin at first) and moves the position to
    // the end.
    void lineTo(QPointF p)
    {
        m_p.drawLine(m_at, p);
        m_at = p;
        m_drew = true;
    }
    // normalized() accepts the corners in either order, as a flipped or reversed box arrives.
    void rect(const QRectF &r)
    {
        m_p.drawRect(r.normalized());
        m_drew = true;
    }
    void ellipse(const QRectF &r)
    {
        m_p.drawEllipse(r.normalized());
        m_drew = true;
    }
    // w and h are the corner ellipse's width and height; halved, they become Qt's radii in logical
    // units.
    void roundRect(const QRectF &r, qreal w, qreal h)
    {
        m_p.drawRoundedRect(r.normalized(), qAbs(w) / 2, qAbs(h) / 2);
        m_drew = true;
    }
    // Fewer than two points draw nothing and do not count as drawn.
    void polygon(const QPolygonF &poly, bool closed)
    {
        if (poly.size() < 2)
            return;
        if (closed)
            m_p.drawPolygon(poly, m_winding ? Qt::WindingFill : Qt::OddEvenFill);
        else
            m_p.drawPolyline(poly);
        m_drew = true;
    }
    // One path holds all the rings so the fill rule works across them; under odd-even fill an
    // inner ring cuts a hole in an outer one.
    void polyPolygon(const std::vector<QPolygonF> &polys)
    {
        QPainterPath path;
        path.setFillRule(m_winding ? Qt::WindingFill : Qt::OddEvenFill);
        for (const QPolygonF &poly : polys)
            if (poly.size() >= 2)
                path.addPolygon(poly), path.closeSubpath();
        m_p.drawPath(path);
        m_drew = !polys.empty() || m_drew;
    }
    void setWinding(bool winding) { m_winding = winding; }
    bool drew() const { return m_drew; }

private:
    QPainter &m_p;
    std::map<int, GdiObject> m_objects;
    QPointF m_at;
    // True after a fill mode of 2 (winding); otherwise polygons fill odd-even.
    bool m_winding = false;
    bool m_drew = false;
};

// An image for a logical window: at most kMaxSide pixels on its longer side.
QImage canvas(const QRectF &window)
{
    // Extents may be negative for a flipped window, so only their size counts; under one unit on
    // either side the result is null.
    const qreal w = qAbs(window.width()), h = qAbs(window.height());
    if (w < 1 || h < 1)
        return {};
    // A 4000 by 2000 window gives scale 1024/4000 = 0.256 and a 1024 by 512 image; 300 by 200
    // stays 300 by 200.
    const qreal scale = qMin<qreal>(1.0, kMaxSide / qMax(w, h));
    QImage image(qMax(1, qRound(w * scale)), qMax(1, qRound(h * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Plays until a function of 0 (META_EOF), a record shorter than its six-byte head, a record
// running past the data, or kMaxRecords records.
QImage drawWmf(QByteArrayView d)
{
    qsizetype start = 0;
    QRectF window;
    // The placeable header is 22 bytes and holds left, top, right and bottom as 16-bit values at
    // offsets 6 to 12; the standard header follows it.
    if (d.size() >= 22 && u32(d, 0) == 0x9AC6CDD7u) {
        window = QRectF(QPointF(i16(d, 6), i16(d, 8)), QPointF(i16(d, 10), i16(d, 12)));
        start = 22;
    }
    // The standard header gives its own size in 16-bit words at offset 2; fewer than 9 words (18
    // bytes) cannot be one. The records start after it.
    if (d.size() < start + 18 || u16(d, start + 2) < 9)
        return {};
    start += qsizetype(u16(d, start + 2)) * 2;

    // The window the records set, or else the placeable header's box.
    QPointF org = window.topLeft();
    QSizeF ext = window.size();
    bool orgSet = false, extSet = false;
    // Each record starts with its size in 16-bit words, as 32 bits, then its function; pos + 6
    // lets both be read. Doubling in 64 bits keeps a huge size from overflowing.
    for (qsizetype pos = start; pos + 6 <= d.size();) {
        const qint64 bytes = qint64(u32(d, pos)) * 2;
        const quint16 fn = u16(d, pos + 4);
        if (bytes < 6 || fn == 0 || pos + bytes > d.size())
            break;
        // WMF stores parameters in reverse, y before x, so x is at offset 8; only the first origin
        // and first extent count.
        if (fn == 0x020B && bytes >= 10 && !orgSet) {
            org = QPointF(i16(d, pos + 8), i16(d, pos + 6));
            orgSet = true;
        } else if (fn == 0x020C && bytes >= 10 && !extSet) {
            ext = QSizeF(i16(d, pos + 8), i16(d, pos + 6));
            extSet = true;
        }
        pos += bytes;
    }
    // With no placeable header and no window records the window is empty, so canvas() gives null.
    const QRectF logical(org, ext);
    QImage image = canvas(logical);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A negative window extent flips the picture on the image.
    painter.setWindow(logical.toRect());
    painter.setViewport(image.rect());
    Player player(painter);

    int records = 0;
    for (qsizetype pos = start; pos + 6 <= d.size() && records < kMaxRecords; ++records) {
        const qint64 bytes = qint64(u32(d, pos)) * 2;
        const quint16 fn = u16(d, pos + 4);
        if (bytes < 6 || fn == 0 || pos + bytes > d.size())
            break;
        // r begins at the record's head, so parameters start at offset 6; each case checks bytes
        // before it reads them.
        const QByteArrayView r = d.sliced(pos, qsizetype(bytes));
        const auto point = [&](qsizetype at) { return QPointF(i16(r, at + 2), i16(r, at)); };
        const auto box = [&] {
            // Stored as bottom, right, top, left from offset 6; this yields the corners left-top
            // and right-bottom.
            return QRectF(QPointF(i16(r, 12), i16(r, 10)), QPointF(i16(r, 8), i16(r, 6)));
        };
        switch (fn) {
        case 0x02FA: // META_CREATEPENINDIRECT
            if (bytes >= 16) {
                GdiObject o;
                o.kind = GdiObject::Pen;
                // Style at 6; width is the x of a POINTS at 8, and its y is not read; colour at
                // 12.
                o.pen = makePen(u16(r, 6), i16(r, 8), u32(r, 12));
                player.add(o);
            }
            break;
        case 0x02FC: // META_CREATEBRUSHINDIRECT
            if (bytes >= 14) {
                GdiObject o;
                o.kind = GdiObject::Brush;
                o.brush = makeBrush(u16(r, 6), u32(r, 8), u16(r, 12));
                player.add(o);
            }
            break;
        case 0x02FB: // META_CREATEFONTINDIRECT
        case 0x00F7: // META_CREATEPALETTE
        case 0x06FF: // META_CREATEREGION
        case 0x01F9: // META_CREATEPATTERNBRUSH
        case 0x0142: // META_DIBCREATEPATTERNBRUSH
            // These objects are not drawn, but each takes a slot so that later select and delete
            // indices still name the right pens and brushes.
            player.add(GdiObject());
            break;
        case 0x012D: // META_SELECTOBJECT
            if (bytes >= 8)
                player.select(u16(r, 6));
            break;
        case 0x01F0: // META_DELETEOBJECT
            if (bytes >= 8)
                player.remove(u16(r, 6));
            break;
        case 0x0106: // META_SETPOLYFILLMODE
            if (bytes >= 8)
                player.setWinding(u16(r, 6) == 2);
            break;
        case 0x0214: // META_MOVETO
            if (bytes >= 10)
                player.moveTo(point(6));
            break;
        case 0x0213: // META_LINETO
            if (bytes >= 10)
                player.lineTo(point(6));
            break;
        case 0x041B: // META_RECTANGLE
            if (bytes >= 14)
                player.rect(box());
            break;
        case 0x0418: // META_ELLIPSE
            if (bytes >= 14)
                player.ellipse(box());
            break;
        case 0x061C: // META_ROUNDRECT
            // The corner height at 6 and width at 8 come before the box, so they are swapped into
            // w, h order.
            if (bytes >= 18)
                player.roundRect(
                    QRectF(QPointF(i16(r, 16), i16(r, 14)), QPointF(i16(r, 12), i16(r, 10))),
                    i16(r, 8), i16(r, 6));
            break;
        case 0x0324: // META_POLYGON
        case 0x0325: // META_POLYLINE
            if (bytes >= 8) {
                // Points here are x then y. The count is capped by the bytes present: 100 points
                // claimed in a 28-byte record gives (28 - 8) / 4 = 5.
                const qint64 n = qMin<qint64>(u16(r, 6), (bytes - 8) / 4);
                QPolygonF poly;
                poly.reserve(n);
                for (qint64 i = 0; i < n; ++i)
                    poly << QPointF(i16(r, 8 + i * 4), i16(r, 10 + i * 4));
                player.polygon(poly, fn == 0x0324);
            }
            break;
        case 0x0538: // META_POLYPOLYGON
            if (bytes >= 8) {
                // The layout is the polygon count, then one point count per polygon, then all the
                // points. Each polygon is capped by the bytes left after earlier points, so a
                // short record ends its last polygons early.
                const qint64 polys = qMin<qint64>(u16(r, 6), (bytes - 8) / 2);
                qsizetype at = 8 + polys * 2;
                std::vector<QPolygonF> all;
                for (qint64 k = 0; k < polys; ++k) {
                    const qint64 n = qMin<qint64>(u16(r, 8 + k * 2), (bytes - at) / 4);
                    QPolygonF poly;
                    for (qint64 i = 0; i < n; ++i, at += 4)
                        poly << QPointF(i16(r, at), i16(r, at + 2));
                    all.push_back(poly);
                }
                player.polyPolygon(all);
            }
            break;
        default:
            break;
        }
        pos += bytes;
    }
    painter.end();
    return player.drew() ? image : QImage();
}

// Plays until type 14 (EMR_EOF), a record under 8 bytes, a record past the data, or kMaxRecords
// records.
QImage drawEmf(QByteArrayView d)
{
    // The first record must be a header (type 1) of at least 88 bytes; its bounds at 8 to 20 are
    // inclusive corners.
    if (d.size() < 88 || u32(d, 0) != 1)
        return {};
    // The header's bounds, unless the records set a window.
    QRectF bounds(QPointF(i32(d, 8), i32(d, 12)), QPointF(i32(d, 16), i32(d, 20)));
    QPointF org = bounds.topLeft();
    QSizeF ext = bounds.size();
    bool orgSet = false, extSet = false;
    // Each record is a 32-bit type and a 32-bit byte size; only the first SETWINDOWEXTEX (9) and
    // SETWINDOWORGEX (10) count.
    for (qsizetype pos = 0; pos + 8 <= d.size();) {
        const quint32 type = u32(d, pos);
        const qint64 size = u32(d, pos + 4);
        if (size < 8 || pos + size > d.size() || type == 14)
            break;
        if (type == 9 && size >= 16 && !extSet) {
            ext = QSizeF(i32(d, pos + 8), i32(d, pos + 12));
            extSet = true;
        } else if (type == 10 && size >= 16 && !orgSet) {
            org = QPointF(i32(d, pos + 8), i32(d, pos + 12));
            orgSet = true;
        }
        pos += size;
    }
    // Inclusive bounds 0,0 to 99,49 give a 100 by 50 window; an origin found without an extent is
    // dropped for the bounds' corner.
    if (!extSet) {
        ext = bounds.size() + QSizeF(1, 1);
        org = bounds.topLeft();
    }
    const QRectF logical(org, ext);
    QImage image = canvas(logical);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWindow(logical.toRect());
    painter.setViewport(image.rect());
    Player player(painter);

    int records = 0;
    for (qsizetype pos = 0; pos + 8 <= d.size() && records < kMaxRecords; ++records) {
        const quint32 type = u32(d, pos);
        const qint64 size = u32(d, pos + 4);
        if (size < 8 || pos + size > d.size() || type == 14)
            break;
        // Offsets include the eight-byte record head, so parameters start at 8.
        const QByteArrayView r = d.sliced(pos, qsizetype(size));
        const auto point = [&](qsizetype at) { return QPointF(i32(r, at), i32(r, at + 4)); };
        const auto box = [&] {
            return QRectF(QPointF(i32(r, 8), i32(r, 12)), QPointF(i32(r, 16), i32(r, 20)));
        };
        // Points are 16-bit pairs (4 bytes) or 32-bit pairs (8 bytes). A record too short for its
        // count gives an empty polygon, and a 40-byte POLYGON16 holds at most (40 - 28) / 4 = 3
        // points.
        const auto points = [&](bool sixteen, qsizetype countAt, qsizetype from) {
            QPolygonF poly;
            if (size < countAt + 4)
                return poly;
            const int step = sixteen ? 4 : 8;
            const qint64 n = qMin<qint64>(u32(r, countAt), (size - from) / step);
            poly.reserve(n);
            for (qint64 i = 0; i < n; ++i) {
                const qsizetype at = from + i * step;
                poly << (sixteen ? QPointF(i16(r, at), i16(r, at + 2))
                                 : QPointF(i32(r, at), i32(r, at + 4)));
            }
            return poly;
        };
        switch (type) {
        case 38: // EMR_CREATEPEN
            if (size >= 28) {
                GdiObject o;
                o.kind = GdiObject::Pen;
                o.pen = makePen(u32(r, 12), i32(r, 16), u32(r, 24));
                // EMF names the slot itself at offset 8; style at 12, width as the x of a POINTL
                // at 16, colour at 24.
                player.add(o, int(u32(r, 8)));
            }
            break;
        case 95: // EMR_EXTCREATEPEN
            if (size >= 44) {
                GdiObject o;
                o.kind = GdiObject::Pen;
                // Four offset and size words precede the pen: style at 28, width at 32, colour at
                // 40; the brush style at 36 is not read.
                o.pen = makePen(u32(r, 28), i32(r, 32), u32(r, 40));
                player.add(o, int(u32(r, 8)));
            }
            break;
        case 39: // EMR_CREATEBRUSHINDIRECT
            if (size >= 24) {
                GdiObject o;
                o.kind = GdiObject::Brush;
                o.brush = makeBrush(u32(r, 12), u32(r, 16), u32(r, 20));
                player.add(o, int(u32(r, 8)));
            }
            break;
        case 37: // EMR_SELECTOBJECT
            if (size >= 12) {
                const quint32 index = u32(r, 8);
                // A set high bit names a stock object, applied to the painter directly rather than
                // through the table. Stock numbers other than 0 to 8 are ignored.
                if (index & 0x80000000u) {
                    // Stock objects.
                    switch (index & 0xFF) {
                    case 0:
                        painter.setBrush(Qt::white);
                        break;
                    case 1:
                        painter.setBrush(Qt::lightGray);
                        break;
                    case 2:
                        painter.setBrush(Qt::gray);
                        break;
                    case 3:
                        painter.setBrush(Qt::darkGray);
                        break;
                    case 4:
                        painter.setBrush(Qt::black);
                        break;
                    case 5:
                        painter.setBrush(Qt::NoBrush);
                        break;
                    case 6:
                        painter.setPen(QPen(Qt::white, 0));
                        break;
                    case 7:
                        painter.setPen(QPen(Qt::black, 0));
                        break;
                    case 8:
                        painter.setPen(Qt::NoPen);
                        break;
                    default:
                        break;
                    }
                } else {
                    // Indices above kMaxObjects clamp to it, a slot add() never fills, so they
                    // select nothing.
                    player.select(int(qMin<quint32>(index, kMaxObjects)));
                }
            }
            break;
        case 40: // EMR_DELETEOBJECT
            if (size >= 12)
                player.remove(int(qMin<quint32>(u32(r, 8), kMaxObjects)));
            break;
        case 19: // EMR_SETPOLYFILLMODE
            if (size >= 12)
                player.setWinding(u32(r, 8) == 2);
            break;
        case 27: // EMR_MOVETOEX
            if (size >= 16)
                player.moveTo(point(8));
            break;
        case 54: // EMR_LINETO
            if (size >= 16)
                player.lineTo(point(8));
            break;
        case 43: // EMR_RECTANGLE
            if (size >= 24)
                player.rect(box());
            break;
        case 42: // EMR_ELLIPSE
            if (size >= 24)
                player.ellipse(box());
            break;
        case 44: // EMR_ROUNDRECT
            if (size >= 32)
                player.roundRect(box(), i32(r, 24), i32(r, 28));
            break;
        case 3: // EMR_POLYGON
        case 4: // EMR_POLYLINE
            // A bounds rectangle at 8 to 24 comes before the point count at 24 and the points from
            // 28.
            player.polygon(points(false, 24, 28), type == 3);
            break;
        case 86: // EMR_POLYGON16
        case 87: // EMR_POLYLINE16
            player.polygon(points(true, 24, 28), type == 86);
            break;
        case 91: // EMR_POLYPOLYGON16
        case 8: { // EMR_POLYPOLYGON
            if (size < 32)
                break;
            const bool sixteen = type == 91;
            // The total point count at 28 is not used. The per-polygon counts start at 32 and are
            // capped, like the WMF ones, by the bytes left after earlier points.
            const qint64 polys = qMin<qint64>(u32(r, 24), (size - 32) / 4);
            qsizetype at = 32 + polys * 4;
            std::vector<QPolygonF> all;
            const int step = sixteen ? 4 : 8;
            for (qint64 k = 0; k < polys; ++k) {
                const qint64 n = qMin<qint64>(u32(r, 32 + k * 4), (size - at) / step);
                QPolygonF poly;
                for (qint64 i = 0; i < n; ++i, at += step)
                    poly << (sixteen ? QPointF(i16(r, at), i16(r, at + 2))
                                     : QPointF(i32(r, at), i32(r, at + 4)));
                all.push_back(poly);
            }
            player.polyPolygon(all);
            break;
        }
        default:
            break;
        }
        pos += size;
    }
    painter.end();
    return player.drew() ? image : QImage();
}

} // namespace kelp::richtext
