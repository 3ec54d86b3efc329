#pragma once

#include "core/page/pageeditor.h"

#include <QByteArray>

namespace kelptest {

// A page held as its bytes: enough for the document commands, which only move pages
// between the editor and the tree.
class BytesEditor : public kelp::PageEditor
{
public:
    QByteArray page;
    bool modified = false;

    QByteArray pageRtf() const override { return page; }
    void loadPage(const QByteArray &bytes) override { page = bytes; }
    void clearPage() override { page.clear(); }
    int selectionStart() const override { return 0; }
    int selectionLength() const override { return 0; }
    void setSelection(int, int) override { }
    bool isModified() const override { return modified; }
    void setModified(bool m) override { modified = m; }
    void clearUndoHistory() override { }
};

} // namespace kelptest
