#include "core/rtf/rtfinterpreter.h"

#include <utility>

#include <QTextBlock>
#include <QTextDocument>

#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfcodepage.h"
#include "core/rtf/rtfkeywords.h"

namespace kelp::richtext {

namespace {

// Twips (1/1440 inch) to the pixels at 96 dpi that every length of the document uses.
qreal px(int twips)
{
    return twips / 15.0;
}

QString hyperlinkTarget(const QString &instruction)
{
    const QString t = instruction.trimmed();
    if (!t.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    const qsizetype open = t.indexOf(QLatin1Char('"'));
    if (open < 0)
        return t.mid(9).trimmed();
    const qsizetype close = t.indexOf(QLatin1Char('"'), open + 1);
    return t.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

} // namespace

RtfInterpreter::RtfInterpreter(QTextCursor cursor, QByteArrayView rtf)
    : m_tokens(rtf), m_cursor(std::move(cursor))
{
    m_stack.reserve(64);
    m_tables.setRowsAhead([this](int limit) {
        return tableRowsAhead(
            m_tokens.data().sliced(m_tokens.position()), limit, RtfTableBuilder::kMaxColumns);
    });
}

QTextCursor RtfInterpreter::run()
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
            flushBytes();
            groupStart(t.offset);
            break;
        case RtfToken::GroupEnd:
            flushBytes();
            groupEnd(t.offset + 1);
            break;
        case RtfToken::ControlWord:
            controlWord(t);
            break;
        case RtfToken::ControlSymbol:
            controlSymbol(t.symbol);
            break;
        case RtfToken::HexByte:
            hexByte(t.symbol);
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
    // Groups left open by a truncated page still end, so that their pictures and fields
    // are kept.
    flushBytes();
    const bool cutShort = !m_ended;
    const RtfParaState endPara = m_state.para;
    const RtfCharState endChr = m_state.chr;
    const qsizetype end = m_tokens.position();
    m_skipDepth = 0;
    while (m_overflow > 0 || !m_stack.empty())
        groupEnd(end);
    flushRun();
    // A last paragraph without its \par (foreign pages often end so) has the format in force
    // where the page ends, not that of the state outside the document's group.
    if (cutShort) {
        m_state.para = endPara;
        m_state.chr = endChr;
    } else {
        m_state.para = m_endPara;
        m_state.chr = m_endChr;
    }
    if (!m_pendingBlock && !m_blockEnded)
        applyBlockFormat();
    m_tables.finish();
    return m_cursor;
}

void RtfInterpreter::groupStart(qsizetype offset)
{
    if (m_stack.size() >= size_t(kMaxDepth)) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_state);
    m_state.skipLeft = 0;
    m_state.groupStart = offset;
    m_state.ownsDestination = false;
}

void RtfInterpreter::groupEnd(qsizetype end)
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.empty())
        return; // a stray closing brace
    flushBytes();
    const RtfGroupState closed = m_state;
    // Text keeps its own format; only what the group changed goes back.
    if (closed.chr != m_stack.back().chr || closed.dest != m_stack.back().dest)
        flushRun();
    m_state = std::move(m_stack.back());
    m_stack.pop_back();
    m_state.skipLeft = 0;
    if (closed.ownsDestination)
        endDestination(closed, end);
    if (m_stack.empty()) {
        m_ended = true;
        m_endPara = closed.para;
        m_endChr = closed.chr;
    }
}

int RtfInterpreter::codePage() const
{
    int cp = 0;
    if (m_state.dest == RtfDestination::FontTable) {
        // A symbol font's name is ordinary text.
        cp = codePageForCharset(m_fontsColors.pendingCharset());
        if (cp == CodePageSymbol)
            cp = 0;
    } else {
        int font = m_state.chr.font < 0 ? m_defaultFont : m_state.chr.font;
        // Numbering text is in the numbering's font (a bullet's Wingdings or Symbol), not
        // in the paragraph's.
        const bool numberText = m_state.dest == RtfDestination::PnTextBefore
            || m_state.dest == RtfDestination::PnTextAfter;
        if (numberText && m_state.para.pn.font >= 0)
            font = m_state.para.pn.font;
        if (const auto *f = m_fontsColors.font(font))
            cp = codePageForCharset(f->charset);
    }
    return cp != 0 ? cp : m_ansiCodePage;
}

