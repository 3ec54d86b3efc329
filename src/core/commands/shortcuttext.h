#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringView>

namespace kelp::commands {

// A shortcut as section KeyBind stores it: a key code in the Windows virtual-key numbering
// (8 to 255; 0 for no shortcut) and the three modifiers. Files written on Windows carry
// these texts, so the numbering and the names stay the Windows ones.
struct Shortcut
{
    int keyCode = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool isEmpty() const { return keyCode == 0; }
    friend bool operator==(const Shortcut &a, const Shortcut &b)
    {
        return a.keyCode == b.keyCode && a.shift == b.shift && a.ctrl == b.ctrl && a.alt == b.alt;
    }
};

// "Shift+Ctrl+S", "Alt+Left", "F3": the modifiers in the order Shift, Ctrl, Alt, then the
// key's name. No shortcut, and a key without a name, give the empty text.
QString shortcutText(const Shortcut &shortcut);
// The key's name alone; empty for a code without a name.
QString keyName(int keyCode);

// Prefixes "Shift+", "Ctrl+" or "^", "Alt+" in any order and repeated, letter case
// ignored, then a key name; the lowest code of that name wins (a keypad digit comes back
// as the main digit). Anything else is no shortcut.
Shortcut parseShortcutText(QStringView text);

// Between the stored form and the keys Qt dispatches. A key Qt cannot name maps to no
// shortcut; a sequence of several chords takes its first.
QKeySequence toKeySequence(const Shortcut &shortcut);
Shortcut fromKeySequence(const QKeySequence &sequence);
// A key press: Qt's key and modifiers (keypad digits keep their own codes).
Shortcut fromKeyPress(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace kelp::commands
