#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QFont;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace kelp::richtext {

enum class VerticalPosition { Normal, Superscript, Subscript };

// Style flags as the settings and style files sum them.
enum StyleFlag { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// Character attributes as the format controls, the font dialog, the font styles and the
// HTML conversion read them. Unset properties are resolved against the document's
// default font, so every field holds what the page shows.
struct CharAttributes
{
    QString face;
    qreal size = 0; // points
    QColor color; // invalid: automatic (the window text colour)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    VerticalPosition vertical = VerticalPosition::Normal;
    // Over a selection: whether every character has the face / size above (the values
    // are then the first character's).
    bool faceUniform = true;
    bool sizeUniform = true;

    // The StyleFlag sum.
    int styles() const;
    bool sameLook(const CharAttributes &other) const;
};

CharAttributes charAttributes(const QTextCharFormat &format, const QFont &defaultFont);

// The character at a position (for a paragraph end: the paragraph mark's format).
// Positions outside the page give the document's defaults.
CharAttributes charAttributesAt(const QTextDocument &doc, int position);

// The selection's characters, pictures and paragraph ends left out (they have no face);
// with an empty selection, or one holding nothing else, the cursor's typing format. A
// style flag and the sub/superscript state count only when every character has them, so
// a mixed selection reports them off (a partly bold selection is not bold); face, size
// and colour are the first character's, with whether face and size hold throughout.
CharAttributes selectionCharAttributes(const QTextCursor &cursor);

// What a format command changes; unset fields stay as they are.
struct CharChange
{
    std::optional<QString> face;
    std::optional<qreal> size;
    std::optional<QColor> color; // an invalid colour sets automatic
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    std::optional<VerticalPosition> vertical;
};

// The format that, merged into characters, makes the change.
QTextCharFormat charChangeFormat(const CharChange &change);

// Applies the change to the selection, or to the typing format when it is empty; one
// undo step.
void applyCharChange(QTextCursor &cursor, const CharChange &change);

// The font a font dialog opens on for a selection: the face the page really shows for the
// stored face (a Windows face name goes through the system's substitution, and a name the
// system does not have would open the dialog on an unrelated face), its size and styles.
QFont fontDialogStart(const CharAttributes &selection);

// What the user changed in a font dialog opened on `start`: only that is applied, so
// that OK without a change leaves the selection (and its stored face) as it was.
CharChange fontDialogChange(const QFont &start, const QFont &chosen);

} // namespace kelp::richtext
