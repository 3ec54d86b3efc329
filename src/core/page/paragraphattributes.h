#pragma once

#include <QList>

class QTextBlock;
class QTextCursor;

namespace kelp::richtext {

enum class Alignment { Left, Center, Right, Justify };
enum class NumberingKind { None, Bullet, Arabic, LowerLetter, UpperLetter, LowerRoman, UpperRoman };

// Paragraph attributes as the ruler, the paragraph commands and the HTML conversion read
// them. Indents and tab stop positions are in points (the ruler shows centimetres).
struct ParagraphAttributes
{
    Alignment alignment = Alignment::Left;
    NumberingKind numbering = NumberingKind::None;
    int numberingStart = 1;
    qreal firstIndent = 0; // relative to the left indent, as the ruler's first-line marker
    qreal leftIndent = 0;
    qreal rightIndent = 0;
    QList<qreal> tabStops;

    bool operator==(const ParagraphAttributes &o) const;
    bool operator!=(const ParagraphAttributes &o) const { return !(*this == o); }
};

// Formats keep lengths in pixels at 96 dpi (twips / 15, as the reader stores them),
// whatever the screen; pages and the ruler speak points.
inline constexpr qreal LayoutUnitsPerPoint = 96.0 / 72.0;

ParagraphAttributes paragraphAttributes(const QTextBlock &block);
// The paragraph that holds the selection's start, as the ruler shows it.
ParagraphAttributes paragraphAttributes(const QTextCursor &cursor);

// Left indent a paragraph gets when its numbering kind is set: numbered and bulleted
// paragraphs have at least 10 points, a paragraph without numbering none at all.
qreal leftIndentForNumbering(NumberingKind kind, qreal currentLeftIndent);

// Setters for every paragraph the selection touches; each one undo step. Indents and tab
// stops are rounded to whole points (halves to even), the measure pages exchange.
void setAlignment(const QTextCursor &cursor, Alignment alignment);
void setIndents(const QTextCursor &cursor, qreal firstIndent, qreal leftIndent, qreal rightIndent);
void setTabStops(const QTextCursor &cursor, const QList<qreal> &positions);
// None takes the paragraphs out of their list; any other kind puts them into one list of
// that kind, numbered from `start` unless it continues the list of the same kind right
// before them. The left indent follows leftIndentForNumbering(). Lists are always one
// unbroken run of paragraphs, so the page counts the same once written and read back.
void setNumbering(const QTextCursor &cursor, NumberingKind kind, int start = 1);

} // namespace kelp::richtext
