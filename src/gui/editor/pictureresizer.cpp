/*
 * Lets the user resize an inline picture of a QTextEdit by dragging handles drawn around it. An
 * event filter on the editor's viewport turns left clicks into picture selection or the start of a
 * handle drag, mouse moves into a preview rectangle, and the release into a single change of the
 * picture's width and height. A child overlay of the viewport paints the dotted frame and handles
 * from pictureRect and handleRects, so painting and hit tests use the same geometry. m_position
 * holds the selected picture's document position (-1 for none) and m_dragHandle the handle being
 * dragged (-1 when idle); during a drag the frame comes from m_dragRect instead of the page
 * layout.
 */
#include "gui/editor/pictureresizer.h"

#include "core/page/embeddedobject.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextLayout>

namespace kelp::gui {

namespace {

// Side of each handle square in pixels; the press test widens it by 2 on every side, giving an 11
// pixel target.
constexpr int kHandle = 7;
// Smallest width and height a drag can give, so a picture cannot be dragged to nothing.
constexpr int kMinSide = 4;

// Gives a valid format only when the one character at position is the object replacement character
// carrying an image format; text, other objects and positions too close to the document end give
// an invalid format.
QTextImageFormat imageFormatAt(const QTextDocument *doc, int position)
{
    if (position < 0 || position + 1 >= doc->characterCount())
        return {};
    // QTextCursor needs a non-const document; this cursor only reads.
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    if (c.selectedText() != QString(QChar::ObjectReplacementCharacter))
        return {};
    // With the cursor at position + 1, charFormat is the format of the character just before it,
    // the picture itself.
    const QTextCharFormat f = c.charFormat();
    return f.isImageFormat() ? f.toImageFormat() : QTextImageFormat();
}

// Paints the handles over the page without taking its mouse.
class HandleOverlay : public QWidget
{
public:
    // Mouse-transparent so clicks fall through to the viewport and its event filter; no system
    // background so the page stays visible under the handles.
    HandleOverlay(QWidget *viewport, const PictureResizer *resizer)
        : QWidget(viewport), m_resizer(resizer)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("PictureHandles"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect r = m_resizer->pictureRect();
        if (r.isEmpty())
            return;
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Shrinking by one pixel keeps the 1 pixel outline inside r instead of one pixel past its
        // right and bottom.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        for (const QRect &h : m_resizer->handleRects())
            p.fillRect(h, Qt::white), p.drawRect(h.adjusted(0, 0, -1, -1));
    }

private:
    const PictureResizer *m_resizer;
};

} // namespace

PictureResizer::PictureResizer(QTextEdit *editor)
    : QObject(editor), m_editor(editor), m_overlay(new HandleOverlay(editor->viewport(), this))
{
    m_overlay->resize(editor->viewport()->size());
    m_overlay->show();
    editor->viewport()->installEventFilter(this);
    // Any change of the page or the caret away from the picture drops the handles.
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        // With no picture selected there is nothing to drop, and during a drag the handle state is
        // left as it is.
        if (m_position < 0 || m_dragHandle >= 0)
            return;
        const QTextCursor c = m_editor->textCursor();
        // The caret must select exactly the picture's one character: a picture at 12 needs the
        // selection 12 to 13.
        if (c.selectionStart() != m_position || c.selectionEnd() != m_position + 1)
            select(-1);
    });
    connect(editor->document(), &QTextDocument::contentsChanged, this, [this] {
        // Typing or deleting before the picture shifts it off m_position; once the character there
        // is no longer a picture the handles go.
        if (m_position >= 0 && !imageFormatAt(m_editor->document(), m_position).isValid())
            select(-1);
        m_overlay->update();
    });
    // rectAt subtracts the scroll offsets, so any scroll moves the frame and the overlay must
    // repaint.
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, m_overlay,
        qOverload<>(&QWidget::update));
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, m_overlay,
        qOverload<>(&QWidget::update));
}

// Builds the rectangle from the layout: x from the block's left plus the caret x at the picture,
// and the bottom on the line's baseline where an inline image sits. A width or height of zero or
// less falls back to the image resource's own size, or a square of the line height when no image
// is found.
QRect PictureResizer::rectAt(int position) const
{
    const QTextDocument *doc = m_editor->document();
    const QTextImageFormat f = imageFormatAt(doc, position);
    if (!f.isValid())
        return {};
    const QTextBlock block = doc->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!layout)
        return {};
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const QRectF blockRect = doc->documentLayout()->blockBoundingRect(block);
    QSizeF size(f.width(), f.height());
    if (size.width() <= 0 || size.height() <= 0) {
        const QVariant image = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        const QImage i = image.value<QImage>();
        size = i.isNull() ? QSizeF(line.height(), line.height()) : QSizeF(i.size());
    }
    const qreal x = blockRect.x() + line.cursorToX(inBlock);
    // Example: block at y 40, line y 0, ascent 14, picture 30 high gives bottom 54 and top 24; a
    // vertical scroll of 10 moves it to 14.
    const qreal bottom = blockRect.y() + line.y() + line.ascent();
    const QRectF r(x, bottom - size.height(), size.width(), size.height());
    return r.toAlignedRect().translated(
        -m_editor->horizontalScrollBar()->value(), -m_editor->verticalScrollBar()->value());
}

QRect PictureResizer::pictureRect() const
{
    // During a drag the preview rectangle is shown, not the picture's laid-out size.
    if (m_dragHandle >= 0)
        return m_dragRect;
    return m_position >= 0 ? rectAt(m_position) : QRect();
}

