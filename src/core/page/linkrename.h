#pragma once

#include <QList>
#include <QString>

class QTextDocument;

namespace kelp {

class DocumentModel;
class PageTextCache;
class TreeNode;

// Links that follow a renamed node: "<nlink>old</nlink>" becomes "<nlink>new</nlink>" in
// the pages that link to it. Only links that reached the node count: its old caption must
// have been the first of its kind in tree order, and the new one must still fit in a link.
namespace linkrename {

// Whether links written with `oldCaption` led to `node` (no node before it in tree order
// had that caption), and `newCaption` still makes a link (85 characters at most).
bool applies(const DocumentModel &model, const TreeNode *node, const QString &oldCaption,
    const QString &newCaption);

// The links in a page whose text is exactly `caption` (tags in any letter case).
int countIn(const QTextDocument &doc, const QString &caption);
// Renames them, each keeping its format; one undo step. Returns how many.
int renameIn(QTextDocument &doc, const QString &from, const QString &to);

// The stored pages, other than `skip`'s, that link with `caption`, and how many links they
// hold in all. Pages are scanned first and loaded only when the scan shows the link text.
int countInDocument(const DocumentModel &model, PageTextCache *cache, const QString &caption,
    const TreeNode *skip, QList<TreeNode *> *pages);
// Renames the links in one node's stored page and stores the page again.
int renameInNode(TreeNode &node, const QString &from, const QString &to);

} // namespace linkrename

} // namespace kelp
