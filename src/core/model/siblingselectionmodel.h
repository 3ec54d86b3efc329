#pragma once

#include <QItemSelectionModel>

namespace kelp {

class TreeNode;

// Selection model of the document tree. It keeps the rule that a selection holds only
// siblings (unless free selection is on) and announces a focus change before it happens,
// so the page of the node being left can be stored first.
class SiblingSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    explicit SiblingSelectionModel(QAbstractItemModel *model, QObject *parent = nullptr);

    bool freeSelect() const { return m_freeSelect; }
    void setFreeSelect(bool on) { m_freeSelect = on; }

    using QItemSelectionModel::select;
    void select(
        const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;
    void setCurrentIndex(
        const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;

signals:
    void currentAboutToChange(const QModelIndex &current, const QModelIndex &next);

private:
    bool m_freeSelect = false;
};

} // namespace kelp
