/*
 * Builds the editor pane. A vertical layout holds the ruler above the rich edit, a 1-pixel frame
 * floats over the editor at the text's left edge, and a dotted guide line exists only while a
 * ruler item is dragged. Caret, selection and paragraph-format signals all lead to
 * editorSelectionChange, which loads the ruler from the caret's paragraph and re-emits the caret
 * panel text. Ruler signals go the other way and write indents and tabs into the paragraphs under
 * the cursor, or move the text area. m_syncing is true while the ruler is being loaded, and the
 * ruler handlers do nothing then; m_formatDirty marks the cached selection attributes stale until
 * selectionFormat recomputes them.
 */
#include "gui/editor/editorform.h"

#include "core/editor/caretpaneltext.h"
#include "core/editor/rulerunits.h"
#include "core/page/paragraphattributes.h"
#include "core/settings/appliedsettings.h"
#include "core/settings/colorref.h"
#include "gui/editor/editorruler.h"
#include "gui/editor/kelprichedit.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kelp::gui {

using namespace kelp::editor;
using namespace kelp::richtext;

namespace {

// The dotted line over the page that follows a ruler item while it is dragged. It lets
// the mouse through and exists only during the drag.
class GuideLine : public QWidget
{
public:
    // Covers the given widget's rect as it is at creation and stacks above its siblings; the
    // geometry is not updated afterwards.
    explicit GuideLine(QWidget *over) : QWidget(over)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is painted, so only the dotted line covers the page beneath.
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(over->rect());
        raise();
        show();
    }
    // Widget x of the line; a negative value leaves the widget blank.
    void setPosition(int x)
    {
        m_x = x;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_x < 0)
            return;
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(m_x, 0, m_x, height());
    }

private:
    int m_x = -1;
};

} // namespace

TEditorForm::TEditorForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditorForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ruler = new EditorRuler(this);
    m_editor = new TKelpRichEdit(this);
    layout->addWidget(m_ruler);
    layout->addWidget(m_editor, 1);
    // A child of the form but outside the layout, so it can lie over the editor; placeMarginLine
    // positions it by hand.
    m_marginLine = new QFrame(this);
    m_marginLine->setObjectName(QStringLiteral("LeftM"));
    m_marginLine->setFrameShape(QFrame::NoFrame);
    m_marginLine->setAutoFillBackground(true);
    m_marginLine->setBackgroundRole(QPalette::Button);
    m_marginLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets eventFilter see the editor's move and resize events and keep the margin line over it.
    m_editor->installEventFilter(this);

    // Both caret and selection signals may fire for one user action, so the refresh can run more
    // than once per change.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TEditorForm::editorSelectionChange);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TEditorForm::editorSelectionChange);
    connect(m_editor, &TKelpRichEdit::paragraphFormatChanged, this,
        &TEditorForm::editorSelectionChange);
    // Text edits and page swaps only mark the cached attributes stale; they are recomputed when
    // selectionFormat is next asked.
    connect(m_editor, &QTextEdit::textChanged, this, [this] { m_formatDirty = true; });
    connect(m_editor, &TKelpRichEdit::pageReplaced, this, [this] { m_formatDirty = true; });
    // A margin drag moves the text area, indent and tab releases rewrite paragraphs, and the item
    // signals drive the guide line.
    connect(m_ruler, &EditorRuler::marginsChanged, this, &TEditorForm::setEditRect);
    connect(m_ruler, &EditorRuler::indentsChanged, this, &TEditorForm::rulerIndentChanged);
    connect(m_ruler, &EditorRuler::tabsChanged, this, &TEditorForm::rulerTabChanged);
    connect(m_ruler, &EditorRuler::itemSelected, this, &TEditorForm::rulerItemSelected);
    connect(m_ruler, &EditorRuler::itemMoved, this, &TEditorForm::rulerItemMoved);
    connect(m_ruler, &EditorRuler::itemReleased, this, &TEditorForm::rulerItemReleased);
    // Places the text area and margin line from the ruler's initial left margin.
    setEditRect();
}

TEditorForm::~TEditorForm() = default;

void TEditorForm::setRulerVisible(bool visible)
{
    m_ruler->setVisible(visible);
    // Activating the layout now gives the editor its new geometry before setEditRect measures it,
    // instead of waiting for the deferred layout pass.
    if (QLayout *l = layout())
        l->activate();
    setEditRect();
}

bool TEditorForm::isRulerVisible() const
{
    // isHidden rather than isVisible, so the answer reflects the ruler's own setting even while
    // the form is not shown.
    return !m_ruler->isHidden();
}

