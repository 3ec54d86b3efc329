#include "core/page/textpageeditor.h"

#include "core/page/pagecontent.h"
#include "core/rtf/rtfwriter.h"

#include <QTextBlock>

namespace kelp::richtext {

TextPageEditor::TextPageEditor() : m_cursor(&m_doc), m_undo(m_doc) { }

QByteArray TextPageEditor::pageRtf() const
{
    return writeRtf(m_doc);
}

void TextPageEditor::loadPage(const QByteArray &bytes)
{
    // Loading a page is not a step the user can undo into the page before.
    m_doc.setUndoRedoEnabled(false);
    loadPageBytes(m_doc, bytes);
    m_doc.setUndoRedoEnabled(true);
    m_undo.clear();
    m_cursor = QTextCursor(&m_doc);
}

void TextPageEditor::clearPage()
{
    // clear() keeps the formats of the first paragraph and the cursor's typing format;
    // both are reset so nothing of the previous page (a centred numbered paragraph, a
    // colour) shows on the next one.
    m_doc.clear();
    m_cursor = QTextCursor(&m_doc);
    const bool modified = m_doc.isModified();
    m_doc.setUndoRedoEnabled(false); // resetting formats is no step the user could undo
    QTextCursor all(&m_doc);
    all.setBlockFormat(QTextBlockFormat());
    all.setBlockCharFormat(QTextCharFormat());
    m_doc.setUndoRedoEnabled(true);
    m_cursor.setCharFormat(QTextCharFormat());
    m_doc.setModified(modified);
}

int TextPageEditor::selectionStart() const
{
    return m_cursor.selectionStart();
}

int TextPageEditor::selectionLength() const
{
    return m_cursor.selectionEnd() - m_cursor.selectionStart();
}

void TextPageEditor::setSelection(int start, int length)
{
    // Stored carets may be stale or come from a hand-edited file: keep them on the page.
    const int end = m_doc.characterCount() - 1;
    const int s = qBound(0, start, end);
    const int e = int(qBound(qint64(s), qint64(start) + qMax(0, length), qint64(end)));
    m_cursor.setPosition(s);
    m_cursor.setPosition(e, QTextCursor::KeepAnchor);
}

bool TextPageEditor::isModified() const
{
    return m_doc.isModified();
}

void TextPageEditor::setModified(bool modified)
{
    m_doc.setModified(modified);
}

void TextPageEditor::clearUndoHistory()
{
    m_undo.clear();
}

} // namespace kelp::richtext
