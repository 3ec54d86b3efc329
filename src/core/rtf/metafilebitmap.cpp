/*
 * Recovers raster pictures from Windows DIBs and from the bitmap-drawing records of WMF and EMF
 * metafiles, giving a null QImage when nothing usable is found. The metafile walkers step through
 * the records, read each bitmap record's destination rectangle and DIB, and decode it through
 * dibAt when packed or imageFromDibParts when header and bits lie at separate offsets.
 * imageFromDibParts checks the header, pads short pixel data and prefixes a BMP file header so
 * Qt's BMP reader decodes it. assemble draws several bitmaps onto one canvas.
 */
#include "core/rtf/metafilebitmap.h"

#include <cmath>
#include <vector>

#include <QPainter>
#include <QRect>

namespace kelp::richtext {

namespace {

// Upper bound on pixels, 32 Mi, for a decoded bitmap and for an assembled canvas.
constexpr qint64 kMaxPixels = 32LL * 1024 * 1024;

quint32 u32(QByteArrayView d, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(d.data()) + at;
    // Little-endian; the caller must make sure four bytes exist at `at`.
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

void put32(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    out.append(char((v >> 16) & 0xFF)).append(char((v >> 24) & 0xFF));
}

// Header and colour table in info, pixel bits in bits: checks them and lets Qt's BMP reader
// decode them behind a file header of our own.
QImage imageFromDibParts(QByteArrayView info, QByteArrayView bits)
{
    if (info.size() < 12)
        return {};
    const quint32 headerSize = u32(info, 0);
    qint64 width = 0;
    qint64 height = 0;
    int bpp = 0;
    quint32 compression = 0;
    // A 12-byte header has 16-bit unsigned fields and no compression field; a header of 40 bytes
    // or more has signed 32-bit size fields.
    if (headerSize == 12) {
        width = u16(info, 4);
        height = u16(info, 6);
        bpp = u16(info, 10);
    } else if (headerSize >= 40 && headerSize <= quint32(info.size())) {
        width = i32(info, 4);
        height = i32(info, 8);
        bpp = u16(info, 14);
        compression = u32(info, 16);
    } else {
        return {};
    }
    // A negative height only marks rows stored top-down; the header handed to the reader keeps it.
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return {};
    if (compression == 4 || compression == 5) {
        // The bits are a whole JPEG or PNG file.
        return QImage::fromData(bits.toByteArray(), compression == 4 ? "JPEG" : "PNG");
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};
    QByteArray pixels = bits.toByteArray();
    // Stride is each row rounded up to four bytes: 3 pixels at 24 bits take 9 bytes, stored as 12,
    // so 3 rows need 36.
    if (compression == 0 || compression == 3) {
        // Some writers leave out the padding of the last row; the BMP reader wants it.
        const qint64 stride = ((width * bpp + 31) / 32) * 4;
        if (pixels.size() < stride * height) {
            if (pixels.isEmpty())
                return {};
            pixels.append(QByteArray(qsizetype(stride * height - pixels.size()), '\0'));
        }
    } else if (compression != 1 && compression != 2) {
        return {};
    }
    // The 14-byte file header: "BM", total size, a reserved zero, and the offset of the pixels,
    // right after this header and the info.
    QByteArray file("BM");
    put32(file, quint32(14 + info.size() + pixels.size()));
    put32(file, 0);
    put32(file, quint32(14 + info.size()));
    file.append(info.data(), info.size());
    file.append(pixels);
    QImage image = QImage::fromData(file, "BMP");
    return image;
}

// Splits a packed DIB into header with colour table and bits.
QImage dibAt(QByteArrayView d)
{
    if (d.size() < 12)
        return {};
    const quint32 headerSize = u32(d, 0);
    qint64 colours = 0;
    qint64 entrySize = 4;
    qint64 masks = 0;
    if (headerSize == 12) {
        const int bpp = u16(d, 10);
        // Core headers carry 3-byte colour entries, 2^bpp of them up to 8 bits per pixel.
        colours = bpp <= 8 ? (1 << bpp) : 0;
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= quint32(d.size()) && d.size() >= 40) {
        const int bpp = u16(d, 14);
        const quint32 compression = u32(d, 16);
        const quint32 used = u32(d, 32);
        // A non-zero colours-used count at offset 32 replaces 2^bpp: 8 bits and 0 used give 256
        // entries, 1024 bytes after a 40-byte header.
        colours = used != 0 ? qint64(used) : (bpp <= 8 ? (1 << bpp) : 0);
        // With a 40-byte header, compressions 3 and 6 have 12 or 16 bytes of masks before the
        // colour table.
        if (headerSize == 40 && compression == 3)
            masks = 12;
        else if (headerSize == 40 && compression == 6)
            masks = 16;
    } else {
        return {};
    }
    const qint64 infoSize = qint64(headerSize) + masks + colours * entrySize;
    // Header, masks and colour table must fit; the rest is the pixel bits.
    if (infoSize > d.size())
        return {};
    return imageFromDibParts(d.first(qsizetype(infoSize)), d.sliced(qsizetype(infoSize)));
}

struct Piece
{
    QImage image;
    QRect dest;
};

// One picture from the bitmaps drawn at their destination rectangles (logical units).
QImage assemble(std::vector<Piece> &pieces)
{
    if (pieces.empty())
        return {};
    // A lone bitmap is returned as decoded, at its own size.
    if (pieces.size() == 1)
        return pieces.front().image;
    QRect bounds;
    qreal scale = 0;
    for (Piece &p : pieces) {
        // A zero-size destination is taken as the image's own size.
        if (p.dest.width() == 0 || p.dest.height() == 0)
            p.dest.setSize(p.image.size());
        p.dest = p.dest.normalized();
        bounds = bounds.united(p.dest);
        // scale is the largest pixels-per-unit ratio: a 200 px image in a 100-unit destination
        // makes 2, so every piece is drawn at that density and the sharpest keeps its detail.
        scale = qMax(scale, qreal(p.image.width()) / p.dest.width());
    }
    const qreal w = std::ceil(bounds.width() * scale);
    const qreal h = std::ceil(bounds.height() * scale);
    // An empty or oversized canvas falls back to the first piece alone.
    if (w < 1 || h < 1 || w * h > qreal(kMaxPixels))
        return pieces.front().image;
    QImage canvas(int(w), int(h), QImage::Format_RGB32);
    // Gaps between pieces show white; the canvas has no alpha.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    for (const Piece &p : pieces) {
        const QRectF target((p.dest.left() - bounds.left()) * scale,
            (p.dest.top() - bounds.top()) * scale, p.dest.width() * scale, p.dest.height() * scale);
        painter.drawImage(target, p.image);
    }
    painter.end();
    return canvas;
}

} // namespace

QImage imageFromPackedDib(QByteArrayView dib)
{
    return dibAt(dib);
}

QImage bitmapFromWmf(QByteArrayView d)
{
    qsizetype pos = 0;
    // With the placeable header, the standard header starts 22 bytes in.
    if (d.size() >= 22 && u32(d, 0) == 0x9AC6CDD7u)
        pos = 22; // placeable header
    if (d.size() < pos + 18)
        return {};
    // The header gives its own size in 16-bit words, at least 9.
    const qsizetype headerWords = u16(d, pos + 2);
    if (headerWords < 9)
        return {};
    pos += headerWords * 2;
    std::vector<Piece> pieces;
    while (pos + 6 <= d.size()) {
        // Record sizes are in 16-bit words; below 6 bytes or at function 0 the walk ends, so every
        // step advances.
        const qint64 recordBytes = qint64(u32(d, pos)) * 2;
        const quint16 function = u16(d, pos + 4);
        if (recordBytes < 6 || function == 0)
            break;
        // A record cut off by the end of the data still gives what it holds.
        const qsizetype size = qsizetype(qMin<qint64>(recordBytes, d.size() - pos));
        const QByteArrayView rec = d.sliced(pos, size);
        qsizetype dibAtOffset = -1;
        QRect dest;
        switch (function) {
        case 0x0F43: // META_STRETCHDIB
            if (size >= 28) {
                // The rectangle's fields are read from the highest offset down, x first.
                dest = QRect(i16(rec, 26), i16(rec, 24), i16(rec, 22), i16(rec, 20));
                dibAtOffset = 28;
            }
            break;
        case 0x0B41: // META_DIBSTRETCHBLT
            // Requiring 40 bytes after the DIB offset leaves room for an info header; dibAt checks
            // further.
            if (size >= 26 + 40) {
                dest = QRect(i16(rec, 24), i16(rec, 22), i16(rec, 20), i16(rec, 18));
                dibAtOffset = 26;
            }
            break;
        case 0x0940: // META_DIBBITBLT
            if (size >= 22 + 40) {
                dest = QRect(i16(rec, 20), i16(rec, 18), i16(rec, 16), i16(rec, 14));
                dibAtOffset = 22;
            }
            break;
        case 0x0D33: // META_SETDIBTODEV
            if (size >= 24) {
                dest = QRect(i16(rec, 22), i16(rec, 20), i16(rec, 18), i16(rec, 16));
                dibAtOffset = 24;
            }
            break;
        default:
            break;
        }
        if (dibAtOffset > 0) {
            QImage image = dibAt(rec.sliced(dibAtOffset));
            if (!image.isNull())
                pieces.push_back({std::move(image), dest});
        }
        pos += size;
    }
    return assemble(pieces);
}

QImage bitmapFromEmf(QByteArrayView d)
{
    // The data must start with a record of type 1.
    if (d.size() < 8 || u32(d, 0) != 1)
        return {};
    qsizetype pos = 0;
    std::vector<Piece> pieces;
    while (pos + 8 <= d.size()) {
        const quint32 type = u32(d, pos);
        const qint64 recordSize = u32(d, pos + 4);
        // Sizes are in bytes; at least 8 keeps every step moving.
        if (recordSize < 8 || type == 14) // EMR_EOF
            break;
        const qsizetype size = qsizetype(qMin<qint64>(recordSize, d.size() - pos));
        const QByteArrayView rec = d.sliced(pos, size);
        qsizetype bmi = 0, bmiSize = 0, bits = 0, bitsSize = 0;
        QRect dest;
        bool drawsBitmap = false;
        switch (type) {
        case 81: // EMR_STRETCHDIBITS
            if (size >= 80) {
                dest = QRect(i32(rec, 24), i32(rec, 28), i32(rec, 72), i32(rec, 76));
                // The bitmap info and bits are located by offsets and sizes counted from the
                // record's start.
                bmi = u32(rec, 48), bmiSize = u32(rec, 52);
                bits = u32(rec, 56), bitsSize = u32(rec, 60);
                drawsBitmap = true;
            }
            break;
        case 80: // EMR_SETDIBITSTODEVICE
            if (size >= 76) {
                dest = QRect(i32(rec, 24), i32(rec, 28), i32(rec, 40), i32(rec, 44));
                bmi = u32(rec, 48), bmiSize = u32(rec, 52);
                bits = u32(rec, 56), bitsSize = u32(rec, 60);
                drawsBitmap = true;
            }
            break;
        case 76: // EMR_BITBLT
        case 77: // EMR_STRETCHBLT
        case 114: // EMR_ALPHABLEND
        case 116: // EMR_TRANSPARENTBLT
            if (size >= 100) {
                dest = QRect(i32(rec, 24), i32(rec, 28), i32(rec, 32), i32(rec, 36));
                bmi = u32(rec, 84), bmiSize = u32(rec, 88);
                bits = u32(rec, 92), bitsSize = u32(rec, 96);
                drawsBitmap = true;
            }
            break;
        default:
            break;
        }
        // Both parts must lie inside the record, as cut, before slicing.
        if (drawsBitmap && bmiSize > 0 && bmi >= 0 && bits >= 0 && bmi + bmiSize <= size
            && bits + bitsSize <= size && bmiSize <= size && bitsSize <= size) {
            QImage image = imageFromDibParts(rec.sliced(bmi, bmiSize), rec.sliced(bits, bitsSize));
            if (!image.isNull())
                pieces.push_back({std::move(image), dest});
        }
        pos += size;
    }
    return assemble(pieces);
}

} // namespace kelp::richtext
