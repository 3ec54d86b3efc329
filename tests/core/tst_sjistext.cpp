// Byte strings are glued with "+" in the tables below; plain QByteArray results read
// better there than string builders.
#undef QT_USE_QSTRINGBUILDER

#include "testutil.h"

#include "core/system/sjistext.h"

using namespace kelp;

namespace {

// "ア" is 83 41: its trail byte is the letter "A". "ソ" is 83 5C, "表" 95 5C: trail "\".
const QByteArray kA = QByteArray("\x83\x41", 2);
const QByteArray kSo = QByteArray("\x83\x5C", 2);
const QByteArray kKa = QByteArray("\x83\x61", 2); // "ャ": trail "a"

} // namespace

TEST(SjisText, CaseChangesLeaveDoubleByteCharactersAlone)
{
    EXPECT_EQ(sjistext::upperCase("abc" + kKa + "xyz"), "ABC" + kKa + "XYZ");
    EXPECT_EQ(sjistext::lowerCase("ABC" + kA + "XYZ"), "abc" + kA + "xyz");
    // Half-width katakana are single bytes above 0x7F and not letters.
    EXPECT_EQ(sjistext::upperCase(QByteArray("\xB1z", 2)), QByteArray("\xB1Z", 2));
    // A lead byte at the very end stands alone; the letter before it still changes.
    EXPECT_EQ(sjistext::upperCase(QByteArray("a\x83", 2)), QByteArray("A\x83", 2));
    EXPECT_EQ(sjistext::upperCase(QByteArray()), QByteArray());
}

TEST(SjisText, PositionFromMatchesWholeCharactersOnly)
{
    struct Row
    {
        QByteArray text, pattern;
        qsizetype start, expected;
    };
    const Row rows[] = {
        {"abcabc", "bc", 1, 2},
        {"abcabc", "bc", 3, 5},
        {"abcabc", "bc", 0, 2}, // 0 and less count as 1
        {"abcabc", "bc", -5, 2},
        {"abcabc", "bc", 6, 0},
        {"abcabc", "bc", 7, 0}, // beyond the text
        {"abc", "", 1, 0},
        {"", "a", 1, 0},
        {"x" + kA + "A", "A", 1, 4}, // the trail byte "A" of "ア" is not a match
        {"x" + kA + kA, kA, 2, 2},
        {kA + kA, QByteArray("\x41\x83", 2), 1, 0}, // would straddle two characters
        {kA + "x", QByteArray("\x83", 1), 1, 0}, // half a character
        {"ab" + kA, kA, 4, 0}, // start inside a character moves to the next one
        {"ab" + kA + "A", "A", 4, 5},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(sjistext::positionFrom(r.text, r.pattern, r.start), r.expected)
            << r.text.toHex().constData() << " / " << r.pattern.toHex().constData() << " @"
            << r.start;
    }
}

TEST(SjisText, ReplaceAll)
{
    struct Row
    {
        QByteArray text, pattern, replacement, expected;
    };
    const Row rows[] = {
        {"aaa", "a", "aa", "aaaaaa"}, // ends: the search goes on after each insertion
        {"abcabc", "bc", "X", "aXaX"}, {"abc", "b", "", "ac"}, {"abc", "", "X", "abc"},
        {"abc", "b", "b", "abc"}, {"x" + kA + "A", "A", "B", "x" + kA + "B"},
        {"C:" + kSo + "\\x", "\\", "/", "C:" + kSo + "/x"}, // the "\" inside "ソ" stays
    };
    for (const Row &r : rows)
        EXPECT_EQ(sjistext::replaceAll(r.text, r.pattern, r.replacement), r.expected)
            << r.text.constData();
}

TEST(SjisText, CompareWithOptions)
{
    struct Row
    {
        QByteArray a, b;
        const char *options;
        int expected;
    };
    const Row rows[] = {
        {"abc", "ab", "", 1},
        {"abc", "ab", "S", 0},
        {"ab", "abc", "s", 0},
        {"abc", "abd", "", -1},
        {"abc", "abc", "", 0},
        {"abc", "ABC", "U", 0},
        {"abc", "ABC", "l", 0},
        {"abc", "ABC", "UL", 0},
        {"ABCd", "abc", "US", 0},
        // "S" cuts at a character boundary: "aア" cut to two bytes is "a", not "a" + lead.
        {"a" + kA, "ab", "S", -1},
        {kA + kKa, kA, "S", 0},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(
            sjistext::compareWithOptions(r.a, r.b, QString::fromLatin1(r.options)), r.expected)
            << r.a.constData() << " vs " << r.b.constData() << " " << r.options;
    }
    // Without "U" or "L" letter case counts.
    EXPECT_NE(sjistext::compareWithOptions("abc", "ABC", QString()), 0);
}

TEST(SjisText, WithTrailingSeparator)
{
    struct Row
    {
        QByteArray path, expected;
    };
    const Row rows[] = {
        {"", ""},
        {"/", "/"},
        {"/home/doc", "/home/doc/"},
        {"/home/doc/", "/home/doc/"},
        {"/home/" + kSo, "/home/" + kSo + "/"}, // trail byte 0x5C
        {"/home/" + QByteArray("\x83\x2F", 2), "/home/" + QByteArray("\x83\x2F", 2) + "/"},
        {"/home/" + kSo + "/", "/home/" + kSo + "/"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(sjistext::withTrailingSeparator(r.path), r.expected)
            << r.path.toHex().constData();
}
