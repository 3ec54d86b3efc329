/*
 * Searches pages through the tree in two stages. A cheap scan of each page's stored bytes
 * (scanPageText, optionally cached in PageTextCache by node id) rules pages out, and only pages
 * that pass are loaded into a QTextDocument and searched for the real match. find drives the walk,
 * one node per step, via previousNode or nextNode, and calls the progress callback after every
 * node without a hit. A false return from the callback ends the walk and sets cancelled().
 */
#include "core/page/documentfind.h"

#include "core/model/documentmodel.h"
#include "core/model/nodelookup.h"
#include "core/page/pagecontent.h"
#include "core/page/pagetextscan.h"

#include <QTextDocument>

namespace kelp {

QByteArray storedPageBytes(const TreeNode &node)
{
    return node.data().content.toPageBytes();
}

QString PageTextCache::text(const TreeNode &node)
{
    const PageLines &content = node.data().content;
    auto it = m_entries.find(node.data().id);
    // An entry counts only while it still shares the node's current buffer. Any replacement of the
    // content fails this test, and the page is scanned again.
    if (it != m_entries.end() && it->content.sharesStorageWith(content))
        return it->text;
    // Copying the content into the entry keeps the shared buffer that later calls compare against.
    // Inserting under the same id replaces a stale entry.
    Entry entry {content, richtext::scanPageText(storedPageBytes(node))};
    // Copied out before the entry is moved into the hash.
    const QString text = entry.text;
    m_entries.insert(node.data().id, std::move(entry));
    return text;
}

void PageTextCache::purge(const DocumentModel &model)
{
    // An entry goes once its id no longer resolves to a node, so deleted nodes do not keep their
    // text alive.
    m_entries.removeIf([&model](const QHash<qint32, Entry>::iterator &it) {
        return model.nodeById(it.key()) == nullptr;
    });
}

bool DocumentFind::mayContain(
    const TreeNode &node, QStringView what, richtext::FindOptions options, PageTextCache *cache)
{
    // An empty page or an empty search text can never match, so neither is scanned.
    if (node.data().content.isEmpty() || what.isEmpty())
        return false;
    const QString text = cache ? cache->text(node) : richtext::scanPageText(storedPageBytes(node));
    // The whole-word rule is left to the real find: the scan does not mark every edge
    // (cells run together), so it could reject a match the page has.
    richtext::FindOptions scan = options;
    scan.wholeWord = false;
    // Only whether a match exists matters here, so the scan always runs forward.
    scan.backward = false;
    return richtext::TextFinder(text).find(what, 0, -1, scan) >= 0;
}

int DocumentFind::findInPage(QTextDocument &scratch, const TreeNode &node, QStringView what,
    richtext::FindOptions options, int *length)
{
    // Cleared even for an empty page, so nothing from an earlier search stays in the scratch
    // document.
    scratch.clear();
    if (!node.data().content.isEmpty())
        richtext::loadPageBytes(scratch, storedPageBytes(node));
    const richtext::TextFinder finder(scratch);
    const richtext::FindMatch m
        = finder.match(what, options.backward ? finder.length() : 0, -1, options);
    // Written on a miss as well, with whatever length the failed match holds.
    if (length)
        *length = m.length;
    return m.position;
}

QList<richtext::FindMatch> DocumentFind::findAll(
    const QTextDocument &page, QStringView what, richtext::FindOptions options)
{
    QList<richtext::FindMatch> hits;
    // Forced forward because the loop steps forward from each match.
    options.backward = false;
    const richtext::TextFinder finder(page);
    for (richtext::FindMatch m = finder.match(what, 0, -1, options); m.found();
         m = finder.match(what, m.position + 1, -1, options))
        hits.append(m);
    return hits;
}

DocumentFind::Hit DocumentFind::find(const TreeNode *from, QStringView what,
    richtext::FindOptions options, const Progress &progress, Mode mode)
{
    // Reset on every call, so cancelled() always reports on the latest search, including one that
    // returns early for empty text.
    m_cancelled = false;
    Hit hit;
    if (what.isEmpty())
        return hit;
    int visited = 0;
    const TreeNode *node = from;
    for (;;) {
        // The first step already leaves `from`, which is why the starting node is never searched.
        node = options.backward ? previousNode(node) : m_model.nextNode(node);
        if (!node)
            return hit;
        ++visited;
        if (mode == Mode::LoadEvery || mayContain(*node, what, options, m_cache)) {
            // A scratch document per page, as the editor would have it: nothing of one
            // page's formats or resources carries into the next.
            QTextDocument scratch;
            int length = 0;
            const int at = findInPage(scratch, *node, what, options, &length);
            if (at >= 0) {
                // The walk holds const nodes; the Hit hands out a mutable pointer for the caller.
                hit.node = const_cast<TreeNode *>(node);
                hit.position = at;
                hit.length = length;
                return hit;
            }
        }
        // Reached only by nodes without a match. A hit returns before the callback is asked, so
        // `visited` counts skipped pages and searched pages alike.
        if (progress && !progress(visited)) {
            m_cancelled = true;
            return hit;
        }
    }
}

} // namespace kelp
