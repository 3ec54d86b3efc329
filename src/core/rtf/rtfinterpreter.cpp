#include "core/rtf/rtfinterpreter.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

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

bool isBlank(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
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

void RtfInterpreter::endDestination(const RtfGroupState &closed, qsizetype end)
{
    switch (closed.dest) {
    case RtfDestination::FontTable:
        if (m_fontNumber >= 0) {
            // An entry without its ";".
            m_fonts.insert(m_fontNumber, {m_fontName.trimmed(), m_fontCharset});
            m_fontNumber = -1;
        }
        m_formats.clear();
        break;
    case RtfDestination::ColorTable:
        m_formats.clear();
        break;
    case RtfDestination::Picture:
        finishPicture(closed, end);
        break;
    case RtfDestination::ShapePicture:
        if (m_hasShapeImage) {
            m_hasShapeImage = false;
            insertPicture(m_shapeImage, m_shapePicture,
                m_tokens.data().sliced(closed.groupStart, end - closed.groupStart));
            m_lastImageGroupStart = closed.groupStart;
            m_lastImageGroupEnd = end;
        }
        break;
    case RtfDestination::NonShapePicture:
        // The fallback of the picture just read: kept with that picture's bytes so that it
        // is written back, not shown.
        if (m_lastImagePosition >= 0) {
            QTextCursor c(m_cursor.document());
            c.setPosition(m_lastImagePosition);
            c.setPosition(m_lastImagePosition + 1, QTextCursor::KeepAnchor);
            QTextCharFormat f = c.charFormat();
            const qsizetype start = m_lastImageGroupStart;
            f.setProperty(
                OriginalPictureGroup, m_tokens.data().sliced(start, end - start).toByteArray());
            c.setCharFormat(f);
            m_lastImageGroupEnd = end;
        }
        break;
    case RtfDestination::Object:
        --m_openObjects;
        finishObject(closed, end);
        break;
    case RtfDestination::Pn:
        m_state.para.pn = closed.para.pn;
        m_state.para.pnActive = true;
        break;
    case RtfDestination::PnTextBefore:
        m_state.para.pn.before = m_destText;
        break;
    case RtfDestination::PnTextAfter:
        m_state.para.pn.after = m_destText;
        break;
    case RtfDestination::LevelText:
        // The first character is the length of the rest.
        m_level.text = m_destText.mid(1);
        if (m_level.text.endsWith(QLatin1Char(';')))
            m_level.text.chop(1);
        break;
    case RtfDestination::ListLevel:
        m_listLevels.append(m_level);
        break;
    case RtfDestination::List:
        m_lists.addList(m_listId, m_listLevels);
        break;
    case RtfDestination::ListOverride:
        m_lists.addOverride(m_overrideLs, m_overrideListId);
        break;
    default:
        break;
    }
}

void RtfInterpreter::enterSkip(RtfDestination dest)
{
    flushBytes();
    if (m_stack.empty() && m_overflow == 0)
        return;
    m_skipDepth = 1;
    if (m_overflow == 0) {
        m_state.dest = dest;
        m_state.ownsDestination = true;
    }
}

void RtfInterpreter::skipToken(const RtfToken &t)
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

int RtfInterpreter::codePage() const
{
    int cp = 0;
    if (m_state.dest == RtfDestination::FontTable) {
        // A symbol font's name is ordinary text.
        cp = codePageForCharset(m_fontCharset);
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
        const auto it = m_fonts.constFind(font);
        if (it != m_fonts.constEnd())
            cp = codePageForCharset(it->charset);
    }
    return cp != 0 ? cp : m_ansiCodePage;
}

void RtfInterpreter::flushBytes()
{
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
        for (const QChar c : s) {
            if (c == u';') {
                if (m_fontNumber >= 0)
                    m_fonts.insert(m_fontNumber, {m_fontName.trimmed(), m_fontCharset});
                m_fontNumber = -1;
                m_fontName.clear();
            } else if (m_fontName.size() < 256) {
                m_fontName.append(c);
            }
        }
        break;
    case RtfDestination::ColorTable:
        for (const QChar c : s) {
            if (c != u';')
                continue;
            // An entry without components is the automatic colour.
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.append(QColor());
            else
                m_colors.append(
                    QColor(qBound(0, m_red, 255), qBound(0, m_green, 255), qBound(0, m_blue, 255)));
            m_red = m_green = m_blue = -1;
        }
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
    flushBytes();
    const RtfKeyword *k = findRtfKeyword(t.text);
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
            enterSkip();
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
        enterSkip();
        return;
    }
    const int value = t.hasParam ? t.param : k->defaultParam;
    const bool on = k->kind != RtfKeyKind::Toggle || !t.hasParam || t.param != 0;
    RtfCharState &chr = m_state.chr;
    RtfParaState &para = m_state.para;
    const RtfDestination dest = m_state.dest;

    if (k->kind == RtfKeyKind::Symbol) {
        emitChar(char16_t(k->defaultParam));
        return;
    }

    switch (k->key) {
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
        if (dest == RtfDestination::FontTable)
            m_fontCharset = value;
        break;
    case RtfKey::Red:
        m_red = value;
        break;
    case RtfKey::Green:
        m_green = value;
        break;
    case RtfKey::Blue:
        m_blue = value;
        break;

    case RtfKey::Plain: {
        const int field = chr.field;
        chr = RtfCharState();
        chr.field = field;
        break;
    }
    case RtfKey::Font:
        if (dest == RtfDestination::FontTable) {
            m_fontNumber = value;
            m_fontCharset = -1;
            m_fontName.clear();
        } else if (dest == RtfDestination::Pn) {
            para.pn.font = value;
        } else {
            chr.font = value;
        }
        break;
    case RtfKey::Pard: {
        para = RtfParaState();
        break;
    }
    case RtfKey::Par:
    case RtfKey::Sect:
        if (dest == RtfDestination::Text)
            endParagraph();
        break;
    case RtfKey::Line:
        emitChar(QChar::LineSeparator);
        break;
    case RtfKey::Tab:
        emitChar(u'\t');
        break;
    case RtfKey::Page:
        if (dest == RtfDestination::Text)
            pageBreak();
        break;
    case RtfKey::ListIndex:
        if (dest == RtfDestination::ListOverride)
            m_overrideLs = value;
        else
            para.listOverride = qMax(0, value);
        break;
    case RtfKey::Cell:
        endCell(qMax(1, para.depth() > 1 ? 1 : para.depth()));
        break;
    case RtfKey::NestCell:
        endCell(qMax(2, para.depth()));
        break;
    case RtfKey::Row:
        endRow(1);
        break;
    case RtfKey::NestRow:
        endRow(qMax(2, para.depth()));
        break;
    case RtfKey::Trowd:
        m_tables.startRowDefinition();
        break;
    case RtfKey::Cellx:
        m_tables.addCellEdge(value);
        break;
    case RtfKey::Trgaph:
        m_tables.setGap(value);
        break;
    case RtfKey::CellMergeFirst:
        m_tables.setCellMerge(RtfTableBuilder::MergeFirst);
        break;
    case RtfKey::CellMerged:
        m_tables.setCellMerge(RtfTableBuilder::Merged);
        break;
    case RtfKey::CellVMergeFirst:
        m_tables.setCellMerge(RtfTableBuilder::VMergeFirst);
        break;
    case RtfKey::CellVMerged:
        m_tables.setCellMerge(RtfTableBuilder::VMerged);
        break;

    case RtfKey::ListId:
        if (dest == RtfDestination::List)
            m_listId = value;
        else if (dest == RtfDestination::ListOverride)
            m_overrideListId = value;
        break;
    case RtfKey::LevelNfc:
        m_level.nfc = value;
        break;
    case RtfKey::LevelStartAt:
        m_level.start = value;
        break;

    case RtfKey::ObjWidth:
        m_objectWidth = qBound(0, value, 1 << 22);
        break;
    case RtfKey::ObjHeight:
        m_objectHeight = qBound(0, value, 1 << 22);
        break;
    default:
        // Formatting words act on the group's state; picture words on the picture being
        // read (outside a picture they change nothing shown).
        if (!chr.apply(k->key, value, on) && !para.apply(k->key, value, on))
            m_picture.apply(k->key, value);
        break;
    }
}

