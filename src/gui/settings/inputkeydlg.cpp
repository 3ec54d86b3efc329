/*
 * Captures a key combination in a read-only line edit and wraps that edit in a small OK/Cancel
 * dialog. event() intercepts shortcut overrides and Tab presses so the combination reaches
 * keyPressEvent, which turns it into a Shortcut and shows its text. Keys that isDialogKey picks
 * out are passed on so the dialog can act on them.
 */
#include "gui/settings/inputkeydlg.h"

#include "gui/okcancelbuttons.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelp::gui {

using commands::Shortcut;

KeyCaptureEdit::KeyCaptureEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("HotKey"));
    setReadOnly(true);
    // The box shows a key, not text to select or type into.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void KeyCaptureEdit::setShortcut(const Shortcut &shortcut)
{
    m_shortcut = shortcut;
    setText(commands::shortcutText(shortcut));
}

bool KeyCaptureEdit::isDialogKey(const QKeyEvent *event)
{
    // Other modifier flags, such as the keypad flag, are dropped, so Enter on the number pad still
    // counts as plain.
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return mods == Qt::NoModifier;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Shift is allowed with Tab because Shift+Tab normally arrives as Backtab with Shift held.
        return mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    default:
        return false;
    }
}

bool KeyCaptureEdit::event(QEvent *event)
{
    // Window shortcuts (the window's own commands) must not take the key being assigned.
    if (event->type() == QEvent::ShortcutOverride) {
        if (!isDialogKey(static_cast<QKeyEvent *>(event))) {
            // Accepting the override makes Qt deliver the key to this widget as an ordinary key
            // press instead of firing a window shortcut.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (isDialogKey(key))
                return QLineEdit::event(event);
            // Tab with Ctrl or Alt goes straight to keyPressEvent, since the base event handling
            // would use it to move the focus.
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void KeyCaptureEdit::keyPressEvent(QKeyEvent *event)
{
    if (isDialogKey(event)) {
        // Ignoring the press lets it travel up to the dialog, where Enter and Esc act on the
        // buttons.
        event->ignore();
        return;
    }
    Shortcut captured = commands::fromKeyPress(event->key(), event->modifiers());
    if (captured.isEmpty()) {
        // A modifier alone, or a key without a name: nothing to record yet.
        event->accept();
        return;
    }
    // For example, pressing F5 alone is recorded with alt set.
    if (!captured.ctrl && !captured.alt)
        captured.alt = true;
    setShortcut(captured);
    event->accept();
}

TInputKeyDlg::TInputKeyDlg(const Shortcut &preset, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputKeyDlg"));
    setWindowTitle(QStringLiteral("割付キー入力"));
    m_edit = new KeyCaptureEdit(this);
    m_edit->setShortcut(preset);
    m_edit->setMinimumWidth(200);

    QDialogButtonBox *buttons = addOkCancelButtons(this).box;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The focus starts in the edit so the first key pressed is captured.
    m_edit->setFocus();
}

} // namespace kelp::gui
