#pragma once

#include <QByteArray>

namespace kelp {

// What moving pages between the tree and an editor needs of the editor. The window's
// rich text editor implements it; TextPageEditor is the widget-free one over a
// QTextDocument, for scratch pages and tests.
class PageEditor
{
public:
    virtual ~PageEditor() = default;

    // The whole page as RTF bytes, lines ended by CR LF.
    virtual QByteArray pageRtf() const = 0;
    // Replaces the page: RTF when the bytes begin "{\rtf", plain CP932 text otherwise.
    virtual void loadPage(const QByteArray &bytes) = 0;
    // Empties the page and resets the typing attributes to the editor's defaults, with
    // no numbering and left alignment, so no format of the previous page carries over.
    virtual void clearPage() = 0;

    // Caret and selection, in characters.
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual void setSelection(int start, int length) = 0;

    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    // The undo history; a new or reopened document starts without one.
    virtual void clearUndoHistory() = 0;

    // Screen updates may be held back while a page is replaced.
    virtual void setUpdatesSuspended(bool) { }
};

} // namespace kelp