void RtfInterpreter::destination(const RtfKeyword &k, const RtfToken &)
{
    if (m_stack.empty())
        return;
    auto own = [this](RtfDestination d) {
        flushRun();
        m_state.dest = d;
        m_state.ownsDestination = true;
    };
    switch (k.key) {
    case RtfKey::Rtf:
        break;
    case RtfKey::FontTable:
        own(RtfDestination::FontTable);
        m_fontNumber = -1;
        m_fontName.clear();
        break;
    case RtfKey::ColorTable:
        own(RtfDestination::ColorTable);
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        break;
    case RtfKey::Pict:
        own(RtfDestination::Picture);
        m_picture = RtfPicture();
        m_hex = RtfHexCollector();
        break;
    case RtfKey::ShpPict:
        own(RtfDestination::ShapePicture);
        m_hasShapeImage = false;
        break;
    case RtfKey::NonShpPict:
        // Skipped when it is the fallback of the picture just before it; read otherwise
        // (some writers give only this form).
        if (m_lastImageGroupEnd >= 0 && m_lastImageGroupEnd <= m_state.groupStart
            && isBlank(m_tokens.data().sliced(
                m_lastImageGroupEnd, m_state.groupStart - m_lastImageGroupEnd)))
            enterSkip(RtfDestination::NonShapePicture);
        break;
    case RtfKey::Object:
        own(RtfDestination::Object);
        ++m_openObjects;
        m_objectImagePosition = -1;
        m_objectWidth = m_objectHeight = 0;
        break;
    case RtfKey::Result:
        if (m_state.dest == RtfDestination::Object) {
            m_state.dest = RtfDestination::Text;
            m_state.ownsDestination = false;
        } else {
            enterSkip();
        }
        break;
    case RtfKey::Field:
        if (m_fields.size() < 100000) {
            m_fields.append(QString());
            m_state.field = int(m_fields.size() - 1);
        }
        break;
    case RtfKey::FieldInst:
        own(RtfDestination::FieldInstruction);
        break;
    case RtfKey::FieldResult:
        m_state.dest = RtfDestination::Text;
        m_state.chr.field = m_state.field;
        break;
    case RtfKey::Pn:
        own(RtfDestination::Pn);
        m_state.para.pn = RtfPnState();
        break;
    case RtfKey::PnTextBefore:
        own(RtfDestination::PnTextBefore);
        m_destText.clear();
        break;
    case RtfKey::PnTextAfter:
        own(RtfDestination::PnTextAfter);
        m_destText.clear();
        break;
    case RtfKey::ListTable:
        own(RtfDestination::ListTable);
        break;
    case RtfKey::List:
        own(RtfDestination::List);
        m_listLevels.clear();
        m_listId = 0;
        break;
    case RtfKey::ListLevel:
        own(RtfDestination::ListLevel);
        m_level = RtfListBuilder::Level();
        break;
    case RtfKey::LevelText:
        own(RtfDestination::LevelText);
        m_destText.clear();
        break;
    case RtfKey::ListOverrideTable:
        own(RtfDestination::ListOverrideTable);
        break;
    case RtfKey::ListOverride:
        own(RtfDestination::ListOverride);
        m_overrideLs = m_overrideListId = 0;
        break;
    case RtfKey::NestTableProps:
        // Holds the row definition of a nested row: read as ordinary words.
        break;
    default:
        // Stylesheet, information, headers, footnotes, \pntext, \listtext, \objdata...:
        // nothing of them is shown on a page.
        enterSkip();
        break;
    }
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

void RtfInterpreter::endCell(int depth)
{
    flushRun();
    const bool pending = m_pendingBlock;
    m_pendingBlock = false;
    if (m_tables.prepare(m_cursor, depth))
        m_blockFormatKnown = false;
    // A "\par" just before "\cell" ends the cell's last paragraph, as at the end of a page.
    if (!pending)
        applyBlockFormat();
    m_tables.endCell();
    m_blockEnded = true;
}

void RtfInterpreter::endRow(int depth)
{
    flushRun();
    // A row that had no cell still makes its table; the row's last cell is left as it is.
    if (m_tables.prepare(m_cursor, depth, m_tables.depth() < depth))
        m_blockFormatKnown = false;
    m_pendingBlock = false;
    m_tables.endRow();
    m_blockEnded = true;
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
    const auto font = m_fonts.constFind(fontNumber);
    if (font != m_fonts.constEnd()) {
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
    if (s.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(s.vertical);
    if (s.baselineShift != 0) {
        f.setProperty(BaselineShift, s.baselineShift);
        f.setBaselineOffset(s.baselineShift * 100.0 / s.sizeHalfPoints);
    }
    if (s.foreground >= 0 && s.foreground < m_colors.size() && m_colors.at(s.foreground).isValid())
        f.setForeground(m_colors.at(s.foreground));
    if (s.background >= 0 && s.background < m_colors.size() && m_colors.at(s.background).isValid())
        f.setBackground(m_colors.at(s.background));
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

void RtfInterpreter::finishPicture(const RtfGroupState &closed, qsizetype end)
{
    QImage image = decodeRtfPicture(m_picture);
    const QByteArrayView group = m_tokens.data().sliced(closed.groupStart, end - closed.groupStart);
    if (m_state.dest == RtfDestination::ShapePicture) {
        m_shapeImage = image;
        m_shapePicture = m_picture;
        m_hasShapeImage = true;
    } else if (m_state.dest == RtfDestination::Text) {
        insertPicture(image, m_picture, group);
        m_lastImageGroupStart = closed.groupStart;
        m_lastImageGroupEnd = end;
    }
    m_picture.data.clear();
    m_picture.data.squeeze();
}

void RtfInterpreter::insertPicture(const QImage &decoded, const RtfPicture &picture,
    QByteArrayView group, QByteArrayView objectGroup)
{
    QSizeF size = rtfPictureDisplaySize(picture, decoded.size());
    if (size.width() <= 0 || size.height() <= 0)
        size = QSizeF(32, 32);
    QUrl name;
    name.setScheme(QString::fromLatin1(PictureResourceScheme));
    const qint64 pixels = qint64(decoded.width()) * decoded.height();
    if (decoded.isNull() || m_pixelBudget < pixels) {
        // What cannot be decoded (or no longer fits the page's picture budget) still takes
        // its place on the page, as an empty frame the size of the picture, and keeps its
        // bytes. All such pictures share one small frame image, scaled to their size.
        name.setPath(QStringLiteral("empty"));
        if (!m_hasEmptyFrame) {
            QImage frame(16, 16, QImage::Format_RGB32);
            frame.fill(Qt::white);
            QPainter painter(&frame);
            painter.setPen(Qt::gray);
            painter.drawRect(0, 0, 15, 15);
            painter.end();
            m_cursor.document()->addResource(QTextDocument::ImageResource, name, frame);
            m_hasEmptyFrame = true;
        }
    } else {
        m_pixelBudget -= pixels;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(group.isEmpty() ? objectGroup : group);
        name.setPath(QString::fromLatin1(hash.result().toHex()));
        m_cursor.document()->addResource(QTextDocument::ImageResource, name, decoded);
    }

    flushRun();
    prepareBlock();
    QTextImageFormat f;
    f.setName(name.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    f.setProperty(OriginalPictureSize, size);
    if (!group.isEmpty())
        f.setProperty(OriginalPictureGroup, group.toByteArray());
    m_lastImagePosition = m_cursor.position();
    m_cursor.insertImage(f);
    if (m_objectImagePosition < 0 && m_openObjects > 0)
        m_objectImagePosition = m_lastImagePosition;
}

void RtfInterpreter::finishObject(const RtfGroupState &closed, qsizetype end)
{
    const QByteArray group
        = m_tokens.data().sliced(closed.groupStart, end - closed.groupStart).toByteArray();
    if (m_objectImagePosition < 0) {
        // No result picture: show a frame of the object's size.
        RtfPicture none;
        none.goalW = m_objectWidth;
        none.goalH = m_objectHeight;
        insertPicture(QImage(), none, {}, group);
        m_objectImagePosition = m_lastImagePosition;
    }
    QTextCursor c(m_cursor.document());
    c.setPosition(m_objectImagePosition);
    c.setPosition(m_objectImagePosition + 1, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat();
    f.setProperty(OriginalObjectGroup, group);
    c.setCharFormat(f);
    m_objectImagePosition = -1;
    m_lastImageGroupEnd = end;
    m_lastImageGroupStart = closed.groupStart;
}

} // namespace kelp::richtext
