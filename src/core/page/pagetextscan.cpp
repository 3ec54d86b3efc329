/*
 * Extracts the visible text of a stored page without building a document. scanPageText decodes
 * plain bytes as CP932 and hands RTF to a Scanner. The Scanner pulls tokens from RtfTokenizer and
 * keeps a State for each group on a stack. It gathers raw text bytes in m_bytes and decodes them
 * with the current font's code page whenever a group boundary, control word or symbol flushes
 * them, and it appends only text of the Text destination to m_out. The font table's charsets feed
 * codePage(); pictures, objects and unknown destinations are muted or skipped. KeywordCache and
 * Cp932Table are process-wide function statics that make keyword lookup and CP932 decoding
 * cheaper.
 */
#include "core/page/pagetextscan.h"

#include "core/rtf/rtfcodepage.h"
#include "core/rtf/rtfkeywords.h"
#include "core/rtf/rtftokenizer.h"
#include "core/system/cp932.h"

#include <QHash>

#include <cstring>

#include <string>
#include <vector>

namespace kelp::richtext {

namespace {

// Mirrors the page reader's depth bound, so both give up on the same groups.
constexpr int MaxDepth = 1000;

// What the current group's content is. Only Text reaches the output, FontTable feeds the
// font-to-charset map, and the picture kinds and Object record where a following \nonshppict
// fallback may be skipped.
enum class Dest : unsigned char {
    Text,
    FontTable,
    Picture,
    ShapePicture,
    Object,
    Numbering, // \pn: a font word there is the numbering's, not the text's
    Other, // read, but nothing of it is shown
};

struct State
{
    Dest dest = Dest::Text;
    bool ownsDest = false;
    int font = -1;
    int unicodeSkip = 1;
    int skipLeft = 0;
    qsizetype groupStart = 0;
};

// True when the bytes hold only spaces, CR, LF and tabs, and also for an empty view; used to tell
// whether a \nonshppict group directly follows a picture.
bool isBlank(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
}

// CP932 by table: the page reader decodes every run through the converter, which costs
// a call into iconv per run, and a scanned page has a run between every two format words.
// The table is filled from that same converter, one lead byte at a time, so the two always
// agree.
class Cp932Table
{
public:
    // Appends the decoded bytes; false (nothing appended) when a run ends inside a
    // double-byte character, which the converter's own rules must handle.
    bool decode(QByteArrayView bytes, QString &out)
    {
        // Only a run that ends on a lead byte can end mid-character. Walking from the start pairs
        // each lead byte with the next byte, so i overshoots n exactly when the last byte opens a
        // character: for lead, trail, lead the walk goes 0, 2, 4, and 4 != 3 gives false.
        const qsizetype n = bytes.size();
        if (n > 0 && cp932::isLeadByte(static_cast<unsigned char>(bytes[n - 1]))) {
            // A lead byte might be a trail byte here: only a walk from the start knows.
            qsizetype i = 0;
            while (i < n)
                i += cp932::isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
            if (i != n)
                return false;
        }
        // Each byte yields at most one QChar, so n slots are reserved up front and the string is
        // shrunk to the written length afterwards, because a pair yields only one.
        const qsizetype start = out.size();
        out.resize(start + n);
        QChar *dst = out.data() + start;
        for (qsizetype i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                *dst++ = QChar(char16_t(b));
            } else if (cp932::isLeadByte(b)) {
                *dst++ = pair(b, static_cast<unsigned char>(bytes[++i]));
            } else {
                *dst++ = single(b);
            }
        }
        out.resize(dst - out.data());
        return true;
    }

private:
    // Filled on first use by asking the converter for every byte from 0x80 to 0xFF alone; a byte
    // that does not give exactly one UTF-16 unit maps to U+FFFD.
    QChar single(unsigned char b)
    {
        if (!m_singleFilled) {
            for (int c = 0x80; c < 0x100; ++c) {
                const char byte = char(c);
                const QString s = cp932::toUnicode(QByteArrayView(&byte, 1));
                m_single[c] = s.size() == 1 ? s[0] : QChar(QChar::ReplacementCharacter);
            }
            m_singleFilled = true;
        }
        return m_single[b];
    }
    // Keeps one 256-entry row per lead byte, built the first time that lead byte appears. As with
    // single bytes, any result that is not one UTF-16 unit becomes U+FFFD.
    QChar pair(unsigned char lead, unsigned char trail)
    {
        std::vector<QChar> &row = m_pairs[lead];
        if (row.empty()) {
            row.resize(256);
            for (int t = 0; t < 256; ++t) {
                const char two[2] = {char(lead), char(t)};
                const QString s = cp932::toUnicode(QByteArrayView(two, 2));
                row[size_t(t)] = s.size() == 1 ? s[0] : QChar(QChar::ReplacementCharacter);
            }
        }
        return row[trail];
    }

