#pragma once

#include "core/commands/shortcuttext.h"

#include <QDialog>
#include <QLineEdit>

namespace kelp::gui {

// Records the key combination pressed while it has the focus. A combination without
// Ctrl or Alt is taken with Alt added, so that a single letter never becomes a command
// key that would swallow typing. Plain Enter, Esc and Tab are left to the dialog.
class KeyCaptureEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit KeyCaptureEdit(QWidget *parent = nullptr);

    kelp::commands::Shortcut shortcut() const { return m_shortcut; }
    void setShortcut(const kelp::commands::Shortcut &shortcut);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static bool isDialogKey(const QKeyEvent *event);

    kelp::commands::Shortcut m_shortcut;
};

// The key capture dialog of the key assignment: the combination box preset with the
// command's key, OK and キャンセル.
class TInputKeyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TInputKeyDlg(const kelp::commands::Shortcut &preset, QWidget *parent = nullptr);

    kelp::commands::Shortcut shortcut() const { return m_edit->shortcut(); }
    KeyCaptureEdit *captureEdit() const { return m_edit; }

private:
    KeyCaptureEdit *m_edit;
};

} // namespace kelp::gui
