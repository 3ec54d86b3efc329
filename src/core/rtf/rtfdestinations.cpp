#include "core/rtf/rtfinterpreter.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "core/rtf/richtextformat.h"
#include "core/rtf/rtfkeywords.h"

// Destinations: groups whose content is something other than page text (tables of fonts,
// colours and lists, pictures, objects, fields, numbering text), and groups skipped or
// kept whole.

namespace kelp::richtext {

namespace {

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
        m_fontsColors.startFontTable();
        break;
    case RtfKey::ColorTable:
        own(RtfDestination::ColorTable);
        m_fontsColors.startColorTable();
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
    default:
        // Stylesheet, information, headers, footnotes, \pntext, \listtext, \objdata...:
        // nothing of them is shown on a page.
        enterSkip();
        break;
    }
}

void RtfInterpreter::endDestination(const RtfGroupState &closed, qsizetype end)
{
    switch (closed.dest) {
    case RtfDestination::FontTable:
        m_fontsColors.endFontTable();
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

void RtfInterpreter::unknownDestination()
{
    enterSkip();
}

bool RtfInterpreter::objectWord(RtfKey key, int value)
{
    switch (key) {
    case RtfKey::ObjWidth:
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
