/*
 * Detects two signs that a file was cut short: a NUL byte with more bytes after it, and a rich
 * text page whose outermost brace group never closes. The group check feeds a page's lines, joined
 * by CR LF, to a scanner whose depth, pending control word and count of \binN bytes to pass over
 * all carry from one piece to the next.
 */
#include "core/kpa/cutoffcheck.h"

#include <algorithm>
#include <cstring>

namespace kelp {

bool hasBytesAfterNul(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    const void *nul = std::memchr(text.data(), '\0', size_t(text.size()));
    // Only the first NUL counts: "ab\0" gives false, while "a\0b" and "a\0\0" give true.
    return nul && static_cast<const char *>(nul) != text.data() + text.size() - 1;
}

namespace {

// Follows the group depth of rich text fed in pieces.
class GroupDepth
{
public:
    // False once the outermost group has closed: the rest does not matter.
    bool feed(QByteArrayView bytes)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            // Bytes announced by \binN are passed over unparsed, even across pieces: with 5
            // pending and 3 bytes left in this piece, 2 stay pending.
            if (m_skip > 0) {
                const qsizetype n = std::min<qsizetype>(m_skip, bytes.size() - i);
                m_skip -= n;
                i += n - 1;
                continue;
            }
            switch (m_state) {
            case State::Text:
                if (c == '\\') {
                    m_state = State::Escape;
                } else if (c == '{') {
                    ++m_depth;
                } else if (c == '}') {
                    // Depth zero or below means the outermost group has ended, and the rest is
                    // ignored.
                    if (--m_depth <= 0)
                        return false;
                }
                break;
            case State::Escape:
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                    m_word = QByteArray(1, c);
                    m_state = State::Word;
                } else {
                    m_state = State::Text; // \{ \} \\ and the other symbols
                }
                break;
            case State::Word:
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                    if (m_word.size() < 32)
                        m_word += c;
                } else if (c == '-' || (c >= '0' && c <= '9')) {
                    m_number = c == '-' ? 0 : c - '0';
                    m_negative = c == '-';
                    m_state = State::Number;
                } else {
                    // A space delimiter belongs to the word: the --i and ++i below cancel, so the
                    // loop passes the space rather than rereading it.
                    m_state = State::Text;
                    --i; // the delimiter may itself be a brace or a backslash
                    if (c == ' ')
                        ++i;
                }
                break;
            case State::Number:
                if (c >= '0' && c <= '9') {
                    if (m_number < (qint64(1) << 40))
                        m_number = m_number * 10 + (c - '0');
                } else {
                    // "\bin3 abc}" skips "abc"; in "\bin3xyz" the x is the first of the three
                    // bytes.
                    if (m_word == "bin" && !m_negative && m_number > 0)
                        m_skip = m_number;
                    m_state = State::Text;
                    if (c != ' ') {
                        // The byte after the number is the first binary byte, or text.
                        if (m_skip > 0)
                            --m_skip;
                        else
                            --i;
                    }
                }
                break;
            }
        }
        return true;
    }
    bool inside() const { return m_depth > 0; }

private:
    enum class State { Text, Escape, Word, Number };
    State m_state = State::Text;
    int m_depth = 0;
    qint64 m_skip = 0;
    qint64 m_number = 0;
    bool m_negative = false;
    QByteArray m_word;
};

} // namespace

bool rtfPageEndsInsideGroup(const PageLines &lines)
{
    // An empty page, or one not starting with "{\rtf", never counts as cut off.
    if (lines.isEmpty() || !lines.view(0).startsWith("{\\rtf"))
        return false;
    GroupDepth depth;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The joining CR LF is fed as well, since it can end a control word or be a skipped \bin
        // byte.
        if (i > 0 && !depth.feed("\r\n"))
            return false;
        if (!depth.feed(lines.view(i)))
            return false;
    }
    return depth.inside();
}

} // namespace kelp
