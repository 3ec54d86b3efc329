/*
 * Splits RTF bytes into tokens, one per call of next, with m_pos as the only state moving through
 * the input view. Each call skips CR and LF, then returns a group brace, a text run, a control
 * word with an optional signed parameter, a \'xx hex byte or a control symbol. readBinary lets the
 * caller take raw bytes from the same position before calling next again.
 */
#include "core/rtf/rtftokenizer.h"

#include <climits>

namespace kelp::richtext {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

RtfToken RtfTokenizer::next()
{
    const qsizetype size = m_data.size();
    const char *d = m_data.data();
    // Line ends carry no meaning in RTF text; skip them between tokens.
    while (m_pos < size && (d[m_pos] == '\r' || d[m_pos] == '\n'))
        ++m_pos;
    RtfToken t;
    t.offset = m_pos;
    // At end of input the token keeps its default kind End.
    if (m_pos >= size)
        return t;
    const char c = d[m_pos];
    if (c == '{') {
        ++m_pos;
        t.kind = RtfToken::GroupStart;
        return t;
    }
    if (c == '}') {
        ++m_pos;
        t.kind = RtfToken::GroupEnd;
        return t;
    }
    if (c != '\\') {
        // A text run stops at the next backslash, brace or line end, and always holds at least one
        // byte.
        qsizetype end = m_pos + 1;
        while (end < size) {
            const char e = d[end];
            if (e == '\\' || e == '{' || e == '}' || e == '\r' || e == '\n')
                break;
            ++end;
        }
        t.kind = RtfToken::Text;
        t.text = m_data.sliced(m_pos, end - m_pos);
        m_pos = end;
        return t;
    }
    // Backslash.
    ++m_pos;
    // A lone backslash at the very end gives End.
    if (m_pos >= size) {
        t.kind = RtfToken::End;
        return t;
    }
    const char n = d[m_pos];
    if (isLetter(n)) {
        const qsizetype start = m_pos;
        while (m_pos < size && isLetter(d[m_pos]))
            ++m_pos;
        t.kind = RtfToken::ControlWord;
        t.text = m_data.sliced(start, m_pos - start);
        bool negative = false;
        // A minus counts only when a digit follows it: in "\li-x" the '-' is left to be read as
        // text.
        if (m_pos < size && d[m_pos] == '-' && m_pos + 1 < size && isDigit(d[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        if (m_pos < size && isDigit(d[m_pos])) {
            long long value = 0;
            while (m_pos < size && isDigit(d[m_pos])) {
                // Saturate instead of overflowing on absurdly long numbers.
                if (value < INT_MAX)
                    value = value * 10 + (d[m_pos] - '0');
                ++m_pos;
            }
            // Digits stop being added once the value reaches INT_MAX. For example, 99999999999
            // stops at 9999999999, which is clamped here to INT_MAX; a negative one gives
            // -INT_MAX.
            if (value > INT_MAX)
                value = INT_MAX;
            t.hasParam = true;
            t.param = int(negative ? -value : value);
        }
        // One space after a control word is its delimiter and is consumed; a second space stays as
        // text.
        if (m_pos < size && d[m_pos] == ' ')
            ++m_pos;
        return t;
    }
    ++m_pos;
    if (n == '\'') {
        int value = 0;
        int digits = 0;
        // At most two hex digits are read, so "\'4" followed by a non-hex byte gives the byte
        // 0x04.
        while (digits < 2 && m_pos < size) {
            const int h = hexDigitValue(d[m_pos]);
            if (h < 0)
                break;
            value = value * 16 + h;
            ++digits;
            ++m_pos;
        }
        if (digits == 0) {
            // "\'" without a hex digit: nothing to give.
            t.kind = RtfToken::ControlSymbol;
            t.symbol = '\'';
            return t;
        }
        t.kind = RtfToken::HexByte;
        t.symbol = char(value);
        return t;
    }
    t.kind = RtfToken::ControlSymbol;
    // "\<CR>" and "\<LF>" are a paragraph mark, as "\par".
    t.symbol = (n == '\r' || n == '\n') ? '\n' : n;
    // CR LF after a backslash is consumed as a single paragraph mark.
    if (n == '\r' && m_pos < size && d[m_pos] == '\n')
        ++m_pos;
    return t;
}

QByteArrayView RtfTokenizer::readBinary(qint64 n)
{
    // A zero or negative count reads nothing and leaves the position where it was.
    if (n <= 0)
        return {};
    const qsizetype left = m_data.size() - m_pos;
    // The count is clamped to what remains, so a count past the end gives just the tail.
    const qsizetype take = n < left ? qsizetype(n) : left;
    const QByteArrayView out = m_data.sliced(m_pos, take);
    m_pos += take;
    return out;
}

} // namespace kelp::richtext
