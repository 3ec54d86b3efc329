/*
 * Narrows each selection request so that it stays among siblings, and announces a coming change of
 * the current index before it happens. Both checks run inside the overridden QItemSelectionModel
 * calls, so views and code that select through this model follow the rule.
 */
#include "core/model/siblingselectionmodel.h"

namespace kelp {

SiblingSelectionModel::SiblingSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
{ }

void SiblingSelectionModel::select(
    const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    // Requests that add nothing (Deselect, or Clear with neither Select nor Toggle) cannot break
    // the sibling rule and go through unchanged.
    if (m_freeSelect || !(command & (Select | Toggle)) || selection.isEmpty()) {
        QItemSelectionModel::select(selection, command);
        return;
    }

    // The parent every selected node must share: that of the selection that stays, else
    // that of the first node being selected.
    QModelIndex parent;
    // Without Clear an existing selection survives the command, so it fixes the parent. With Clear
    // it is dropped, and the first requested node fixes the parent instead.
    const bool keepsOld = !(command & Clear) && hasSelection();
    if (keepsOld)
        parent = selectedIndexes().constFirst().parent();
    else
        parent = selection.constFirst().topLeft().parent();

    QItemSelection filtered;
    for (const QItemSelectionRange &range : selection) {
        // Whole ranges under another parent are dropped. Ctrl-clicking a node of another branch
        // therefore selects nothing, yet the command still runs with the filtered set.
        if (range.parent() == parent)
            filtered.append(range);
    }
    QItemSelectionModel::select(filtered, command);
}

void SiblingSelectionModel::setCurrentIndex(
    const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    // Emitted before the base class moves the current index, so listeners still see the old node
    // as current while they store its page.
    if (index != currentIndex())
        emit currentAboutToChange(currentIndex(), index);
    QItemSelectionModel::setCurrentIndex(index, command);
}

} // namespace kelp
