/*
 * Converts shortcuts between three forms: the stored Shortcut (a Windows virtual-key code plus
 * modifiers), its text such as "Shift+Ctrl+S", and Qt's key sequences and key presses. Letters,
 * digits, keypad digits and F1 to F24 are mapped by arithmetic on code ranges. Every other key
 * goes through the NamedKeys rows, which serve name, Qt key and reverse lookup alike. keyName is
 * the only source of names, so parsing shortcutText's output gives the shortcut back, except for
 * keypad digits, which print as main digits.
 */
#include "core/commands/shortcuttext.h"

#include <QKeyCombination>

namespace kelp::commands {

namespace {

// One key outside the arithmetic ranges: its stored code, its stored name and the Qt key it
// dispatches as. Two rows can share a Qt key, as codes 109 and 189 both do with Key_Minus; lookups
// starting from Qt tell them apart by the keypad flag.
struct NamedKey
{
    int keyCode;
    const char *name;
    Qt::Key qtKey;
};

// Keys outside letters, digits and function keys. The first block carries the names
// every Windows file uses; the second names the punctuation keys after what they print on
// a US layout, which is what the Windows layouts report for them too and stays the same
// whatever layout this machine has.
constexpr NamedKey NamedKeys[] = {
    {8, "BkSp", Qt::Key_Backspace},
    {9, "Tab", Qt::Key_Tab},
    {13, "Enter", Qt::Key_Return},
    {27, "Esc", Qt::Key_Escape},
    {32, "Space", Qt::Key_Space},
    {33, "PgUp", Qt::Key_PageUp},
    {34, "PgDn", Qt::Key_PageDown},
    {35, "End", Qt::Key_End},
    {36, "Home", Qt::Key_Home},
    {37, "Left", Qt::Key_Left},
    {38, "Up", Qt::Key_Up},
    {39, "Right", Qt::Key_Right},
    {40, "Down", Qt::Key_Down},
    {45, "Ins", Qt::Key_Insert},
    {46, "Del", Qt::Key_Delete},

    {19, "Pause", Qt::Key_Pause},
    {106, "Num *", Qt::Key_Asterisk},
    {107, "Num +", Qt::Key_Plus},
    {109, "Num -", Qt::Key_Minus},
    {111, "Num /", Qt::Key_Slash},
    {186, ";", Qt::Key_Semicolon},
    {187, "=", Qt::Key_Equal},
    {188, ",", Qt::Key_Comma},
    {189, "-", Qt::Key_Minus},
    {190, ".", Qt::Key_Period},
    {191, "/", Qt::Key_Slash},
    {192, "`", Qt::Key_QuoteLeft},
    {219, "[", Qt::Key_BracketLeft},
    {220, "\\", Qt::Key_Backslash},
    {221, "]", Qt::Key_BracketRight},
    {222, "'", Qt::Key_Apostrophe},
};

// Linear search. The codes in NamedKeys are all distinct, so the first match is the only one.
const NamedKey *namedKey(int keyCode)
{
    for (const NamedKey &k : NamedKeys) {
        if (k.keyCode == keyCode)
            return &k;
    }
    return nullptr;
}

// 96 to 105 are the codes keyName prints as keypad digits, and 106, 107, 109 and 111 are the rows
// named "Num ...". Both Qt conversions use this to set, or to require, Qt::KeypadModifier.
bool isKeypadCode(int keyCode)
{
    return (keyCode >= 96 && keyCode <= 105) || keyCode == 106 || keyCode == 107 || keyCode == 109
        || keyCode == 111;
}

} // namespace

QString keyName(int keyCode)
{
    // Digits and capital letters are their own ASCII codes, so 65 gives "A".
    if ((keyCode >= 48 && keyCode <= 57) || (keyCode >= 65 && keyCode <= 90))
        return QString(QChar(keyCode));
    // Keypad digits print as the main digits: 100 gives "4", the same name as code 52.
    if (keyCode >= 96 && keyCode <= 105)
        return QString(QChar(u'0' + (keyCode - 96)));
    // Function keys: 112 gives "F1" and 135 gives "F24".
    if (keyCode >= 112 && keyCode <= 135)
        return QLatin1Char('F') + QString::number(keyCode - 111);
    if (const NamedKey *k = namedKey(keyCode))
        return QString::fromLatin1(k->name);
    return QString();
}

QString shortcutText(const Shortcut &shortcut)
{
    const QString name = keyName(shortcut.keyCode);
    // An unnamed key yields no text at all, with its modifiers dropped, just like an empty
    // shortcut.
    if (name.isEmpty())
        return QString();
    QString text;
    if (shortcut.shift)
        text += QLatin1String("Shift+");
    if (shortcut.ctrl)
        text += QLatin1String("Ctrl+");
    if (shortcut.alt)
        text += QLatin1String("Alt+");
    return text + name;
}

Shortcut parseShortcutText(QStringView text)
{
    Shortcut result;
    // Strips prefixes until none match, so "ctrl+shift+^x" sets both Ctrl and Shift. A repeated
    // prefix only sets its flag again.
    for (bool stripped = true; stripped;) {
        stripped = false;
        if (text.startsWith(u"Shift+", Qt::CaseInsensitive)) {
            result.shift = true;
            text = text.mid(6);
            stripped = true;
        } else if (text.startsWith(u"Ctrl+", Qt::CaseInsensitive)) {
            result.ctrl = true;
            text = text.mid(5);
            stripped = true;
        } else if (text.startsWith(u'^')) {
            result.ctrl = true;
            text = text.mid(1);
            stripped = true;
        } else if (text.startsWith(u"Alt+", Qt::CaseInsensitive)) {
            result.alt = true;
            text = text.mid(4);
            stripped = true;
        }
    }
    // Modifiers with no key, as in "Ctrl+", are no shortcut.
    if (text.isEmpty())
        return Shortcut();
    // Tries codes in ascending order and keeps the first whose name matches. So "4" resolves to 52
    // rather than keypad 100, "-" resolves to 189, and "Num -" resolves to 109.
    for (int code = 8; code <= 255; ++code) {
        const QString name = keyName(code);
        if (!name.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0) {
            result.keyCode = code;
            return result;
        }
    }
    return Shortcut();
}

QKeySequence toKeySequence(const Shortcut &shortcut)
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    const int code = shortcut.keyCode;
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
        key = code; // Qt's digit and letter keys share the codes
    } else if (code >= 96 && code <= 105) {
        key = Qt::Key_0 + (code - 96);
        modifiers |= Qt::KeypadModifier;
    } else if (code >= 112 && code <= 135) {
        key = Qt::Key_F1 + (code - 112);
    } else if (const NamedKey *k = namedKey(code)) {
        key = k->qtKey;
        // Named keypad operators also get the keypad modifier. That is the only thing separating
        // "Num -" (109) from "-" (189) once both become Key_Minus.
        if (isKeypadCode(code))
            modifiers |= Qt::KeypadModifier;
    }
    // Codes with no mapping, including 0, give an empty sequence before any modifier is added.
    if (key == 0)
        return QKeySequence();
    if (shortcut.shift)
        modifiers |= Qt::ShiftModifier;
    if (shortcut.ctrl)
        modifiers |= Qt::ControlModifier;
    if (shortcut.alt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

Shortcut fromKeyPress(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    int code = 0;
    // Key_4 gives 100 when the keypad flag is set and 52 otherwise.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        code = keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        code = qtKey;
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        code = 112 + (qtKey - Qt::Key_F1);
    else if (qtKey == Qt::Key_Enter)
        code = 13;
    else if (qtKey == Qt::Key_Backtab)
        code = 9; // Shift+Tab arrives as its own key
    // The break leaves the loop as soon as any code is known, including one set by the branches
    // above. The keypad flag must match the row's, so Key_Minus with the keypad flag gives 109 and
    // without it 189.
    for (const NamedKey &k : NamedKeys) {
        if (code)
            break;
        if (k.qtKey == qtKey && isKeypadCode(k.keyCode) == keypad)
            code = k.keyCode;
    }
    if (!code)
        return Shortcut();
    Shortcut s;
    s.keyCode = code;
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.ctrl = modifiers.testFlag(Qt::ControlModifier);
    s.alt = modifiers.testFlag(Qt::AltModifier);
    return s;
}

Shortcut fromKeySequence(const QKeySequence &sequence)
{
    // An empty sequence is no shortcut; otherwise only the first chord is read.
    if (sequence.isEmpty())
        return Shortcut();
    const QKeyCombination chord = sequence[0];
    return fromKeyPress(chord.key(), chord.keyboardModifiers());
}

} // namespace kelp::commands
