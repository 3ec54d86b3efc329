#pragma once

#include "core/page/embeddedobject.h"

#include <QString>
#include <QStringList>

#include <functional>

class QTextDocument;

namespace kelp::html {

// The number (1-based, document order) of the first node with a caption, 0 for none.
using NodeNumberLookup = std::function<int(const QString &caption)>;

// Writes one picture of the page under its file name; false with *error set stops the
// conversion (the picture could not be saved). A picture that cannot be drawn is not an
// error: the writer puts a grey frame in its place.
using PictureWriter = std::function<bool(
    const richtext::EmbeddedObject &object, const QString &fileName, QString *error)>;

// One page as an HTML 4.01 Transitional document: an ordered list of items, each written
// followed by CR LF (items may hold CR LF themselves). The walk is line by line (a
// paragraph, or the part of one up to a line break) and character by character, with a
// small state machine of the list, the paragraph element and the open spans, so that the
// markup stays as flat as the page's formatting allows.
//
// Page links become links to the numbered page of the first node with the link's text as
// caption, otherwise a link to the text itself when that is a harmless address, otherwise
// they stay visible page text. Titles, link texts, faces and attribute values are escaped.
class PageHtmlConverter
{
public:
    PageHtmlConverter(NodeNumberLookup nodeNumber, PictureWriter writePicture);

    // The items of the page. pictureBase names the pictures ("base-00001.jpg", numbered
    // from 1 for every page). Empty with *error set when a picture could not be written.
    QStringList convert(
        const QTextDocument &doc, const QString &title, const QString &pictureBase, QString *error);

private:
    NodeNumberLookup m_nodeNumber;
    PictureWriter m_writePicture;
};

// The picture file name "base-NNNNN.jpg".
QString pictureFileName(const QString &base, int number);

} // namespace kelp::html
