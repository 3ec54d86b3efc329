/*
 * Converts one page's QTextDocument into a list of HTML items. It walks the blocks, the lines
 * inside each block split at line separators, and the characters of each line. A private
 * Conversion object holds the state machine: the current list kind, the alignment of the open
 * paragraph, the open spans and the look they show, whether a link is being written, and the next
 * picture number. run writes the head and hands each block to convertBlock, which opens and closes
 * list and paragraph elements. convertLine then resolves links through findLinks, saves pictures
 * through the PictureWriter and reopens spans through spanChanges. PageHtmlConverter only keeps
 * the two callbacks and builds a fresh Conversion on each call.
 */
#include "core/export/htmlconverter.h"

#include "core/export/htmlcolors.h"
#include "core/export/htmltext.h"
#include "core/page/linklookup.h"
#include "core/page/paragraphattributes.h"
#include "core/page/textattributes.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <optional>
#include <vector>

namespace kelp::html {

using richtext::Alignment;
using richtext::NumberingKind;
using richtext::VerticalPosition;

namespace {

// findLinks uses these as the lengths of the link tags it locates, so they must stay equal to the
// sizes of richtext::LinkOpenTag and LinkCloseTag.
constexpr int OpenTagLength = 7; // "<nlink>"
constexpr int CloseTagLength = 8; // "</nlink>"

// The head ends with the body's opening tag; the title is escaped so that markup characters in it
// stay text.
QString headItem(const QString &title)
{
    return QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        "<html lang=\"ja\">\r\n"
        "<head>\r\n"
        "<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\">\r\n"
        "<meta http-equiv=\"content-style-type\" content=\"text/css\">\r\n"
        "<title>%1</title>\r\n"
        "</head>\r\n"
        "<body>\r\n")
        .arg(escapeText(title));
}

// Left, and any value outside the listed cases, falls through to the left-aligned element.
QString paragraphOpenText(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center:
        return QStringLiteral("<p style=\"text-align: center;\">\r\n");
    case Alignment::Right:
        return QStringLiteral("<p style=\"text-align: right;\">\r\n");
    case Alignment::Justify:
        return QStringLiteral("<p style=\"text-align: justify;\">\r\n");
    case Alignment::Left:
        break;
    }
    return QStringLiteral("<p style=\"text-align: left;\">\r\n");
}

bool isBulleted(NumberingKind kind)
{
    return kind == NumberingKind::Bullet;
}

// The list element for a paragraph that starts a list run. Letters and roman numerals are
// ordered lists of that type; a list that does not begin at 1 keeps its first number.
QString listOpenText(NumberingKind kind, const QTextBlock &block)
{
    if (isBulleted(kind))
        return QStringLiteral("<ul>\r\n");
    QString attributes;
    switch (kind) {
    case NumberingKind::LowerLetter:
        attributes = QStringLiteral(" type=\"a\"");
        break;
    case NumberingKind::UpperLetter:
        attributes = QStringLiteral(" type=\"A\"");
        break;
    case NumberingKind::LowerRoman:
        attributes = QStringLiteral(" type=\"i\"");
        break;
    case NumberingKind::UpperRoman:
        attributes = QStringLiteral(" type=\"I\"");
        break;
    default:
        break;
    }
    // QTextList::itemNumber is 0-based, so a block that is the first item with numberingStart 1
    // gives 1 and no start attribute, while numberingStart 3 gives start="3".
    if (const QTextList *list = block.textList()) {
        const int first
            = richtext::paragraphAttributes(block).numberingStart + list->itemNumber(block);
        if (first != 1)
            attributes += QStringLiteral(" start=\"%1\"").arg(first);
    }
    return QString(QStringLiteral("<ol") + attributes + QStringLiteral(">\r\n"));
}

QString listCloseText(NumberingKind kind)
{
    return isBulleted(kind) ? QStringLiteral("</ul>\r\n") : QStringLiteral("</ol>\r\n");
}

// What a character looks like, as far as the spans show it.
struct Look
{
    QString face;
    int size = 10; // whole points, truncated
    QColor color; // invalid: automatic
    int styles = 0;
    VerticalPosition vertical = VerticalPosition::Normal;
};

// Two automatic colours are equal, but an automatic and a set colour never are, even when the set
// colour is black, so switching between them reopens the font span.
bool sameColor(const QColor &a, const QColor &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a.rgb() == b.rgb();
}