    QChar m_single[256];
    bool m_singleFilled = false;
    // Rows stay empty until pair() first needs them, so only the lead bytes a page uses cost a
    // conversion.
    std::vector<QChar> m_pairs[256];
};

// The keyword table is searched by name with a binary search; a page names the same
// few dozen words over and over, so a small cache of recent answers saves most of it.
class KeywordCache
{
public:
    // Hashes the name (seeded with its length, times 31 per byte) into one of 512 direct-mapped
    // slots. A hit needs equal length and equal bytes; a miss overwrites the slot and also caches
    // a null answer for an unknown word. Names longer than 32 bytes bypass the cache because a
    // slot holds at most 32.
    const RtfKeyword *find(QByteArrayView name)
    {
        if (name.size() > MaxName)
            return findRtfKeyword(name);
        unsigned h = unsigned(name.size());
        for (const char c : name)
            h = h * 31 + static_cast<unsigned char>(c);
        Slot &slot = m_slots[h % SlotCount];
        if (slot.length == name.size()
            && std::memcmp(slot.name, name.data(), size_t(name.size())) == 0)
            return slot.keyword;
        slot.length = int(name.size());
        std::memcpy(slot.name, name.data(), size_t(name.size()));
        slot.keyword = findRtfKeyword(name);
        return slot.keyword;
    }

private:
    static constexpr int MaxName = 32;
    static constexpr unsigned SlotCount = 512;
    struct Slot
    {
        // -1 matches no name length, so an unused slot never hits, not even for an empty name.
        int length = -1;
        char name[MaxName];
        const RtfKeyword *keyword = nullptr;
    };
    Slot m_slots[SlotCount];
};

// Built on first use and shared by every scan afterwards.
KeywordCache &keywordCache()
{
    static KeywordCache cache;
    return cache;
}

Cp932Table &cp932Table()
{
    static Cp932Table table;
    return table;
}

class Scanner
{
public:
    explicit Scanner(QByteArrayView rtf) : m_tokens(rtf)
    {
        m_stack.reserve(64);
        // Pages of the Windows control spend about four bytes per character.
        m_out.reserve(rtf.size() / 4);
    }

    // Drives the token loop. Inside a skipped group only nesting and \bin matter; otherwise each
    // token is dispatched by its kind. Any token other than a control word clears a pending \*, so
    // the star applies only to the word right after it. The loop stops at End or once the
    // outermost group closes, leaving any bytes after it unread.
    QString run()
    {
        for (;;) {
            const RtfToken t = m_tokens.next();
            if (t.kind == RtfToken::End)
                break;
            if (m_skipDepth > 0) {
                skipToken(t);
                continue;
            }
            if (t.kind != RtfToken::ControlWord)
                m_star = false;
            switch (t.kind) {
            case RtfToken::GroupStart:
                // Pending bytes are decoded under the state they were read in, so they are flushed
                // before a group boundary changes the font or the destination.
                flushBytes();
                groupStart(t.offset);
                break;
            case RtfToken::GroupEnd:
                flushBytes();
                // The offset just past '}', which marks where a picture group ends for the
                // \nonshppict test.
                groupEnd(t.offset + 1);
                break;
            case RtfToken::ControlWord:
                controlWord(t);
                break;
            case RtfToken::ControlSymbol:
                controlSymbol(t.symbol);
                break;
            case RtfToken::HexByte:
                if (m_state.skipLeft > 0)
                    --m_state.skipLeft;
                else if (m_state.dest != Dest::Picture)
                    m_bytes.push_back(t.symbol);
                break;
            case RtfToken::Text:
                text(t.text);
                break;
            case RtfToken::End:
                break;
            }
            if (m_ended)
                break;
        }
        flushBytes();
        return std::move(m_out);
    }

private:
    void groupStart(qsizetype offset)
    {
        if (m_stack.size() >= size_t(MaxDepth)) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
        m_state.skipLeft = 0;
        m_state.groupStart = offset;
        m_state.ownsDest = false;
    }

