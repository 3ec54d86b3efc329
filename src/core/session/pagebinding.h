#pragma once

#include <QObject>

namespace kelp {

class DocumentModel;
class PageEditor;
class TreeNode;

// Keeps the editor showing the focused node's page: before the focus leaves a node the
// editor's page is stored into it (when changed) with the caret, and after the focus
// arrives the new node's page is shown with its caret. Every way of moving the focus
// (keyboard, mouse, history, find) passes through the model's two focus signals and so
// through here.
class PageBinding : public QObject
{
    Q_OBJECT

public:
    PageBinding(DocumentModel &model, PageEditor &editor, QObject *parent = nullptr);

    // Editor to node: the page's RTF lines replace the node's content when the editor
    // reports a change; the caret is stored in any case. Nothing for no node.
    void storePage(TreeNode *node);
    // Node to editor: an empty page with default attributes, then the node's lines and
    // caret. Nothing for no node.
    void showPage(TreeNode *node);
    // storePage for the focused node: what saves, exports and merges call first.
    void storeFocusedPage();

    // Set when a changed page was stored into its node; part of the document's
    // modified state until the next save.
    bool pageStored() const { return m_pageStored; }
    void setPageStored(bool stored) { m_pageStored = stored; }

signals:
    // The focus left `node` for another one: where the navigation history records
    // visited nodes (the history listens here and ignores its own replays).
    void nodeLeft(kelp::TreeNode *node);
    // A node's page is on show: the window puts its caption into the title box (without
    // feeding back into the caption) and its image on the image button.
    void pageShown(kelp::TreeNode *node);
    // The editor's selection-dependent displays (ruler, format controls, caret panel)
    // need a refresh.
    void selectionUpdateNeeded();

private:
    void onFocusChanging(TreeNode *oldNode, TreeNode *newNode);
    void onFocusChanged(TreeNode *newNode);

    DocumentModel &m_model;
    PageEditor &m_editor;
    bool m_pageStored = false;
};

} // namespace kelp
