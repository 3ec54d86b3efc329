/*
 * Summarises the character formats of a selection. SelectionFormat::of feeds the format of each
 * text fragment overlapping the selection, or the caret's format, to an Accumulator. The first
 * format sets every field. Later formats keep a style flag only if they share it, and clear
 * faceUniform or sizeUniform on a differing face or size; face, size and colour stay those of the
 * first.
 */
#include "core/editor/selectionformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kelp::editor {

namespace {

struct Accumulator
{
    SelectionFormat result;
    bool first = true;

    void add(const QTextCharFormat &format, const QFont &defaultFont)
    {
        // Resolving against the document's default font fills in the face and size a fragment does
        // not set itself.
        const QFont font = format.font().resolve(defaultFont);
        const bool sup = format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
        const bool sub = format.verticalAlignment() == QTextCharFormat::AlignSubScript;
        const QString face = font.family();
        const double size = font.pointSizeF();
        if (first) {
            first = false;
            result.bold = font.bold();
            result.italic = font.italic();
            result.underline = font.underline();
            result.strikeOut = font.strikeOut();
            result.superScript = sup;
            result.subScript = sub;
            result.face = face;
            result.pointSize = size;
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                result.color = format.foreground().color();
            return;
        }
        result.bold = result.bold && font.bold();
        result.italic = result.italic && font.italic();
        result.underline = result.underline && font.underline();
        result.strikeOut = result.strikeOut && font.strikeOut();
        result.superScript = result.superScript && sup;
        result.subScript = result.subScript && sub;
        if (face != result.face)
            result.faceUniform = false;
        // Sizes are compared exactly, so any difference in the double clears sizeUniform.
        if (size != result.pointSize)
            result.sizeUniform = false;
    }
};

} // namespace

SelectionFormat SelectionFormat::of(const QTextCursor &cursor)
{
    Accumulator acc;
    const QTextDocument *doc = cursor.document();
    const QFont defaultFont = doc ? doc->defaultFont() : QFont();
    // Without a selection or a document, the caret's typing format is the whole answer.
    if (!cursor.hasSelection() || !doc) {
        acc.add(cursor.charFormat(), defaultFont);
        return acc.result;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fStart = fragment.position();
            const int fEnd = fStart + fragment.length();
            // A fragment only partly inside the selection still counts with its whole format.
            if (fEnd <= start)
                continue;
            if (fStart >= end)
                break;
            acc.add(fragment.charFormat(), defaultFont);
        }
    }
    if (acc.first) // only paragraph ends selected
        acc.add(cursor.charFormat(), defaultFont);
    return acc.result;
}

int styleFlags(const SelectionFormat &format)
{
    // Example: bold and underline give 1 | 4 = 5.
    return (format.bold ? StyleBold : 0) | (format.italic ? StyleItalic : 0)
        | (format.underline ? StyleUnderline : 0) | (format.strikeOut ? StyleStrikeOut : 0);
}

} // namespace kelp::editor
