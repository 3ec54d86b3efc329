/*
 * Builds pages in scratch QTextDocuments, with undo off, and writes them back as RTF lines
 * straight into node content. Merge stores the editor's page, joins every selected page into the
 * first node, refocuses it, and then deletes the other nodes after lifting their children out.
 * Split cuts the editor's page at the selection start, keeps the front part in the old node, and
 * loads the rest into the editor for a new node that follows it.
 */
#include "core/session/mergesplit.h"

#include "core/kpa/linesplit.h"
#include "core/model/documentmodel.h"
#include "core/model/treecommands.h"
#include "core/page/pagecontent.h"
#include "core/page/pageeditor.h"
#include "core/page/rangetransfer.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"
#include "core/session/pagebinding.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace kelp::mergesplit {
namespace {

// Each view is copied into its own array, because the views only point into rtf.
QList<QByteArray> pageLines(const QByteArray &rtf)
{
    QList<QByteArray> lines;
    const QList<QByteArrayView> views = splitLines(rtf);
    lines.reserve(views.size());
    for (const QByteArrayView v : views)
        lines.append(v.toByteArray());
    return lines;
}

} // namespace

QString mergeConfirmation()
{
    return QStringLiteral("ノードを結合します。この操作は元に戻せません。\r\nよろしいですか？");
}

QString splitConfirmation()
{
    return QStringLiteral("ノードを分割します。この操作は元に戻せません。\r\nよろしいですか？");
}

bool canMerge(const DocumentModel &model)
{
    return model.selectedCount() > 1;
}

QList<QByteArray> joinPages(const QList<const PageLines *> &pages)
{
    // When every page is empty, no document is built; for example, three pages that were never
    // stored give no lines at all.
    bool any = false;
    for (const PageLines *p : pages)
        any = any || !p->isEmpty();
    if (!any)
        return {};
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    // The first page becomes the base even when it is empty; later pages are appended at the end.
    richtext::loadPageBytes(doc, pages.value(0)->toPageBytes());
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    for (qsizetype i = 1; i < pages.size(); ++i) {
        if (pages[i]->isEmpty())
            continue;
        const QByteArray bytes = pages[i]->toPageBytes();
        // A page that starts as RTF is inserted with its formatting; any other page is loaded as a
        // page and inserted as a fragment.
        if (bytes.startsWith("{\\rtf")) {
            richtext::insertRtf(cursor, bytes);
        } else {
            QTextDocument plain;
            richtext::loadPageBytes(plain, bytes);
            cursor.insertFragment(QTextDocumentFragment(&plain));
        }
    }
    return pageLines(richtext::writeRtf(doc));
}

TreeNode *merge(DocumentModel &model, PageBinding &binding, PageEditor &editor)
{
    if (!canMerge(model))
        return nullptr;
    // This puts the focused node's edits into its content before the pages are read.
    binding.storeFocusedPage();
    const QList<TreeNode *> nodes = model.selectedNodes(); // tree order
    TreeNode *target = nodes.first();
    QList<const PageLines *> pages;
    pages.reserve(nodes.size());
    for (const TreeNode *n : nodes)
        pages.append(&n->data().content);
    target->data().content = joinPages(pages);

    // Focus the target before the others go, so that the editor never shows the page of
    // a node about to be removed.
    if (model.focusedNode() == target) {
        binding.showPage(target);
        editor.setModified(false);
    } else {
        model.setFocusedNode(target);
    }

    for (qsizetype i = 1; i < nodes.size(); ++i) {
        TreeNode *gone = nodes[i];
        // The children move one at a time, each before the node, keeping their order, so they take
        // its place before it is deleted.
        while (gone->hasChildren())
            model.moveNode(gone->firstChild(), gone, MoveMode::Before);
        model.deleteNode(gone);
    }
    model.selectOnly(target);
    model.setTreeModified(true);
    return target;
}

TreeNode *split(DocumentModel &model, PageEditor &editor)
{
    TreeNode *old = model.focusedNode();
    if (!old)
        return nullptr;
    const int start = editor.selectionStart();
    QTextDocument page;
    page.setUndoRedoEnabled(false);
    richtext::loadPageBytes(page, editor.pageRtf());
    QTextCursor cursor(&page);
    // characterCount includes the final paragraph separator, so the clamp keeps the position
    // inside the page; an empty page gives 0.
    cursor.setPosition(std::clamp(start, 0, page.characterCount() - 1));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const QByteArray rest = richtext::takeRange(cursor);

    // The shortened page goes straight into the old node; the editor holds nothing that
    // the focus change below would have to store.
    old->data().content = pageLines(richtext::writeRtf(page));
    editor.setModified(false);
    const QByteArray caption = old->data().caption;

    TreeNode *created = treecommands::newNode(model, treecommands::NewNodePlace::AddAfter);
    // These are set after newNode, because its focus change stores the editor's caret into old.
    old->data().selStart = cursor.position();
    old->data().selLength = 0;
    model.setCaptionBytes(created, caption + '2');

    editor.loadPage(rest);
    editor.setSelection(0, 0);
    // The new page reaches its node when the focus next leaves it.
    editor.setModified(true);
    return created;
}

} // namespace kelp::mergesplit
