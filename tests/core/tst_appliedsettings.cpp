#include "testutil.h"

#include "core/settings/appliedsettings.h"
#include "core/settings/settingsview.h"

using namespace kelp;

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
    EXPECT_DOUBLE_EQ(s.print.marginTop, 0.5);
    EXPECT_DOUBLE_EQ(s.print.marginLeft, 1.25);
    EXPECT_EQ(s.print.headerText, QString("/d/doc.kpa p%P% %F%"));
    EXPECT_EQ(s.print.pageNumberAdjust, 3);
}

TEST(AppliedSettings, FileMacro)
{
    EXPECT_EQ(replaceFileMacro("", "/a"), QString());
    EXPECT_EQ(replaceFileMacro("x %F%", ""), QString("x %F%"));
    EXPECT_EQ(replaceFileMacro("no macro", "/a"), QString("no macro"));
    EXPECT_EQ(replaceFileMacro("[%F%]" + QString(300, 'z'), "/a"), "[/a]" + QString(255, 'z'));
}
