/*
 * Draws and edits tree rows. initStyleOption is the shared first step of paint, sizeHint,
 * updateEditorGeometry and captionCut: it sets the bold-when-focused font, the combined user and
 * structure pixmap as decoration, and right elision. Editing goes through a CaptionEdit written
 * back with setData, and helpEvent shows the caption tooltip only when captionCut finds the text
 * wider than its room.
 */
#include "gui/tree/nodedelegate.h"

#include "core/model/documentmodel.h"
#include "gui/tree/captionedit.h"
#include "gui/tree/nodeimages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace kelp::gui {

NodeDelegate::NodeDelegate(DocumentModel &model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{ }

QFont NodeDelegate::captionFont(const QModelIndex &index, const QFont &base) const
{
    QFont font = base;
    // Only the focused node is bold; an index without that role gives false and keeps the base
    // weight.
    font.setBold(index.data(DocumentModel::FocusedRole).toBool());
    return font;
}

void NodeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = captionFont(index, option->font);
    // The metrics must follow the changed font, or the style would measure and elide with the old
    // face.
    option->fontMetrics = QFontMetrics(option->font);
    const qreal dpr
        = option->widget ? option->widget->devicePixelRatioF() : qApp->devicePixelRatio();
    const auto kind
        = static_cast<nodeimages::Structure>(index.data(DocumentModel::StructureImageRole).toInt());
    const QPixmap decoration
        = nodeimages::nodeDecoration(index.data(DocumentModel::ImageIndexRole).toInt(), kind, dpr);
    // Set on every row, since nodeDecoration returns at least the structure image.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon(decoration);
    // Device-independent size: a ratio-2 decoration with a user image still reserves 34 by 16, not
    // 68 by 32.
    option->decorationSize = decoration.deviceIndependentSize().toSize();
    option->textElideMode = Qt::ElideRight;
}

void NodeDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The node under the mouse gets a light wash of the highlight colour; the styles we
    // run under do not draw one for item views by themselves.
    if ((opt.state & QStyle::State_MouseOver) && !(opt.state & QStyle::State_Selected)) {
        QColor wash = opt.palette.color(QPalette::Highlight);
        wash.setAlpha(40);
        painter->fillRect(opt.rect, wash);
    }
    // Both normal and highlighted text turn grey, so a cut node stays grey when selected; with no
    // test set nothing is greyed.
    if (m_cutMarked && m_cutMarked(m_model.nodeFromIndex(index))) {
        const QColor grey = opt.palette.color(QPalette::Disabled, QPalette::Text);
        opt.palette.setColor(QPalette::Text, grey);
        opt.palette.setColor(QPalette::HighlightedText, grey);
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QSize NodeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Measure with the bold face so that a row does not change width when focused.
    opt.font.setBold(true);
    opt.fontMetrics = QFontMetrics(opt.font);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
    // Never lower than the 16-pixel images plus 4, that is 20 pixels.
    size.setHeight(std::max(size.height(), nodeimages::ImageSize + 4));
    return size;
}

QWidget *NodeDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new CaptionEdit(parent);
    edit->setObjectName(QStringLiteral("CaptionEditor"));
    edit->setFrame(true);
    return edit;
}

void NodeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<CaptionEdit *>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
        edit->selectAll();
    }
}

void NodeDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<CaptionEdit *>(editor);
    if (!edit)
        return;
    // The signal goes out only when the model accepts the text; const_cast is needed because this
    // override is const.
    if (model->setData(index, edit->text(), Qt::EditRole))
        emit const_cast<NodeDelegate *>(this)->captionCommitted(index);
}

void NodeDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // Give the editor room to the pane's right edge, at least a few characters.
    int right = text.right();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        right = std::max(right, view->viewport()->width() - 2);
    // At least eight average characters wide: with a 7-pixel average the editor reaches 56 pixels
    // past the text's left edge.
    text.setRight(std::max(right, text.left() + opt.fontMetrics.averageCharWidth() * 8));
    // The taller of the text rect and the editor's preferred height, centred on the text rect's
    // middle.
    const int height = std::max(text.height(), editor->sizeHint().height());
    text.setTop(text.center().y() - height / 2);
    text.setHeight(height);
    editor->setGeometry(text);
}

bool NodeDelegate::captionCut(
    const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *widget) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = widget ? widget->style() : QApplication::style();
    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The visible room ends at the viewport's edge, so text running past it counts as cut.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        text.setRight(std::min(text.right(), view->viewport()->width() - 1));
    // The style pads the text by a few pixels on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a margin of 3, a 100-pixel text rect leaves 94 pixels for the caption.
    return opt.fontMetrics.horizontalAdvance(opt.text) > text.width() - 2 * margin;
}

bool NodeDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The model offers every caption as a tooltip; only a caption cut short needs one.
    if (index.isValid() && captionCut(option, index, view)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(),
            view->viewport(), option.rect);
    } else {
        // Clears a tooltip still showing from a caption hovered before.
        QToolTip::hideText();
    }
    // Returning true marks the event handled, so the base class does not show the model's tooltip.
    return true;
}

} // namespace kelp::gui
