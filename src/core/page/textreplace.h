#pragma once

#include "core/page/textfind.h"

class QTextCursor;

namespace kelp::richtext {

// Replace all, from the cursor's selection onward in the search direction (down from the
// selection's end, up from its start) to the page's edge: match after match, each searched
// from the previous replacement, so a replacement that holds the search text is not
// searched again. Each replacement takes the format of the text it replaces. One undo
// step; returns the number of replacements. The cursor ends selecting the last
// replacement (unchanged when there was none).
int replaceAll(QTextCursor &cursor, QStringView what, QStringView with, FindOptions options);

} // namespace kelp::richtext
