#include "core/editor/caretpaneltext.h"

#include <gtest/gtest.h>

using kelp::editor::caretPanelText;
using kelp::editor::characterCodeText;

TEST(CaretPanelText, PositionPartIsPaddedAsTheStatusBarShowsIt)
{
    struct Case
    {
        int line, lineStart, caret;
        const char *expected;
    };
    const Case cases[] = {
        {0, 0, 0, "　   1行 ：   1列　(    1文字目)"},
        {2, 10, 14, "　   3行 ：   5列　(   15文字目)"},
        {9999, 123456, 123460, "　10000行 ：   5列　(123461文字目)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(caretPanelText(c.line, c.lineStart, c.caret, std::nullopt),
            QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(CaretPanelText, CharacterAtTheCaretFollowsAsItsCode)
{
    // When there is a character at the caret, two spaces and its code follow the position part.
    // The code is lowercase hex without leading zeros.
    EXPECT_EQ(
        caretPanelText(0, 0, 0, U'A'), QString::fromUtf8("　   1行 ：   1列　(    1文字目)  41"));
    struct Case
    {
        char32_t ch;
        const char *code;
    };
    const Case cases[] = {
        {U'A', "41"}, {U'\t', "9"}, {0x2029, "d"}, // paragraph end as CR
        {0x2028, "b"}, // line break
        {U'あ', "82a0"}, {U'　', "8140"}, {U'ｱ', "b1"}, // half-width katakana
        {U'①', "8740"}, // NEC extension
        {U'😀', "1f600"}, // no CP932 code
    };
    for (const Case &c : cases)
        EXPECT_EQ(characterCodeText(c.ch), QLatin1String(c.code)) << c.code;
}