// One QTextFragment of a block: its character range [start, end) counted from the block's start,
// its look, and whether it is an image.
struct Fragment
{
    int start = 0; // in the block
    int end = 0;
    Look look;
    bool image = false;
};

// What each character of a line is for the link markup.
enum class LinkRole : unsigned char { Text, OpenTag, Covered };

// convertLine treats empty roles as every character being Text, so a line without links costs no
// vector.
struct LineLinks
{
    std::vector<LinkRole> roles; // empty: the line holds no link
    std::vector<std::pair<int, QString>> anchors; // entry index in the line, anchor markup
};

// Every start offset of the tag, in ascending order and matched case-insensitively; searching
// again from i + 1 also finds overlapping matches.
std::vector<int> tagPositions(QStringView line, QLatin1String tag)
{
    std::vector<int> at;
    for (qsizetype i = line.indexOf(tag, 0, Qt::CaseInsensitive); i >= 0;
         i = line.indexOf(tag, i + 1, Qt::CaseInsensitive))
        at.push_back(int(i));
    return at;
}

} // namespace

// Example: base "page" and number 7 give "page-00007.jpg"; numbers above 99999 just grow wider.
QString pictureFileName(const QString &base, int number)
{
    return base + QStringLiteral("-%1.jpg").arg(number, 5, 10, QLatin1Char('0'));
}

namespace {

// Serves one page: run fills m_items and takeItems moves them out. It holds references to the
// converter's base string and callbacks, which convert keeps alive for the object's whole life on
// its stack.
class Conversion
{
public:
    Conversion(const QTextDocument &doc, const QString &pictureBase,
        const NodeNumberLookup &nodeNumber, const PictureWriter &writePicture)
        : m_doc(doc), m_base(pictureBase), m_nodeNumber(nodeNumber), m_writePicture(writePicture)
    { }

    bool run(const QString &title, QString *error);
    QStringList takeItems() { return std::move(m_items); }

private:
    void newItem(const QString &s) { m_items.append(s); }
    // Needs at least one item; run adds the head item before anything else appends.
    void append(QStringView s) { m_items.last().append(s); }
    bool inList() const { return m_list != NumberingKind::None; }
    void closeSpans();
    void closeParagraph();
    void spanChanges(const Look &look);
    void appendEscaped(QChar c);
    bool convertBlock(const QTextBlock &block, QString *error);
    bool convertLine(const QTextBlock &block, const QString &text,
        const std::vector<Fragment> &fragments, int begin, int end, QString *error);
    LineLinks findLinks(QStringView line) const;

    const QTextDocument &m_doc;
    const QString &m_base;
    const NodeNumberLookup &m_nodeNumber;
    const PictureWriter &m_writePicture;
    QStringList m_items;

