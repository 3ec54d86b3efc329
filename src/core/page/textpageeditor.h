#pragma once

#include "core/page/pageeditor.h"
#include "core/page/undolimit.h"

#include <QTextCursor>
#include <QTextDocument>

namespace kelp::richtext {

// A page editor without a window, over its own QTextDocument: the hidden scratch editors
// (find through the document, merge, exports) and the tests of the page binding use it.
// Its caret and selection live in cursor(); its default character format is the
// document's default font with an automatic colour.
class TextPageEditor : public PageEditor
{
public:
    TextPageEditor();

    QTextDocument &document() { return m_doc; }
    const QTextDocument &document() const { return m_doc; }
    // The caret; editing through it is editing the page (it sets the modified flag).
    QTextCursor &cursor() { return m_cursor; }

    QByteArray pageRtf() const override;
    void loadPage(const QByteArray &bytes) override;
    void clearPage() override;

    int selectionStart() const override;
    int selectionLength() const override;
    void setSelection(int start, int length) override;

    bool isModified() const override;
    void setModified(bool modified) override;
    void clearUndoHistory() override;

    UndoLimit &undo() { return m_undo; }

private:
    QTextDocument m_doc;
    QTextCursor m_cursor;
    UndoLimit m_undo;
};

} // namespace kelp::richtext
