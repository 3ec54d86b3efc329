/*
 * Keeps back and forward lists of node ids, records each node that is left, and replays the lists
 * by focusing nodes through the model. While step or jump moves the focus, the navigating flag
 * makes record ignore the focus change that results. Ids of deleted nodes are purged before each
 * recording.
 */
#include "core/session/navigationhistory.h"

#include "core/model/documentmodel.h"

namespace kelp {

namespace {

// Sets a flag for a scope and clears it also when the scope is left by an exception.
struct FlagScope
{
    bool &flag;
    explicit FlagScope(bool &f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

void NavigationHistory::record(const TreeNode *left)
{
    if (m_navigating || !left)
        return;
    // Purging first keeps ids of deleted nodes from using up places within the 16-entry limit.
    purge();
    m_back.prepend(left->data().id);
    if (m_back.size() > BackLimit)
        m_back.resize(BackLimit);
    m_forward.clear();
}

void NavigationHistory::purge()
{
    auto gone = [this](qint32 id) { return m_model.nodeById(id) == nullptr; };
    m_back.removeIf(gone);
    m_forward.removeIf(gone);
}

void NavigationHistory::clear()
{
    m_back.clear();
    m_forward.clear();
}

void NavigationHistory::focus(TreeNode *node)
{
    m_model.clearSelection();
    m_model.setFocusedNode(node);
    m_model.selectNode(node);
}

bool NavigationHistory::step(QList<qint32> &from, QList<qint32> &to)
{
    if (from.isEmpty())
        return false;
    TreeNode *target = m_model.nodeById(from.constFirst());
    if (!target)
        return false;
    // The flag stays set until return, which covers the focus signals that focus() sends.
    FlagScope navigating(m_navigating);
    TreeNode *current = m_model.focusedNode();
    focus(target);
    from.removeFirst();
    if (current)
        to.prepend(current->data().id);
    return true;
}

bool NavigationHistory::back()
{
    return step(m_back, m_forward);
}

bool NavigationHistory::forward()
{
    return step(m_forward, m_back);
}

bool NavigationHistory::jump(QList<qint32> &from, QList<qint32> &to, int k)
{
    if (k < 0 || k >= from.size())
        return false;
    FlagScope navigating(m_navigating);
    TreeNode *current = m_model.focusedNode();
    // For k = 1 with back [A, B, C], A and then B are prepended to forward, and B is taken off
    // again as the target, leaving back [C] and forward starting with A.
    for (int i = 0; i <= k; ++i)
        to.prepend(from.takeFirst());
    // A missing target gets no focus change, yet the jump still returns true.
    if (TreeNode *target = m_model.nodeById(to.takeFirst()))
        focus(target);
    if (current)
        to.append(current->data().id);
    return true;
}

bool NavigationHistory::backTo(int k)
{
    return jump(m_back, m_forward, k);
}

bool NavigationHistory::forwardTo(int k)
{
    return jump(m_forward, m_back, k);
}

QString NavigationHistory::entryCaption(qint32 id, int index) const
{
    const TreeNode *node = m_model.nodeById(id);
    if (!node)
        return {};
    // For example, index 10 gives "(&A)".
    return m_model.caption(node) + QStringLiteral("(&") + QString::number(index, 16).toUpper()
        + QLatin1Char(')');
}

} // namespace kelp
