#include "core/rtf/rtfinterpreter.h"

#include "core/rtf/rtfkeywords.h"

// Document-wide words (code pages, Unicode, font and colour table entries) and character
// formatting words.

namespace kelp::richtext {

bool RtfInterpreter::documentWord(RtfKey key, const RtfToken &t, int value)
{
    const RtfDestination dest = m_state.dest;
    switch (key) {
    // Document
    case RtfKey::Ansi:
        m_ansiCodePage = 1252;
        break;
    case RtfKey::Mac:
        m_ansiCodePage = 10000;
        break;
    case RtfKey::Pc:
        m_ansiCodePage = 437;
        break;
    case RtfKey::Pca:
        m_ansiCodePage = 850;
        break;
    case RtfKey::AnsiCpg:
        // A zero or negative \ansicpg leaves the code page set by \ansi, \mac, \pc or \pca in
        // force.
        if (value > 0)
            m_ansiCodePage = value;
        break;
    case RtfKey::Deff:
        m_defaultFont = value;
        break;
    case RtfKey::Uc:
        m_state.unicodeSkip = qBound(0, value, 16);
        break;
    case RtfKey::U:
        if (t.hasParam) {
            unicodeChar(t.param < 0 ? t.param + 65536 : t.param);
            m_state.skipLeft = m_state.unicodeSkip;
        }
        break;
    case RtfKey::FontCharset:
        // \fcharset only means something inside the font table; elsewhere the word is dropped but
        // still reported as handled.
        if (dest == RtfDestination::FontTable)
            m_fontsColors.setFontCharset(value);
        break;
    case RtfKey::Red:
        // Colour components go to the table builder whatever the destination.
        m_fontsColors.setRed(value);
        break;
    case RtfKey::Green:
        m_fontsColors.setGreen(value);
        break;
    case RtfKey::Blue:
        m_fontsColors.setBlue(value);
        break;
    default:
        return false;
    }
    return true;
}

// A character beyond the basic plane comes as two \u words; a half without its other
// half cannot be shown or written and becomes U+FFFD.
void RtfInterpreter::unicodeChar(int code)
{
    // A code outside 0..0xFFFF, such as a negative value passed in directly, cannot be one UTF-16
    // unit.
    if (code < 0 || code > 0xFFFF) {
        emitChar(0xFFFD);
    } else if (QChar::isHighSurrogate(char32_t(code))) {
        // A high half right after another high half: the earlier one is written as U+FFFD before
        // the new one waits.
        endSurrogate();
        m_highSurrogate = char16_t(code);
    } else if (QChar::isLowSurrogate(char32_t(code))) {
        if (m_highSurrogate != 0) {
            // The pair is written as one two-unit string so that the character is never split
            // between two writes.
            const char16_t pair[2] = {m_highSurrogate, char16_t(code)};
            m_highSurrogate = 0;
            flushBytes();
            emitText(QStringView(pair, 2));
        } else {
            // A low half with no high half before it.
            emitChar(0xFFFD);
        }
    } else {
        emitChar(char16_t(code));
    }
}

void RtfInterpreter::endSurrogate()
{
    // With no half waiting nothing is written.
    if (m_highSurrogate == 0)
        return;
    const char16_t replacement = 0xFFFD;
    m_highSurrogate = 0;
    emitText(QStringView(&replacement, 1));
}

bool RtfInterpreter::characterWord(RtfKey key, int value, bool on)
{
    RtfCharState &chr = m_state.chr;
    const RtfDestination dest = m_state.dest;
    switch (key) {
    // \plain resets every character property but the field index, so text inside a field result
    // stays tied to its field.
    case RtfKey::Plain: {
        const int field = chr.field;
        chr = RtfCharState();
        chr.field = field;
        break;
    }
    case RtfKey::Font:
        // \fN numbers a font table entry inside the table, sets the numbering font inside \pn, and
        // otherwise sets the text's font.
        if (dest == RtfDestination::FontTable)
            m_fontsColors.setFontNumber(value);
        else if (dest == RtfDestination::Pn)
            m_state.para.pn.font = value;
        else
            chr.font = value;
        break;
    default:
        // Every other character word is left to RtfCharState::apply, whose result decides whether
        // the word counts as handled.
        return chr.apply(key, value, on);
    }
    return true;
}

} // namespace kelp::richtext
