#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

class QImage;

namespace kelp::richtext {

// The picture and object groups of a written page. Groups read from a file are given back
// as they came, but in a form a page line can carry: a .kpa document splits pages at every
// CR or LF and ends at a NUL, so raw \bin data becomes hex digits, lone CR or LF become
// CR LF and NUL bytes are dropped. None of this changes what an RTF reader sees.
class RtfPictureGroup
{
public:
    // Appends an original {\pict...} or {\object...} group in that line-safe form.
    static void appendOriginal(QByteArray &out, QByteArrayView group);

    // The size in twips a reader gives the first picture of the group: \picwgoal and
    // \pichgoal (or \picw and \pich) scaled by \picscalex and \picscaley. Empty when the
    // group says nothing about its size.
    static QSize displayTwips(QByteArrayView group);

    // The original group shown at another size: every \pict of it gets the new goal size
    // at 100% scale; its picture data is kept.
    static QByteArray resized(QByteArrayView group, QSize twips);

    // A whole RTF file with its \bin data as hex digits and nothing else changed, so that
    // its picture bytes (NUL, CR, LF among them) survive being split into page lines.
    static QByteArray binaryAsHex(QByteArrayView rtf);

    // A new {\pict\pngblip...} group for an image shown at the given size in twips.
    static void appendPng(QByteArray &out, const QImage &image, QSize twips);

    // A new {\pict\wmetafile8...} group for an image shown at the given size in twips: a
    // metafile whose one stretch-DIB record draws the image as a 24-bit bitmap (what
    // transparency there is falls on white), which every rich edit control shows.
    static void appendBitmapMetafile(QByteArray &out, const QImage &image, QSize twips);
    // The metafile bytes alone (no placeable header), drawing into twips units.
    static QByteArray bitmapMetafile(const QImage &image, QSize twips);
};

} // namespace kelp::richtext