QList<QRect> PictureResizer::handleRects() const
{
    const QRect r = pictureRect();
    if (r.isEmpty())
        return {};
    // The order sets the handle index the drag code decodes: 0 to 3 corners clockwise from top
    // left, 4 to 7 edge middles top, right, bottom, left.
    const QPoint points[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
        QPoint(r.center().x(), r.top()), QPoint(r.right(), r.center().y()),
        QPoint(r.center().x(), r.bottom()), QPoint(r.left(), r.center().y())};
    QList<QRect> out;
    for (const QPoint &p : points)
        out << QRect(p.x() - kHandle / 2, p.y() - kHandle / 2, kHandle, kHandle);
    return out;
}

int PictureResizer::pictureAt(const QPoint &viewportPos) const
{
    // The nearest caret position can lie on either side of the clicked picture, so both the
    // character before and the one after it are tried; rectAt is empty for anything not a picture.
    const int at = m_editor->cursorForPosition(viewportPos).position();
    for (const int p : {at - 1, at}) {
        const QRect r = rectAt(p);
        if (!r.isEmpty() && r.contains(viewportPos))
            return p;
    }
    return -1;
}

void PictureResizer::select(int position)
{
    // m_position is set before setTextCursor, so the cursorPositionChanged handler it fires finds
    // the matching selection and keeps the picture; -1 drops the handles and leaves the caret
    // alone.
    m_position = position;
    if (position >= 0) {
        QTextCursor c = m_editor->textCursor();
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(c);
    }
    m_overlay->update();
}

void PictureResizer::resizeTo(const QSizeF &size)
{
    QTextCursor c(m_editor->document());
    c.setPosition(m_position);
    c.setPosition(m_position + 1, QTextCursor::KeepAnchor);
    QTextImageFormat f = c.charFormat().toImageFormat();
    f.setWidth(size.width());
    f.setHeight(size.height());
    // One setCharFormat over the picture's character is one edit and so one undo step; only the
    // width and height words change, the image data stays.
    c.setCharFormat(f);
}

bool PictureResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        m_overlay->resize(m_editor->viewport()->size());
        break;
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            break;
        const QPoint pos = e->position().toPoint();
        const QList<QRect> handles = handleRects();
        for (int i = 0; i < handles.size(); ++i) {
            // Handles are tested before the picture, so a press on a handle starts a drag;
            // returning true keeps the editor from moving the caret.
            if (handles[i].adjusted(-2, -2, 2, 2).contains(pos)) {
                m_startRect = pictureRect();
                m_dragRect = m_startRect;
                m_dragHandle = i;
                m_dragStart = pos;
                return true;
            }
        }
        const int picture = pictureAt(pos);
        if (picture >= 0) {
            select(picture);
            return true;
        }
        // A press away from any picture drops the handles and passes on, so the editor places the
        // caret as usual.
        select(-1);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        const int picture = pictureAt(e->position().toPoint());
        // Only characters that objectAt reports as objects are activated; a double click on a
        // plain picture passes on to the editor.
        if (e->button() == Qt::LeftButton && picture >= 0
            && richtext::objectAt(*m_editor->document(), picture).isObject) {
            select(picture);
            emit objectActivated(picture);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (m_dragHandle < 0)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        // The offset is from the press point and the size from m_startRect, so each move
        // recomputes the whole size rather than adding to it.
        const QPoint d = e->position().toPoint() - m_dragStart;
        const int h = m_dragHandle;
        // Which sides the handle moves: corners move two, edge middles one.
        const bool left = h == 0 || h == 3 || h == 7;
        const bool right = h == 1 || h == 2 || h == 5;
        const bool top = h == 0 || h == 1 || h == 4;
        const bool bottom = h == 2 || h == 3 || h == 6;
        // Example: top-left handle 0, start 100 by 50, offset (-20, 10) gives width 120 and height
        // 40.
        qreal w = m_startRect.width() + (right ? d.x() : left ? -d.x() : 0);
        qreal ht = m_startRect.height() + (bottom ? d.y() : top ? -d.y() : 0);
        w = qMax<qreal>(kMinSide, w);
        ht = qMax<qreal>(kMinSide, ht);
        if (e->modifiers() & Qt::ShiftModifier) {
            // The ratio comes from the start size; qMax avoids dividing by zero. Side handles
            // follow the width, top and bottom handles the height, corners whichever changed more:
            // ratio 2, width 120, height 40 changes width by 20 against 10, so height becomes 60.
            const qreal ratio = qreal(m_startRect.width()) / qMax(1, m_startRect.height());
            const bool byWidth = (left || right)
                && (!(top || bottom)
                    || qAbs(w - m_startRect.width()) >= qAbs(ht - m_startRect.height()));
            if (byWidth)
                ht = qMax<qreal>(kMinSide, w / ratio);
            else
                w = qMax<qreal>(kMinSide, ht * ratio);
        }
        // The page changes once, at the release: one undo step for the whole drag.
        QRect r(m_startRect.topLeft(), QSize(qRound(w), qRound(ht)));
        // For left and top handles the opposite side stays put: start right 199 and width 120 put
        // the left at 80.
        if (left)
            r.moveRight(m_startRect.right());
        if (top)
            r.moveBottom(m_startRect.bottom());
        m_dragRect = r;
        m_overlay->update();
        // Consuming the move keeps the editor from extending a text selection during the drag.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragHandle >= 0) {
            const QRect r = m_dragRect;
            // Cleared before select so pictureRect goes back to the layout and the caret handler
            // works again.
            m_dragHandle = -1;
            // A press and release on a handle without movement changes nothing and adds no undo
            // step.
            if (r.size() != m_startRect.size())
                resizeTo(QSizeF(r.size()));
            select(m_position);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelp::gui
