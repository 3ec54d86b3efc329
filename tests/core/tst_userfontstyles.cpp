// User font styles: the sixteen slots of section UserFonts, the menu captions, and the
// .kpf font style file both ways, with the files that stop the reading.

#include "core/settings/settingsview.h"
#include "core/settings/userfontstyles.h"
#include "core/system/cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelp::KpfReadResult;
using kelp::SettingsView;
using kelp::UserFontStyle;

namespace {

// Builds a UserFontStyle from its five fields so expected values fit in one call.
UserFontStyle style(const QString &name, const QString &face, int size, int color, int styles)
{
    UserFontStyle s;
    s.styleName = name;
    s.fontName = face;
    s.size = size;
    s.color = color;
    s.styles = styles;
    return s;
}

} // namespace

TEST(UserFontStyles, OkWritesTheListIntoTheFirstSlotsAndLeavesTheRestUnused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kelpwood.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Slot 2 is in use with every key. Slot 7 is in use with IsUse=1 and an unreadable Size.
        // Slot 9 is unused but named. Both TRUE and 1 count as in use.
        f.write("[UserFonts]\r\nUserFont2IsUse=TRUE\r\nUserFont2StyleName=Head\r\n"
                "UserFont2Name=Serif\r\nUserFont2Size=14\r\nUserFont2Color=255\r\n"
                "UserFont2Styles=5\r\nUserFont7IsUse=1\r\nUserFont7Size=big\r\n"
                "UserFont9StyleName=Kept\r\n");
    }
    SettingsView view(path);
    std::vector<UserFontStyle> styles = kelp::readUsedUserFontStyles(view);
    ASSERT_EQ(styles.size(), 2u);
    // Used slots come back in slot order, packed into the list.
    EXPECT_EQ(styles[0], style("Head", "Serif", 14, 255, 5));
    // A slot's unreadable number takes its default.
    EXPECT_EQ(styles[1], style("", "ＭＳ ゴシック", 10, 0, 0));

    // Writing packs the two styles into slots 0 and 1, clears IsUse on all other slots, and leaves
    // their other keys as they were.
    kelp::writeUserFontStyles(view, styles);
    // flush puts the values on disk, so a fresh SettingsView on the path sees them.
    ASSERT_TRUE(view.flush());
    const SettingsView back(path);
    EXPECT_TRUE(kelp::readUserFontSlot(back, 0).isUse);
    EXPECT_EQ(kelp::readUserFontSlot(back, 0).style, styles[0]);
    EXPECT_TRUE(kelp::readUserFontSlot(back, 1).isUse);
    EXPECT_FALSE(kelp::readUserFontSlot(back, 2).isUse);
    EXPECT_FALSE(kelp::readUserFontSlot(back, 7).isUse);
    // An unused slot keeps its other keys.
    EXPECT_EQ(kelp::readUserFontSlot(back, 2).style.styleName, QString("Head"));
    EXPECT_EQ(kelp::readUserFontSlot(back, 9).style.styleName, QString("Kept"));

    // Past sixteen styles, only the first sixteen are stored.
    std::vector<UserFontStyle> many(20, style("s", "Sans", 9, 0, 0));
    many[15].styleName = "last";
    // A fresh view on the same file; it is never flushed and is read back directly from memory.
    SettingsView full(path);
    kelp::writeUserFontStyles(full, many);
    EXPECT_EQ(kelp::readUsedUserFontStyles(full).size(), 16u);
    EXPECT_EQ(kelp::readUsedUserFontStyles(full).back().styleName, QString("last"));
}

TEST(UserFontStyles, CaptionsCarryTheSlotAsOneHexDigit)
{
    // Slot numbers 10 to 15 become the letters A to F.
    const std::pair<int, const char *> rows[] = {{0, "見出し(&0)"}, {2, "見出し(&2)"},
        {9, "見出し(&9)"}, {10, "見出し(&A)"}, {15, "見出し(&F)"}};
    for (const auto &[slot, caption] : rows)
        EXPECT_EQ(kelp::userFontStyleCaption("見出し", slot), QString(caption));
}

