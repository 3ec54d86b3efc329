/*
 * Handles the groups whose content is not page text. destination runs when a group's first control
 * word is read: it sets the group's destination and resets whatever collector that destination
 * fills. endDestination runs with the closed group's state and the offset just past its brace, and
 * hands the collected data on to font, colour and list tables, pictures, objects or numbering
 * text. Groups with nothing to show are stepped over by enterSkip and skipToken, which count
 * braces. A kept group is stepped over the same way while keptToken gathers its visible text;
 * finishKeptGroup then puts its raw bytes on the page inside an image marker. Pictures and objects
 * become image characters that carry their original group bytes so that they can be written back.
 */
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
#include "core/rtf/rtfmarkers.h"

// Destinations: groups whose content is something other than page text (tables of fonts,
// colours and lists, pictures, objects, fields, numbering text), and groups skipped or
// kept whole.

namespace kelp::richtext {

namespace {

// Empty input counts as blank.
bool isBlank(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
}

} // namespace

void RtfInterpreter::destination(const RtfKeyword &k, const RtfToken &)
{
    // Before the outermost group opens there is no group state to change.
    if (m_stack.empty())
        return;
    // Text gathered so far is flushed under the old destination first; ownsDestination marks that
    // this group, not its parent, chose the destination.
    auto own = [this](RtfDestination d) {
        flushRun();
        m_state.dest = d;
        m_state.ownsDestination = true;
    };
    switch (k.key) {
    // \rtf leaves the current destination as it is.
    case RtfKey::Rtf:
        break;
    case RtfKey::FontTable:
        own(RtfDestination::FontTable);
        m_fontsColors.startFontTable();
        break;
    case RtfKey::ColorTable:
        own(RtfDestination::ColorTable);
        m_fontsColors.startColorTable();
        break;
    case RtfKey::Pict:
        own(RtfDestination::Picture);
        // Both collectors start empty so that bytes of an earlier \pict cannot mix into this one.
        m_picture = RtfPicture();
        m_hex = RtfHexCollector();
        break;
    case RtfKey::ShpPict:
        own(RtfDestination::ShapePicture);
        // Set again by finishPicture when the \pict inside this group ends.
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
        // The count of open objects tells insertPicture that an image belongs to an object;
        // position -1 means the object has no result picture yet.
        ++m_openObjects;
        m_objectImagePosition = -1;
        m_objectWidth = m_objectHeight = 0;
        break;
    case RtfKey::Result:
        // \result inside an object turns its content back into page text so that its picture is
        // inserted; the group stops owning a destination of its own.
        if (m_state.dest == RtfDestination::Object) {
            m_state.dest = RtfDestination::Text;
            m_state.ownsDestination = false;
        } else {
            // \result anywhere else is stepped over.
            enterSkip();
        }
        break;
    case RtfKey::Field:
        // At most 100000 fields are numbered; past that, a field keeps the number of the field
        // before it.
        if (m_fields.size() < 100000) {
            m_fields.append(QString());
            m_state.field = int(m_fields.size() - 1);
        }
        break;
    case RtfKey::FieldInst:
        own(RtfDestination::FieldInstruction);
        break;
    case RtfKey::FieldResult:
        // The result is page text tagged with the field's index, so its characters carry the
        // field.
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
        m_lists.startList();
        break;
    case RtfKey::ListLevel:
        own(RtfDestination::ListLevel);
        m_lists.startLevel();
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
        m_lists.startOverride();
        break;
    case RtfKey::NestTableProps:
        // Holds the row definition of a nested row: read as ordinary words.
        break;
    case RtfKey::KeptDest:
        keepGroup(k.name);
        break;
    default:
        // Stylesheet, information, headers, footnotes, \pntext, \listtext, \objdata...:
        // nothing of them is shown on a page.
        enterSkip();
        break;
    }
}

// m_state is already the parent group's state here; closed is the group that ended and end is the
// offset just past its closing brace.
void RtfInterpreter::endDestination(const RtfGroupState &closed, qsizetype end)
{
    switch (closed.dest) {
    case RtfDestination::FontTable:
        m_fontsColors.endFontTable();
        // m_formats is cleared because the table just read may change what a font or colour number
        // stands for.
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
            // The whole \shppict group is kept with the picture read inside it, not just the
            // \pict.
            insertPicture(m_shapeImage, m_shapePicture,
                m_tokens.data().sliced(closed.groupStart, end - closed.groupStart));
            // The span is recorded so that a \nonshppict right after it is taken as its fallback.
            m_lastImageGroupStart = closed.groupStart;
            m_lastImageGroupEnd = end;
        }
        break;
    case RtfDestination::NonShapePicture:
        // The fallback of the picture just read: kept with that picture's bytes so that it
        // is written back, not shown.
        if (m_lastImagePosition >= 0) {
            // Selects the one image character the last picture became.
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
    case RtfDestination::Kept:
        finishKeptGroup(closed, end);
        break;
    case RtfDestination::Object:
        --m_openObjects;
        finishObject(closed, end);
        break;
    case RtfDestination::Pn:
        // Properties read inside {\*\pn ...} are copied up to the paragraph that holds the group.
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
        m_lists.level().text = m_destText.mid(1);
        if (m_lists.level().text.endsWith(QLatin1Char(';')))
            m_lists.level().text.chop(1);
        break;
    case RtfDestination::ListLevel:
        m_lists.endLevel();
        break;
    case RtfDestination::List:
        m_lists.endList();
        break;
    case RtfDestination::ListOverride:
        m_lists.endOverride();
        break;
    default:
        break;
    }
}

// Pending bytes are flushed first so that text read before the group keeps its place.
void RtfInterpreter::enterSkip(RtfDestination dest)
{
    flushBytes();
    if (m_stack.empty() && m_overflow == 0)
        return;
    // Depth 1 counts the group's own opening brace, which has already been read.
    m_skipDepth = 1;
    // With m_overflow nonzero only the skip depth is set, and the current state keeps its
    // destination.
    if (m_overflow == 0) {
        m_state.dest = dest;
        m_state.ownsDestination = true;
    }
}

void RtfInterpreter::skipToken(const RtfToken &t)
{
    // Tokens are handed to keptToken before the depth below changes; its group-end check relies on
    // that order.
    if (m_state.dest == RtfDestination::Kept)
        keptToken(t);
    switch (t.kind) {
    case RtfToken::GroupStart:
        ++m_skipDepth;
        break;
    case RtfToken::GroupEnd:
        // The depth returns to zero at the skipped group's own closing brace; groupEnd gets the
        // offset just past it.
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

void RtfInterpreter::unknownDestination(QByteArrayView word)
{
    // Another writer's construct within the text is kept; elsewhere (in a table of fonts,
    // in a picture) it has no place a page could show.
    keepGroup(word);
}

// ---- Kept groups ----

namespace {

// Groups within a kept group whose text is not what the group shows: shape properties,
// field instructions, pictures, the fallback result of a shape, numbering text.
bool isQuietWord(QByteArrayView w)
{
    // Looked up on each first word of a group inside a kept group; a linear scan of this short
    // list is enough.
    static const char *const words[] = {"sp", "sn", "sv", "shpinst", "shprslt", "fldinst", "pict",
        "shppict", "nonshppict", "pntext", "listtext", "fonttbl", "colortbl", "stylesheet", "info",
        "object", "objdata", "datafield", "bkmkstart", "bkmkend"};
    for (const char *q : words)
        if (w == q)
            return true;
    return false;
}

} // namespace

void RtfInterpreter::keepGroup(QByteArrayView word)
{
    // Only a group inside page text, with a group state and no overflow, is kept; every other
    // group is stepped over.
    if (m_state.dest != RtfDestination::Text || m_stack.empty() || m_overflow > 0) {
        enterSkip();
        return;
    }
    flushRun();
    // The word is cut to 32 bytes; it is only shown in the marker and stored as a property.
    m_keptWord = word.first(qMin<qsizetype>(word.size(), 32)).toByteArray();
    m_keptText.clear();
    m_keptBytes.clear();
    // The code page is taken at the group's start so that the bytes gathered are read the way the
    // text around the group is.
    m_keptCodePage = codePage();
    // -1 means the tokens are not inside a quiet subgroup.
    m_keptQuietDepth = -1;
    m_keptUnicodeSkip = 0;
    m_keptGroupOpened = false;
    enterSkip(RtfDestination::Kept);
}

// Gathers the text a kept group would show, for its marker; called for every token of
// the group while it is stepped over. The text is short and only shown, never stored.
void RtfInterpreter::keptToken(const RtfToken &t)
{
    // opened is true when the token just before was "{", so only the first word of a group can
    // make it quiet.
    const bool opened = m_keptGroupOpened;
    m_keptGroupOpened = t.kind == RtfToken::GroupStart;
    auto decode = [this] {
        // Text stops growing once it reaches 200 characters; the bytes are still cleared.
        if (!m_keptBytes.isEmpty() && m_keptText.size() < 200)
            m_keptText += decodeCodePage(m_keptBytes, m_keptCodePage);
        m_keptBytes.clear();
    };
    switch (t.kind) {
    case RtfToken::GroupEnd:
        // The depth is the one before skipToken counts this brace.
        if (m_keptQuietDepth == m_skipDepth)
            m_keptQuietDepth = -1;
        return;
    case RtfToken::ControlSymbol:
        // A "{\*" group is an optional destination, so its content is not what the group shows.
        if (t.symbol == '*' && opened && m_keptQuietDepth < 0)
            m_keptQuietDepth = m_skipDepth;
        return;
    case RtfToken::ControlWord:
        if (opened && m_keptQuietDepth < 0 && isQuietWord(t.text))
            m_keptQuietDepth = m_skipDepth;
        if (m_keptQuietDepth >= 0)
            return;
        if (t.text == "par" || t.text == "line" || t.text == "tab" || t.text == "cell") {
            decode();
            m_keptText += QLatin1Char(' ');
        } else if (t.text == "u" && t.hasParam) {
            decode();
            const int code = t.param < 0 ? t.param + 65536 : t.param;
            m_keptText += QChar(char16_t(code));
            m_keptUnicodeSkip = 1;
        }
        return;
    case RtfToken::HexByte:
        if (m_keptQuietDepth < 0 && m_keptUnicodeSkip-- <= 0 && m_keptBytes.size() < 400)
            m_keptBytes.append(t.symbol);
        return;
    case RtfToken::Text:
        if (m_keptQuietDepth < 0 && m_keptBytes.size() < 400) {
            QByteArrayView bytes = t.text;
            if (m_keptUnicodeSkip > 0) {
                // Drops the one fallback character at the start of a text run.
                bytes = bytes.sliced(1);
                m_keptUnicodeSkip = 0;
            }
            m_keptBytes.append(bytes.first(qMin<qsizetype>(bytes.size(), 400)));
        }
        return;
    default:
        return;
    }
}

void RtfInterpreter::finishKeptGroup(const RtfGroupState &closed, qsizetype end)
{
    if (!m_keptBytes.isEmpty() && m_keptText.size() < 200)
        m_keptText += decodeCodePage(m_keptBytes, m_keptCodePage);
    m_keptBytes.clear();
    const QByteArrayView group = m_tokens.data().sliced(closed.groupStart, end - closed.groupStart);
    // The marker carries the closed group's character formatting along with the group bytes.
    QTextCharFormat properties = charFormat(closed.chr);
    properties.setProperty(KeptGroup, group.toByteArray());
    properties.setProperty(KeptGroupWord, QString::fromLatin1(m_keptWord));

    // A shape that holds a picture shows the picture, read by an interpreter of its own.
    QImage image;
    QSizeF size;
    // Only a group that is a picture itself is read, never one that holds the shape again:
    // what the scratch interpreter reads can then hold no kept group to read in turn.
    const qsizetype pict = group.indexOf("{\\pict");
    static thread_local int scratchDepth = 0; // and, whatever the bytes, never deeper
    // A group that starts with "{\pict" at offset 0 is not searched; footnotes and annotations
    // always get a drawn marker.
    if (pict > 0 && scratchDepth == 0 && m_keptWord != "footnote" && m_keptWord != "annotation") {
        ++scratchDepth;
        const qsizetype open = pict;
        {
            // rtfGroupEnd gives the end of the \pict group that starts at open.
            const qsizetype close = rtfGroupEnd(group, open);
            QTextDocument scratch;
            QTextCursor cursor(&scratch);
            const QByteArray page
                = "{\\rtf1 " + group.sliced(open, close - open).toByteArray() + '}';
            RtfInterpreter(cursor, page).run();
            // Decremented at once, so that only the read above runs at depth one.
            --scratchDepth;
            // Stops at the first image character found in the scratch document.
            for (QTextBlock b = scratch.begin(); b.isValid() && image.isNull(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    if (!f.isImageFormat())
                        continue;
                    const QTextImageFormat i = f.toImageFormat();
                    image = scratch.resource(QTextDocument::ImageResource, QUrl(i.name()))
                                .value<QImage>();
                    size = QSizeF(i.width(), i.height());
                    break;
                }
        }
    }
    // A picture read this way counts against the same pixel budget as other pictures.
    const qint64 pixels = qint64(image.width()) * image.height();
    if (image.isNull() || pixels > m_pixelBudget || size.isEmpty()) {
        // With no image, an image over budget or an empty size, a marker drawn from the group's
        // word and text is shown at its own size.
        image = keptGroupMarker(m_keptWord, m_keptText);
        size = image.size();
    } else {
        m_pixelBudget -= pixels;
    }
    insertMarker(image, size, properties);
    m_keptWord.clear();
    m_keptText.clear();
}

void RtfInterpreter::insertMarker(
    const QImage &image, QSizeF size, const QTextCharFormat &properties)
{
    // The resource name comes from a hash of the pixels and the size, so identical markers share
    // one image resource.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(
        reinterpret_cast<const char *>(image.constBits()), qsizetype(image.sizeInBytes())));
    hash.addData(
        QByteArray(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height())));
    QUrl name;
    name.setScheme(QString::fromLatin1(PictureResourceScheme));
    name.setPath(QStringLiteral("marker-") + QString::fromLatin1(hash.result().toHex()));
    if (!m_cursor.document()->resource(QTextDocument::ImageResource, name).isValid())
        m_cursor.document()->addResource(QTextDocument::ImageResource, name, image);
    flushRun();
    prepareBlock();
    QTextImageFormat f;
    f.merge(properties);
    f.setName(name.toString());
    f.setWidth(size.width());
    f.setHeight(size.height());
    m_cursor.insertImage(f);
}

void RtfInterpreter::insertHiddenText(const QString &text, const QTextCharFormat &format)
{
    // Hidden text takes no room on the page; the marker only holds it at its place.
    static const QImage nothing = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::transparent);
        return i;
    }();
    QTextCharFormat properties = format;
    properties.setProperty(HiddenText, text);
    // A tiny width keeps the hidden text's marker from taking room in the line.
    insertMarker(nothing, QSizeF(0.01, 1), properties);
}