void RtfInterpreter::flushBytes()
{
    if (m_highSurrogate != 0)
        endSurrogate();
    if (m_bytes.isEmpty())
        return;
    const QString s = decodeCodePage(m_bytes, codePage());
    m_bytes.clear();
    emitText(s);
}

void RtfInterpreter::emitChar(char16_t c)
{
    flushBytes();
    const QChar ch(c);
    emitText(QStringView(&ch, 1));
}

void RtfInterpreter::emitText(QStringView s)
{
    switch (m_state.dest) {
    case RtfDestination::Text:
        emitDocumentText(s);
        break;
    case RtfDestination::FontTable:
        m_fontsColors.addFontText(s);
        break;
    case RtfDestination::ColorTable:
        m_fontsColors.addColorText(s);
        break;
    case RtfDestination::FieldInstruction:
        if (m_state.field >= 0 && m_state.field < m_fields.size()
            && m_fields[m_state.field].size() < 4096)
            m_fields[m_state.field].append(s);
        break;
    case RtfDestination::PnTextBefore:
    case RtfDestination::PnTextAfter:
    case RtfDestination::LevelText:
        if (m_destText.size() < 256)
            m_destText.append(s);
        break;
    default:
        break;
    }
}

void RtfInterpreter::emitDocumentText(QStringView s)
{
    if (m_stack.empty())
        return; // outside the document's group
    if (!m_run.isEmpty() && m_runState != m_state.chr)
        flushRun();
    m_runState = m_state.chr;
    qsizetype from = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x20 || c == u'\t')
            continue;
        m_run.append(s.sliced(from, i - from));
        from = i + 1;
        // A form feed, as document assembly puts between pages, is a page break; other
        // control characters have no place in a page.
        if (c == 0x0C)
            pageBreak();
    }
    m_run.append(s.sliced(from));
}

void RtfInterpreter::flushRun()
{
    if (m_run.isEmpty())
        return;
    prepareBlock();
    if (m_runState.hidden) {
        const QString hidden = std::exchange(m_run, QString());
        insertHiddenText(hidden, charFormat(m_runState));
        return;
    }
    m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
}

void RtfInterpreter::text(QByteArrayView bytes)
{
    if (m_state.skipLeft > 0) {
        const qsizetype n = qMin<qsizetype>(m_state.skipLeft, bytes.size());
        m_state.skipLeft -= int(n);
        bytes = bytes.sliced(n);
        if (bytes.isEmpty())
            return;
    }
    switch (m_state.dest) {
    case RtfDestination::Picture:
        m_hex.add(bytes, m_picture.data);
        return;
    case RtfDestination::Text:
    case RtfDestination::FontTable:
    case RtfDestination::ColorTable:
    case RtfDestination::FieldInstruction:
    case RtfDestination::PnTextBefore:
    case RtfDestination::PnTextAfter:
    case RtfDestination::LevelText:
        m_bytes.append(bytes);
        return;
    default:
        return;
    }
}

void RtfInterpreter::hexByte(char byte)
{
    if (m_state.skipLeft > 0) {
        --m_state.skipLeft;
        return;
    }
    if (m_state.dest == RtfDestination::Picture)
        return;
    m_bytes.append(byte);
}

void RtfInterpreter::controlSymbol(char c)
{
    if (m_state.skipLeft > 0 && c != '*') {
        --m_state.skipLeft;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (m_state.dest != RtfDestination::Picture)
            m_bytes.append(c);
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
    case '\n':
        flushBytes();
        if (m_state.dest == RtfDestination::Text)
            endParagraph();
        break;
    case '*':
        flushBytes();
        m_star = true;
        break;
    default:
        break;
    }
}