void TEditorForm::applySettings(const kelp::AppliedSettings &settings)
{
    applySettings(settings.editor);
}

void TEditorForm::applySettings(const kelp::EditorSettings &s)
{
    m_editor->setTabInput(s.tabInput);
    m_ruler->setSnap(s.snapRuler);

    const QColor text = palette().color(QPalette::Text);
    QTextCharFormat def;
    // An empty font name falls back to a fixed family, and a size of zero or less falls back to 10
    // points.
    def.setFontFamilies({s.fontName.isEmpty() ? QStringLiteral("ＭＳ ゴシック") : s.fontName});
    def.setFontPointSize(s.fontSize > 0 ? s.fontSize : 10);
    def.setForeground(colorFromRef(s.fontColor, text));
    // fontStyle is a bit set; each flag is tested on its own, so any combination of bold, italic,
    // underline and strike-out applies.
    def.setFontWeight(s.fontStyle & StyleBold ? QFont::Bold : QFont::Normal);
    def.setFontItalic(s.fontStyle & StyleItalic);
    def.setFontUnderline(s.fontStyle & StyleUnderline);
    def.setFontStrikeOut(s.fontStyle & StyleStrikeOut);
    m_editor->setDefaultCharFormat(def);

    m_editor->setLineWrapMode(s.wordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m_inplaceEditOle = s.inplaceEditOle;

    const QColor silver(192, 192, 192);
    TEditMarks &marks = m_editor->editMarks();
    marks.eofMark().setEnabled(s.showEof);
    marks.tabMark().setEnabled(s.showTab);
    // The line-end and line marks share one switch and one colour setting.
    marks.crlfMark().setEnabled(s.showEnter);
    marks.lineMark().setEnabled(s.showEnter);
    marks.spaceMark().setEnabled(s.showSpace);
    marks.eofMark().setColor(colorFromRef(s.eofColor, silver));
    marks.tabMark().setColor(colorFromRef(s.tabColor, silver));
    marks.crlfMark().setColor(colorFromRef(s.enterColor, silver));
    marks.lineMark().setColor(colorFromRef(s.enterColor, silver));
    marks.spaceMark().setColor(colorFromRef(s.spaceColor, silver));

    // A new default format can change what the selection reports, so the cache is dropped, and
    // listeners get the resulting text colour.
    m_formatDirty = true;
    emit defaultFontColorChanged(defaultFontColor());
}

QColor TEditorForm::defaultFontColor() const
{
    const QTextCharFormat def = m_editor->defaultCharFormat();
    // The palette's text colour is used when the default format has no foreground of its own.
    return def.hasProperty(QTextFormat::ForegroundBrush) ? def.foreground().color()
                                                         : palette().color(QPalette::Text);
}

void TEditorForm::setEditRect()
{
    // Does nothing until both the editor and the margin line exist, so calls made before the
    // constructor has created them are ignored.
    if (!m_editor || !m_marginLine)
        return;
    // Turns the ruler's left margin in centimetres into a pixel offset at the editor's horizontal
    // DPI.
    const int left = editRectLeft(m_ruler->leftMargin(), m_editor->logicalDpiX());
    m_editor->setEditRectLeft(left);
    placeMarginLine();
}

void TEditorForm::placeMarginLine()
{
    const QRect client = m_editor->contentsRect();
    // Form coordinates: the editor's position plus its contents inset plus the pixel x derived
    // from the edit-rect left. The line starts 2 pixels below the editor's top and is as tall as
    // its contents.
    m_marginLine->setGeometry(m_editor->x() + client.left() + marginLineX(m_editor->editRectLeft()),
        m_editor->y() + 2, 1, client.height());
    m_marginLine->raise();
    m_marginLine->show();
}

void TEditorForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setEditRect();
}

bool TEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the editor's geometry events matter. The base result is returned, which does not
    // consume the event, so the editor still handles it.
    if (watched == m_editor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeMarginLine();
    return QWidget::eventFilter(watched, event);
}

void TEditorForm::editorSelectionChange()
{
    m_formatDirty = true;
    // m_syncing stays true for the whole refresh, and the local struct's destructor clears it on
    // every exit path, including an exception.
    m_syncing = true;
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear {m_syncing};

    const QTextCursor cursor = m_editor->textCursor();
    const ParagraphAttributes para = paragraphAttributes(cursor);
    // Paragraph values are kept in points and the ruler works in centimetres.
    m_ruler->setIndents(
        pointsToCm(para.firstIndent), pointsToCm(para.leftIndent), pointsToCm(para.rightIndent));
    QList<double> tabs;
    for (const qreal t : para.tabStops)
        tabs.append(pointsToCm(t));
    m_ruler->setTabs(tabs);

    emit selectionFormatChanged();
    emit caretPositionTextChanged(caretPositionText());
}