bool RtfInterpreter::objectWord(RtfKey key, int value)
{
    switch (key) {
    case RtfKey::ObjWidth:
        // Both sizes are clamped to 0..4194304 (1 << 22).
        m_objectWidth = qBound(0, value, 1 << 22);
        break;
    case RtfKey::ObjHeight:
        m_objectHeight = qBound(0, value, 1 << 22);
        break;
    default:
        return false;
    }
    return true;
}

void RtfInterpreter::finishPicture(const RtfGroupState &closed, qsizetype end)
{
    QImage image = decodeRtfPicture(m_picture);
    const QByteArrayView group = m_tokens.data().sliced(closed.groupStart, end - closed.groupStart);
    // m_state is the parent's: inside \shppict the image waits for the shape's end, in page text
    // it is inserted now, and in any other destination it is dropped.
    if (m_state.dest == RtfDestination::ShapePicture) {
        m_shapeImage = image;
        m_shapePicture = m_picture;
        m_hasShapeImage = true;
    } else if (m_state.dest == RtfDestination::Text) {
        insertPicture(image, m_picture, group);
        m_lastImageGroupStart = closed.groupStart;
        m_lastImageGroupEnd = end;
    }
    // Squeezed as well as cleared so that large picture data does not stay allocated.
    m_picture.data.clear();
    m_picture.data.squeeze();
}

