#pragma once

#include <QByteArrayView>
#include <QImage>

namespace kelp::richtext {

// Draws the vector part of Windows metafiles on a QPainter: lines, rectangles, ellipses,
// polygons and polylines with the pens and brushes the file creates and selects. Text and
// raster operations are not drawn; a metafile that only holds a bitmap goes through
// metafilebitmap.h instead. Input is untrusted: every record length and point count is
// checked against the data, the picture is at most 1024 pixels on its longer side and
// drawing stops after a fixed number of records.
//
// Our own small player rather than a library: libwmf and libemf2svg both draw through
// their own file and font handling and were more than these pages need (a page's vector
// pictures are simple drawings and charts), and a player on QPainter keeps the fuzzed
// surface small and inside the engine.

// A Windows metafile (with or without the placeable header); null when it draws nothing.
QImage drawWmf(QByteArrayView wmf);

// An enhanced metafile; null when it draws nothing.
QImage drawEmf(QByteArrayView emf);

} // namespace kelp::richtext
