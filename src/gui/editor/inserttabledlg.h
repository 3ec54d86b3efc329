#pragma once

#include "core/page/tabletext.h"

#include <QDialog>

class QButtonGroup;
class QSpinBox;

namespace kelp::gui {

// The table dialog: rows, columns and one of three widths, with a notice of what the
// inserted table cannot do. Each use starts from 1 row, 1 column and the middle width.
class TInsertTableDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TInsertTableDlg(QWidget *parent = nullptr);

    QSpinBox *rowBox() const { return m_rows; }
    QSpinBox *columnBox() const { return m_columns; }
    int rows() const;
    int columns() const;
    kelp::richtext::TableWidth tableWidth() const;
    void setTableWidth(kelp::richtext::TableWidth width);

private:
    QSpinBox *m_rows;
    QSpinBox *m_columns;
    QButtonGroup *m_width;
};

} // namespace kelp::gui