// Wrapped lines count as lines, as the status bar has always shown them. The rich text
// layout keeps no running line numbers, so the lines of the paragraphs above are summed;
// a paragraph not laid out yet counts as one line.
static int displayLinesBefore(const QTextBlock &block)
{
    int lines = 0;
    for (QTextBlock b = block.document()->firstBlock(); b.isValid() && b != block; b = b.next()) {
        const QTextLayout *layout = b.layout();
        // Example: earlier blocks laid out as 3 and 1 lines, plus one not laid out, give 5 lines
        // before this block.
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

QString TEditorForm::caretPositionText() const
{
    const QTextDocument *doc = m_editor->document();
    // selectionStart, so with a selection the panel describes its start rather than the end the
    // caret sits at.
    const int caret = m_editor->textCursor().selectionStart();
    const QTextBlock block = doc->findBlock(caret);
    const int rel = caret - block.position();
    // Paragraph index and start are the fallback when the block has no layout yet.
    int lineIndex = block.blockNumber();
    int lineStart = block.position();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(rel);
        if (line.isValid()) {
            // Visual line index: 4 lines in earlier paragraphs and the caret on this paragraph's
            // second line (lineNumber 1) give 5.
            lineIndex = displayLinesBefore(block) + line.lineNumber();
            lineStart = block.position() + line.textStart();
        }
    }
    std::optional<char32_t> ch;
    // At the end of the text there is no character after the caret, and ch stays empty.
    if (m_editor->textLength() > caret) {
        const QChar c = doc->characterAt(caret);
        char32_t code = c.unicode();
        // A character outside the basic plane is two UTF-16 units joined into one code point; a
        // high surrogate without a following low one is reported on its own.
        if (c.isHighSurrogate()) {
            const QChar low = doc->characterAt(caret + 1);
            if (low.isLowSurrogate())
                code = QChar::surrogateToUcs4(c, low);
        }
        ch = code;
    }
    return caretPanelText(lineIndex, lineStart, caret, ch);
}

const CharAttributes &TEditorForm::selectionFormat() const
{
    // Mutable members let this const getter refill the cache on demand.
    if (m_formatDirty) {
        m_format = selectionCharAttributes(m_editor->textCursor());
        m_formatDirty = false;
    }
    return m_format;
}

void TEditorForm::rulerIndentChanged()
{
    // Ignores signals that arrive while the ruler is being loaded from the paragraph.
    if (m_syncing || !m_editor)
        return;
    m_editor->viewport()->update();
    // Writes the ruler's centimetre values back as points into the paragraphs at the current
    // cursor.
    setIndents(m_editor->textCursor(), cmToPoints(m_ruler->firstIndent()),
        cmToPoints(m_ruler->leftIndent()), cmToPoints(m_ruler->rightIndent()));
    // Reloads the ruler from what the paragraph now holds and refreshes the caret panel.
    editorSelectionChange();
}

void TEditorForm::rulerTabChanged()
{
    if (m_syncing)
        return;
    QList<qreal> points;
    // The ruler sorts and deduplicates its tabs before emitting tabsChanged, so the points go out
    // in ascending order.
    for (const double t : m_ruler->tabs())
        points.append(cmToPoints(t));
    setTabStops(m_editor->textCursor(), points);
}

void TEditorForm::rulerItemSelected(int x)
{
    // Created on the first selection of a drag and deleted on release.
    if (!m_guide)
        m_guide = new GuideLine(m_editor);
    // Ruler x includes RulerInset; removing it gives the x over the editor, and the editor's frame
    // width converts that to the guide widget's coordinates. A negative position hides the line.
    m_guidePosition = x - RulerInset;
    static_cast<GuideLine *>(m_guide)->setPosition(
        m_guidePosition < 0 ? -1 : m_guidePosition + m_editor->frameWidth());
}

void TEditorForm::rulerItemMoved(int x, bool removing)
{
    // While a tab is held off the ruler, guidePosition reads -1 and the line is hidden.
    m_guidePosition = removing ? -1 : x - RulerInset;
    if (m_guide)
        static_cast<GuideLine *>(m_guide)->setPosition(
            m_guidePosition < 0 ? -1 : m_guidePosition + m_editor->frameWidth());
}

void TEditorForm::rulerItemReleased()
{
    m_guidePosition = -1;
    // Deleting a null pointer does nothing, so a release without a guide needs no check.
    delete m_guide;
    m_guide = nullptr;
}

} // namespace kelp::gui