TEST(Kpf, WritesOnePlusFiveLinesPerStyleInShiftJisAndReadsThemBack)
{
    // The second style has an empty name, which the file keeps as an empty line.
    const std::vector<UserFontStyle> styles
        = {style("強調", "ＭＳ 明朝", 12, -16777208, 9), style("", "Sans", 1638, 16777215, 0)};
    const QByteArray bytes = kelp::formatKpf(styles);
    // A count line, then name, font, size, colour and styles for each style, with the name and
    // font in Shift-JIS. That gives 1 + 5 × 2 = 11 line ends.
    EXPECT_EQ(bytes,
        "2\r\n" + kelp::cp932::fromUnicode(u"強調") + "\r\n"
            + kelp::cp932::fromUnicode(u"ＭＳ 明朝")
            + "\r\n12\r\n-16777208\r\n9\r\n\r\nSans\r\n1638\r\n16777215\r\n0\r\n");
    EXPECT_EQ(bytes.count("\r\n"), 11);
    const KpfReadResult back = kelp::parseKpf(bytes);
    EXPECT_TRUE(back.error.isEmpty());
    EXPECT_EQ(back.styles, styles);
    // An empty list writes only its count.
    EXPECT_EQ(kelp::formatKpf({}), "0\r\n");
}

TEST(Kpf, BadLinesStopTheReadingAndKeepWhatWasRead)
{
    struct Row
    {
        const char *bytes;
        size_t kept;
        const char *errorLine; // the line the message names; nullptr for no error
    };
    const Row rows[] = {
        {"0\r\n", 0, nullptr},
        {"-4\r\nA\r\nSans\r\n10\r\n0\r\n1\r\n", 0, nullptr},
        {"1\nA\nSans\n10\n0\n1", 1, nullptr}, // LF only, no final line end
        {"1\rA\rSans\r10\r0\r1\r", 1, nullptr},
        {"", 0, "1 行目"},
        {"two\r\n", 0, "1 行目"},
        {"3\r\nA\r\nSans\r\n10\r\n0\r\n1\r\nB\r\nSans\r\n", 1, "行目"},
        {"2147483647\r\nA\r\nSans\r\n10\r\n0\r\n1\r\n", 1, "行目"},
        {"99999999999\r\n", 0, "1 行目"},
        {"2\r\nA\r\nSans\r\n10\r\n0\r\n1\r\nB\r\nSans\r\nx\r\n0\r\n1\r\n", 1, "9 行目"},
        {"2\r\nA\r\nSans\r\n10\r\n0\r\n1\r\nB\r\nSans\r\n-3\r\n0\r\n1\r\n", 1, "9 行目"},
        {"2\r\nA\r\nSans\r\n10\r\n0\r\n1\r\nB\r\nSans\r\n0\r\n0\r\n1\r\n", 1, "9 行目"},
        {"1\r\nA\r\nSans\r\n10\r\n\r\n1\r\n", 0, "5 行目"},
        {"1\r\nA\r\nSans\r\n10\r\n0\r\n1.5\r\n", 0, "6 行目"},
        {"1\r\n\xff\x01\x81\r\nSans\r\n10\r\n0\r\n1\r\n", 1, nullptr},
    };
    for (const Row &r : rows) {
        const QByteArray bytes(r.bytes);
        const KpfReadResult result = kelp::parseKpf(bytes);
        EXPECT_EQ(result.styles.size(), r.kept) << r.bytes;
        // The message only has to contain the expected text. A bare "行目" checks only that some
        // line is named.
        if (r.errorLine)
            EXPECT_TRUE(result.error.contains(QString::fromUtf8(r.errorLine)))
                << r.bytes << " -> " << result.error.toStdString();
        else
            EXPECT_TRUE(result.error.isEmpty()) << r.bytes << " -> " << result.error.toStdString();
    }
}

TEST(Kpf, FileSaveAndLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("styles.kpf");
    const std::vector<UserFontStyle> styles = {style("a", "Sans", 8, 1, 2)};
    // saveKpfFile returns an empty message on success.
    EXPECT_TRUE(kelp::saveKpfFile(path, styles).isEmpty());
    EXPECT_EQ(kelp::loadKpfFile(path).styles, styles);
    // A missing file gives an error and no styles, never a partial list.
    const KpfReadResult missing = kelp::loadKpfFile(dir.filePath("none.kpf"));
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_TRUE(missing.styles.empty());
    // A folder that cannot hold the file: a message, and nothing left behind.
    EXPECT_FALSE(kelp::saveKpfFile(dir.filePath("no/such/dir.kpf"), styles).isEmpty());
}
