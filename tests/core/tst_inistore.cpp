// Byte strings are glued with "+" in the tables below; plain QByteArray results read
// better there than string builders.
#undef QT_USE_QSTRINGBUILDER

#include "testutil.h"

#include "core/settings/inidocument.h"
#include "core/settings/inivalue.h"
#include "core/settings/iniview.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

using namespace kelp;

TEST(IniValue, ExtendedRealHexForm)
{
    struct Row
    {
        double value;
        const char *hex;
    };
    const Row rows[] = {
        {0.5, "0000000000000080FE3F"},
        {7.0, "00000000000000E00140"},
        {1.0, "0000000000000080FF3F"},
        {-2.5, "00000000000000A000C0"},
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {std::numeric_limits<double>::infinity(), "0000000000000080FF7F"},
        // The smallest subnormal double, 2^-1074, is a normal extended number.
        {std::numeric_limits<double>::denorm_min(), "0000000000000080CD3B"},
        // 0.1 keeps the 53 bits of the double; the extended form pads with zero bits.
        {0.1, "00D0CCCCCCCCCCCCFB3F"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(inivalue::formatRealHex(r.value), QByteArray(r.hex)) << r.value;
        const auto back = inivalue::parseRealHex(QByteArray(r.hex));
        ASSERT_TRUE(back.has_value()) << r.hex;
        EXPECT_EQ(*back, r.value) << r.hex;
        EXPECT_EQ(std::signbit(*back), std::signbit(r.value)) << r.hex;
    }
    // Every double survives the trip through the extended form.
    for (const double v :
        {1e308, -1e-308, 123456.789, 2.2250738585072014e-308, 4.9e-320, 1.0 / 3.0})
        EXPECT_EQ(inivalue::parseRealHex(inivalue::formatRealHex(v)).value_or(0), v) << v;
    EXPECT_TRUE(std::isnan(*inivalue::parseRealHex(inivalue::formatRealHex(std::nan("")))));
}

TEST(IniValue, ExtendedRealDigitsThatAreNotTenBytes)
{
    // 19 digits get a leading "0" and still make ten bytes; lower case is hexadecimal too.
    EXPECT_EQ(inivalue::parseRealHex("000000000000080FE3F").value_or(0), 0.5);
    EXPECT_EQ(inivalue::parseRealHex("0000000000000080fe3f").value_or(0), 0.5);
    for (const char *bad : {"000000000000080FE3F0000", "0000000000000080FE", "",
             "0000000000000080FE3G", "0x00000000000080FE3F"})
        EXPECT_FALSE(inivalue::parseRealHex(QByteArray(bad)).has_value()) << bad;
    // Extended values a double cannot hold: more mantissa bits round, a huge exponent
    // overflows, a denormal extended number underflows to zero.
    EXPECT_EQ(inivalue::parseRealHex("0100000000000080FF3F").value_or(0), 1.0);
    EXPECT_TRUE(std::isinf(inivalue::parseRealHex("0000000000000080FE7F").value_or(0)));
    EXPECT_EQ(inivalue::parseRealHex("01000000000000000000").value_or(1), 0.0);
}

TEST(IniValue, IntegersBooleansAndTextReals)
{
    struct IntRow
    {
        const char *text;
        std::optional<int> expected;
    };
    const IntRow ints[] = {{"", 0}, {"0", 0}, {"42", 42}, {"-16777208", -16777208}, {"+7", 7},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt}, {"-", std::nullopt},
        {"12a", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt}};
    for (const IntRow &r : ints)
        EXPECT_EQ(inivalue::parseInt(QByteArray(r.text)), r.expected) << r.text;

    struct BoolRow
    {
        const char *text;
        std::optional<bool> expected;
    };
    const BoolRow bools[] = {{"TRUE", true}, {"true", true}, {"Yes", true}, {"y", true},
        {"1", true}, {"-1", true}, {"FALSE", false}, {"no", false}, {"N", false}, {"0", false},
        {"", false}, {"maybe", std::nullopt}, {"T", std::nullopt}, {"yess", std::nullopt}};
    for (const BoolRow &r : bools)
        EXPECT_EQ(inivalue::parseBool(QByteArray(r.text)), r.expected) << r.text;
    EXPECT_EQ(inivalue::formatBool(true), "TRUE");
    EXPECT_EQ(inivalue::formatBool(false), "FALSE");

    struct RealRow
    {
        const char *text;
        std::optional<double> expected;
    };
    const RealRow reals[] = {{"0.5", 0.5}, {"1", 1.0}, {"-1.25", -1.25}, {".5", 0.5}, {"2.", 2.0},
        {"2.5e-1", 0.25}, {"", std::nullopt}, {"abc", std::nullopt}, {"1,5", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}, {"1e", std::nullopt},
        {".", std::nullopt}};
    for (const RealRow &r : reals)
        EXPECT_EQ(inivalue::parseRealText(QByteArray(r.text)), r.expected) << r.text;
}

