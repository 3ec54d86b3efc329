#pragma once

#include "core/model/pagelines.h"
#include "core/page/textfind.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <functional>

class QTextDocument;

namespace kelp {

class DocumentModel;
class TreeNode;

// The page a node stores, as the bytes an editor is given: every line followed by CR LF.
QByteArray storedPageBytes(const TreeNode &node);

// The scanned text of stored pages, kept between searches: a page is scanned again only
// after its content has been replaced. Entries hold a shared copy of the content they were
// made from, so a changed page is told by identity, never by comparing its bytes.
class PageTextCache
{
public:
    // The node's scanned text, from the cache or scanned now.
    QString text(const TreeNode &node);
    // Drops the entries of nodes that no longer exist, or everything.
    void purge(const DocumentModel &model);
    void clear() { m_entries.clear(); }
    int size() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        PageLines content;
        QString text;
    };
    QHash<qint32, Entry> m_entries;
};

// The search through the other nodes' pages, in document order from a node (not
// including it) forward or backward, with no wrap-around: the first node whose page holds
// a match, and the match in it (forward the first in the page, backward the last).
//
// A page is loaded into a scratch document and searched only when a scan of its stored
// text (no document built) shows it can hold the text, so a miss over a huge document
// costs one pass over its bytes; the answer is the one a load of every page would give.
class DocumentFind
{
public:
    struct Hit
    {
        TreeNode *node = nullptr;
        int position = -1;
        int length = 0;
    };

    // How the walk decides which pages to load: after the text scan, or every page (the
    // plain walk, kept to check the scan against and to time it).
    enum class Mode { Scan, LoadEvery };

    // Called after each node of the walk with the number of nodes visited; false cancels.
    using Progress = std::function<bool(int visited)>;

    // With a cache, scanned texts are taken from it and added to it.
    explicit DocumentFind(const DocumentModel &model, PageTextCache *cache = nullptr)
        : m_model(model), m_cache(cache)
    { }

    Hit find(const TreeNode *from, QStringView what, richtext::FindOptions options,
        const Progress &progress = {}, Mode mode = Mode::Scan);
    bool cancelled() const { return m_cancelled; }

    // Whether the node's stored page can hold the text (a match case or folded search, no
    // whole-word rule): false means it certainly does not.
    static bool mayContain(const TreeNode &node, QStringView what, richtext::FindOptions options,
        PageTextCache *cache = nullptr);
    // The match in one stored page: the first (forward) or last (backward); -1 for none.
    static int findInPage(QTextDocument &scratch, const TreeNode &node, QStringView what,
        richtext::FindOptions options, int *length = nullptr);

    // Every match in a document already loaded, forward, each searched one character after
    // the previous one's start (as F3 steps, so overlapping matches count).
    static QList<richtext::FindMatch> findAll(
        const QTextDocument &page, QStringView what, richtext::FindOptions options);

private:
    const DocumentModel &m_model;
    PageTextCache *m_cache = nullptr;
    bool m_cancelled = false;
};

} // namespace kelp
