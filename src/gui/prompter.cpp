#include "gui/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kelp::gui {

namespace {

class MessageBoxPrompter final : public Prompter
{
public:
    Answer message(QWidget *parent, const QString &text, Buttons buttons, Icon icon,
        const QString &title) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
        box.setText(text);
        switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }

    QString openFileName(
        QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }

    QString saveFileName(QWidget *parent, const QString &caption, const QString &proposal,
        const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, proposal, filter);
    }
};

MessageBoxPrompter s_messageBoxes;
Prompter *s_current = &s_messageBoxes;

} // namespace

Prompter &Prompter::instance()
{
    return *s_current;
}

void Prompter::install(Prompter *prompter)
{
    s_current = prompter ? prompter : &s_messageBoxes;
}

} // namespace kelp::gui
