#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kelp::gui {

// The find dialog, made once with the window and kept for the whole run: it holds the
// search text and options between searches. The search buttons store the state and close
// with OK; the document option is read when a search runs out of the current page.
class TFindDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDlg(QWidget *parent = nullptr);

    QString searchText() const { return m_searchText; }
    bool wholeWord() const { return m_wholeWord; }
    bool matchCase() const { return m_matchCase; }
    bool backward() const { return m_backward; }
    void setBackward(bool backward) { m_backward = backward; }
    bool wholeDocument() const;
    // Width and kana folding (off by default).
    bool foldKana() const { return m_foldKana; }

    QLineEdit *editFindText() const { return m_edit; }
    QCheckBox *checkBoxWholeWord() const { return m_wholeWordBox; }
    QCheckBox *checkBoxMatchCase() const { return m_matchCaseBox; }
    QCheckBox *checkBoxDocument() const { return m_documentBox; }
    QCheckBox *checkBoxFoldKana() const { return m_foldKanaBox; }
    QPushButton *buttonPrev() const { return m_prev; }
    QPushButton *buttonNext() const { return m_next; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void store(bool backward);
    void updateButtons();

    QLineEdit *m_edit;
    QCheckBox *m_wholeWordBox;
    QCheckBox *m_matchCaseBox;
    QCheckBox *m_documentBox;
    QCheckBox *m_foldKanaBox;
    QPushButton *m_prev;
    QPushButton *m_next;
    QString m_searchText;
    bool m_wholeWord = false;
    bool m_matchCase = false;
    bool m_backward = false;
    bool m_foldKana = false;
};

} // namespace kelp::gui
