#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace kelp::gui {

// Replace in the current page: find text, replace text, whole word, match case and
// direction, with find next, replace and replace all. Made on first use and kept; works
// on whatever page the editor shows when a button is pressed. A search that finds nothing
// says nothing, and the dialog steps aside from the match it selects.
class TReplaceDlg : public QDialog
{
    Q_OBJECT
public:
    TReplaceDlg(QTextEdit &editor, QWidget *parent = nullptr);

    // Takes over the find dialog's text when it is first made.
    void setFindText(const QString &text);

    QLineEdit *editFind() const { return m_find; }
    QLineEdit *editReplace() const { return m_replace; }
    QCheckBox *checkWholeWord() const { return m_wholeWord; }
    QCheckBox *checkMatchCase() const { return m_matchCase; }
    QRadioButton *radioUp() const { return m_up; }

    // The buttons' work, also for tests; each returns whether it found (or replaced).
    bool findNext();
    bool replaceOne();
    int replaceAll();

private:
    void updateButtons();
    void stepAside();

    QTextEdit &m_editor;
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_findNext;
    QPushButton *m_replaceOne;
    QPushButton *m_replaceAll;
};

} // namespace kelp::gui
