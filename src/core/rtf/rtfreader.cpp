#include "core/rtf/rtfreader.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include "core/rtf/rtfinterpreter.h"

namespace kelp::richtext {

namespace {

void readInto(QTextDocument &doc, QByteArrayView rtf)
{
    // Loading a page is not an edit: recording undo steps would only cost time and memory.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    RtfInterpreter(cursor, rtf).run();
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

void copyImageResources(const QTextDocument &from, QTextDocument &to)
{
    QSet<QString> done;
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            if (done.contains(name))
                continue;
            done.insert(name);
            const QUrl url(name);
            to.addResource(QTextDocument::ImageResource, url,
                from.resource(QTextDocument::ImageResource, url));
        }
    }
}

} // namespace

void readRtf(QTextDocument &doc, QByteArrayView rtf)
{
    readInto(doc, rtf);
}

void readRtfAt(QTextCursor &cursor, QByteArrayView rtf)
{
    if (!cursor.document())
        return;
    cursor = RtfInterpreter(cursor, rtf).run();
}

void insertRtf(QTextCursor &cursor, QByteArrayView rtf)
{
    QTextDocument *target = cursor.document();
    if (!target)
        return;
    // Read aside, then insert as one fragment: one undo step, and the selection is
    // replaced the way the editor replaces it.
    QTextDocument scratch;
    readInto(scratch, rtf);
    copyImageResources(scratch, *target);
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    cursor.endEditBlock();
}

} // namespace kelp::richtext
