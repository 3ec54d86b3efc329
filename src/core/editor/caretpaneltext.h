#pragma once

#include <QString>

#include <optional>

namespace kelp::editor {

// The status bar's caret panel: "　%4d行 ：%4d列　(%5d文字目)" with the 1-based line,
// column and character number. lineIndex counts display lines from 0 (wrapped lines
// count), lineStart is the index of the first character of that line. When a character
// stands at the caret its code follows after two blanks (see characterCodeText).
QString caretPanelText(
    int lineIndex, int lineStart, int caret, std::optional<char32_t> characterAtCaret);

// The code of one page character in lower-case hex without leading zeros: its CP932 code
// (a double-byte character as one number, "82a0" for "あ"), 'd' for a paragraph end and
// 'b' for a line break as the page's plain text has them, and the Unicode code point for
// a character CP932 cannot hold.
QString characterCodeText(char32_t ch);

} // namespace kelp::editor