    // The state machine. The alignment in force is unset (nullopt) until the first
    // paragraph element and again after a list.
    NumberingKind m_list = NumberingKind::None;
    std::optional<Alignment> m_alignment;
    bool m_paragraphOpen = false;
    bool m_insideLink = false;
    int m_openSpans = 0;
    bool m_fontSet = false; // false: the next character opens a font span
    Look m_font;
    VerticalPosition m_vertical = VerticalPosition::Normal;
    // Counts across the whole page rather than per block, so picture names stay unique within the
    // page.
    int m_pictureNumber = 1;
};

// Resets the remembered look, so the next spanChanges reopens every span, even when the font has
// not changed.
void Conversion::closeSpans()
{
    for (int i = 0; i < m_openSpans; ++i)
        append(u"</span>");
    m_openSpans = 0;
    m_fontSet = false;
    m_font = Look();
    m_vertical = VerticalPosition::Normal;
}

// The closing tag becomes a new item rather than being appended, so the paragraph's content ends
// its own item.
void Conversion::closeParagraph()
{
    closeSpans();
    newItem(QStringLiteral("</p>\r\n"));
    m_paragraphOpen = false;
}

// Spans nest vertical position, font, bold, italic, underline, strike-out from the
// outside in and are only ever closed all together, so any change reopens them all.
void Conversion::spanChanges(const Look &look)
{
    // Example: going from bold to bold-italic in the same font closes both open spans, then
    // reopens the font, bold and italic spans, three in all.
    const bool fontDiffers = !m_fontSet || look.face != m_font.face || look.size != m_font.size
        || !sameColor(look.color, m_font.color);
    if (look.vertical != m_vertical || fontDiffers || look.styles != m_font.styles)
        closeSpans();
    // closeSpans reset m_vertical to Normal, so a normal look opens no vertical span here.
    if (look.vertical != m_vertical) {
        append(look.vertical == VerticalPosition::Superscript
                ? u"<span style=\"vertical-align: super\">"
                : u"<span style=\"vertical-align: sub\">");
        m_vertical = look.vertical;
        ++m_openSpans;
    }
    if (!m_fontSet || look.face != m_font.face || look.size != m_font.size
        || !sameColor(look.color, m_font.color)) {
        m_fontSet = true;
        m_font.face = look.face;
        m_font.size = look.size;
        m_font.color = look.color;
        // Raised and lowered text is drawn at three quarters of its size in integer points: 10pt
        // becomes 7pt.
        const int size = m_vertical == VerticalPosition::Normal ? look.size : look.size * 3 / 4;
        append(QString(QStringLiteral("<span style=\"font-family: '") + escapeCssString(look.face)
            + QStringLiteral("'; color: ") + colorText(look.color) + QStringLiteral("; font-size: ")
            + QString::number(size) + QStringLiteral("pt; \">")));
        ++m_openSpans;
    }
    if (look.styles != m_font.styles) {
        if (look.styles & richtext::StyleBold)
            append(u"<span style=\"font-weight: bold;\">");
        if (look.styles & richtext::StyleItalic)
            append(u"<span style=\"font-style: italic;\">");
        if (look.styles & richtext::StyleUnderline)
            append(u"<span style=\"text-decoration: underline;\">");
        if (look.styles & richtext::StyleStrikeOut)
            append(u"<span style=\"text-decoration: line-through;\">");
        // One span is counted for each set style bit, matching the appends above, so closeSpans
        // closes exactly what was opened.
        m_openSpans += int(bool(look.styles & richtext::StyleBold))
            + int(bool(look.styles & richtext::StyleItalic))
            + int(bool(look.styles & richtext::StyleUnderline))
            + int(bool(look.styles & richtext::StyleStrikeOut));
        m_font.styles = look.styles;
    }
}

// Uses the same escapes as escapeText, but appends in place to the current item.
void Conversion::appendEscaped(QChar c)
{
    switch (c.unicode()) {
    case '&':
        append(u"&amp;");
        break;
    case '"':
        append(u"&quot;");
        break;
    case '<':
        append(u"&lt;");
        break;
    case '>':
        append(u"&gt;");
        break;
    default:
        m_items.last().append(c);
    }
}

// The links of one line. A position is in a link when the nearest opening tag before it
// has a closing tag within the link span (as the editor's link lookup decides); the
// opening tag itself is markup and not written. A link becomes an anchor to the first
// node with its text as caption, else to its text when that is a harmless address; a
// link to any other scheme ("javascript:") stays ordinary, visible text.
LineLinks Conversion::findLinks(QStringView line) const
{
    LineLinks links;
    // Quick exit: a line with no opening tag returns empty roles.
    if (!line.contains(richtext::LinkOpenTag, Qt::CaseInsensitive))
        return links;
    const std::vector<int> opens = tagPositions(line, richtext::LinkOpenTag);
    const std::vector<int> closes = tagPositions(line, richtext::LinkCloseTag);
    const int n = int(line.size());
    links.roles.assign(size_t(n), LinkRole::Text);
    // For each covered position, the start of the closing tag that ends its link, so the link text
    // can be cut out in the second pass.
    std::vector<int> closeOf(size_t(n), -1);
    size_t next = 0;
    int open = -1;
    for (int p = 0; p < n; ++p) {
        // open becomes the latest opening tag that ends at or before p; a later tag replaces an
        // earlier one once it has fully passed.
        while (next < opens.size() && opens[next] + OpenTagLength <= p)
            open = opens[next++];
        if (open < 0)
            continue;
        // The first closing tag at or after the opening tag decides. p is covered only when that
        // tag ends within LinkSpan of the opening tag and p lies before the tag's end. Example:
        // opening tag at 0 and closing tag at 10 cover positions 7 to 17, the closing tag itself
        // included.
        const auto c = std::lower_bound(closes.begin(), closes.end(), open);
        if (c == closes.end() || *c + CloseTagLength > open + richtext::LinkSpan
            || *c + CloseTagLength <= p)
            continue;
        links.roles[size_t(p)] = LinkRole::Covered;
        closeOf[size_t(p)] = *c;
    }
    // Second pass: an anchor is built only at the first position of each run of covered positions.
    for (int p = 0; p < n; ++p) {
        if (links.roles[size_t(p)] != LinkRole::Covered
            || (p > 0 && links.roles[size_t(p - 1)] == LinkRole::Covered))
            continue;
        // The first covered position follows its opening tag directly.
        const int open = p - OpenTagLength;
        // The link text runs from the first covered position up to the closing tag; with the
        // example above it is positions 7 to 9.
        const QString text = line.sliced(p, closeOf[size_t(p)] - p).toString();
        // Without a lookup, no link resolves to a node, and only the address test remains.
        const int number = m_nodeNumber ? m_nodeNumber(text) : 0;
        QString anchor;
        if (number > 0) {
            anchor = QStringLiteral("<a href=\"./%1.htm\">%2</a>")
                         .arg(number, 5, 10, QLatin1Char('0'))
                         .arg(escapeText(text));
        } else if (isSafeLinkTarget(text)) {
            const QString escaped = escapeText(text);
            anchor = QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped);
        }
        // With no anchor, the whole run, closing tag included, goes back to Text and is written as
        // visible text.
        if (anchor.isEmpty()) {
            for (int q = p; q < n && links.roles[size_t(q)] == LinkRole::Covered; ++q)
                links.roles[size_t(q)] = LinkRole::Text;
            continue;
        }
        // The opening tag's positions become OpenTag, so they are neither written nor taken for
        // link text.
        for (int q = qMax(0, open); q < p; ++q)
            links.roles[size_t(q)] = LinkRole::OpenTag;
        // Anchors are added in ascending position order, which lets convertLine advance through
        // them with a single iterator.
        links.anchors.emplace_back(p, anchor);
    }
    return links;
}

