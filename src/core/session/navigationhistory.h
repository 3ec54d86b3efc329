#pragma once

#include <QList>
#include <QString>

namespace kelp {

class DocumentModel;
class TreeNode;

// The browser-like history of visited nodes: a back list (most recently left node first)
// and a forward list (the node to go forward to first), both of node ids. It lives only in
// memory. Every move of the focus records the node left unless the move is the history's
// own (the navigating flag), so Back and Forward never record themselves.
class NavigationHistory
{
public:
    static constexpr int BackLimit = 16;

    explicit NavigationHistory(DocumentModel &model) : m_model(model) { }

    // A node is being left: purge, then put it at the front of the back list (cut to 16),
    // and forget the forward list, as a browser does after a fresh visit. Ignored while
    // the history itself moves the focus.
    void record(const TreeNode *left);
    // Drops the ids of nodes that no longer exist from both lists.
    void purge();
    void clear();

    // Back and Forward: false (and nothing changed) when the list is empty or its first
    // node cannot be found.
    bool back();
    bool forward();
    // Entry k (from 0) of the drop-down lists.
    bool backTo(int k);
    bool forwardTo(int k);

    const QList<qint32> &backList() const { return m_back; }
    const QList<qint32> &forwardList() const { return m_forward; }
    bool navigating() const { return m_navigating; }

    // The caption of drop-down entry i: the node's caption and "(&i)" with i in upper-case
    // hexadecimal; an empty string when the node is gone.
    QString entryCaption(qint32 id, int index) const;

private:
    bool step(QList<qint32> &from, QList<qint32> &to);
    bool jump(QList<qint32> &from, QList<qint32> &to, int k);
    void focus(TreeNode *node);

    DocumentModel &m_model;
    QList<qint32> m_back;
    QList<qint32> m_forward;
    bool m_navigating = false;
};

} // namespace kelp
