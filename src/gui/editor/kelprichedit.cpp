#include "gui/editor/kelprichedit.h"

#include "core/editor/rulerunits.h"
#include "core/page/hiddentextview.h"
#include "core/page/pagecontent.h"
#include "core/page/paragraphattributes.h"
#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"
#include "core/system/fontsubstitutions.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <optional>

namespace kelp::gui {

namespace {

const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfMimeAlt = QStringLiteral("application/rtf");

void ensureFontSubstitutions()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        installFontSubstitutions();
    }
}

} // namespace

TKelpRichEdit::TKelpRichEdit(QWidget *parent) : QTextEdit(parent)
{
    ensureFontSubstitutions();
    setObjectName(QStringLiteral("Editor"));
    m_marks = std::make_unique<TEditMarks>(*viewport());
    // Hidden text is shown with the layout marks, dotted.
    m_marks->setChanged([this] {
        if (QTextDocument *doc = document())
            richtext::HiddenTextView::of(*doc)->setShown(m_marks->anyEnabled());
    });
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_reserve = editor::editRectLeft(0.5, logicalDpiX());
    showDocument(newPageDocument());

    QTextCharFormat def;
    def.setFontFamilies({QStringLiteral("ＭＳ ゴシック")});
    def.setFontPointSize(10);
    def.setForeground(QColor(Qt::black));
    setDefaultCharFormat(def);
}

TKelpRichEdit::~TKelpRichEdit() = default;

QByteArray TKelpRichEdit::pageRtf() const
{
    return richtext::writeRtf(*document());
}

QTextDocument *TKelpRichEdit::newPageDocument() const
{
    auto *doc = new QTextDocument(const_cast<TKelpRichEdit *>(this));
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(m_defaultFormat.font().resolve(font()));
    // A list paragraph's left indent alone places its text, as in the pages exchanged;
    // list levels add nothing on top.
    doc->setIndentWidth(0);
    doc->setDocumentMargin(0);
    return doc;
}

void TKelpRichEdit::showDocument(QTextDocument *doc)
{
    // The page's own margin strip is set while the history is still off: a frame format
    // change would be an undo step.
    QTextFrame *root = doc->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    f.setMargin(0);
    f.setLeftMargin(m_reserve);
    root->setFrameFormat(f);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    m_undo = new richtext::UndoLimit(*doc);
    // The text control deletes only the document it made itself; the pages' documents
    // are ours. The old page goes once the new one is on screen.
    QTextDocument *old = document();
    const bool ours = old && old->parent() == this;
    setDocument(doc);
    richtext::HiddenTextView::of(*doc)->setShown(m_marks && m_marks->anyEnabled());
    if (ours)
        old->deleteLater();
    setTabStopDistance(editor::cmToPoints(editor::DefaultTabCm) * richtext::LayoutUnitsPerPoint);
}

void TKelpRichEdit::loadPage(const QByteArray &bytes)
{
    // The page is read into a document of its own and then shown: laying out a large page
    // once is far cheaper than following every insertion on screen. Loading is no edit,
    // so the page's undo history starts afresh and can never bring back the text of the
    // page shown before.
    QTextDocument *doc = newPageDocument();
    richtext::loadPageBytes(*doc, bytes);
    showDocument(doc);
    emit pageReplaced();
}

void TKelpRichEdit::clearPage()
{
    QTextDocument *doc = newPageDocument();
    QTextCursor c(doc);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    c.setBlockFormat(block);
    c.setBlockCharFormat(m_defaultFormat);
    showDocument(doc);
    setTextCursor(QTextCursor(doc));
    setCurrentCharFormat(m_defaultFormat);
    emit pageReplaced();
}

int TKelpRichEdit::selectionStart() const
{
    return textCursor().selectionStart();
}

