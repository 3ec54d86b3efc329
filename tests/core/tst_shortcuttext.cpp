/*
 * Tests the conversion of a Shortcut (a key code plus Shift, Ctrl and Alt flags) to and from its
 * stored text form, to and from QKeySequence, and from Qt key presses. Table-driven cases fix
 * exact strings in both directions. A sweep over codes 8 to 255 checks that every named code
 * survives both round trips. The command table's default keys are checked to be written in the
 * stored form already.
 */
#include "testutil.h"

#include "core/commands/commandtable.h"
#include "core/commands/shortcuttext.h"

using namespace kelp::commands;

namespace {

// Builds a Shortcut from a key code and the three modifier flags, each off unless given.
Shortcut key(int code, bool shift = false, bool ctrl = false, bool alt = false)
{
    Shortcut s;
    s.keyCode = code;
    s.shift = shift;
    s.ctrl = ctrl;
    s.alt = alt;
    return s;
}

} // namespace

TEST(ShortcutText, NamesInTheStoredForm)
{
    struct Row
    {
        Shortcut shortcut;
        const char *text;
    };
    // Modifiers are written as Shift, Ctrl, Alt in that order for every combination shown. A code
    // with no name (0, 7, 250) gives empty text even when Ctrl is held.
    const Row rows[] = {
        {key('N', false, true), "Ctrl+N"},
        {key(114, true), "Shift+F3"},
        {key(37, false, false, true), "Alt+Left"},
        {key('S', true, true), "Shift+Ctrl+S"},
        {key('A', true, true, true), "Shift+Ctrl+Alt+A"},
        {key(8), "BkSp"},
        {key(13, false, true), "Ctrl+Enter"},
        {key(34), "PgDn"},
        {key(46, false, false, true), "Alt+Del"},
        {key(135), "F24"},
        {key(112), "F1"},
        {key(48), "0"},
        {key(101, false, true), "Ctrl+5"}, // a keypad digit is named as the digit
        {key(186, false, true), "Ctrl+;"},
        {key(0, false, true), ""},
        {key(7, false, true), ""}, // no name, no text
        {key(250), ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(shortcutText(r.shortcut), QString::fromUtf8(r.text)) << r.text;
}

TEST(ShortcutText, ParsesPrefixesInAnyOrderAndCase)
{
    struct Row
    {
        const char *text;
        Shortcut expected;
    };
    // Prefixes match in any order and case, "^" also means Ctrl, and a repeated prefix counts
    // once. Spaces around "+", a missing key name, an unknown name or F25 each parse to an empty
    // Shortcut.
    const Row rows[] = {
        {"ctrl+n", key('N', false, true)},
        {"^N", key('N', false, true)},
        {"CTRL+N", key('N', false, true)},
        {"Alt+Ctrl+shift+s", key('S', true, true, true)},
        {"Ctrl+Ctrl+X", key('X', false, true)},
        {"^^alt+f10", key(121, false, true, true)},
        {"Shift+F3", key(114, true)},
        {"pgup", key(33)},
        {"Alt+Left", key(37, false, false, true)},
        // A keypad digit is stored as the plain digit and comes back as the main one.
        {"Ctrl+5", key('5', false, true)},
        {"Ctrl+", Shortcut()},
        {"", Shortcut()},
        {"Ctrl+Banana", Shortcut()},
        {"Ctrl + N", Shortcut()},
        {"F25", Shortcut()},
    };
    for (const Row &r : rows)
        EXPECT_EQ(parseShortcutText(QString::fromUtf8(r.text)), r.expected) << r.text;
}

TEST(ShortcutText, EveryNamedKeyRoundTripsThroughTextAndQt)
{
    int named = 0;
    for (int code = 8; code <= 255; ++code) {
        // Modifiers vary with the code so that many combinations are covered: even codes add
        // Shift, multiples of 3 add Ctrl, multiples of 5 add Alt. Code 30 gets all three and code
        // 49 gets none.
        const Shortcut s = key(code, code % 2 == 0, code % 3 == 0, code % 5 == 0);
        const QString text = shortcutText(s);
        if (text.isEmpty())
            continue;
        ++named;
        SCOPED_TRACE(text.toStdString());
        const Shortcut back = parseShortcutText(text);
        // Keypad digits come back as main digits; every other key as itself.
        const int expected = code >= 96 && code <= 105 ? '0' + (code - 96) : code;
        EXPECT_EQ(back.keyCode, expected);
        EXPECT_EQ(back.shift, s.shift);
        EXPECT_EQ(back.ctrl, s.ctrl);
        EXPECT_EQ(back.alt, s.alt);
        // Unlike the text, the QKeySequence round trip must return the exact Shortcut, keypad
        // codes included.
        const QKeySequence sequence = toKeySequence(s);
        EXPECT_FALSE(sequence.isEmpty());
        EXPECT_EQ(fromKeySequence(sequence), s);
    }
    // A lower bound on how many codes have a name, so losing a whole block of names fails here.
    EXPECT_GE(named, 26 + 10 + 10 + 24 + 15);
}

TEST(ShortcutText, EveryDefaultKeyOfTheCommandTableHasItsStoredForm)
{
    // Each non-empty default key must parse, print back as the same string, and agree with Qt's
    // own parsing of that string.
    for (const CommandDef &def : commandTable()) {
        const QString text = QString::fromLatin1(def.defaultKey);
        if (text.isEmpty())
            continue;
        const Shortcut s = parseShortcutText(text);
        EXPECT_FALSE(s.isEmpty()) << def.name;
        EXPECT_EQ(shortcutText(s), text) << def.name;
        EXPECT_EQ(toKeySequence(s), QKeySequence(text)) << def.name;
    }
}

TEST(ShortcutText, KeyPressesOfQt)
{
    // The keypad modifier selects the keypad code: Key_Minus is 109 with it and 189 without, and
    // keypad 7 is 103. Backtab becomes code 9 with Shift kept. A bare modifier key or a shifted
    // punctuation key gives an empty Shortcut.
    EXPECT_EQ(fromKeyPress(Qt::Key_F3, Qt::NoModifier), key(114));
    EXPECT_EQ(
        fromKeyPress(Qt::Key_7, Qt::KeypadModifier | Qt::ControlModifier), key(103, false, true));
    EXPECT_EQ(fromKeyPress(Qt::Key_Minus, Qt::KeypadModifier), key(109));
    EXPECT_EQ(fromKeyPress(Qt::Key_Minus, Qt::NoModifier), key(189));
    EXPECT_EQ(fromKeyPress(Qt::Key_Enter, Qt::KeypadModifier), key(13));
    EXPECT_EQ(fromKeyPress(Qt::Key_Backtab, Qt::ShiftModifier), key(9, true));
    EXPECT_TRUE(fromKeyPress(Qt::Key_Control, Qt::ControlModifier).isEmpty());
    EXPECT_TRUE(fromKeyPress(Qt::Key_Exclam, Qt::ShiftModifier).isEmpty());
}
