#pragma once

#include <QColor>
#include <QString>

class QTextCursor;

namespace kelp::editor {

// The character attributes a selection reports, as the formatting commands and the
// format toolbar see them: a style flag counts only when every character of the
// selection has it, so a mixed selection reports the flag as off. Face and size are
// reported together with whether they are the same over the whole selection. An empty
// selection reports the typing attributes at the caret.
struct SelectionFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool superScript = false;
    bool subScript = false;
    QString face;
    bool faceUniform = true;
    double pointSize = 0;
    bool sizeUniform = true;
    QColor color; // of the first character; invalid when it has none of its own

    static SelectionFormat of(const QTextCursor &cursor);
};

// Style flags as the settings and style files sum them.
enum StyleFlag { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };
int styleFlags(const SelectionFormat &format);

} // namespace kelp::editor
