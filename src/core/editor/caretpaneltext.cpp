#include "core/editor/caretpaneltext.h"

#include "core/system/cp932.h"

namespace kelp::editor {

QString characterCodeText(char32_t ch)
{
    // QTextDocument keeps paragraph ends and line breaks as U+2029 / U+2028; the page's
    // plain text has CR and the rich edit line break U+000B there.
    if (ch == 0x2029)
        ch = 0x0d;
    else if (ch == 0x2028)
        ch = 0x0b;
    uint code = ch;
    const QByteArray bytes = cp932::encodeChar(ch);
    if (!bytes.isEmpty()) {
        code = 0;
        for (const char b : bytes)
            code = (code << 8) | static_cast<unsigned char>(b);
    }
    return QString::number(code, 16);
}

QString caretPanelText(
    int lineIndex, int lineStart, int caret, std::optional<char32_t> characterAtCaret)
{
    QString text = QString::asprintf(
        "　%4d行 ：%4d列　(%5d文字目)", lineIndex + 1, caret - lineStart + 1, caret + 1);
    if (characterAtCaret)
        text += QLatin1String("  ") + characterCodeText(*characterAtCaret);
    return text;
}

} // namespace kelp::editor
