/*
 * Tests how settings read through SettingsView reach AppliedSettings. The cases cover built-in
 * defaults when no file exists, values taken from an ini file, the %F% macro replacement, and the
 * clamping of extreme numbers. The clamping test also checks that a later write of another key
 * leaves the file's original lines untouched. Every test works in a fresh QTemporaryDir, so the
 * ini file exists only when the test writes it.
 */
#include "testutil.h"

#include "core/settings/appliedsettings.h"
#include "core/settings/inivalue.h"
#include "core/settings/settingsview.h"

using namespace kelp;

// In an empty temporary folder the ini file does not exist, so every value here is a built-in
// default. These are the values the later tests rely on, such as marginTop 0.5.
TEST(AppliedSettings, DefaultsWithoutAFile)
{
    QTemporaryDir dir;
    const SettingsView view(dir.filePath("Kelpwood.ini"));
    const AppliedSettings s = AppliedSettings::read(view, "/d/doc.kpa");
    EXPECT_EQ(s.editor.fontName, QString("ＭＳ ゴシック"));
    EXPECT_EQ(s.editor.fontSize, 10);
    EXPECT_EQ(s.editor.fontColor, 0);
    EXPECT_TRUE(s.editor.wordWrap);
    EXPECT_FALSE(s.editor.showEof || s.editor.showTab || s.editor.showEnter || s.editor.showSpace);
    EXPECT_EQ(s.editor.eofColor, 12632256);
    EXPECT_EQ(s.tree.indent, 18);
    EXPECT_EQ(s.print.footerText, QString("Page %P%"));
    EXPECT_EQ(s.print.headerText, QString());
    EXPECT_EQ(s.print.chapterTitle1, QString("%s"));
    EXPECT_DOUBLE_EQ(s.print.marginTop, 0.5);
}

TEST(AppliedSettings, ValuesFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kelpwood.ini");
    // The file uses CRLF line ends and a blank line after each section.
    ASSERT_TRUE(kelptest::writeAll(path,
        "[Editor]\r\nShowTab=yes\r\nFontSize=\r\nTabColor=8421504\r\n\r\n"
        "[Tree]\r\nIndent=36\r\nFreeSelect=1\r\n\r\n"
        "[PrnEtc]\r\nTop=abc\r\nLeft=1.25\r\nHeader=%F% p%P% %F%\r\nCPage=3\r\n\r\n"));
    const AppliedSettings s = AppliedSettings::read(SettingsView(path), "/d/doc.kpa");
    EXPECT_TRUE(s.editor.showTab);
    EXPECT_EQ(s.editor.fontSize, 0); // present but empty reads as 0
    EXPECT_EQ(s.editor.tabColor, 8421504);
    EXPECT_EQ(s.tree.indent, 36);
    EXPECT_TRUE(s.tree.freeSelect);
    // Top=abc is not a number, so marginTop keeps the default 0.5 seen in the first test.
    EXPECT_DOUBLE_EQ(s.print.marginTop, 0.5);
    EXPECT_DOUBLE_EQ(s.print.marginLeft, 1.25);
    // Only the first %F% becomes the document path; the second one and %P% stay as literal text.
    EXPECT_EQ(s.print.headerText, QString("/d/doc.kpa p%P% %F%"));
    EXPECT_EQ(s.print.pageNumberAdjust, 3);
}

TEST(AppliedSettings, FileMacro)
{
    // An empty text stays empty, and an empty path leaves %F% in place rather than removing it.
    EXPECT_EQ(replaceFileMacro("", "/a"), QString());
    EXPECT_EQ(replaceFileMacro("x %F%", ""), QString("x %F%"));
    EXPECT_EQ(replaceFileMacro("no macro", "/a"), QString("no macro"));
    // The input is 5 plus 300 characters long. The result keeps [/a] and only 255 of the z's, 259
    // characters in all.
    EXPECT_EQ(replaceFileMacro("[%F%]" + QString(300, 'z'), "/a"), "[/a]" + QString(255, 'z'));
}

