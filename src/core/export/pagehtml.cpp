/*
 * Assembles the HTML page export. A working copy of the page is loaded, and a NodeNumbers table
 * maps link captions to node numbers. A PageHtmlConverter then turns the document into text items,
 * while the picture writer stores each picture as a JPEG beside the page. Finally the items are
 * encoded to CP932, with CR LF after each, and written with replaceFile.
 */
#include "core/export/pagehtml.h"

#include "core/export/htmltext.h"
#include "core/export/jpegwriter.h"
#include "core/export/replacefile.h"
#include "core/model/documentmodel.h"
#include "core/page/pagecontent.h"
#include "core/system/cp932.h"

#include <QFileInfo>
#include <QTextDocument>

namespace kelp::html {

namespace {

// Pictures without a size of their own still get a frame one can see.
constexpr int FallbackSide = 32;

QSize frameSize(const richtext::EmbeddedObject &object)
{
    // toSize rounds the shown size; a size that rounds to zero or less on either side falls back
    // to 32 x 32.
    const QSize shown = object.shownSize.toSize();
    if (shown.width() > 0 && shown.height() > 0)
        return shown;
    return QSize(FallbackSide, FallbackSide);
}

} // namespace

NodeNumbers::NodeNumbers(const DocumentModel &model)
{
    int n = 1;
    m_numbers.reserve(model.nodeCount());
    // n follows the walk, so the first node is 1 and each later node is one more. A caption seen
    // again keeps its earlier number, and number() gives 0 for a caption that no node has.
    for (const TreeNode *node = model.firstNode(); node; node = model.nextNode(node), ++n) {
        // A link leads to the first of several nodes with its caption.
        const QString caption = cp932::toUnicode(node->data().caption);
        if (!m_numbers.contains(caption))
            m_numbers.insert(caption, n);
    }
}

PictureWriter jpegPictureWriter(const QString &folder)
{
    return
        [folder](const richtext::EmbeddedObject &object, const QString &fileName, QString *error) {
            QString encodeError;
            QByteArray jpeg;
            if (!object.picture.isNull())
                jpeg = encodeJpeg(onWhite(object.picture), &encodeError);
            // This branch is also reached when the picture is null or its encoding failed. If the
            // frame fails as well, encodeError holds the frame's error.
            if (jpeg.isEmpty())
                jpeg = encodeJpeg(greyFrame(frameSize(object)), &encodeError);
            if (jpeg.isEmpty()) {
                if (error)
                    *error = encodeError;
                return false;
            }
            return replaceFile(folder + QLatin1Char('/') + fileName, jpeg, error);
        };
}

QByteArray htmlBytes(const QStringList &items)
{
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString &item : items)
        size += item.size() + 2;
    // Reserves a quarter beyond the character count for references and double-byte characters:
    // items of 100 and 200 characters give 306, so 382 bytes are reserved.
    bytes.reserve(size + size / 4);
    for (const QString &item : items)
        bytes.append(encodeHtml(item)).append("\r\n", 2);
    return bytes;
}

bool writePageHtml(const QTextDocument &doc, const QString &title, const QString &path,
    const NodeNumberLookup &nodeNumber, QString *error)
{
    const QFileInfo info(path);
    PageHtmlConverter converter(nodeNumber, jpegPictureWriter(info.absolutePath()));
    QString failure;
    const QStringList items = converter.convert(doc, title, info.completeBaseName(), &failure);
    // An empty list is how the converter signals failure, and failure then holds its reason.
    if (items.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    return replaceFile(path, htmlBytes(items), error);
}

void loadWorkingCopy(QTextDocument &doc, QByteArrayView pageBytes, const QFont &defaultFont)
{
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(defaultFont);
    richtext::loadPageBytes(doc, pageBytes);
}

bool exportPageHtml(QByteArrayView pageRtf, const QFont &editorFont, const QString &title,
    const QString &path, const DocumentModel &model, QString *error)
{
    QTextDocument doc;
    // numbers must outlive the lookup, whose lambda holds a pointer to it; both live until
    // writePageHtml returns.
    loadWorkingCopy(doc, pageRtf, editorFont);
    const NodeNumbers numbers(model);
    return writePageHtml(doc, title, path, numbers.lookup(), error);
}

} // namespace kelp::html
