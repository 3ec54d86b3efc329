#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelp {

class DocumentModel;
class PageBinding;
class PageEditor;
class PageLines;
class TreeNode;

// Merge and split: the two commands that move page text between nodes. Neither can be
// undone; the caller asks first (see the confirmations) when the Warning setting is on.
// The rich text moves directly between pages through the RTF engine, so the user's
// clipboard is left as it was.
namespace mergesplit {

QString mergeConfirmation();
QString splitConfirmation();

bool canMerge(const DocumentModel &model); // more than one node selected

// The pages one after the other, each with its formatting, pictures, tables and
// objects, as the RTF lines of one page; no separator is added. Pages that were never
// stored contribute nothing; with none at all the result is empty.
QList<QByteArray> joinPages(const QList<const PageLines *> &pages);

// Joins the pages of the selected nodes, in tree order, into the first of them and
// removes the others; their children move up into the places of the removed nodes. The
// first node keeps its caption, image and children, ends focused and shows the merged
// page. Stores the editor's page first. Returns the merged node, or null when fewer than
// two nodes are selected.
TreeNode *merge(DocumentModel &model, PageBinding &binding, PageEditor &editor);

// Cuts the focused node's page at the selection start: the rest (the selection
// included) moves into a new node right after it, captioned like it followed by "2",
// which becomes the focused and only selected node with the caret at its start. Returns
// the new node, or null without a focused node.
TreeNode *split(DocumentModel &model, PageEditor &editor);

} // namespace mergesplit
} // namespace kelp
