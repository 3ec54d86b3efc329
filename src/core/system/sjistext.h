#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace kelp::sjistext {

// Text helpers over CP932 byte strings. A lead byte and the byte after it always count
// as one character: no routine here changes a trail byte or matches, cuts or splits in
// the middle of a pair. A lead byte at the very end of a text stands alone.

// The single-byte letters a-z made capital (A-Z made small); double-byte characters and
// half-width katakana are left as they are, even when a trail byte looks like a letter.
QByteArray upperCase(QByteArrayView text);
QByteArray lowerCase(QByteArrayView text);

// 1-based byte position of the first occurrence of pattern that starts and ends on
// character boundaries at or after start (a start of 0 or less counts as 1). 0 when
// there is none, when start lies beyond the text, or when the pattern is empty.
qsizetype positionFrom(QByteArrayView text, QByteArrayView pattern, qsizetype start = 1);

// Every occurrence of pattern replaced, left to right; the search goes on after each
// inserted replacement, so a replacement that contains the pattern does not loop. An
// empty pattern, or a replacement equal to the pattern, leaves the text unchanged.
QByteArray replaceAll(QByteArrayView text, QByteArrayView pattern, QByteArrayView replacement);

// -1, 0 or 1 as a sorts before, equal to or after b in the user's locale order (letter
// case significant). Option letters, any case: "U" upper-cases both, then "L" lower-cases
// both, then "S" cuts the longer text to the length of the shorter one (at a character
// boundary), so a text compares equal to any text it begins.
int compareWithOptions(QByteArrayView a, QByteArrayView b, QStringView options);

// Empty for an empty path; otherwise the path with "/" appended unless its last
// character already is "/". A double-byte character whose trail byte is 0x2F or 0x5C is
// not a separator, so such a path still gets one.
QByteArray withTrailingSeparator(QByteArrayView path);

// Length in bytes of the character that starts at index i (1 or 2).
qsizetype charLength(QByteArrayView text, qsizetype i);

// Index of the first byte of the last character, or -1 for an empty text.
qsizetype lastCharStart(QByteArrayView text);

} // namespace kelp::sjistext
