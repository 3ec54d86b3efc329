/*
 * Builds the find dialog: the text box and four option boxes fill the left column, and Previous,
 * Next and Cancel stack in a right column spanning those rows. Previous and Next copy the text and
 * options into members and accept; Cancel rejects and leaves the stored state as it was. showEvent
 * puts the stored text back, so each opening starts from the last search. The getters return the
 * stored state, except wholeDocument, which reads its check box directly.
 */
#include "gui/finddlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelp::gui {

TFindDlg::TFindDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDlg"));
    setWindowTitle(QStringLiteral("検索"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *label = new QLabel(QStringLiteral("検索する文字列"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EditFindText"));
    label->setBuddy(m_edit);
    m_wholeWordBox = new QCheckBox(QStringLiteral("単語単位で探す"), this);
    m_wholeWordBox->setObjectName(QStringLiteral("CheckBoxWholeWord"));
    m_matchCaseBox = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    m_matchCaseBox->setObjectName(QStringLiteral("CheckBoxMatchCase"));
    m_documentBox = new QCheckBox(QStringLiteral("文書全体から探す"), this);
    m_documentBox->setObjectName(QStringLiteral("CheckBoxDocument"));
    m_foldKanaBox = new QCheckBox(QStringLiteral("全角/半角とひらがな/カタカナを区別しない"), this);
    m_foldKanaBox->setObjectName(QStringLiteral("CheckBoxFoldKana"));
    m_prev = new QPushButton(QStringLiteral("前を検索(&P)"), this);
    m_prev->setObjectName(QStringLiteral("ButtonPrev"));
    m_next = new QPushButton(QStringLiteral("次を検索(&N)"), this);
    m_next->setObjectName(QStringLiteral("ButtonNext"));
    // Enter in the dialog runs Next.
    m_next->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_edit, 1, 0);
    grid->addWidget(m_wholeWordBox, 2, 0);
    grid->addWidget(m_matchCaseBox, 3, 0);
    grid->addWidget(m_documentBox, 4, 0);
    grid->addWidget(m_foldKanaBox, 5, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    buttons->addStretch();
    // The button column spans all six rows of the left column.
    grid->addLayout(buttons, 0, 1, 6, 1);
    // Together with the fixed-size window hint, the dialog stays at its layout's size.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_prev, &QPushButton::clicked, this, [this] { store(true); });
    connect(m_next, &QPushButton::clicked, this, [this] { store(false); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons follow the text box at once rather than at the next idle moment: the
    // effect is the same and the state is never stale.
    connect(m_edit, &QLineEdit::textChanged, this, &TFindDlg::updateButtons);
    updateButtons();
}

bool TFindDlg::wholeDocument() const
{
    return m_documentBox->isChecked();
}

void TFindDlg::showEvent(QShowEvent *event)
{
    // Text typed and then cancelled is replaced by the last stored search, selected so that typing
    // replaces it.
    m_edit->setText(m_searchText);
    m_edit->selectAll();
    m_edit->setFocus();
    updateButtons();
    QDialog::showEvent(event);
}

void TFindDlg::store(bool backward)
{
    // Empty text is never stored; both search buttons are also disabled while the box is empty.
    if (m_edit->text().isEmpty())
        return;
    m_searchText = m_edit->text();
    m_wholeWord = m_wholeWordBox->isChecked();
    m_matchCase = m_matchCaseBox->isChecked();
    // Options are copied only here, so a cancelled dialog keeps the last search's options in the
    // getters while the boxes may show other ticks.
    m_foldKana = m_foldKanaBox->isChecked();
    m_backward = backward;
    accept();
}

void TFindDlg::updateButtons()
{
    const bool any = !m_edit->text().isEmpty();
    m_prev->setEnabled(any);
    m_next->setEnabled(any);
}

} // namespace kelp::gui
