#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace kelp::gui {

// The strip below the page: the printer box (filled and preset, not yet used by
// printing) and the two options the whole-document printing reads.
class BottomPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BottomPanel(QWidget *parent = nullptr);

    QComboBox *printerBox() const { return m_printers; }
    // "//=以降印字しない": a page is printed only up to its "B//=" line.
    QCheckBox *selLengthBox() const { return m_selLength; }
    // "ノードごとに改ページ": every node starts a new printed page.
    QCheckBox *newPageBox() const { return m_newPage; }

private:
    void fillPrinters();

    QComboBox *m_printers;
    QCheckBox *m_selLength;
    QCheckBox *m_newPage;
};

} // namespace kelp::gui
