#pragma once

#include <QByteArrayView>

class QTextCursor;
class QTextDocument;

namespace kelp::richtext {

// RTF bytes into a QTextDocument. Pages come mostly from the Windows rich edit control and
// WordPad, but any writer's RTF is read: what is not understood is skipped, malformed
// input (unbalanced braces, odd hex digits, a \bin past the end, deep nesting) gives what
// could be read, never a crash, hang or unbounded allocation. Pictures and embedded
// objects keep their original RTF group (see richtextformat.h) so the writer can give
// them back unchanged.

// Replaces the whole content of the document with the page. Like QTextDocument::clear,
// this empties the undo history; the undo/redo enabled state is left as it was. Decoded
// pictures are added as image resources named "kelp-pict:<sha1 of the group>".
void readRtf(QTextDocument &doc, QByteArrayView rtf);

// Reads the rich text straight into the cursor's document at the cursor, which should
// stand at the end of an empty paragraph: the page's first paragraph takes that one, its
// last paragraph end opens no new one. No scratch copy and no undo step are made, which
// is what building one large document out of many pages needs. The cursor ends after the
// page.
void readRtfAt(QTextCursor &cursor, QByteArrayView rtf);

// Inserts the rich text at the cursor, replacing its selection, keeping its formatting;
// one undo step. The cursor ends after the inserted text.
void insertRtf(QTextCursor &cursor, QByteArrayView rtf);

} // namespace kelp::richtext
