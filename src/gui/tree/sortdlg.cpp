/*
 * Builds a dialog that asks what to sort and how, and reports the choices through three getters
 * that the caller reads once exec() returns. The two target radio buttons share one group box, and
 * the two option boxes share another. The constructor's flags decide which target is enabled and
 * which one is preselected. When neither target is allowed, OK is disabled, so the dialog can only
 * be cancelled.
 */
#include "gui/tree/sortdlg.h"

#include "gui/okcancelbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelp::gui {

TSortDlg::TSortDlg(bool childrenAllowed, bool siblingsAllowed, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SortDlg"));
    setWindowTitle(QStringLiteral("ソート設定"));

    auto *target = new QGroupBox(QStringLiteral("ソート対象"), this);
    // Both radio buttons have the same parent, so Qt's auto-exclusivity makes checking one uncheck
    // the other.
    m_children = new QRadioButton(QStringLiteral("子ノードをソート"), target);
    m_children->setObjectName(QStringLiteral("RadioChildren"));
    m_siblings = new QRadioButton(QStringLiteral("兄弟ノードをソート"), target);
    m_siblings->setObjectName(QStringLiteral("RadioSiblings"));
    auto *targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(m_children);
    targetLayout->addWidget(m_siblings);

    auto *options = new QGroupBox(QStringLiteral("ソートオプション"), this);
    m_recursive = new QCheckBox(QStringLiteral("さらに子ノードもソート(再帰ソート)"), options);
    m_recursive->setObjectName(QStringLiteral("CheckRecursive"));
    m_reverse = new QCheckBox(QStringLiteral("逆順でソート"), options);
    m_reverse->setObjectName(QStringLiteral("CheckReverse"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_recursive);
    optionsLayout->addWidget(m_reverse);

    const OkCancelButtons buttonRow = addOkCancelButtons(this);
    QDialogButtonBox *buttons = buttonRow.box;
    m_ok = buttonRow.ok;
    m_cancel = buttonRow.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(options);
    layout->addWidget(buttons);
    // A fixed size constraint sizes the dialog to its layout's hint and keeps the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_children->setEnabled(childrenAllowed);
    m_siblings->setEnabled(siblingsAllowed);
    // Children win when both are allowed. For example, (true, true) checks children, (false, true)
    // checks siblings, and (false, false) checks neither.
    if (childrenAllowed)
        m_children->setChecked(true);
    else if (siblingsAllowed)
        m_siblings->setChecked(true);
    // With neither choice there is nothing to sort.
    m_ok->setEnabled(childrenAllowed || siblingsAllowed);
}

bool TSortDlg::sortSiblings() const
{
    // Returns false both when children is chosen and when nothing is checked.
    return m_siblings->isChecked();
}

bool TSortDlg::recursive() const
{
    return m_recursive->isChecked();
}

bool TSortDlg::descending() const
{
    return m_reverse->isChecked();
}

} // namespace kelp::gui