void RtfInterpreter::controlWord(const RtfToken &t)
{
    const RtfKeyword *k = findRtfKeyword(t.text);
    // The low half of a surrogate pair finds its high half still waiting.
    if (!k || k->key != RtfKey::U || !m_bytes.isEmpty())
        flushBytes();
    const bool star = m_star;
    m_star = false;
    if (k && k->key == RtfKey::Bin) {
        // Binary data is stepped over whatever the destination; only a picture keeps it.
        const QByteArrayView data = m_tokens.readBinary(t.hasParam ? t.param : 0);
        if (m_state.skipLeft > 0)
            --m_state.skipLeft;
        else if (m_state.dest == RtfDestination::Picture)
            m_picture.data.append(data.data(), data.size());
        return;
    }
    if (m_state.skipLeft > 0) {
        --m_state.skipLeft;
        return;
    }
    if (!k) {
        if (star)
            unknownDestination(t.text);
        return;
    }
    if (k->kind == RtfKeyKind::Destination) {
        // Past the depth limit, destinations are not read: their state could not be
        // restored.
        if (m_overflow > 0)
            enterSkip();
        else
            destination(*k, t);
        return;
    }
    if (star) {
        unknownDestination(t.text);
        return;
    }
    if (k->kind == RtfKeyKind::Symbol) {
        emitChar(char16_t(k->defaultParam));
        return;
    }
    if (k->key == RtfKey::RowPadding || k->key == RtfKey::RowPaddingUnit) {
        // The side is the word's; the value its parameter.
        const int v = t.hasParam ? t.param : 0;
        if (k->key == RtfKey::RowPadding)
            m_tables.setRowPadding(k->defaultParam, v);
        else
            m_tables.setRowPaddingUnit(k->defaultParam, v);
        return;
    }
    const int value = t.hasParam ? t.param : k->defaultParam;
    const bool on = k->kind != RtfKeyKind::Toggle || !t.hasParam || t.param != 0;
    // Each kind of word has its own handler; the first that knows the word takes it.
    // Picture words act on the picture being read (outside a picture they change nothing
    // shown).
    if (!documentWord(k->key, t, value) && !characterWord(k->key, value, on)
        && !paragraphWord(k->key, value, on) && !tableWord(k->key, value)
        && !listWord(k->key, value) && !objectWord(k->key, value))
        m_picture.apply(k->key, value);
}

// ---- Document building ----

void RtfInterpreter::prepareBlock()
{
    m_blockEnded = false;
    if (m_tables.prepare(m_cursor, m_state.para.depth())) {
        // A new cell, or the block after a table, is a fresh paragraph already.
        m_pendingBlock = false;
        m_blockFormatKnown = false;
    }
    if (m_pendingBlock) {
        m_pendingBlock = false;
        // Most paragraphs have the format of the one before: made with it, they need no
        // second format change when they end.
        m_cursor.insertBlock(m_appliedBlockFormat, m_appliedBlockCharFormat);
        m_blockFormatKnown = true;
    }
    if (m_pendingPageBreak) {
        m_pendingPageBreak = false;
        m_blockPageBreak = true;
    }
}

void RtfInterpreter::applyBlockFormat()
{
    const QTextBlockFormat f = blockFormat(m_state.para);
    const QTextCharFormat cf = charFormat(m_state.chr);
    if (!m_blockFormatKnown || f != m_appliedBlockFormat)
        m_cursor.setBlockFormat(f);
    if (!m_blockFormatKnown || cf != m_appliedBlockCharFormat)
        m_cursor.setBlockCharFormat(cf);
    m_appliedBlockFormat = f;
    m_appliedBlockCharFormat = cf;
    m_blockFormatKnown = true;
    m_blockPageBreak = false;
    m_lists.apply(m_cursor, m_state.para);
    // A list paragraph's label is drawn in its hanging indent and its text at the left
    // indent, as word processors draw them (Qt draws the label left of the first line): the
    // first line starts at the left indent, and the indent as written is kept.
    if (m_cursor.block().textList() && f.textIndent() < 0) {
        QTextBlockFormat hanging;
        hanging.setProperty(ListFirstIndent, f.textIndent());
        hanging.setTextIndent(0);
        m_cursor.mergeBlockFormat(hanging); // merged: the block stays in its list
        m_appliedBlockFormat.merge(hanging);
    }
    // A list label is drawn in the block's character format; it takes the colour of the
    // paragraph's first character, as word processors draw it.
    const QTextBlock block = m_cursor.block();
    if (block.textList() && block.begin() != block.end()) {
        const QTextCharFormat first = block.begin().fragment().charFormat();
        if (first.foreground() != cf.foreground()) {
            QTextCharFormat label = cf;
            if (first.hasProperty(QTextFormat::ForegroundBrush))
                label.setForeground(first.foreground());
            else
                label.clearForeground();
            m_cursor.setBlockCharFormat(label);
            m_appliedBlockCharFormat = label;
        }
    }
}

