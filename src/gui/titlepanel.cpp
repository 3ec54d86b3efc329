/*
 * Builds a one-row strip: a state tool button with a drop-down part, then a title line edit that
 * takes all spare width and forwards only the user's own typing as captionEdited.
 */
#include "gui/titlepanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace kelp::gui {

TitlePanel::TitlePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TitlePanel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);

    m_stateButton = new QToolButton(this);
    m_stateButton->setObjectName(QStringLiteral("StateButton"));
    m_stateButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_stateButton->setAutoRaise(true);
    m_stateButton->setIconSize(QSize(16, 16));
    m_stateButton->setFixedHeight(20);
    layout->addWidget(m_stateButton);

    m_editTitle = new QLineEdit(this);
    m_editTitle->setObjectName(QStringLiteral("EditTitle"));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    m_editTitle->setFont(font);
    m_editTitle->setMaximumHeight(20);
    layout->addWidget(m_editTitle, 1);

    // textEdited fires only for user edits, not for setText, so showCaption never comes back as an
    // edit.
    connect(m_editTitle, &QLineEdit::textEdited, this, &TitlePanel::captionEdited);
}

void TitlePanel::showCaption(const QString &caption)
{
    // Comparing first skips a setText that would change nothing yet move the caret to the end
    // while the user types.
    if (m_editTitle->text() != caption)
        m_editTitle->setText(caption);
}

} // namespace kelp::gui