bool Conversion::convertLine(const QTextBlock &block, const QString &text,
    const std::vector<Fragment> &fragments, int begin, int end, QString *error)
{
    // findLinks sees only this line, so its roles and anchor positions are relative to begin, and
    // no link reaches past a line separator.
    const LineLinks links = findLinks(QStringView(text).sliced(begin, end - begin));
    auto anchor = links.anchors.begin();
    auto fragment = fragments.begin();
    for (int i = begin; i < end; ++i) {
        // Fragments are in block order, so one forward iterator finds the fragment holding i.
        while (fragment != fragments.end() && fragment->end <= i)
            ++fragment;
        const QChar c = text[i];
        const bool image = fragment != fragments.end() && fragment->image;
        if (c == QChar::ObjectReplacementCharacter) {
            if (!image)
                continue; // an object Qt keeps without a picture: nothing to show
            const QString name = pictureFileName(m_base, m_pictureNumber);
            // objectAt takes a document position, so the block's start is added to the in-block
            // index. A failed write stops the whole conversion, with *error as the writer set it.
            if (!m_writePicture(richtext::objectAt(m_doc, block.position() + i), name, error))
                return false;
            const QString escaped = escapeText(name);
            // The src is the name percent-encoded for %, # and ? and then escaped; the alt is only
            // escaped.
            append(QStringLiteral("<img src=\"./%1\" alt=\"%2\">")
                       .arg(escapeText(fileNameAddress(name)), escaped));
            ++m_pictureNumber;
            continue;
        }
        // A trailing line separator or control character is dropped, since convertBlock writes
        // <br> or </li> in its place.
        if (i == end - 1 && (c == QChar::LineSeparator || c.category() == QChar::Other_Control))
            continue;
        const LinkRole role = links.roles.empty() ? LinkRole::Text : links.roles[size_t(i - begin)];
        // The anchor replaces the whole link, text and closing tag, and is written at the run's
        // first covered character; m_insideLink keeps the rest of the run silent.
        if (role == LinkRole::Covered) {
            if (!m_insideLink) {
                m_insideLink = true;
                while (anchor != links.anchors.end() && anchor->first < i - begin)
                    ++anchor;
                if (anchor != links.anchors.end() && anchor->first == i - begin)
                    append(anchor->second);
            }
            continue;
        }
        // Spans are updated before every character that is not covered, opening-tag characters
        // included, though only Text characters are written.
        m_insideLink = false;
        if (fragment != fragments.end())
            spanChanges(fragment->look);
        if (role == LinkRole::Text)
            appendEscaped(c);
    }
    return true;
}

