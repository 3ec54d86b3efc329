/*
 * Checks SettingsView, which reads and writes the keys that settings::keyTable() describes in a
 * Shift-JIS INI file. Each view loads the file when it is constructed, and the typed read methods
 * fall back to the table's defaults for missing or unreadable values. Writes stay in the view
 * until flush() saves them, and flushing keeps the values other views committed in between. The
 * fixture gives each test its own temporary directory.
 */
#include "testutil.h"

#include "core/settings/settingsview.h"

#include <QSet>

using namespace kelp;
using settings::Key;

class SettingsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.path() + QStringLiteral("/Kelpwood.ini");
    }
    void writeIni(const char *utf8) { ASSERT_TRUE(kelptest::writeAll(path, kelptest::sjis(utf8))); }
    QTemporaryDir tmp;
    QString path;
};

TEST(SettingsKeys, TableIsCompleteAndConsistent)
{
    const auto &table = settings::keyTable();
    QSet<QByteArray> names;
    QSet<QByteArray> sections;
    for (size_t i = 0; i < table.size(); ++i) {
        const settings::KeyDef &def = table[i];
        // keyDef() indexes the table by the enum.
        EXPECT_EQ(static_cast<size_t>(def.key), i) << def.name;
        sections.insert(def.section);
        // A slotCount of 0 means one name with no slot; a slotted key gets one name per slot, such
        // as UserFont15Name for slot 15, and every section/name pair must be unique.
        const int slotCount = def.slotCount ? def.slotCount : 1;
        for (int slot = 0; slot < slotCount; ++slot) {
            const QByteArray full
                = QByteArray(def.section) + '/' + settings::keyName(def.key, slot);
            EXPECT_FALSE(names.contains(full)) << full.constData();
            names.insert(full);
        }
    }
    EXPECT_EQ(sections,
        (QSet<QByteArray> {
            "General", "Editor", "Tree", "PrnEtc", "UserFonts", "Form", "PreviewForm"}));
    // Every slot counts as its own name; the 6 * 16 term counts keys with 16 slots each.
    EXPECT_EQ(names.size(), 5 + 16 + 4 + 11 + 6 * 16 + 5 + 3);
    EXPECT_EQ(settings::keyName(Key::UserFonts_Name, 15), "UserFont15Name");
    EXPECT_EQ(settings::keyName(Key::UserFonts_IsUse, 0), "UserFont0IsUse");
}