TEST(IniDocument, ReadingRulesAndRewrite)
{
    IniDocument doc = IniDocument::parse(
        kelptest::readAll(kelptest::dataPath(QStringLiteral("settings_handedited.ini"))));
    EXPECT_EQ(
        doc.sectionNames(), (QList<QByteArray> {"general", "Editor", "Form", "PrnEtc", "GENERAL"}));
    // Case-blind names, first occurrence of a key (and of a section) wins, values trimmed.
    EXPECT_EQ(doc.value("General", "RESTORETREE"), QByteArray("yes"));
    EXPECT_EQ(doc.value("general", "Backup"), QByteArray(""));
    EXPECT_EQ(doc.value("General", "AutoOpen"), std::nullopt);
    EXPECT_EQ(doc.value("editor", "fontname"), kelptest::sjis("ＭＳ Ｐ明朝"));
    EXPECT_EQ(doc.value("General", "stray"), std::nullopt); // before the first section
    EXPECT_EQ(doc.value("General", "; a comment inside"), std::nullopt);
    EXPECT_EQ(doc.value("Nowhere", "x"), std::nullopt);
    EXPECT_EQ(doc.keys("General"), (QList<QByteArray> {"RestoreTree", "Backup"}));

    // Writes keep the letter case found in the file, go to the end of their section or
    // add a new section at the end; lines without "=" survive, comments do not.
    doc.setValue("GENERAL", "restoreTREE", "FALSE");
    doc.setValue("General", "ImeMode", "TRUE");
    doc.setValue("KeyBind", "ActionNew", "Ctrl+N");
    EXPECT_EQ(doc.toBytes(),
        kelptest::readAll(kelptest::dataPath(QStringLiteral("settings_handedited_rewritten.ini"))));
}

TEST(IniDocument, HostileInputIsKeptStable)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray nuls(64, '\0');
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(static_cast<char>((i * 7919 + 13) % 256));
    const Row rows[] = {
        {"nuls", nuls},
        {"junk", "[s]\r\n" + junk},
        {"huge line", "[s]\r\nk=" + QByteArray(8 << 20, 'x') + "\r\n"},
        {"brackets", "[\r\n]\r\n[]\r\n[[x]]\r\n[a]b]\r\nk=v\r\n"},
        // "[ゾ": the "]" is the trail byte of a double-byte character, not a bracket.
        {"trail bracket", "[s]\r\n[\x83\x5D\r\nk=v\r\n"},
        // A lead byte before a blank: the blank is its second half and must stay, or the
        // rewritten "]" would pair with the lead byte.
        {"lead before blank", "[ s\x94 ]\r\nk=v\x94 \r\n"},
        {"equals only", "[s]\r\n=\r\n==\r\n= x =\r\n"},
    };
    for (const Row &r : rows) {
        const IniDocument once = IniDocument::parse(r.bytes);
        const QByteArray written = once.toBytes();
        EXPECT_EQ(IniDocument::parse(written).toBytes(), written) << r.name;
    }
    const IniDocument trail = IniDocument::parse(rows[4].bytes);
    EXPECT_EQ(trail.sectionNames(), QList<QByteArray> {"s"});
    EXPECT_EQ(trail.value("s", "k"), QByteArray("v"));
    EXPECT_EQ(IniDocument::parse(rows[3].bytes).value("a]b", "k"), QByteArray("v"));
}

TEST(IniDocument, LineBreaksInWrittenValuesCannotStartASection)
{
    IniDocument doc;
    doc.setValue("S", "Header", "a\r\n[Other]\r\nx=1");
    const IniDocument back = IniDocument::parse(doc.toBytes());
    EXPECT_EQ(back.sectionNames(), QList<QByteArray> {"S"});
    EXPECT_EQ(back.value("S", "Header"), QByteArray("a  [Other]  x=1"));
}

class IniViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.path() + QStringLiteral("/Kelpwood.ini");
    }
    QTemporaryDir tmp;
    QString path;
};

TEST_F(IniViewTest, MissingFileGivesDefaultsAndFirstFlushCreatesIt)
{
    IniView view(path);
    view.load();
    view.selectSection("General");
    EXPECT_TRUE(view.readBool("Backup", true));
    EXPECT_EQ(view.readInteger("Indent", 18), 18);
    EXPECT_FALSE(QFileInfo::exists(path));
    view.writeBool("Backup", false);
    EXPECT_FALSE(view.readBool("Backup", true)); // visible before the flush
    EXPECT_TRUE(view.flush());
    EXPECT_EQ(kelptest::readAll(path), QByteArray("[General]\r\nBackup=FALSE\r\n\r\n"));
    EXPECT_FALSE(view.hasPendingWrites());
}

