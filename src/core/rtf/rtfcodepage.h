#pragma once

#include <QByteArrayView>
#include <QString>

namespace kelp::richtext {

// The Windows code page that a font's \fcharset implies (128 -> 932, 0 -> 1252, ...), or 0
// when the charset does not fix one (the document's \ansicpg applies then). Charset 2
// (symbol) gives CodePageSymbol.
int codePageForCharset(int charset);

inline constexpr int CodePageSymbol = 42;

// Decodes bytes of a Windows code page. CP932 goes through the cp932 module (NEC and IBM
// extensions included); other code pages through iconv. Bytes that have no character
// become U+FFFD; an unknown code page decodes as 1252. Symbol-font bytes map to U+F0xx as
// Windows does, so a writer can give them back as the same bytes.
QString decodeCodePage(QByteArrayView bytes, int codePage);

} // namespace kelp::richtext