TEST(AppliedSettings, HostileNumbersAreBroughtIntoRangeAndTheFileKeepsThem)
{
    // Values that would make the tree or the ruler draw for minutes at start.
    struct Case
    {
        const char *section;
        QByteArray line;
        settings::Key key;
        double expected;
    };
    const Case cases[] = {
        {"Tree", "Indent=2147483647", settings::Key::Tree_Indent, 200},
        {"Tree", "Indent=-2147483648", settings::Key::Tree_Indent, 0},
        {"Editor", "FontSize=99999999", settings::Key::Editor_FontSize, 1638},
        {"Editor", "FontStyle=-1", settings::Key::Editor_FontStyle, 0},
        {"PrnEtc", "Top=1e308", settings::Key::PrnEtc_Top, 40},
        {"PrnEtc", "Left=-5", settings::Key::PrnEtc_Left, 0},
        {"PrnEtc", "Right=inf", settings::Key::PrnEtc_Right, 0.5}, // not finite: the default
        {"PrnEtc", "Bottom=nan", settings::Key::PrnEtc_Bottom, 0.5},
        {"PrnEtc", "CPage=2000000000", settings::Key::PrnEtc_CPage, 100000},
        // 80-bit hex reals: the largest finite value, infinity, a quiet NaN.
        {"Form", "LeftMargin=" + inivalue::formatRealHex(1e300), settings::Key::Form_LeftMargin,
            21},
        {"Form", "LeftMargin=" + inivalue::formatRealHex(-1e300), settings::Key::Form_LeftMargin,
            0},
        // Beyond any double: not a number the program can use, so the default.
        {"Form", "LeftMargin=FFFFFFFFFFFFFFFFFE7F", settings::Key::Form_LeftMargin, 0.5},
        {"Form", "LeftMargin=0000000000000080FF7F", settings::Key::Form_LeftMargin, 0.5},
        {"Form", "RightMargin=00000000000000C0FF7F", settings::Key::Form_RightMargin, 7.0},
        // Colours are bit patterns; a negative one names a system colour.
        {"Editor", "FontColor=-2147483640", settings::Key::Editor_FontColor, -2147483640},
    };
    // Each case gets its own folder and a file holding one section with one line, so no case sees
    // another's values.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("Kelpwood.ini");
        const QByteArray bytes = QByteArray("[") + c.section + "]\r\n" + c.line + "\r\n\r\n";
        ASSERT_TRUE(kelptest::writeAll(path, bytes));
        SettingsView view(path);
        const settings::Kind kind = settings::keyDef(c.key).kind;
        // Keys of the two real kinds are read as doubles, and all others as int against the
        // expected value cut to int. This lets 200 and 1638 compare exactly.
        const bool real = kind == settings::Kind::RealHex || kind == settings::Kind::RealText;
        if (real)
            EXPECT_DOUBLE_EQ(view.readReal(c.key), c.expected);
        else
            EXPECT_EQ(view.readInt(c.key), int(c.expected));
        // Writing an unrelated key and flushing makes the view write the file out again. The check
        // that follows shows the clamped value did not replace the original line.
        view.writeBool(settings::Key::General_Backup, true);
        view.flush();
        EXPECT_TRUE(kelptest::readAll(path).contains(c.line));
    }
    // What the tree and the ruler receive.
    QTemporaryDir dir;
    const QString path = dir.filePath("Kelpwood.ini");
    ASSERT_TRUE(kelptest::writeAll(path, "[Tree]\r\nIndent=2147483647\r\n\r\n"));
    // The same clamping reaches AppliedSettings even with an empty document path, so the tree gets
    // 200 rather than the file's number.
    EXPECT_EQ(AppliedSettings::read(SettingsView(path), {}).tree.indent, 200);
}
