#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace kelp {

// Splits a comma list as the attribute line of a document stores it: items are separated
// by commas and by blanks (control characters included) outside double quotes; a quoted
// item may hold commas and blanks, with "" standing for one quote; a comma at the very
// end adds an empty item.
QList<QByteArray> splitCommaText(QByteArrayView text);

// A whole decimal integer with an optional sign that fits in 32 bits.
bool parseInt32(QByteArrayView text, qint32 *value);

} // namespace kelp
