// Key assignment: the list of the dialog, capturing a key, one key per command, what OK
// writes and what the window applies from section KeyBind.

#include "mainformfixture.h"

#include "core/commands/commandtable.h"
#include "core/settings/settingsview.h"
#include "gui/actionregistry.h"
#include "gui/settings/inputkeydlg.h"
#include "gui/settings/keybinddlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using kelp::commands::Command;
using kelp::gui::TInputKeyDlg;
using kelp::gui::TKeyBindDlg;
using kelp::gui::TMainForm;

namespace {

QString kelpwoodIni(const QString &home)
{
    return home + QStringLiteral("/Kelpwood.ini");
}

// Presses keys in the capture dialog that the list opens, then its OK or キャンセル.
void answerCapture(const std::function<void(TInputKeyDlg *)> &press, bool accept = true)
{
    QTimer::singleShot(0, [press, accept] {
        auto *dialog = qobject_cast<TInputKeyDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        press(dialog);
        dialog->findChild<QPushButton *>(accept ? "ButtonOK" : "ButtonCancel")->click();
    });
}

} // namespace

TEST_F(MainFormTest, KeyListShowsTheCategoriesCollapsedWithTheKeysAsApplied)
{
    TMainForm &form = startForm();
    TKeyBindDlg dialog(
        [&form](Command c) { return form.currentKeyText(c); }, form.actionRegistry(), &form);
    QTreeWidget *list = dialog.list();
    EXPECT_EQ(dialog.windowTitle(), QString("キー割付"));
    EXPECT_EQ(list->headerItem()->text(0), QString("操作"));
    EXPECT_EQ(list->headerItem()->text(1), QString("割付キー"));
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_EQ(list->columnWidth(1), 130);
    QStringList categories;
    int commands = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        categories << list->topLevelItem(i)->text(0);
        EXPECT_FALSE(list->topLevelItem(i)->isExpanded());
        commands += list->topLevelItem(i)->childCount();
    }
    EXPECT_EQ(categories.join(' '), QString("ファイル 移動 ツリー 編集 検索 挿入 書式"));
    EXPECT_EQ(commands, 53);
    // Shown text: the caption up to its "("; the key as the command carries it now.
    QTreeWidgetItem *save = dialog.itemOf(Command::Save);
    EXPECT_EQ(save->text(0), QString("上書き保存"));
    EXPECT_EQ(save->text(1), QString("Ctrl+S"));
    EXPECT_EQ(dialog.itemOf(Command::DeleteNode)->text(0), QString("ノード削除"));
    EXPECT_EQ(dialog.keyText(Command::FindPrev), QString("Shift+F3"));
    EXPECT_EQ(dialog.keyText(Command::EditUndo), QString("Ctrl+Z"));
    EXPECT_EQ(dialog.keyText(Command::Bold), QString());
}

