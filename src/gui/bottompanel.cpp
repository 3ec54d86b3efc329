/*
 * Lays out the printer box and two print options, both checked by default, in one row. It then
 * fills the box from the system's printer list and selects the default printer when the list
 * contains it.
 */
#include "gui/bottompanel.h"

#include "gui/print/printerlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace kelp::gui {

BottomPanel::BottomPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BottomPanel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    layout->addWidget(new QLabel(QStringLiteral("プリンタ"), this));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("ComboBoxPrinter"));
    m_printers->setToolTip(QStringLiteral("未実装"));
    m_printers->setStatusTip(QStringLiteral("未実装"));
    m_printers->setMinimumWidth(180);
    layout->addWidget(m_printers);

    m_selLength = new QCheckBox(QStringLiteral("//=以降印字しない"), this);
    m_selLength->setObjectName(QStringLiteral("CheckBoxSelLength"));
    m_selLength->setChecked(true);
    layout->addWidget(m_selLength);

    m_newPage = new QCheckBox(QStringLiteral("ノードごとに改ページ"), this);
    m_newPage->setObjectName(QStringLiteral("CheckBoxNewPage"));
    m_newPage->setChecked(true);
    layout->addWidget(m_newPage);
    // The stretch keeps the controls packed at the left.
    layout->addStretch(1);

    fillPrinters();
}

void BottomPanel::fillPrinters()
{
    const QStringList names = printerNames();
    m_printers->addItems(names);
    if (names.isEmpty())
        return;
    // Index 0 is chosen first so that a printer stays selected when the default name is absent;
    // findText then answers -1 and the choice stands.
    m_printers->setCurrentIndex(0);
    const int preset = m_printers->findText(defaultPrinterName());
    if (preset >= 0)
        m_printers->setCurrentIndex(preset);
}

} // namespace kelp::gui
