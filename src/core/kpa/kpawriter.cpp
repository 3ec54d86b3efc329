/*
 * Turns the tree into tagged text on a device, plain or as one zlib stream, and saves it to a path
 * through a temporary file. Nodes are visited in pre-order without recursion. Each node gives a
 * chapter line, an attribute line (image index, whether its parent is expanded, whether it has
 * focus) and its page between content tags. Children are wrapped in "<group>" and "</group>". All
 * bytes pass through one DocumentSink, so write errors show only when it finishes.
 */
#include "core/kpa/kpawriter.h"

#include "core/kpa/compression.h"
#include "core/kpa/markupline.h"
#include "core/model/documentmodel.h"
#include "core/system/atomicsavefile.h"

#include <QBuffer>

namespace kelp {
namespace {

const QByteArrayView CrLf("\r\n");

void writeNode(DocumentSink &sink, const TreeNode *node, const TreeNode *focused)
{
    const TNodeData &d = node->data();
    const TreeNode *parent = node->parent();
    // A top-level node writes 1 here; the reader uses the flag only when the node has a parent.
    const bool parentExpanded = !parent || parent->isExpanded();
    sink.append("<chapter>");
    sink.append(captionLine(d.caption));
    sink.append(CrLf);
    sink.append("<attribute>");
    // A top-level node with image 3 that is not focused gives "<attribute>3,1,0".
    sink.append(QByteArray::number(d.imageIndex));
    sink.append(parentExpanded ? QByteArrayView(",1,") : QByteArrayView(",0,"));
    sink.append(node == focused ? QByteArrayView("1\r\n") : QByteArrayView("0\r\n"));
    sink.append("<content>\r\n");
    // Nearly every page needs no change to stay clear of the markup; write those from
    // the node's own bytes rather than from a copy.
    bool safe = true;
    // The first line that is markup or holds CR, LF or NUL sends the whole page through
    // markupSafePage, which may split lines or turn the page into rich text.
    for (qsizetype i = 0; safe && i < d.content.size(); ++i) {
        const QByteArrayView line = d.content.view(i);
        safe = !isMarkupLine(line) && !line.contains('\r') && !line.contains('\n')
            && !line.contains('\0');
    }
    if (safe) {
        for (qsizetype i = 0; i < d.content.size(); ++i) {
            sink.append(d.content.view(i));
            sink.append(CrLf);
        }
    } else {
        for (const QByteArray &line : markupSafePage(d.content.toList())) {
            sink.append(line);
            sink.append(CrLf);
        }
    }
    sink.append("</content>\r\n");
}

} // namespace

bool isCompressedDocumentPath(const QString &path)
{
    return path.endsWith(QLatin1String(".kpz"), Qt::CaseSensitive);
}

bool isDocumentPath(const QString &path)
{
    return path.endsWith(QLatin1String(".kpa"), Qt::CaseSensitive)
        || isCompressedDocumentPath(path);
}

bool writeDocumentTo(const DocumentModel &model, QIODevice *device, bool compressed, QString *error)
{
    DocumentSink sink(device, compressed);
    const TreeNode *focused = model.focusedNode();
    // Pre-order without recursion: a node, then its children between <group> and
    // </group>, then its next sibling.
    const TreeNode *node = model.firstNode();
    while (node) {
        writeNode(sink, node, focused);
        // "<group>" is always followed at once by the first child's chapter line, which the reader
        // needs.
        if (node->hasChildren()) {
            sink.append("<group>\r\n");
            node = node->firstChild();
            continue;
        }
        // For A with children B and C, then D: after C the loop climbs to A and writes "</group>",
        // then moves on to D. Climbing from D reaches null and writes nothing.
        while (node && !node->nextSibling()) {
            node = node->parent();
            if (node)
                sink.append("</group>\r\n");
        }
        if (node)
            node = node->nextSibling();
    }
    if (!sink.finish()) {
        if (error)
            *error = sink.errorString();
        return false;
    }
    return true;
}

QByteArray documentText(const DocumentModel &model)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeDocumentTo(model, &buffer, false, nullptr);
    return bytes;
}

bool writeDocument(const DocumentModel &model, const QString &path, QString *error)
{
    AtomicSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QString writeError;
    if (!writeDocumentTo(model, &file, isCompressedDocumentPath(path), &writeError)) {
        file.cancelWriting();
        if (error)
            *error = writeError;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kelp