TEST_F(MainFormTest, AssigningATakenKeyClearsItsFirstHolderAndOkWritesEveryCommand)
{
    TMainForm &form = startForm();
    {
        TKeyBindDlg dialog(
            [&form](Command c) { return form.currentKeyText(c); }, form.actionRegistry(), &form);
        // Ctrl+N through the real capture box.
        answerCapture([](TInputKeyDlg *capture) {
            QTest::keyClick(capture->captureEdit(), Qt::Key_N, Qt::ControlModifier);
        });
        dialog.editItem(dialog.itemOf(Command::AddNode));
        EXPECT_EQ(dialog.keyText(Command::AddNode), QString("Ctrl+N"));
        EXPECT_EQ(dialog.keyText(Command::New), QString());
        // The edited command's own key clears nothing else.
        dialog.assign(dialog.itemOf(Command::AddNode), QStringLiteral("Ctrl+N"));
        EXPECT_EQ(dialog.keyText(Command::Open), QString("Ctrl+O"));
        // Cancel in the capture dialog changes nothing.
        answerCapture(
            [](TInputKeyDlg *capture) {
                QTest::keyClick(capture->captureEdit(), Qt::Key_K, Qt::ControlModifier);
            },
            false);
        dialog.editItem(dialog.itemOf(Command::Bold));
        EXPECT_EQ(dialog.keyText(Command::Bold), QString());
        dialog.findChild<QPushButton *>("ButtonOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const kelp::SettingsView ini(kelpwoodIni(home()));
    EXPECT_EQ(ini.readShortcut("ActionNew", "missing"), QString());
    EXPECT_EQ(ini.readShortcut("ActionAddNode", "missing"), QString("Ctrl+N"));
    EXPECT_EQ(ini.readShortcut("ActionBold", "missing"), QString());
    EXPECT_EQ(ini.readShortcut("ActionCopy", "missing"), QString("Ctrl+C"));
    int written = 0;
    for (const kelp::commands::KeyBindEntry &entry : kelp::commands::keyBindList())
        written += ini.readShortcut(kelp::commands::commandDef(entry.command).name, "missing")
            != QLatin1String("missing");
    EXPECT_EQ(written, 53);

    form.applyKeyBind();
    EXPECT_EQ(form.action(Command::AddNode)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(form.action(Command::New)->shortcut().isEmpty());
    EXPECT_EQ(form.action(Command::Open)->shortcut(), QKeySequence("Ctrl+O"));
}

TEST_F(MainFormTest, OfTwoCommandsSharingAKeyOnlyTheFirstGivesItUp)
{
    // Hand-edited files can give two commands one key; a third taking it clears only the
    // first of them in list order.
    QFile ini(kelpwoodIni(home()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[KeyBind]\r\nActionSaveAs=Ctrl+K\r\nActionBold=Ctrl+K\r\n");
    ini.close();
    TMainForm &form = startForm();
    TKeyBindDlg dialog(
        [&form](Command c) { return form.currentKeyText(c); }, form.actionRegistry(), &form);
    EXPECT_EQ(dialog.keyText(Command::SaveAs), QString("Ctrl+K"));
    EXPECT_EQ(dialog.keyText(Command::Bold), QString("Ctrl+K"));
    dialog.assign(dialog.itemOf(Command::Find), QStringLiteral("ctrl+k"));
    EXPECT_EQ(dialog.keyText(Command::SaveAs), QString());
    EXPECT_EQ(dialog.keyText(Command::Bold), QString("Ctrl+K"));
}

TEST_F(MainFormTest, ApplyingReadsMissingEmptyAndBadKeys)
{
    QFile ini(kelpwoodIni(home()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Missing keys keep their shortcut; an empty one or one that does not parse takes it
    // away; any spelling of the prefixes works; keypad digits come back as main digits.
    ini.write("[KeyBind]\r\nActionSave=\r\nActionOpen=Ctrl+\r\nActionBold=^b\r\n"
              "ActionItalic=ALT+ctrl+i\r\nActionAddNode=Alt+5\r\nActionNoSuchCommand=Ctrl+Q\r\n");
    ini.close();
    TMainForm &form = startForm();
    EXPECT_EQ(form.action(Command::New)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(form.action(Command::Save)->shortcut().isEmpty());
    EXPECT_TRUE(form.action(Command::Open)->shortcut().isEmpty());
    EXPECT_EQ(form.action(Command::Bold)->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(form.action(Command::Italic)->shortcut(), QKeySequence("Ctrl+Alt+I"));
    EXPECT_EQ(form.action(Command::AddNode)->shortcut(), QKeySequence("Alt+5"));
    EXPECT_EQ(form.currentKeyText(Command::Italic), QString("Ctrl+Alt+I"));

    // The assigned key works from the keyboard.
    form.editorForm()->editor()->setFocus();
    const int before = form.model().nodeCount();
    QTest::keyClick(form.editorForm()->editor(), Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(form.model().nodeCount(), before + 1);
}

TEST(InputKeyDlg, KeysWithoutCtrlOrAltAreTakenWithAlt)
{
    struct Row
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    };
    const Row rows[] = {
        {Qt::Key_F3, Qt::NoModifier, "Alt+F3"},
        {Qt::Key_A, Qt::NoModifier, "Alt+A"},
        {Qt::Key_F5, Qt::ShiftModifier, "Shift+Alt+F5"},
        {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
        {Qt::Key_Left, Qt::AltModifier, "Alt+Left"},
        {Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+S"},
        {Qt::Key_3, Qt::KeypadModifier | Qt::ControlModifier, "Ctrl+3"},
    };
    for (const Row &r : rows) {
        TInputKeyDlg dialog {kelp::commands::Shortcut()};
        QTest::keyClick(dialog.captureEdit(), r.key, r.modifiers);
        EXPECT_EQ(kelp::commands::shortcutText(dialog.shortcut()), QString(r.text)) << r.text;
        EXPECT_EQ(dialog.captureEdit()->text(), QString(r.text));
    }
    // A modifier alone records nothing; the preset stays.
    kelp::commands::Shortcut preset;
    preset.keyCode = 'N';
    preset.ctrl = true;
    TInputKeyDlg dialog(preset);
    EXPECT_EQ(dialog.captureEdit()->text(), QString("Ctrl+N"));
    QTest::keyClick(dialog.captureEdit(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(dialog.captureEdit()->text(), QString("Ctrl+N"));
    EXPECT_EQ(dialog.windowTitle(), QString("割付キー入力"));
}

TEST_F(MainFormTest, TreeNodeCommandsTakeTheCopyKeysOnlyAfterTheFirstConfirmation)
{
    TMainForm &form = startForm();
    kelp::gui::ActionRegistry &registry = *form.actionRegistry();
    // The node commands are not built yet; stand in for them as the tree pane will.
    QAction *nodeCopy = registry.add(Command::TreeCopy);
    form.applyKeyBind();
    EXPECT_TRUE(registry.assignedKey(Command::TreeCopy).isEmpty());
    {
        TKeyBindDlg dialog(
            [&form](Command c) { return form.currentKeyText(c); }, form.actionRegistry(), &form);
        dialog.findChild<QPushButton *>("ButtonOK")->click();
    }
    form.applyKeyBind();
    EXPECT_EQ(registry.assignedKey(Command::TreeCopy), QKeySequence("Ctrl+C"));
    // The window's copy answers the key and hands it on; the node copy stays quiet.
    EXPECT_TRUE(nodeCopy->shortcut().isEmpty());
    EXPECT_EQ(form.action(Command::Copy)->shortcut(), QKeySequence("Ctrl+C"));
}