void RtfInterpreter::insertPicture(const QImage &decoded, const RtfPicture &picture,
    QByteArrayView group, QByteArrayView objectGroup)
{
    // A zero or negative display size becomes 32 by 32.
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
        // The name comes from a hash of the group bytes (the object's bytes when there is no
        // picture group), so identical groups share one name.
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
    // Recorded before the insert, so it is the position of the image character itself.
    m_lastImagePosition = m_cursor.position();
    m_cursor.insertImage(f);
    // The first image inside an open object becomes that object's result.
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
        // An object without \objw and \objh gives a zero goal size, which insertPicture turns into
        // 32 by 32.
        none.goalW = m_objectWidth;
        none.goalH = m_objectHeight;
        insertPicture(QImage(), none, {}, group);
        m_objectImagePosition = m_lastImagePosition;
    }
    QTextCursor c(m_cursor.document());
    c.setPosition(m_objectImagePosition);
    c.setPosition(m_objectImagePosition + 1, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat();
    // The whole object group is stored on its image character so that the writer can give it back
    // unchanged.
    f.setProperty(OriginalObjectGroup, group);
    c.setCharFormat(f);
    m_objectImagePosition = -1;
    // The object counts as the last image group, so a \nonshppict right after it is taken as its
    // fallback.
    m_lastImageGroupEnd = end;
    m_lastImageGroupStart = closed.groupStart;
}

} // namespace kelp::richtext
