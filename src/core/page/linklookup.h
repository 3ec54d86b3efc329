#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

namespace kelp::richtext {

// Page links are plain characters of the page: "<nlink>", the link text, "</nlink>". The
// tags are found whatever their letter case; the closing tag must end within 100
// characters of the start of the opening tag, so a link text has at most 85 characters.
inline constexpr QLatin1String LinkOpenTag("<nlink>");
inline constexpr QLatin1String LinkCloseTag("</nlink>");
inline constexpr int LinkSpan = 100;

struct LinkHit
{
    bool found = false;
    QString text; // the link text (may be empty for a found link)
    int open = -1; // position of the opening tag
    int close = -1; // position of the closing tag
};

// The link that covers a position: a position on the link text or on the closing tag is
// in the link, one on the opening tag is not. Searches back only to the nearest tags and
// forward at most 100 characters, so it is cheap enough for every mouse move.
LinkHit linkAt(const QTextDocument &doc, int position);
// The same on a page's raw text (positions as in the document).
LinkHit linkAt(QStringView text, int position);

// Wraps the selection in link tags: the closing tag after it and the opening tag before
// it, each taking the character format at its insertion point; then selects the text
// that was selected before and makes it blue (0, 0, 255), underlined, not bold, italic or
// struck out, keeping face and size. With an empty selection the caret ends between the
// tags with those attributes as its typing format. One undo step.
void insertLink(QTextCursor &cursor);

} // namespace kelp::richtext
