#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

class QTextDocument;

namespace kelp::richtext {

// A picture or embedded object standing at one position of a page, as the HTML
// conversion writes it out: its picture at its natural size (the decoded bitmap's own
// pixels) and the size the page shows it at.
struct EmbeddedObject
{
    bool found = false;
    QImage picture; // null when the picture could not be decoded
    QSizeF shownSize; // in layout units; empty when the page sets none
    bool isObject = false; // an embedded object group rather than a plain picture
    QByteArray originalGroup; // the RTF group it was read from, when the reader kept it
};

// The object at a position, or found == false when the character there is text.
EmbeddedObject objectAt(const QTextDocument &doc, int position);

} // namespace kelp::richtext