TEST_F(IniViewTest, TwoViewsNeverOverwriteEachOthersKeys)
{
    ASSERT_TRUE(kelptest::writeAll(path, "[General]\r\nBackup=TRUE\r\nAutoOpen=FALSE\r\n\r\n"));
    IniView global(path);
    IniView dialog(path);
    global.load();
    dialog.load();

    dialog.selectSection("General");
    dialog.writeBool("Backup", false);
    dialog.writeBool("AutoOpen", true);
    ASSERT_TRUE(dialog.flush());

    // The global view still holds the old copy; its flush adds its own key only.
    global.selectSection("Form");
    global.writeBool("Ruler", false);
    ASSERT_TRUE(global.flush());
    EXPECT_EQ(kelptest::readAll(path),
        QByteArray(
            "[General]\r\nBackup=FALSE\r\nAutoOpen=TRUE\r\n\r\n[Form]\r\nRuler=FALSE\r\n\r\n"));
    // After its flush the global view sees what the dialog wrote.
    global.selectSection("General");
    EXPECT_FALSE(global.readBool("Backup", true));

    // A view that wrote nothing leaves the file as it is; for a key both views wrote,
    // the later flush wins.
    IniView idle(path);
    idle.load();
    dialog.selectSection("Form");
    dialog.writeBool("Ruler", true);
    ASSERT_TRUE(dialog.flush());
    ASSERT_TRUE(idle.flush());
    IniView check(path);
    check.load();
    check.selectSection("Form");
    EXPECT_TRUE(check.readBool("Ruler", false));
    check.selectSection("General");
    EXPECT_TRUE(check.readBool("AutoOpen", false));
}

TEST_F(IniViewTest, ReloadKeepsWritesNotYetFlushed)
{
    ASSERT_TRUE(kelptest::writeAll(path, "[Form]\r\nRuler=TRUE\r\n\r\n"));
    IniView view(path);
    view.load();
    view.selectSection("Form");
    view.writeBool("StatusBar", false);
    ASSERT_TRUE(kelptest::writeAll(path, "[Form]\r\nRuler=FALSE\r\n\r\n"));
    view.reload();
    EXPECT_FALSE(view.readBool("Ruler", true));
    EXPECT_FALSE(view.readBool("StatusBar", true));
}

TEST_F(IniViewTest, ProtectedFileOrFolderIsLeftAloneSilently)
{
    const QByteArray original("[General]\r\nBackup=TRUE\r\n\r\n");
    ASSERT_TRUE(kelptest::writeAll(path, original));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    IniView view(path);
    view.load();
    view.selectSection("General");
    view.writeBool("Backup", false);
    EXPECT_FALSE(view.flush());
    EXPECT_EQ(kelptest::readAll(path), original);
    EXPECT_FALSE(view.readBool("Backup", true)); // the value stays in memory
    EXPECT_TRUE(view.hasPendingWrites());

    // Once the file may be written again, the pending value gets there.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(view.flush());
    EXPECT_EQ(kelptest::readAll(path), QByteArray("[General]\r\nBackup=FALSE\r\n\r\n"));

    // A folder that does not exist cannot be written: no error, no file.
    IniView lost(tmp.path() + QStringLiteral("/missing/Kelpwood.ini"));
    lost.load();
    lost.selectSection("General");
    lost.writeBool("Backup", false);
    EXPECT_FALSE(lost.flush());
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/missing")));
}

TEST_F(IniViewTest, TypedReadsOfBadValuesGiveTheDefault)
{
    ASSERT_TRUE(kelptest::writeAll(
        path, "[S]\r\nI=abc\r\nB=maybe\r\nH=0000000000000080FE3G\r\nT=x\r\nE=\r\n"));
    IniView view(path);
    view.load();
    view.selectSection("s");
    EXPECT_EQ(view.readInteger("I", 7), 7);
    EXPECT_TRUE(view.readBool("B", true));
    EXPECT_FALSE(view.readBool("B", false));
    EXPECT_EQ(view.readRealHex("H", 7.0), 7.0);
    EXPECT_EQ(view.readRealText("T", 0.5), 0.5);
    EXPECT_EQ(view.readInteger("E", 7), 0);
    EXPECT_EQ(view.readString("E", QStringLiteral("d")), QString());
    EXPECT_EQ(view.readString("missing", QStringLiteral("d")), QStringLiteral("d"));
}
