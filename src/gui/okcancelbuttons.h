#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace kelp::gui {

// The "OK" and "キャンセル" row that ends the program's dialogs, with the object names the
// tests find them by. キャンセル (and Esc) rejects the dialog; OK accepts it unless the
// dialog connects the box's accepted signal itself (work to do before accepting).
struct OkCancelButtons
{
    QDialogButtonBox *box;
    QPushButton *ok;
    QPushButton *cancel;
};

// okIsDefault: Enter presses OK (else Enter is left to the dialog's own controls).
// okAccepts: OK accepts the dialog (else the dialog connects box->accepted to its own work).
OkCancelButtons addOkCancelButtons(QDialog *dialog, bool okIsDefault = true, bool okAccepts = true);

} // namespace kelp::gui
