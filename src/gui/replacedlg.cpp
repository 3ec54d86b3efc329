/*
 * The replace dialog works on the QTextEdit given at construction, which it references for its
 * whole life. It reads the find text, replace text and options from the controls each time a
 * button is pressed. Searching goes through richtext::findText and bulk replacing through
 * richtext::replaceAll. findNext selects the match and moves the dialog off it. replaceOne
 * replaces the current selection only when that selection equals the find text, then searches on.
 */
#include "gui/replacedlg.h"

#include "core/page/textfind.h"
#include "core/page/textreplace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelp::gui {

TReplaceDlg::TReplaceDlg(QTextEdit &editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("ReplaceDlg"));
    setWindowTitle(QStringLiteral("置換"));
    // Modeless, so the editor stays usable while the dialog is open.
    setModal(false);
    m_find = new QLineEdit(this);
    m_replace = new QLineEdit(this);
    auto *findLabel = new QLabel(QStringLiteral("検索する文字列(&N):"), this);
    findLabel->setBuddy(m_find);
    auto *replaceLabel = new QLabel(QStringLiteral("置換後の文字列(&P):"), this);
    replaceLabel->setBuddy(m_replace);
    m_wholeWord = new QCheckBox(QStringLiteral("単語単位で探す(&W)"), this);
    m_matchCase = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    auto *direction = new QGroupBox(QStringLiteral("検索する方向"), this);
    m_up = new QRadioButton(QStringLiteral("上へ(&U)"), direction);
    m_down = new QRadioButton(QStringLiteral("下へ(&D)"), direction);
    m_down->setChecked(true);
    auto *dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);
    m_findNext = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    // Enter in either field runs find next.
    m_findNext->setDefault(true);
    m_replaceOne = new QPushButton(QStringLiteral("置換して次に(&R)"), this);
    m_replaceAll = new QPushButton(QStringLiteral("すべて置換(&A)"), this);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    grid->addWidget(m_wholeWord, 2, 0, 1, 2);
    grid->addWidget(m_matchCase, 3, 0, 1, 2);
    grid->addWidget(direction, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_findNext, m_replaceOne, m_replaceAll, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);

    connect(m_findNext, &QPushButton::clicked, this, &TReplaceDlg::findNext);
    connect(m_replaceOne, &QPushButton::clicked, this, &TReplaceDlg::replaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, &TReplaceDlg::replaceAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_find, &QLineEdit::textChanged, this, &TReplaceDlg::updateButtons);
    // The find field starts empty, so the three action buttons start disabled.
    updateButtons();
}

void TReplaceDlg::setFindText(const QString &text)
{
    m_find->setText(text);
}

void TReplaceDlg::updateButtons()
{
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    m_replaceOne->setEnabled(any);
    m_replaceAll->setEnabled(any);
}

bool TReplaceDlg::findNext()
{
    const QString what = m_find->text();
    if (what.isEmpty())
        return false;
    QTextCursor cursor = m_editor.textCursor();
    const bool up = m_up->isChecked();
    const richtext::FindOptions options {m_wholeWord->isChecked(), m_matchCase->isChecked(), up};
    // Searching up starts at the selection's start and searching down at its end, so the match
    // already selected is not found again.
    const int at = richtext::findText(*m_editor.document(), what,
        up ? cursor.selectionStart() : cursor.selectionEnd(), -1, options);
    if (at < 0)
        return false;
    // The selection spans what.size() characters from the match start, with the anchor at the
    // start and the cursor at the end.
    cursor.setPosition(at);
    cursor.setPosition(at + int(what.size()), QTextCursor::KeepAnchor);
    m_editor.setTextCursor(cursor);
    stepAside();
    return true;
}

bool TReplaceDlg::replaceOne()
{
    const QString what = m_find->text();
    if (what.isEmpty())
        return false;
    QTextCursor cursor = m_editor.textCursor();
    const Qt::CaseSensitivity cs
        = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool replaced = false;
    // Case is compared as the option says. Any other selection is left alone and only searched
    // past.
    if (cursor.hasSelection() && cursor.selectedText().compare(what, cs) == 0) {
        const bool up = m_up->isChecked();
        const int start = cursor.selectionStart();
        cursor.insertText(m_replace->text());
        // Searching up goes on before the replacement, down after it.
        if (up)
            cursor.setPosition(start);
        m_editor.setTextCursor(cursor);
        replaced = true;
    }
    // Runs even when nothing was replaced, so the first press only finds the first match.
    findNext();
    return replaced;
}

int TReplaceDlg::replaceAll()
{
    const QString what = m_find->text();
    if (what.isEmpty())
        return 0;
    QTextCursor cursor = m_editor.textCursor();
    // Signals of the editor (ruler, format controls) would run once per replacement.
    const bool blocked = m_editor.blockSignals(true);
    // The count of replacements, also the return value.
    const int n = richtext::replaceAll(cursor, what, m_replace->text(),
        {m_wholeWord->isChecked(), m_matchCase->isChecked(), m_up->isChecked()});
    m_editor.blockSignals(blocked);
    // With no replacement, the editor's cursor and view stay as they were.
    if (n > 0) {
        m_editor.setTextCursor(cursor);
        m_editor.ensureCursorVisible();
    }
    return n;
}

void TReplaceDlg::stepAside()
{
    m_editor.ensureCursorVisible();
    // An invisible dialog, as in tests, is not moved.
    if (!isVisible())
        return;
    // cursorRect is in viewport coordinates and marks the cursor at the match's end. It is mapped
    // to global coordinates to compare with frameGeometry.
    const QRect match(m_editor.viewport()->mapToGlobal(m_editor.cursorRect().topLeft()),
        m_editor.cursorRect().size());
    QRect frame = frameGeometry();
    if (!frame.intersects(match))
        return;
    // Below the match when there is room on the screen, above it otherwise.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // The gap is 8 pixels. With the match bottom at 700, a frame 300 high and the screen bottom at
    // 1000, 1008 exceeds 1000, so the dialog goes above. Without a screen it goes below.
    if (screen.isNull() || match.bottom() + frame.height() + 8 <= screen.bottom())
        frame.moveTop(match.bottom() + 8);
    else
        frame.moveBottom(match.top() - 8);
    move(frame.topLeft());
}

} // namespace kelp::gui
