// The settings dialog: what it shows for a missing file, what OK writes, the number boxes
// it refuses, and the window applying the settings after OK.

#include "mainformfixture.h"

#include "core/settings/settingsview.h"
#include "gui/settings/colorbox.h"
#include "gui/settings/settingdlg.h"
#include "gui/tree/treeform.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

using kelp::gui::ColorBox;
using kelp::gui::TMainForm;
using kelp::gui::TSettingDlg;
using kelp::settings::Key;

namespace {

// A missing file reads as empty bytes, so before and after snapshots can be compared even when no
// ini file exists yet.
QByteArray readIni(const QString &home)
{
    QFile file(home + QStringLiteral("/Kelpwood.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is overwritten whole, so every key not in bytes is absent when the dialog reads it.
void writeIni(const QString &home, const QByteArray &bytes)
{
    QFile file(home + QStringLiteral("/Kelpwood.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void clickOk(QDialog &dialog)
{
    dialog.findChild<QPushButton *>("ButtonOK")->click();
}

} // namespace

// The fixture's home starts without Kelpwood.ini, so every box shows its built-in default.
TEST_F(MainFormTest, SettingDialogWithoutAFileShowsItsDefaultsAndOkWritesEveryKey)
{
    TSettingDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QString("設定"));
    EXPECT_EQ(dialog.pages()->currentIndex(), 0);
    QStringList tabs;
    for (int i = 0; i < dialog.pages()->count(); ++i)
        tabs << dialog.pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"全般", "エディタ", "ツリー", "印字"}));
    EXPECT_EQ(dialog.textBox(Key::PrnEtc_Header)->text(), QString("%F%"));
    EXPECT_EQ(dialog.textBox(Key::PrnEtc_Title1)->text(), QString("%s"));
    EXPECT_EQ(dialog.textBox(Key::PrnEtc_Top)->text(), QString("0.5"));
    EXPECT_EQ(dialog.textBox(Key::PrnEtc_CPage)->text(), QString("0"));
    // Colours are held as integers; 8421504 is the value behind the 灰 entry.
    EXPECT_EQ(dialog.colorBox(Key::Editor_EOFColor)->colorValue(), 8421504);
    EXPECT_EQ(dialog.colorBox(Key::Editor_EOFColor)->currentText(), QString("灰"));
    EXPECT_EQ(dialog.indentBox()->value(), 18);
    EXPECT_TRUE(dialog.checkBox(Key::General_Backup)->isChecked());
    EXPECT_FALSE(dialog.checkBox(Key::General_AutoOpen)->isChecked());
    EXPECT_EQ(dialog.fontLabel()->text(), QString("ＭＳ ゴシック 10pt"));
    // The number hint stays hidden while every number box parses.
    EXPECT_TRUE(dialog.numberHint()->isHidden());

    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QByteArray ini = readIni(home());
    // Each chunk must appear verbatim, with CRLF line ends and TRUE/FALSE booleans, so the grouped
    // lines also fix the order of keys within a section.
    for (const char *line : {"[General]\r\nAutoOpen=FALSE\r\nRestoreTree=FALSE\r\n",
             "Backup=TRUE\r\n", "[Editor]\r\nSnapRuler=TRUE\r\nTabInput=FALSE\r\n",
             "FontSize=10\r\nFontColor=0\r\nFontStyle=0\r\nWordWrap=TRUE\r\n",
             "EOFColor=8421504\r\nTabColor=8421504\r\nEnterColor=8421504\r\nSpaceColor=8421504",
             "[Tree]\r\nTreeEdit=TRUE\r\nIndent=18\r\nFreeSelect=FALSE\r\nWarning=TRUE\r\n",
             "[PrnEtc]\r\nCPage=0\r\nCStage=0\r\nTop=0.5\r\nLeft=0.5\r\nRight=0.5\r\n"
             "Bottom=0.5\r\nTitle1=%s\r\nTitle2=\r\nTitle3=\r\nHeader=%F%\r\n"
             "Footer=Page %P%\r\n"})
        EXPECT_TRUE(ini.contains(line)) << line << "\n" << ini.toStdString();
}

TEST_F(MainFormTest, SettingDialogShowsStoredValuesAndCancelWritesNothing)
{
    // ShowEOF is on, TabColor matches no named entry, and EnterColor is a negative value that the
    // box shows as a system-colour entry.
    writeIni(home(),
        "[Editor]\r\nShowEOF=TRUE\r\nEOFColor=255\r\nTabColor=1234567\r\nEnterColor=-16777208\r\n"
        "FontName=Serif\r\nFontSize=12\r\nFontStyle=3\r\n[Tree]\r\nIndent=40\r\n"
        "[PrnEtc]\r\nCPage=2\r\nFooter=- %P% -\r\n");
    const QByteArray before = readIni(home());
    TSettingDlg dialog;
    EXPECT_TRUE(dialog.checkBox(Key::Editor_ShowEOF)->isChecked());
    EXPECT_TRUE(dialog.colorBox(Key::Editor_EOFColor)->isEnabled());
    EXPECT_EQ(dialog.colorBox(Key::Editor_EOFColor)->currentText(), QString("赤"));
    // A colour of no entry becomes the custom entry before "その他...".
    ColorBox *tab = dialog.colorBox(Key::Editor_TabColor);
    // The tab colour box is disabled because its mark is not switched on in the file, unlike the
    // EOF box whose ShowEOF is TRUE.
    EXPECT_FALSE(tab->isEnabled());
    EXPECT_EQ(tab->currentText(), QString("ｶｽﾀﾑ"));
    EXPECT_EQ(tab->colorValue(), 1234567);
    EXPECT_EQ(tab->itemText(tab->count() - 1), QString("その他..."));
    EXPECT_EQ(dialog.colorBox(Key::Editor_EnterColor)->currentText(), QString("ｳｨﾝﾄﾞｳ文字"));
    EXPECT_EQ(dialog.indentBox()->value(), 40);
    EXPECT_EQ(dialog.textBox(Key::PrnEtc_CPage)->text(), QString("2"));
    EXPECT_EQ(dialog.textBox(Key::PrnEtc_Footer)->text(), QString("- %P% -"));
    EXPECT_EQ(dialog.fontLabel()->text(), QString("Serif 12pt"));
    // The label is always drawn at 9 points whatever size is stored, while FontStyle 3 shows up as
    // both bold and italic.
    EXPECT_EQ(dialog.fontLabel()->font().pointSize(), 9);
    EXPECT_TRUE(dialog.fontLabel()->font().bold());
    EXPECT_TRUE(dialog.fontLabel()->font().italic());

    // A change followed by Cancel must leave the file's bytes exactly as they were.
    dialog.checkBox(Key::General_AutoOpen)->setChecked(true);
    dialog.findChild<QPushButton *>("ButtonCancel")->click();
    EXPECT_EQ(readIni(home()), before);
}

TEST_F(MainFormTest, SettingDialogMarkColourFollowsItsCheckBoxAndIsWrittenEitherWay)
{
    TSettingDlg dialog;
    QCheckBox *show = dialog.checkBox(Key::Editor_ShowEOF);
    ColorBox *color = dialog.colorBox(Key::Editor_EOFColor);
    show->setChecked(true);
    EXPECT_TRUE(color->isEnabled());
    color->setCurrentIndex(color->findText("青"));
    // Turning the mark off disables the colour box without undoing the colour chosen in it.
    show->setChecked(false);
    EXPECT_FALSE(color->isEnabled());
    clickOk(dialog);
    EXPECT_TRUE(readIni(home()).contains("ShowEOF=FALSE\r\n"));
    // The colour is written even while its box is disabled; 青 is stored as 16711680.
    EXPECT_TRUE(readIni(home()).contains("EOFColor=16711680\r\n"));
}

TEST_F(MainFormTest, SettingDialogOtherColourAddsOneCustomEntry)
{
    TSettingDlg dialog;
    ColorBox *color = dialog.colorBox(Key::Editor_SpaceColor);
    const int entries = color->count();
    QColor answer(0x12, 0x34, 0x56);
    // The chooser is replaced, so no colour dialog opens and each answer is supplied by the test.
    color->chooseColor = [&answer](const QColor &) { return answer; };
    // The last entry is その他..., and activating it runs the chooser.
    emit color->activated(color->count() - 1);
    EXPECT_EQ(color->currentText(), QString("ｶｽﾀﾑ"));
    // QColor(0x12, 0x34, 0x56) is stored as 0x563412: red takes the low byte and blue the high
    // byte.
    EXPECT_EQ(color->colorValue(), 0x563412);
    // The first pick adds a custom entry; the second reuses that entry, so the count stays at
    // entries + 1.
    EXPECT_EQ(color->count(), entries + 1);
    answer = QColor(1, 2, 3);
    emit color->activated(color->count() - 1);
    EXPECT_EQ(color->colorValue(), 0x030201);
    EXPECT_EQ(color->count(), entries + 1);
    // A cancelled chooser goes back to the entry shown before.
    answer = QColor();
    emit color->activated(color->count() - 1);
    EXPECT_EQ(color->colorValue(), 0x030201);
}

TEST_F(MainFormTest, SettingDialogFontButtonTakesTheChosenFont)
{
    TSettingDlg dialog;
    QFont offered;
    // The chooser records the font it is offered and returns Sans 12pt underlined; an empty
    // optional means the chooser was cancelled.
    dialog.chooseFont = [&offered](const QFont &initial) -> std::optional<QFont> {
        offered = initial;
        QFont f(QStringLiteral("Sans"));
        f.setPointSize(12);
        f.setUnderline(true);
        return f;
    };
    dialog.findChild<QPushButton *>("ButtonFont")->click();
    EXPECT_EQ(offered.family(), QString("ＭＳ ゴシック"));
    EXPECT_EQ(offered.pointSize(), 10);
    // The label text carries the chosen size, while the label's own font stays at 9 points.
    EXPECT_TRUE(dialog.fontLabel()->text().endsWith(QString(" 12pt")));
    EXPECT_EQ(dialog.fontLabel()->font().pointSize(), 9);
    // A cancelled chooser keeps the font picked before.
    dialog.chooseFont = [](const QFont &) { return std::optional<QFont>(); };
    dialog.findChild<QPushButton *>("ButtonFont")->click();
    EXPECT_EQ(dialog.fontLabel()->text(), QString("Sans 12pt"));
    clickOk(dialog);
    const QByteArray ini = readIni(home());
    // The underlined font is written as FontStyle 4, and FontColor keeps 0.
    EXPECT_TRUE(ini.contains("FontName=Sans\r\nFontSize=12\r\nFontColor=0\r\nFontStyle=4\r\n"))
        << ini.toStdString();
}

TEST_F(MainFormTest, SettingDialogRefusesNumbersTheReadersCannotConvert)
{
    struct Row
    {
        // The key of the text box to fill.
        Key key;
        // The text put into that box.
        const char *text;
        // Whether OK must refuse the text and show the number hint.
        bool refused;
    };
    // CPage takes a whole number that fits an int, including negative and empty; 99999999999 is
    // too large. Margins need a number with a point, and an empty margin is refused.
    const Row rows[] = {
        {Key::PrnEtc_CPage, "1.5", true}, {Key::PrnEtc_CPage, "abc", true},
        {Key::PrnEtc_CPage, "99999999999", true}, {Key::PrnEtc_CPage, "-3", false},
        {Key::PrnEtc_CPage, "", false}, // read as 0
        {Key::PrnEtc_CStage, "2x", true}, {Key::PrnEtc_Top, "", true},
        {Key::PrnEtc_Top, "1,5", true}, {Key::PrnEtc_Left, "inf", true},
        {Key::PrnEtc_Right, "2.25", false}, {Key::PrnEtc_Bottom, "1e-1", false},
        {Key::PrnEtc_Header, "abc", false}, // not a number box
    };
    // Each row gets a fresh dialog and its own snapshot, because accepted rows write the file.
    for (const Row &r : rows) {
        const QByteArray before = readIni(home());
        TSettingDlg dialog;
        dialog.textBox(r.key)->setText(QString::fromUtf8(r.text));
        // The hint follows the text as soon as it is set, before OK is pressed.
        EXPECT_EQ(dialog.numberHint()->isHidden(), !r.refused) << r.text;
        clickOk(dialog);
        if (r.refused) {
            EXPECT_NE(dialog.result(), QDialog::Accepted) << r.text;
            // A refusal turns to tab 3, 印字, where the number boxes are.
            EXPECT_EQ(dialog.pages()->currentIndex(), 3) << r.text;
            EXPECT_EQ(readIni(home()), before) << r.text;
            // Mending the text lets OK through.
            dialog.textBox(r.key)->setText(QStringLiteral("1"));
            EXPECT_TRUE(dialog.numberHint()->isHidden());
            clickOk(dialog);
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << r.text;
        // The line written is key=text, or key=1 for a row that was refused and then mended.
        const QByteArray stored = kelp::settings::keyName(r.key) + "="
            + (r.refused ? QByteArray("1") : QByteArray(r.text)) + "\r\n";
        EXPECT_TRUE(readIni(home()).contains(stored)) << stored.toStdString();
    }
}

TEST_F(MainFormTest, SettingCommandOpensTheDialogAndAppliesAfterOk)
{
    TMainForm &form = startForm();
    QAction *setting = form.action(kelp::commands::Command::Setting);
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->text(), QString("設定(&S)..."));
    QMenu *tools = form.findChild<QMenu *>("MenuTool");
    ASSERT_TRUE(tools);
    const QList<QAction *> items = tools->actions();
    // The Tools menu holds exactly three items: key setting, a separator, then setting.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], form.action(kelp::commands::Command::KeySetting));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], setting);

    // The tree starts at the default indent of 18 before the dialog changes it.
    EXPECT_EQ(form.treeForm()->treeView()->indentation(), 18);
    // The timer fires inside the modal dialog's own event loop once trigger opens it, and
    // activeModalWidget finds the dialog there.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TSettingDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->indentBox()->setValue(44);
        dialog->checkBox(Key::Editor_WordWrap)->setChecked(false);
        dialog->textBox(Key::PrnEtc_CPage)->setText(QStringLiteral("3"));
        clickOk(*dialog);
    });
    // trigger returns only after the dialog has closed, so the checks below see the settings as
    // applied.
    setting->trigger();
    EXPECT_EQ(form.treeForm()->treeView()->indentation(), 44);
    EXPECT_EQ(form.editorForm()->editor()->lineWrapMode(), QTextEdit::NoWrap);
    // CPage 3 reaches the applied print settings as a page number adjustment of 3.
    EXPECT_EQ(form.appliedSettings().print.pageNumberAdjust, 3);

    // Cancel leaves the window as it was.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TSettingDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->indentBox()->setValue(90);
        dialog->findChild<QPushButton *>("ButtonCancel")->click();
    });
    setting->trigger();
    EXPECT_EQ(form.treeForm()->treeView()->indentation(), 44);
}
