#include "testutil.h"

#include "core/system/cp932.h"

using namespace kelp;

TEST(Cp932, DecodesAndEncodesJapaneseAndAscii)
{
    const QString text = QStringLiteral("新規ノード abc ｱｲｳ ＭＳ ゴシック");
    const QByteArray bytes = cp932::fromUnicode(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\x90\x56\x8B\x4B"));
    EXPECT_EQ(cp932::toUnicode(bytes), text);
}

TEST(Cp932, ExtensionCharactersRoundTrip)
{
    // NEC special characters (row 13, those without a JIS duplicate), NEC-selected IBM extensions
    // (ED/EE) and IBM extensions (FA-FC): all must decode to real characters and come back as
    // CP932.
    const QByteArray rows[] = {
        QByteArray("\x87\x40\x87\x54\x87\x82\x87\x93", 8), // ①, Ⅰ, №, ∮
        QByteArray("\xFA\x40\xFA\x55\xFB\x40\xFC\x4B", 8), // ⅰ, ￤, 涖, 黑
    };
    for (const QByteArray &bytes : rows) {
        const QString text = cp932::toUnicode(bytes);
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << bytes.toHex().constData();
        bool ok = false;
        EXPECT_EQ(cp932::fromUnicode(text, &ok), bytes);
        EXPECT_TRUE(ok);
    }
    // The NEC-selected rows decode to the same characters as the IBM rows; encoding
    // picks the IBM code, as Windows does.
    EXPECT_EQ(
        cp932::toUnicode(QByteArray("\xED\x40", 2)), cp932::toUnicode(QByteArray("\xFA\x5C", 2)));
}

TEST(Cp932, UnmappableInputIsReplacedNotDropped)
{
    // A lead byte at the end, an undefined double-byte code, then text that must survive.
    EXPECT_EQ(cp932::toUnicode(QByteArray("a\x85\x40z", 4)), QStringLiteral("a\uFFFDz"));
    EXPECT_EQ(cp932::toUnicode(QByteArray("ab\x81", 3)), QStringLiteral("ab\uFFFD"));

    bool ok = true;
    EXPECT_EQ(cp932::fromUnicode(QStringLiteral("a\u00E9b\U0001F600c"), &ok), QByteArray("a?b?c"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(cp932::canEncode(QStringLiteral("\u00E9")));
    EXPECT_TRUE(cp932::canEncode(QStringLiteral("漢字")));
    EXPECT_TRUE(cp932::encodeChar(0x1F600).isEmpty());
    EXPECT_EQ(cp932::encodeChar(U'漢'), QByteArray("\x8A\xBF"));
    EXPECT_EQ(cp932::encodeChar(U'A'), QByteArray("A"));
}

TEST(Cp932, LeadBytes)
{
    for (int c = 0; c < 256; ++c) {
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        EXPECT_EQ(cp932::isLeadByte(static_cast<unsigned char>(c)), lead) << c;
    }
}
