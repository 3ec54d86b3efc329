#pragma once

#include "core/export/htmlconverter.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

class QFont;
class QTextDocument;

namespace kelp {
class DocumentModel;
}

namespace kelp::html {

// Caption -> number of the first node (document order, from 1) with that caption, built
// once per export so that each link is one hash look-up rather than a walk of the tree.
class NodeNumbers
{
public:
    explicit NodeNumbers(const DocumentModel &model);
    int number(const QString &caption) const { return m_numbers.value(caption); }
    NodeNumberLookup lookup() const
    {
        return [this](const QString &caption) { return number(caption); };
    }

private:
    QHash<QString, int> m_numbers;
};

// The picture writer of a page written to a folder: the picture on white at its own size,
// or a grey frame of its shown size when it cannot be drawn, as a JPEG file.
PictureWriter jpegPictureWriter(const QString &folder);

// The CP932 bytes of a page's items, each followed by CR LF.
QByteArray htmlBytes(const QStringList &items);

// Converts the page and writes it at path, its pictures beside it first ("name-00001.jpg"
// for "name.htm"), replacing files of those names. The HTML file is written last and
// whole, so a failure leaves no page that names missing pictures. False with *error set.
bool writePageHtml(const QTextDocument &doc, const QString &title, const QString &path,
    const NodeNumberLookup &nodeNumber, QString *error);

// A working copy of a page for the conversion: a document of its own, with the editor's
// font as default, loaded with the page's stored bytes (RTF or plain text). Broken RTF is
// taken in as far as the reader gets.
void loadWorkingCopy(QTextDocument &doc, QByteArrayView pageBytes, const QFont &defaultFont);

// The page export as HTML: the page (its RTF as the editor writes it) in a working copy,
// titled with the focused node's caption, links numbered over the model's tree.
bool exportPageHtml(QByteArrayView pageRtf, const QFont &editorFont, const QString &title,
    const QString &path, const DocumentModel &model, QString *error);

} // namespace kelp::html
