/*
 * Adds an OK and a キャンセル button to a dialog, with object names set so the buttons can be found.
 * Cancel is always tied to reject. OK can be the default button and can be tied to accept, or both
 * can be left to the caller.
 */
#include "gui/okcancelbuttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kelp::gui {

OkCancelButtons addOkCancelButtons(QDialog *dialog, bool okIsDefault, bool okAccepts)
{
    auto *box = new QDialogButtonBox(dialog);
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    QPushButton *cancel
        = box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    // With OK not the default, auto-default is turned off on both buttons, so a focused button
    // does not take Enter away from the dialog's own controls.
    if (okIsDefault) {
        ok->setDefault(true);
    } else {
        ok->setAutoDefault(false);
        cancel->setAutoDefault(false);
    }
    if (okAccepts)
        QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Reject is connected whatever the flags are, so Cancel and Esc always close the dialog.
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return {box, ok, cancel};
}

} // namespace kelp::gui
