#pragma once

#include <QList>
#include <Qt>

class QTextBlock;
class QTextCursor;

namespace kelp::editor {

// Paragraph attributes as the ruler and the formatting commands exchange them with the
// page: indents and tab stops in points. The text layout keeps them in pixels, so every
// call names the resolution (the editor's logical dots per inch).

enum class NumberingKind { None, Bullet, Arabic, Other };

struct ParagraphFormat
{
    Qt::Alignment alignment = Qt::AlignLeft;
    NumberingKind numbering = NumberingKind::None;
    double firstIndent = 0; // first line, relative to the left indent
    double leftIndent = 0;
    double rightIndent = 0;
    QList<double> tabs;

    static ParagraphFormat of(const QTextBlock &block, double dpi);
};

// Left indent a paragraph gets when its numbering kind is set: numbered and bulleted
// paragraphs have at least 10 points, a paragraph without numbering none at all.
double leftIndentForNumbering(NumberingKind kind, double currentLeftIndent);

// The paragraphs touched by the cursor's selection, each as one undo step.
void setAlignment(const QTextCursor &cursor, Qt::Alignment alignment);
// Bullet or Arabic numbering (numbers starting at 1) or none, with the indent rule above.
void setNumbering(const QTextCursor &cursor, NumberingKind kind, double dpi);
// Indents rounded to whole points.
void setIndents(const QTextCursor &cursor, double firstIndent, double leftIndent,
    double rightIndent, double dpi);
void setTabs(const QTextCursor &cursor, const QList<double> &tabs, double dpi);

} // namespace kelp::editor
