#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace kelp::gui {

// "ソート設定": what to sort (the focused node's children or the node with its siblings)
// and how (recursively, in reverse). A choice the tree does not allow is disabled.
class TSortDlg : public QDialog
{
    Q_OBJECT

public:
    TSortDlg(bool childrenAllowed, bool siblingsAllowed, QWidget *parent = nullptr);

    bool sortSiblings() const;
    bool recursive() const;
    bool descending() const;

    QRadioButton *childrenChoice() const { return m_children; }
    QRadioButton *siblingsChoice() const { return m_siblings; }
    QCheckBox *recursiveBox() const { return m_recursive; }
    QCheckBox *reverseBox() const { return m_reverse; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QRadioButton *m_children;
    QRadioButton *m_siblings;
    QCheckBox *m_recursive;
    QCheckBox *m_reverse;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace kelp::gui
