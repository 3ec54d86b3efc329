#pragma once

// Small hand-built bitmaps and metafiles for the picture tests, written field by field
// from the record layouts so that the decoder is checked against the format, not against
// itself.

#include <QByteArray>
#include <QColor>
#include <QList>

namespace kelptest {

inline void le16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

inline void le32(QByteArray &b, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A packed 24-bit DIB (BITMAPINFOHEADER + bottom-up rows) of width x height pixels; pixel
// (x, y) with y from the top gets colours[y * width + x].
inline QByteArray packedDib(int width, int height, const QList<QColor> &colours)
{
    QByteArray b;
    le32(b, 40);
    le32(b, width);
    le32(b, height);
    le16(b, 1);
    le16(b, 24);
    le32(b, 0); // BI_RGB
    const int stride = ((width * 24 + 31) / 32) * 4;
    le32(b, stride * height);
    le32(b, 3780);
    le32(b, 3780);
    le32(b, 0);
    le32(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const QColor c = colours.at(y * width + x);
            row.append(char(c.blue())).append(char(c.green())).append(char(c.red()));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        b.append(row);
    }
    return b;
}

// A WMF record: size in 16-bit words, function, parameters.
inline QByteArray wmfRecord(int function, const QByteArray &params)
{
    QByteArray r;
    le32(r, (6 + params.size() + 1) / 2);
    le16(r, function);
    r.append(params);
    if (r.size() % 2)
        r.append('\0');
    return r;
}

inline QByteArray wmfHeader(bool placeable)
{
    QByteArray b;
    if (placeable) {
        le32(b, 0x9AC6CDD7);
        le16(b, 0); // handle
        le16(b, 0), le16(b, 0), le16(b, 100), le16(b, 100); // bounds
        le16(b, 1440); // units per inch
        le32(b, 0); // reserved
        le16(b, 0); // checksum (not checked by readers)
    }
    le16(b, 1); // memory metafile
    le16(b, 9); // header size in words
    le16(b, 0x0300);
    le32(b, 0); // size (not relied on)
    le16(b, 0);
    le32(b, 0);
    le16(b, 0);
    return b;
}

// META_STRETCHDIB drawing the DIB at (x, y, w, h).
inline QByteArray wmfStretchDib(const QByteArray &dib, int x, int y, int w, int h)
{
    QByteArray p;
    le32(p, 0x00CC0020); // SRCCOPY
    le16(p, 0); // DIB_RGB_COLORS
    le16(p, 0), le16(p, 0), le16(p, 0), le16(p, 0); // source rectangle (unused)
    le16(p, h), le16(p, w), le16(p, y), le16(p, x);
    p.append(dib);
    return wmfRecord(0x0F43, p);
}

// META_DIBBITBLT drawing the DIB at (x, y), size w x h.
inline QByteArray wmfDibBitBlt(const QByteArray &dib, int x, int y, int w, int h)
{
    QByteArray p;
    le32(p, 0x00CC0020);
    le16(p, 0), le16(p, 0); // ySrc, xSrc
    le16(p, h), le16(p, w), le16(p, y), le16(p, x);
    p.append(dib);
    return wmfRecord(0x0940, p);
}

inline QByteArray wmfEof()
{
    return wmfRecord(0, {});
}

// An enhanced metafile: EMR_HEADER, one EMR_STRETCHDIBITS with the DIB at (x, y, w, h), EMR_EOF.
inline QByteArray emfWithStretchDiBits(const QByteArray &dib, int x, int y, int w, int h)
{
    QByteArray header;
    le32(header, 1);
    le32(header, 88);
    for (int i = 0; i < 8; ++i)
        le32(header, 0); // bounds and frame
    le32(header, 0x464D4520); // " EMF"
    le32(header, 0x10000);
    le32(header, 0); // total size, filled in below
    le32(header, 3); // records
    le16(header, 0), le16(header, 0);
    le32(header, 0), le32(header, 0), le32(header, 0);
    le32(header, 1024), le32(header, 768), le32(header, 320), le32(header, 240);
    header.append(QByteArray(88 - header.size(), '\0'));

    const int infoSize = 40; // BITMAPINFOHEADER, no colour table at 24 bits
    const QByteArray info = dib.left(infoSize);
    const QByteArray bits = dib.mid(infoSize);
    QByteArray rec;
    le32(rec, 81);
    le32(rec, 80 + dib.size());
    le32(rec, x), le32(rec, y), le32(rec, x + w), le32(rec, y + h); // bounds
    le32(rec, x), le32(rec, y); // dest
    le32(rec, 0), le32(rec, 0), le32(rec, 0), le32(rec, 0); // source rectangle
    le32(rec, 80), le32(rec, info.size()); // header offset and size
    le32(rec, 80 + info.size()), le32(rec, bits.size()); // bits offset and size
    le32(rec, 0); // DIB_RGB_COLORS
    le32(rec, 0x00CC0020);
    le32(rec, w), le32(rec, h);
    rec.append(info).append(bits);

    QByteArray eof;
    le32(eof, 14), le32(eof, 20), le32(eof, 0), le32(eof, 16), le32(eof, 20);

    QByteArray all = header + rec + eof;
    QByteArray size;
    le32(size, all.size());
    all.replace(48, 4, size);
    return all;
}

} // namespace kelptest