    // Restores the enclosing state. When the closing group had set its own destination, that
    // destination is ended: an open font table entry is stored, and picture, shape picture and
    // object groups record their end offset. A '}' with an empty stack is ignored, and closing the
    // outermost group ends the scan.
    void groupEnd(qsizetype end)
    {
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.empty())
            return;
        flushBytes();
        const State closed = m_state;
        m_state = m_stack.back();
        m_stack.pop_back();
        // A fallback count that was pending when the group opened is dropped as well, so every '}'
        // ends any fallback.
        m_state.skipLeft = 0;
        if (closed.ownsDest) {
            switch (closed.dest) {
            case Dest::FontTable:
                endFont();
                break;
            case Dest::Picture:
                // Only a picture that lands in the page (or in a shape picture) is what a
                // following \nonshppict stands in for.
                if (m_state.dest == Dest::Text || m_state.dest == Dest::ShapePicture)
                    m_lastPictureEnd = end;
                break;
            case Dest::ShapePicture:
            case Dest::Object:
                m_lastPictureEnd = end;
                break;
            default:
                break;
            }
        }
        if (m_stack.empty())
            m_ended = true;
    }

    // Starts skipping the current group: later tokens go to skipToken until its matching '}'
    // brings m_skipDepth back to zero, and then groupEnd closes the group as usual. At the top
    // level there is no group to skip. With overflowed depth the group has no pushed State, so
    // dest is left alone and its '}' only lowers m_overflow.
    void enterSkip()
    {
        flushBytes();
        if (m_stack.empty() && m_overflow == 0)
            return;
        m_skipDepth = 1;
        if (m_overflow == 0) {
            m_state.dest = Dest::Other;
            m_state.ownsDest = true;
        }
    }

    // Only nesting is tracked here; a \bin payload is read past so that braces inside it do not
    // count.
    void skipToken(const RtfToken &t)
    {
        switch (t.kind) {
        case RtfToken::GroupStart:
            ++m_skipDepth;
            break;
        case RtfToken::GroupEnd:
            if (--m_skipDepth == 0)
                groupEnd(t.offset + 1);
            break;
        case RtfToken::ControlWord:
            if (t.text == "bin" && t.hasParam)
                m_tokens.readBinary(t.param);
            break;
        default:
            break;
        }
    }

    // Records the font entry being read: its number maps to the last \fcharset of that entry, or
    // -1 when there was none. Called at each ';' in font names and when the font table group
    // closes. It then forgets the number, so a second end adds nothing.
    void endFont()
    {
        if (m_fontNumber >= 0)
            m_fonts.insert(m_fontNumber, m_fontCharset);
        m_fontNumber = -1;
    }

    // Chooses the code page for pending bytes. In the font table the entry's own charset applies,
    // and a symbol charset falls back. Elsewhere the charset of the group's \f applies, or of
    // \deff when no \f was given. An unknown font or charset gives 0, and then the document's
    // \ansicpg or charset word decides.
    int codePage() const
    {
        int cp = 0;
        if (m_state.dest == Dest::FontTable) {
            cp = codePageForCharset(m_fontCharset);
            if (cp == CodePageSymbol)
                cp = 0;
        } else {
            const int font = m_state.font < 0 ? m_defaultFont : m_state.font;
            const auto it = m_fonts.constFind(font);
            if (it != m_fonts.constEnd())
                cp = codePageForCharset(*it);
        }
        return cp != 0 ? cp : m_ansiCodePage;
    }

