#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace kelp {
class DocumentModel;
class TreeNode;
} // namespace kelp

namespace kelp::gui {

// Draws a node of the document tree: the user image and the structure image in front of
// the caption, the focused node's caption in bold, a light highlight under the mouse.
// Captions are edited in place with a CaptionEdit; a caption cut short by the pane's
// edge shows whole in a tooltip.
class NodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NodeDelegate(kelp::DocumentModel &model, QObject *parent = nullptr);

    // The font the caption of index is drawn with.
    QFont captionFont(const QModelIndex &index, const QFont &base) const;
    // Whether the caption of index, laid out in option, is cut short.
    bool captionCut(
        const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *widget) const;

    // Nodes of a pending cut are drawn greyed; the test comes from the node transfer.
    void setCutMarked(std::function<bool(const kelp::TreeNode *)> test)
    {
        m_cutMarked = std::move(test);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

signals:
    // An in-place edit of the caption of index was committed.
    void captionCommitted(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    kelp::DocumentModel &m_model;
    std::function<bool(const kelp::TreeNode *)> m_cutMarked;
};

} // namespace kelp::gui