bool Conversion::convertBlock(const QTextBlock &block, QString *error)
{
    const richtext::ParagraphAttributes paragraph = richtext::paragraphAttributes(block);
    const NumberingKind numbering = paragraph.numbering;
    const QString text = block.text();

    // Each fragment's range and look are collected once per block, so convertLine can walk them in
    // order for every line.
    std::vector<Fragment> fragments;
    const QFont defaultFont = m_doc.defaultFont();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        const richtext::CharAttributes a = richtext::charAttributes(format, defaultFont);
        Fragment fragment;
        fragment.start = f.position() - block.position();
        fragment.end = fragment.start + f.length();
        fragment.look.face = a.face;
        fragment.look.size = int(a.size);
        fragment.look.color = a.color;
        fragment.look.styles = a.styles();
        fragment.look.vertical = a.vertical;
        fragment.image = format.isImageFormat();
        fragments.push_back(std::move(fragment));
    }

    int begin = 0;
    for (;;) {
        const qsizetype brk = text.indexOf(QChar::LineSeparator, begin);
        // end includes the separator, so convertLine sees it as the line's last character and
        // drops it. Example: "ab", a line separator, then "cd" gives the lines [0,3) and [3,5).
        const int end = brk < 0 ? int(text.size()) : int(brk) + 1;

        // Every line of a block has the block's numbering, so the list can change only on a
        // block's first line.
        if (numbering != m_list) {
            closeSpans();
            if (m_list != NumberingKind::None) {
                append(listCloseText(m_list));
                // A paragraph after the list opens its own element, so that it keeps its
                // alignment even when it equals the one before the list.
                m_alignment.reset();
            }
            // A list closes any open paragraph first, since a list element cannot sit inside a p
            // element; the list's opening tag starts a new item.
            if (numbering != NumberingKind::None) {
                if (m_paragraphOpen)
                    closeParagraph();
                newItem(listOpenText(numbering, block));
            }
            m_list = numbering;
        }
        // Each line, not each block, is one list item, so a block with line breaks gives several
        // li entries.
        if (inList())
            append(u"<li>");
        // Outside a list, a new p element opens only when the alignment changes; paragraphs that
        // share an alignment share one element and are separated by br.
        if (!inList() && m_alignment != paragraph.alignment) {
            closeSpans();
            if (m_paragraphOpen)
                closeParagraph();
            m_alignment = paragraph.alignment;
            newItem(paragraphOpenText(paragraph.alignment));
            m_paragraphOpen = true;
        }
        if (!convertLine(block, text, fragments, begin, end, error))
            return false;
        // Spans are closed before </li> to keep the item well nested; outside a list they stay
        // open across br, and the next line reuses them when its look is the same.
        if (inList()) {
            closeSpans();
            append(u"</li>\r\n");
        } else {
            append(u"<br>\r\n");
        }
        if (brk < 0)
            break;
        begin = end;
    }
    return true;
}

bool Conversion::run(const QString &title, QString *error)
{
    newItem(headItem(title));
    // An empty page has no line at all; otherwise every paragraph is one, the last
    // included (the reader opens no empty paragraph after the last paragraph end).
    if (!m_doc.isEmpty() || m_doc.blockCount() > 1) {
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            if (!convertBlock(block, error))
                return false;
        }
    }
    // Elements close in nesting order: spans, then the list, then the paragraph. A paragraph can
    // be open here only outside a list, because opening a list closes it.
    closeSpans();
    if (inList())
        append(listCloseText(m_list));
    if (m_paragraphOpen)
        closeParagraph();
    newItem(QStringLiteral("</body></html>"));
    return true;
}

} // namespace

// The node lookup may be empty; findLinks checks it before each use.
PageHtmlConverter::PageHtmlConverter(NodeNumberLookup nodeNumber, PictureWriter writePicture)
    : m_nodeNumber(std::move(nodeNumber)), m_writePicture(std::move(writePicture))
{ }

// A fresh Conversion on each call, so no state and no picture number carries over between pages.
// On failure the items built so far are discarded, and the writer's message is passed on only when
// error is non-null.
QStringList PageHtmlConverter::convert(
    const QTextDocument &doc, const QString &title, const QString &pictureBase, QString *error)
{
    Conversion conversion(doc, pictureBase, m_nodeNumber, m_writePicture);
    QString failure;
    if (!conversion.run(title, &failure)) {
        if (error)
            *error = failure;
        return {};
    }
    return conversion.takeItems();
}

} // namespace kelp::html
