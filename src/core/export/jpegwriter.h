#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kelp::html {

// Pictures of exported pages as baseline JPEG, 24-bit colour, quality 90 (libjpeg).

// The picture laid on white (transparent parts show the page's white) at its own size,
// as RGB888. A picture larger than a JPEG can hold (65500 pixels a side) is scaled down
// to fit, keeping its proportions.
QImage onWhite(const QImage &picture);

// The stand-in for a picture that cannot be drawn: a light grey field with a darker
// frame, of the given size (at least 1 x 1, at most what a JPEG holds).
QImage greyFrame(QSize size);

// The JPEG bytes of an RGB888 image; empty with *error set when libjpeg fails (which
// only running out of memory makes it do).
QByteArray encodeJpeg(const QImage &rgb888, QString *error);

} // namespace kelp::html