void RtfInterpreter::endParagraph()
{
    flushRun();
    prepareBlock();
    applyBlockFormat();
    m_pendingBlock = true;
}

void RtfInterpreter::pageBreak()
{
    flushRun();
    if (!m_pendingBlock)
        endParagraph();
    m_pendingPageBreak = true;
}

QTextBlockFormat RtfInterpreter::blockFormat(const RtfParaState &p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    if (p.leftIndent != 0)
        f.setLeftMargin(px(p.leftIndent));
    if (p.rightIndent != 0)
        f.setRightMargin(px(p.rightIndent));
    if (p.firstIndent != 0)
        f.setTextIndent(px(p.firstIndent));
    if (p.spaceBefore != 0)
        f.setTopMargin(px(p.spaceBefore));
    if (p.spaceAfter != 0)
        f.setBottomMargin(px(p.spaceAfter));
    if (p.lineSpacing < 0)
        f.setLineHeight(px(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    else if (p.lineMultiple && p.lineSpacing > 0 && p.lineSpacing != 240)
        f.setLineHeight(p.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (!p.lineMultiple && p.lineSpacing > 0)
        f.setLineHeight(px(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    if (!p.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const QTextOption::Tab &t : p.tabs)
            tabs.append(QTextOption::Tab(px(int(t.position)), t.type, t.delimiter));
        f.setTabPositions(tabs);
        if (!p.tabLeaders.isEmpty())
            f.setProperty(TabLeaders, p.tabLeaders);
    }
    if (m_blockPageBreak || p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

QTextCharFormat RtfInterpreter::charFormat(const RtfCharState &s)
{
    for (const auto &[state, format] : m_formats)
        if (state == s)
            return format;
    QTextCharFormat f;
    const int fontNumber = s.font < 0 ? m_defaultFont : s.font;
    if (const auto *font = m_fontsColors.font(fontNumber)) {
        if (!font->name.isEmpty()) {
            f.setFontFamilies({font->name});
        }
        if (font->charset >= 0)
            f.setProperty(FontCharset, font->charset);
    }
    f.setFontPointSize(s.sizeHalfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(s.underline);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.underlineKind != 0)
        f.setProperty(UnderlineKindProperty, int(s.underlineKind));
    if (s.caps != QFont::MixedCase)
        f.setFontCapitalization(s.caps);
    if (s.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(s.vertical);
    if (s.baselineShift != 0) {
        f.setProperty(BaselineShift, s.baselineShift);
        f.setBaselineOffset(s.baselineShift * 100.0 / s.sizeHalfPoints);
    }
    if (const QColor c = m_fontsColors.color(s.foreground); c.isValid())
        f.setForeground(c);
    if (const QColor c = m_fontsColors.color(s.background); c.isValid())
        f.setBackground(c);
    if (s.field >= 0 && s.field < m_fields.size()) {
        const QString instruction = m_fields.at(s.field).trimmed();
        f.setProperty(FieldInstruction, instruction);
        const QString target = hyperlinkTarget(instruction);
        if (!target.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(target);
        }
    }
    // A page switches among a few formats; keep the last ones made.
    if (m_formats.size() >= 16)
        m_formats.erase(m_formats.begin());
    m_formats.emplace_back(s, f);
    return f;
}

} // namespace kelp::richtext
