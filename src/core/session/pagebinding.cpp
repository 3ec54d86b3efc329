/*
 * Listens to the model's focusChanging and focusChanged signals. Each focus move first stores the
 * editor's page into the node being left, then loads the new node's page. The editor's modified
 * flag is cleared after each load, so only later edits count as changes.
 */
#include "core/session/pagebinding.h"

#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"

namespace kelp {

PageBinding::PageBinding(DocumentModel &model, PageEditor &editor, QObject *parent)
    : QObject(parent), m_model(model), m_editor(editor)
{
    connect(&model, &DocumentModel::focusChanging, this, &PageBinding::onFocusChanging);
    connect(&model, &DocumentModel::focusChanged, this, &PageBinding::onFocusChanged);
}

void PageBinding::storePage(TreeNode *node)
{
    if (!node)
        return;
    TNodeData &d = node->data();
    if (m_editor.isModified()) {
        const QByteArray rtf = m_editor.pageRtf();
        PageLines lines;
        LineReader reader(rtf);
        QByteArrayView line;
        while (reader.next(&line))
            lines.append(line);
        lines.squeeze();
        d.content = std::move(lines);
    }
    d.selStart = m_editor.selectionStart();
    d.selLength = m_editor.selectionLength();
}

void PageBinding::storeFocusedPage()
{
    storePage(m_model.focusedNode());
}

void PageBinding::showPage(TreeNode *node)
{
    if (!node)
        return;
    struct Suspend
    {
        PageEditor &e;
        // Updates are suspended during the clear and load, and they resume even if an exception is
        // thrown.
        explicit Suspend(PageEditor &editor) : e(editor) { e.setUpdatesSuspended(true); }
        ~Suspend() { e.setUpdatesSuspended(false); }
    } suspend(m_editor);

    m_editor.clearPage();
    const TNodeData &d = node->data();
    // A page that was never stored stays cleared, and its stored caret is not applied.
    if (!d.content.isEmpty()) {
        m_editor.loadPage(d.content.toPageBytes());
        m_editor.setSelection(d.selStart, d.selLength);
    }
}

void PageBinding::onFocusChanging(TreeNode *oldNode, TreeNode *newNode)
{
    storePage(oldNode);
    // This runs after storePage, which leaves the editor's modified flag as it is, so a changed
    // page still shows as modified here.
    if (m_editor.isModified())
        m_pageStored = true;
    if (oldNode && oldNode != newNode)
        emit nodeLeft(oldNode);
}

void PageBinding::onFocusChanged(TreeNode *newNode)
{
    showPage(newNode);
    if (newNode) {
        emit pageShown(newNode);
        m_editor.setModified(false);
    }
    emit selectionUpdateNeeded();
}

} // namespace kelp