    void flushBytes()
    {
        if (m_bytes.empty())
            return;
        // Font names matter only for their ";" ends; they are decoded as the reader does,
        // since a double-byte character can swallow the ";" after it.
        if (m_state.dest == Dest::FontTable) {
            const QString name = decodeCodePage(
                QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())), codePage());
            m_bytes.clear();
            for (const QChar c : name)
                if (c == u';')
                    endFont();
            return;
        }
        // The table path appends straight into m_out, so it is used only where the text is kept. A
        // run that ends mid-character falls through to the converter, which decodes it whole.
        const int cp = codePage();
        if (cp == 932 && m_state.dest == Dest::Text && !m_stack.empty()) {
            // The common case, decoded straight into the text; control bytes are rare
            // enough to be removed afterwards.
            const qsizetype from = m_out.size();
            if (cp932Table().decode(
                    QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())), m_out)) {
                m_bytes.clear();
                dropControls(from);
                return;
            }
        }
        const QString s
            = decodeCodePage(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())), cp);
        m_bytes.clear();
        emitText(s);
    }

    void emitText(QStringView s)
    {
        // Text reaches m_out only in the Text destination inside the outer group. Control
        // characters below U+0020 are cut out, except the tab, and a form feed becomes a paragraph
        // end: "a", 0x0C, "b" appends "a", U+2029, "b".
        if (m_state.dest != Dest::Text || m_stack.empty())
            return;
        // Control characters other than the tab never reach the page.
        qsizetype from = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c >= 0x20 || c == u'\t')
                continue;
            m_out.append(s.sliced(from, i - from));
            if (c == 0x0C)
                m_out.append(QChar::ParagraphSeparator);
            from = i + 1;
        }
        m_out.append(s.sliced(from));
    }

    // What emitText does with control characters, for text appended from `from` on.
    void dropControls(qsizetype from)
    {
        qsizetype i = from;
        while (i < m_out.size() && (m_out[i].unicode() >= 0x20 || m_out[i] == u'\t'))
            ++i;
        if (i == m_out.size())
            return;
        const QString tail = m_out.sliced(from);
        m_out.truncate(from);
        emitText(tail);
    }

    void emitChar(char16_t c)
    {
        // Pending bytes are decoded first so the character lands after the text that preceded it.
        flushBytes();
        const QChar ch(c);
        emitText(QStringView(&ch, 1));
    }

    void text(QByteArrayView bytes)
    {
        if (m_state.skipLeft > 0) {
            const qsizetype n = qMin<qsizetype>(m_state.skipLeft, bytes.size());
            m_state.skipLeft -= int(n);
            bytes = bytes.sliced(n);
            if (bytes.isEmpty())
                return;
        }
        // Only Text and font table bytes are kept; font names are needed for their ';' ends.
        if (m_state.dest == Dest::Text || m_state.dest == Dest::FontTable)
            m_bytes.append(bytes.data(), size_t(bytes.size()));
    }

    void controlSymbol(char c)
    {
        // An escaped symbol counts as one fallback unit, but \* is not counted against a fallback.
        if (m_state.skipLeft > 0 && c != '*') {
            --m_state.skipLeft;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // An escaped backslash or brace is a literal byte of the run, decoded together with
            // its neighbours.
            if (m_state.dest != Dest::Picture)
                m_bytes.push_back(c);
            break;
        case '~':
            emitChar(0x00A0);
            break;
        case '-':
            emitChar(0x00AD);
            break;
        case '_':
            emitChar(0x2011);
            break;
        // A backslash before a line break ends a paragraph.
        case '\n':
            flushBytes();
            if (m_state.dest == Dest::Text && !m_stack.empty())
                m_out.append(QChar::ParagraphSeparator);
            break;
        case '*':
            flushBytes();
            m_star = true;
            break;
        default:
            break;
        }
    }

    // Resolves the word through the keyword cache. \bin data is consumed before anything else so
    // it is not read as RTF, and the word counts as one fallback unit. Inside a fallback any other
    // word is only counted off. An unknown word skips its group only after \*. Destinations are
    // handled even after \*, while a known word of another kind after \* skips its group.
    void controlWord(const RtfToken &t)
    {
        flushBytes();
        const RtfKeyword *k = keywordCache().find(t.text);
        const bool star = m_star;
        m_star = false;
        if (k && k->key == RtfKey::Bin) {
            m_tokens.readBinary(t.hasParam ? t.param : 0);
            if (m_state.skipLeft > 0)
                --m_state.skipLeft;
            return;
        }
        if (m_state.skipLeft > 0) {
            --m_state.skipLeft;
            return;
        }
        if (!k) {
            if (star)
                enterSkip();
            return;
        }
        if (k->kind == RtfKeyKind::Destination) {
            // With overflowed depth there is no own State to mark, so the group is skipped
            // instead.
            if (m_overflow > 0)
                enterSkip();
            else
                destination(*k);
            return;
        }
        if (star) {
            enterSkip();
            return;
        }
        const int value = t.hasParam ? t.param : k->defaultParam;
        if (k->kind == RtfKeyKind::Symbol) {
            // Symbol words carry their character in defaultParam.
            emitChar(char16_t(k->defaultParam));
            return;
        }
        switch (k->key) {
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
                const int code = t.param < 0 ? t.param + 65536 : t.param;
                emitChar(code >= 0 && code <= 0xFFFF ? char16_t(code) : char16_t(0xFFFD));
                m_state.skipLeft = m_state.unicodeSkip;
            }
            break;
        case RtfKey::FontCharset:
            if (m_state.dest == Dest::FontTable)
                m_fontCharset = value;
            break;
        case RtfKey::Plain:
            // \plain drops the group's \f, so \deff decides the code page again.
            m_state.font = -1;
            break;
        case RtfKey::Font:
            if (m_state.dest == Dest::FontTable) {
                m_fontNumber = value;
                m_fontCharset = -1;
            } else if (m_state.dest != Dest::Numbering) {
                m_state.font = value;
            }
            break;
        case RtfKey::Par:
        case RtfKey::Sect:
        case RtfKey::Page:
            // Bytes were flushed at the top of controlWord, so the separator lands after them.
            if (m_state.dest == Dest::Text && !m_stack.empty())
                m_out.append(QChar::ParagraphSeparator);
            break;
        case RtfKey::Line:
            emitChar(QChar::LineSeparator);
            break;
        case RtfKey::Tab:
            emitChar(u'\t');
            break;
        default:
            break;
        }
    }

    // Chooses how a destination's group is read. \rtf, \field and \nesttableprops keep the current
    // dest. The font table, pictures, shape pictures, objects and \pn own their destination.
    // Colour, list and field-instruction tables are read as Other, so their words still parse but
    // add no text. Any other destination skips its whole group.
    void destination(const RtfKeyword &k)
    {
        if (m_stack.empty())
            return;
        auto own = [this](Dest d) {
            m_state.dest = d;
            m_state.ownsDest = true;
        };
        switch (k.key) {
        case RtfKey::Rtf:
        case RtfKey::Field:
        case RtfKey::NestTableProps:
            break;
        case RtfKey::FontTable:
            own(Dest::FontTable);
            m_fontNumber = -1;
            break;
        case RtfKey::Pict:
            own(Dest::Picture);
            break;
        case RtfKey::ShpPict:
            own(Dest::ShapePicture);
            break;
        case RtfKey::NonShpPict:
            // The fallback of the picture just before it is skipped; otherwise read.
            if (m_lastPictureEnd >= 0 && m_lastPictureEnd <= m_state.groupStart
                && isBlank(m_tokens.data().sliced(
                    m_lastPictureEnd, m_state.groupStart - m_lastPictureEnd)))
                enterSkip();
            break;
        case RtfKey::Object:
            own(Dest::Object);
            break;
        case RtfKey::Result:
            // \result inside an object is the object's shown form, so it reads as text again;
            // outside an object the group is skipped.
            if (m_state.dest == Dest::Object) {
                m_state.dest = Dest::Text;
                m_state.ownsDest = false;
            } else {
                enterSkip();
            }
            break;
        case RtfKey::FieldResult:
            // A field result is shown text even where the enclosing dest was muted; the group does
            // not own it, so its '}' ends nothing.
            m_state.dest = Dest::Text;
            break;
        case RtfKey::Pn:
            own(Dest::Numbering);
            break;
        case RtfKey::ColorTable:
        case RtfKey::FieldInst:
        case RtfKey::PnTextBefore:
        case RtfKey::PnTextAfter:
        case RtfKey::ListTable:
        case RtfKey::List:
        case RtfKey::ListLevel:
        case RtfKey::LevelText:
        case RtfKey::ListOverrideTable:
        case RtfKey::ListOverride:
            own(Dest::Other);
            break;
        default:
            enterSkip();
            break;
        }
    }

    RtfTokenizer m_tokens;
    State m_state;
    std::vector<State> m_stack;
    // The number of '{' beyond the depth bound whose '}' have not yet come.
    int m_overflow = 0;
    // Nesting depth inside a skipped group; 0 when not skipping.
    int m_skipDepth = 0;
    // Set by \* and consumed by the next control word.
    bool m_star = false;
    bool m_ended = false;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, int> m_fonts; // number -> charset
    int m_fontNumber = -1;
    int m_fontCharset = -1;
    // End offset of the last picture, shape picture or object group, or -1 before any.
    qsizetype m_lastPictureEnd = -1;
    std::string m_bytes; // appended to byte by byte: cheaper than a QByteArray
    QString m_out;
};

} // namespace

QString scanPageText(QByteArrayView bytes)
{
    // Plain text: CR LF is replaced first so it gives one U+2029 rather than two; a lone CR or LF
    // then gives one as well.
    if (!bytes.startsWith("{\\rtf")) {
        QString text = cp932::toUnicode(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
        text.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
        return text;
    }
    Scanner scanner(bytes);
    return scanner.run();
}

} // namespace kelp::richtext
