/*
 * Builds a fixed-size dialog with row and column spin boxes, three width radio buttons whose group
 * ids are the TableWidth values, a rich-text notice, and OK and Cancel buttons, and centres it on
 * its parent. The accessors read the widgets directly, so they give the user's choices only while
 * the dialog exists.
 */
#include "gui/editor/inserttabledlg.h"

#include "gui/okcancelbuttons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelp::gui {

using richtext::TableWidth;

namespace {

const char kNotice[] = "表の挿入機能はテスト的なものです。<br>\r\n"
                       "現在のところ、表の挿入後に列数の変更や表幅の<br>\r\n"
                       "変更などの編集作業は一切行えません。<br>\r\n"
                       "また、表の列は、均等な幅で分割されます。<br>\r\n"
                       "<br>\r\n"
                       "現在、作成した表はHTML出力時に反映されません。\r\n";

} // namespace

TInsertTableDlg::TInsertTableDlg(QWidget *parent)
    : QDialog(parent),
      m_rows(new QSpinBox(this)),
      m_columns(new QSpinBox(this)),
      m_width(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("InsertTableDlg"));
    setWindowTitle(QStringLiteral("表の挿入"));

    m_rows->setObjectName(QStringLiteral("SpinEditRow"));
    // Counts start at 1 and cannot go below it, so insertTable never gets an empty table.
    m_rows->setRange(1, richtext::kMaxTableRows);
    m_rows->setValue(1);
    m_rows->setToolTip(QStringLiteral("最大行数 100"));
    m_columns->setObjectName(QStringLiteral("SpinEditCol"));
    m_columns->setRange(1, richtext::kMaxTableColumns);
    m_columns->setValue(1);
    m_columns->setToolTip(QStringLiteral("最大列数 10"));

    auto *counts = new QHBoxLayout;
    auto *rowLabel = new QLabel(QStringLiteral("行"), this);
    rowLabel->setBuddy(m_rows);
    auto *colLabel = new QLabel(QStringLiteral("列"), this);
    colLabel->setBuddy(m_columns);
    counts->addWidget(m_rows);
    counts->addWidget(rowLabel);
    counts->addSpacing(16);
    counts->addWidget(m_columns);
    counts->addWidget(colLabel);
    counts->addStretch();

    auto *widthBox = new QGroupBox(QStringLiteral("表の幅"), this);
    widthBox->setObjectName(QStringLiteral("RadioGroup"));
    auto *widthRow = new QHBoxLayout(widthBox);
    const std::pair<TableWidth, const char *> choices[]
        = {{TableWidth::Narrow, "狭い"}, {TableWidth::Medium, "中"}, {TableWidth::Wide, "広い"}};
    for (const auto &[width, caption] : choices) {
        auto *radio = new QRadioButton(QString::fromUtf8(caption), widthBox);
        // Using the enum value as the button id is what lets tableWidth cast checkedId straight
        // back.
        m_width->addButton(radio, static_cast<int>(width));
        widthRow->addWidget(radio);
    }
    // Called only after all three buttons are added, since setTableWidth looks the button up by
    // id.
    setTableWidth(TableWidth::Medium);

    auto *notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("LabelNotice"));
    // Rich text makes the <br> tags break lines; the \r\n pairs are then plain whitespace.
    notice->setTextFormat(Qt::RichText);
    notice->setText(QString::fromUtf8(kNotice));
    notice->setFrameShape(QFrame::StyledPanel);
    notice->setAutoFillBackground(true);
    notice->setBackgroundRole(QPalette::Base);
    notice->setMargin(6);

    QDialogButtonBox *buttons = addOkCancelButtons(this).box;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(widthBox);
    layout->addWidget(notice);
    layout->addWidget(buttons);
    // A fixed size constraint keeps the user from resizing the dialog; its size follows the
    // layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Moves the dialog so the centre of its rectangle meets the centre of the parent's geometry.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

int TInsertTableDlg::rows() const
{
    return m_rows->value();
}

int TInsertTableDlg::columns() const
{
    return m_columns->value();
}

TableWidth TInsertTableDlg::tableWidth() const
{
    const int id = m_width->checkedId();
    // An id of -1 means no button is checked; Medium is then returned, matching the dialog's
    // starting choice.
    return id < 0 ? TableWidth::Medium : static_cast<TableWidth>(id);
}

void TInsertTableDlg::setTableWidth(TableWidth width)
{
    m_width->button(static_cast<int>(width))->setChecked(true);
}

} // namespace kelp::gui