int TKelpRichEdit::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TKelpRichEdit::setSelection(int start, int length)
{
    const int len = textLength();
    start = qBound(0, start, len);
    const int end = qBound(start, start + qMax(0, length), len);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool TKelpRichEdit::isModified() const
{
    return document()->isModified();
}

void TKelpRichEdit::setModified(bool modified)
{
    document()->setModified(modified);
}

void TKelpRichEdit::clearUndoHistory()
{
    m_undo->clear();
}

void TKelpRichEdit::setUpdatesSuspended(bool suspended)
{
    setUpdatesEnabled(!suspended);
}

int TKelpRichEdit::undoSteps() const
{
    return m_undo->undoSteps();
}

bool TKelpRichEdit::canUndo() const
{
    return m_undo->canUndo() && document()->isUndoAvailable();
}

bool TKelpRichEdit::canRedo() const
{
    return m_undo->canRedo();
}

void TKelpRichEdit::undo()
{
    if (!canUndo())
        return;
    QTextCursor c = textCursor();
    m_undo->undo(&c);
    setTextCursor(c);
    ensureCursorVisible();
}

void TKelpRichEdit::redo()
{
    if (!canRedo())
        return;
    QTextCursor c = textCursor();
    m_undo->redo(&c);
    setTextCursor(c);
    ensureCursorVisible();
}

bool TKelpRichEdit::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && canInsertFromMimeData(data);
}

int TKelpRichEdit::textLength() const
{
    return document()->characterCount() - 1;
}

void TKelpRichEdit::setDefaultCharFormat(const QTextCharFormat &format)
{
    m_defaultFormat = format;
    document()->setDefaultFont(format.font().resolve(document()->defaultFont()));
    if (document()->isEmpty())
        setCurrentCharFormat(format);
}

void TKelpRichEdit::setTabInput(bool on)
{
    m_tabInput = on;
    setTabChangesFocus(!on);
}

void TKelpRichEdit::setEditRectLeft(int left)
{
    // The page keeps a fixed strip inside the viewport (list numbers and bullets are
    // drawn there, left of the text); the viewport margin supplies the rest of the left
    // edge, so moving the margin never touches the document or its undo history.
    m_editRectLeft = left;
    // Below the strip's width the viewport reaches left of the frame, where the strip is
    // cut off, so that the text still starts at the margin.
    setViewportMargins(left - m_reserve, 0, 0, 0);
}

void TKelpRichEdit::copyCanvas(QImage &image)
{
    QPainter p(&image);
    render(&p, QPoint(), QRegion(0, 0, image.width(), image.height()));
}

void TKelpRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)
        && !isReadOnly()) {
        // At the start of a list item the key takes the numbering off, as the numbering
        // command does, so that the page shows what it will show once read back.
        const QTextCursor c = textCursor();
        if (!c.hasSelection() && c.atBlockStart() && c.currentList()) {
            richtext::setNumbering(c, richtext::NumberingKind::None);
            emit paragraphFormatChanged();
            event->accept();
            return;
        }
    }
    if (!m_tabInput && event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)
        && !isReadOnly()) {
        textCursor().insertText(QStringLiteral("\t"));
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool TKelpRichEdit::event(QEvent *event)
{
    // A click in the strip left of the text selects the line beside it.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QRect vp = viewport()->geometry();
        if (me->button() == Qt::LeftButton && me->position().x() < vp.left()) {
            setFocus(Qt::MouseFocusReason);
            selectLineAt(qRound(me->position().y()) - vp.top());
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TKelpRichEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->position().x() < m_reserve - 2) {
        selectLineAt(qRound(event->position().y()));
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void TKelpRichEdit::selectLineAt(int y)
{
    QTextCursor c = cursorForPosition(QPoint(m_reserve, y));
    c.movePosition(QTextCursor::StartOfLine);
    c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    if (c.atBlockEnd() && !c.atEnd())
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool TKelpRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(RtfMime) || source->hasFormat(RtfMimeAlt)
        || QTextEdit::canInsertFromMimeData(source);
}

void TKelpRichEdit::insertFromMimeData(const QMimeData *source)
{
    const QString rtfType = source->hasFormat(RtfMime) ? RtfMime
        : source->hasFormat(RtfMimeAlt)                ? RtfMimeAlt
                                                       : QString();
    if (!rtfType.isEmpty() && !isReadOnly()) {
        QTextCursor c = textCursor();
        richtext::insertRtf(c, source->data(rtfType));
        setTextCursor(c);
        ensureCursorVisible();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData *TKelpRichEdit::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    if (data && textCursor().hasSelection())
        data->setData(RtfMime, richtext::writeRtf(textCursor()));
    return data;
}

void TKelpRichEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (m_marks->anyEnabled())
        paintMarks();
    emit painted();
}

namespace {

// Viewport position of the top-left corner of the character at pos, when it is laid out.
std::optional<QPoint> characterPosition(const QTextDocument &doc, int pos, QPoint scroll)
{
    const QTextBlock block = doc.findBlock(pos);
    if (!block.isValid())
        return std::nullopt;
    const QTextLayout *layout = block.layout();
    if (!layout)
        return std::nullopt;
    const int rel = pos - block.position();
    const QTextLine line = layout->lineForTextPosition(rel);
    if (!line.isValid())
        return std::nullopt;
    const QPointF p = layout->position() + QPointF(line.cursorToX(rel), line.y());
    return QPoint(qRound(p.x()) - scroll.x(), qRound(p.y()) - scroll.y());
}

} // namespace

void TKelpRichEdit::paintMarks()
{
    const QTextDocument &doc = *document();
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The formatting rectangle, in viewport pixels: right of the strip before the text,
    // which scrolls sideways with the page.
    QRect r = viewport()->rect();
    r.setLeft(qMax(0, m_reserve - scroll.x()));
    QPainter p(viewport());
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSize(9);
    p.setFont(font);
    const QFontMetrics fm(font);

    auto draw = [&](const QPoint &at, const QString &text) {
        if (at.x() < r.left() || at.y() < r.top() || at.x() >= r.right() + 1
            || at.y() >= r.bottom() + 1)
            return;
        const QRect box(at,
            QPoint(qMin(at.x() + fm.horizontalAdvance(text), r.right() + 1) - 1,
                qMin(at.y() + fm.height(), r.bottom() + 1) - 1));
        p.save();
        p.setClipRect(box);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        p.restore();
    };

    const int length = textLength();
    const TEditMark &eof = m_marks->eofMark();
    if (eof.enabled()) {
        // The caret rectangle also covers a page whose only paragraph is still empty
        // and has no laid-out line.
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        p.setPen(eof.color());
        draw(cursorRect(end).topLeft(), QStringLiteral("　") + eof.mark());
    }

    // Only the visible stretch is scanned: from the start of the first visible line to
    // the character at the bottom-right corner.
    QTextCursor top = cursorForPosition(QPoint(0, 0));
    top.movePosition(QTextCursor::StartOfLine);
    const int first = top.position();
    const QSize client = viewport()->size();
    const int last
        = qMin(cursorForPosition(QPoint(client.width(), client.height())).position(), length);
    if (last < first)
        return;
    QTextCursor range(document());
    range.setPosition(first);
    range.setPosition(qMin(last + 1, length), QTextCursor::KeepAnchor);
    const QString visible = range.selectedText();

    struct Pass
    {
        const TEditMark &mark;
        QChar trigger;
    };
    const Pass passes[] = {
        {m_marks->tabMark(), QLatin1Char('\t')},
        {m_marks->crlfMark(), QChar(QChar::ParagraphSeparator)},
        {m_marks->lineMark(), QChar(QChar::LineSeparator)},
        {m_marks->spaceMark(), QChar(0x3000)},
    };
    for (const Pass &pass : passes) {
        if (!pass.mark.enabled())
            continue;
        p.setPen(pass.mark.color());
        for (qsizetype i = visible.indexOf(pass.trigger); i >= 0;
             i = visible.indexOf(pass.trigger, i + 1)) {
            if (const auto at = characterPosition(doc, first + int(i), scroll))
                draw(*at, pass.mark.mark());
        }
    }
}

} // namespace kelp::gui
