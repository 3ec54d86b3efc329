#pragma once

#include <QByteArray>
#include <QStringView>

namespace kelp::richtext {

// Text into RTF bytes as a reader will decode it again: \'xx in the code page that the
// current font's \fcharset selects, \uN with one "?" fallback (\uc1) for characters that
// code page cannot hold, and the escapes RTF needs. Shared tables make it cheap enough to
// run on every character of a large page.
class RtfTextEncoder
{
public:
    // How \'xx bytes under a font are decoded again.
    enum class CodePage {
        Cp932, // \fcharset128 and the \ansicpg932 default
        Cp1252, // \fcharset0
        Symbol, // \fcharset2: every glyph byte reads as U+F000 + byte, even ASCII ones
        None, // any other character set: everything beyond ASCII as \uN
    };

    static CodePage codePageForCharset(int charset);

    // Appends text of one paragraph: tabs, line separators (U+2028) and form feeds become
    // \tab, \line and \page. `needDelimiter` says a control word was written last and a
    // letter, digit or space would run into it; it is updated for what is appended.
    static void appendText(
        QByteArray &out, QStringView text, CodePage codePage, bool &needDelimiter);

    // The bytes of one character in the code page, or 0 bytes when it has none; only codes
    // that decode back to the same character count.
    static int encode(char16_t unit, CodePage codePage, char bytes[2]);

private:
    static void appendPiece(
        QByteArray &out, QStringView text, CodePage codePage, bool &needDelimiter);
};

} // namespace kelp::richtext