TEST_F(SettingsViewTest, DefaultsWithoutAFile)
{
    const SettingsView view(path);
    EXPECT_TRUE(view.readBool(Key::General_Backup));
    EXPECT_FALSE(view.readBool(Key::General_RestoreTree));
    EXPECT_TRUE(view.readBool(Key::Editor_WordWrap));
    EXPECT_EQ(view.readString(Key::Editor_FontName), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(view.readInt(Key::Editor_FontSize), 10);
    // The value read when the file lacks a key can differ from the one the settings dialog offers:
    // EOFColor reads 12632256 while the dialog default is 8421504, and Header reads empty while
    // the dialog offers %F%.
    EXPECT_EQ(view.readInt(Key::Editor_EOFColor), 12632256);
    EXPECT_EQ(settings::dialogDefaultString(Key::Editor_EOFColor), QStringLiteral("8421504"));
    EXPECT_EQ(view.readInt(Key::Tree_Indent), 18);
    EXPECT_EQ(view.readString(Key::PrnEtc_Title1), QStringLiteral("%s"));
    EXPECT_EQ(view.readString(Key::PrnEtc_Header), QString());
    EXPECT_EQ(settings::dialogDefaultString(Key::PrnEtc_Header), QStringLiteral("%F%"));
    EXPECT_EQ(view.readString(Key::PrnEtc_Footer), QStringLiteral("Page %P%"));
    EXPECT_EQ(view.readReal(Key::PrnEtc_Bottom), 0.5);
    EXPECT_EQ(view.readReal(Key::Form_LeftMargin), 0.5);
    EXPECT_EQ(view.readReal(Key::Form_RightMargin), 7.0);
    EXPECT_EQ(view.readString(Key::UserFonts_Name, 9), QStringLiteral("ＭＳ ゴシック"));
    // The preview defaults come from the screen size passed in: widths 1366 and 1025 give 683 and
    // 512, half rounded down, and height 768 gives 614.
    EXPECT_EQ(view.readInt(Key::PreviewForm_Width, QSize(1366, 768)), 683);
    EXPECT_EQ(view.readInt(Key::PreviewForm_Height, QSize(1366, 768)), 614);
    EXPECT_EQ(view.readInt(Key::PreviewForm_Width, QSize(1025, 1001)), 512);
    EXPECT_EQ(view.readShortcut("ActionNew", QStringLiteral("Ctrl+N")), QStringLiteral("Ctrl+N"));
}

TEST_F(SettingsViewTest, ValuesAsUsersLeaveThem)
{
    struct Row
    {
        const char *value;
        bool showEof;
    };
    // Booleans are read without regard to case from yes/no, Y/N, true/false, 1, -1 and 0; the
    // section written as [editor] is still found as Editor.
    const Row rows[] = {{"yes", true}, {"Y", true}, {"1", true}, {"tRuE", true}, {"-1", true},
        {"0", false}, {"no", false}, {"N", false}, {"", false}, {"FALSE", false},
        {"maybe", false}}; // not a boolean: the default
    for (const Row &r : rows) {
        writeIni((std::string("[editor]\r\nShowEOF=") + r.value + "\r\n").c_str());
        EXPECT_EQ(SettingsView(path).readBool(Key::Editor_ShowEOF), r.showEof) << r.value;
    }

    // Unreadable values mostly fall back to defaults, but an empty FontSize and a non-numeric
    // CStage read as 0. The Form margins accept a 20-hex-digit value, and an empty KeyBind entry
    // means the shortcut was removed.
    writeIni(
        "[Editor]\r\nFontSize=\r\nWordWrap=sometimes\r\nFontColor=-16777208\r\nTabColor=red\r\n"
        "[PrnEtc]\r\nTop=abc\r\nLeft=\r\nRight=1.25\r\nCPage=-3\r\nCStage=x\r\n"
        "[Form]\r\nLeftMargin=0000000000000080FE3F\r\nRightMargin=000000000000E00140\r\n"
        "[KeyBind]\r\nActionNew=\r\n");
    const SettingsView view(path);
    EXPECT_EQ(view.readInt(Key::Editor_FontSize), 0); // empty is 0, not the default
    EXPECT_TRUE(view.readBool(Key::Editor_WordWrap));
    EXPECT_EQ(view.readInt(Key::Editor_FontColor), -16777208);
    EXPECT_EQ(view.readInt(Key::Editor_TabColor), 12632256);
    EXPECT_EQ(view.readReal(Key::PrnEtc_Top), 0.5);
    EXPECT_EQ(view.readReal(Key::PrnEtc_Left), 0.5);
    EXPECT_EQ(view.readReal(Key::PrnEtc_Right), 1.25);
    EXPECT_EQ(view.readInt(Key::PrnEtc_CPage), -3);
    EXPECT_EQ(view.readInt(Key::PrnEtc_CStage), 0);
    EXPECT_EQ(view.readReal(Key::Form_LeftMargin), 0.5);
    EXPECT_EQ(view.readReal(Key::Form_RightMargin), 7.0); // 18 digits: the default
    EXPECT_EQ(view.readShortcut("ActionNew", QStringLiteral("Ctrl+N")), QString()); // removed
}

TEST_F(SettingsViewTest, WritesTheExactByteForm)
{
    // The file flushed here must match the stored data file byte for byte, which fixes the key
    // order, the spelling of booleans and the encoding.
    SettingsView view(path);
    view.writeBool(Key::General_RestoreTree, true);
    view.writeBool(Key::General_Backup, false);
    view.writeString(Key::Editor_FontName, QStringLiteral("ＭＳ 明朝"));
    view.writeInt(Key::Editor_FontSize, 12);
    view.writeInt(Key::Editor_FontColor, -16777208);
    view.writeInt(Key::Editor_EOFColor, 8421504);
    view.writeReal(Key::Form_LeftMargin, 0.5);
    view.writeReal(Key::Form_RightMargin, 7.0);
    view.writeReal(Key::PrnEtc_Top, 0.5);
    view.writeString(Key::PrnEtc_CPage, QStringLiteral("-3"));
    view.writeBool(Key::UserFonts_IsUse, true, 0);
    view.writeString(Key::UserFonts_Name, QStringLiteral("ＭＳ Ｐゴシック"), 15);
    // A key first written later still goes to its own section, after the keys there.
    view.writeBool(Key::General_AutoOpen, true);
    ASSERT_TRUE(view.flush());
    EXPECT_EQ(kelptest::readAll(path),
        kelptest::readAll(kelptest::dataPath(QStringLiteral("settings_valueforms.ini"))));

    // Rewriting a key keeps its place.
    view.writeInt(Key::Editor_FontSize, 9);
    ASSERT_TRUE(view.flush());
    const SettingsView back(path);
    EXPECT_EQ(back.readInt(Key::Editor_FontSize), 9);
    EXPECT_EQ(back.readString(Key::UserFonts_Name, 15), QStringLiteral("ＭＳ Ｐゴシック"));
    // After being rewritten, FontSize keeps its place between FontName and FontColor, and the keys
    // stay in the order they were first written.
    EXPECT_EQ(back.document().keys("Editor"),
        (QList<QByteArray> {"FontName", "FontSize", "FontColor", "EOFColor"}));
}

TEST_F(SettingsViewTest, ProgramViewsKeepEachOthersCommittedValues)
{
    // The tree pane's view is loaded at start and flushed at the end; in between the
    // print preview stores its size and the main window its Form keys.
    writeIni("[General]\r\nBackup=FALSE\r\n\r\n");
    // tree and global are loaded before any other view writes, so both start from Backup=FALSE.
    SettingsView tree(path);
    SettingsView global(path);

    SettingsView preview(path);
    preview.writeBool(Key::PreviewForm_Maximized, false);
    preview.writeInt(Key::PreviewForm_Width, 700);
    preview.writeInt(Key::PreviewForm_Height, 500);
    ASSERT_TRUE(preview.flush());

    SettingsView dialog(path);
    dialog.writeBool(Key::General_Backup, true);
    ASSERT_TRUE(dialog.flush());
    // The tree pane reads Backup from the copy it loaded at start.
    EXPECT_FALSE(tree.readBool(Key::General_Backup));

    global.writeReal(Key::Form_LeftMargin, 1.5);
    global.writeBool(Key::Form_StatusBar, false);
    ASSERT_TRUE(global.flush());
    // tree flushes last with no changes of its own, yet its loaded Backup=FALSE does not overwrite
    // the dialog's TRUE, and its old copies of the preview and Form keys do not replace what
    // preview and global saved.
    ASSERT_TRUE(tree.flush());

    const SettingsView file(path);
    EXPECT_TRUE(file.readBool(Key::General_Backup));
    EXPECT_EQ(file.readInt(Key::PreviewForm_Width, QSize(2000, 1000)), 700);
    EXPECT_EQ(file.readInt(Key::PreviewForm_Height, QSize(2000, 1000)), 500);
    EXPECT_EQ(file.readReal(Key::Form_LeftMargin), 1.5);
    EXPECT_FALSE(file.readBool(Key::Form_StatusBar));
}
