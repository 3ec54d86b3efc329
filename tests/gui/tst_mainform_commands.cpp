// The main window's own commands as the user meets them: captions, keys, hints and
// their place in the menus; hints of plain controls; what the title panel shows when
// the document has no node.

#include "commandcheck.h"
#include "mainformfixture.h"

#include "core/session/dialogfilters.h"
#include "gui/actionregistry.h"
#include "gui/bottompanel.h"
#include "gui/mainstatusbar.h"
#include "gui/titlepanel.h"
#include "gui/tree/treeform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

using kelp::commands::Command;
using kelp::commands::Pane;
using kelp::gui::TMainForm;

namespace {

QStringList menuEntries(const QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QMenu *topMenu(TMainForm &form, const QString &caption)
{
    for (QAction *a : form.menuBar()->actions()) {
        if (a->text() == caption)
            return a->menu();
    }
    return nullptr;
}

} // namespace

TEST_F(MainFormTest, FileAndViewCommandsCarryTheirCaptionsKeysAndHints)
{
    TMainForm &form = startForm();
    // Every command of the window and its panes shows its row of the command table. The
    // panes' clipboard commands leave their keys to the window's, which hand them on.
    const QList<QAction *> all = form.actionRegistry()->actions();
    ASSERT_GE(all.size(), 13 + 9 + 21 + 5 + 8);
    for (QAction *a : all) {
        const QByteArray name = a->objectName().toLatin1();
        const kelp::commands::CommandDef *def = nullptr;
        for (const Pane pane : {Pane::Main, Pane::Tree, Pane::Editor}) {
            def = kelp::commands::findCommand(pane, name);
            if (def && form.action(def->command) == a)
                break;
        }
        ASSERT_TRUE(def && form.action(def->command) == a) << name.constData();
        // A style command is named after its user font style: with none kept, it shows
        // only its access key and stays out of sight.
        const int style = static_cast<int>(def->command) - static_cast<int>(Command::FontStyle0);
        if (style >= 0 && style < 16) {
            EXPECT_EQ(a->text(), QStringLiteral("(&%1)").arg(style, 0, 16).toUpper());
            EXPECT_FALSE(a->isVisible());
        } else {
            kelptest::expectTableRow(a, def->command, false);
        }
        const QKeySequence key(QString::fromLatin1(def->defaultKey));
        const bool mainTwin = def->pane != Pane::Main
            && std::any_of(all.cbegin(), all.cend(), [&form, &key](QAction *other) {
                   const auto *twin
                       = kelp::commands::findCommand(Pane::Main, other->objectName().toLatin1());
                   return twin && form.action(twin->command) == other && !key.isEmpty()
                       && QKeySequence(QString::fromLatin1(twin->defaultKey)) == key;
               });
        EXPECT_EQ(a->shortcut(), mainTwin ? QKeySequence() : key) << name.constData();
    }
    // The page keeps undo and redo itself: the window has no command of those keys.
    EXPECT_EQ(form.action(Command::EditUndo)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(form.action(Command::EditCopy)->shortcut().isEmpty());
    for (const Command c : {Command::New, Command::Open, Command::Save, Command::SaveAs,
             Command::Exit, Command::Copy, Command::Paste, Command::SelectAll})
        EXPECT_TRUE(form.action(c)) << kelp::commands::commandDef(c).name;

    QMenu *view = topMenu(form, "表示(&V)");
    ASSERT_TRUE(view);
    EXPECT_EQ(menuEntries(view),
        QStringList(
            {"ツールバー(&T)", "-", "タイトルバー(&T)", "ルーラ(&R)", "ステータスバー(&S)"}));
    // The toggles start ticked and take their tick from what is shown.
    for (QAction *a : view->actions()) {
        if (!a->isSeparator() && !a->menu()) {
            EXPECT_TRUE(a->isChecked()) << a->text().toStdString();
        }
    }
    form.action("ActionShowRuler")->trigger();
    form.idlePass();
    EXPECT_FALSE(form.action("ActionShowRuler")->isChecked());
    EXPECT_TRUE(form.action("ActionShowStatusBar")->isChecked());

    QMenu *tree = topMenu(form, "ツリー(&T)");
    ASSERT_TRUE(tree);
    EXPECT_EQ(menuEntries(tree).first(), QString("名前の変更(&N)"));
}

TEST_F(MainFormTest, APlainControlsHintReachesTheFirstStatusPanel)
{
    TMainForm &form = startForm();
    auto *printers = form.bottomPanel()->findChild<QComboBox *>("ComboBoxPrinter");
    ASSERT_TRUE(printers);
    EXPECT_EQ(printers->toolTip(), QString("未実装"));
    // A hint without "|" is shown whole in the status bar while the mouse is over it.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(printers, &enter);
    EXPECT_EQ(form.mainStatusBar()->panelText(0), QString("未実装"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(printers, &leave);
    EXPECT_EQ(form.mainStatusBar()->panelText(0), QString());
}

TEST_F(MainFormTest, ADocumentWithoutNodesLeavesTheTitlePanelEmpty)
{
    const QString empty = file("empty.kpa");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TMainForm &form = startForm();
    form.action("ActionImage3")->trigger();
    ASSERT_EQ(form.titlePanel()->editTitle()->text(), QString("新規ノード"));
    prompter.answers.push_back(kelp::gui::Prompter::Answer::No); // the image change
    prompter.openPaths.push_back(empty);
    run(form, "ActionOpen");
    ASSERT_EQ(form.model().nodeCount(), 0);
    EXPECT_EQ(form.model().focusedNode(), nullptr);
    EXPECT_EQ(form.windowTitle(), "Kelpwood - " + empty);
    // Nothing of the dropped document is left to see or to type into.
    EXPECT_EQ(form.titlePanel()->editTitle()->text(), QString());
    EXPECT_FALSE(form.titlePanel()->editTitle()->isEnabled());
    EXPECT_TRUE(form.titlePanel()->stateButton()->icon().isNull());
    EXPECT_EQ(pageText(form), QString());
    form.idlePass();
    EXPECT_EQ(form.mainStatusBar()->panelText(1), QString("ノード位置：   1 /    0"));

    // A node added to the empty tree brings the title panel back.
    run(form, "ActionAddNode");
    EXPECT_EQ(form.titlePanel()->editTitle()->text(), QString("新規ノード"));
    EXPECT_TRUE(form.titlePanel()->editTitle()->isEnabled());
}

TEST_F(MainFormTest, EditCommandsActOnTheControlWithTheFocus)
{
    TMainForm &form = startForm();
    QLineEdit *title = form.titlePanel()->editTitle();
    auto &page = editor(form);
    QTreeView *tree = form.treeForm()->treeView();
    run(form, "ActionAddChildNode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // ends the caption edit
    QApplication::clipboard()->setText("clip");

    struct Row
    {
        const char *where;
        QWidget *focus;
        bool copy, paste, selectAll, formatPaste;
    };
    title->setFocus();
    title->selectAll();
    const Row rows[] = {
        {"title box", title, true, true, false, false}, {"page", &page, false, true, true, true},
        {"tree", tree, true, false, true, false}, // a node is selected; no copy pending
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.where);
        r.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), r.focus);
        form.idlePass();
        EXPECT_EQ(form.action(Command::Copy)->isEnabled(), r.copy);
        EXPECT_EQ(form.action(Command::Paste)->isEnabled(), r.paste);
        EXPECT_EQ(form.action(Command::SelectAll)->isEnabled(), r.selectAll);
        EXPECT_EQ(form.action(Command::FormatPaste)->isEnabled(), r.formatPaste);
    }

    // Paste from the menu with the caret in the title box renames the node; the page
    // stays as it was.
    title->setFocus();
    title->selectAll();
    form.idlePass();
    form.action(Command::Paste)->trigger();
    EXPECT_EQ(title->text(), QString("clip"));
    EXPECT_EQ(form.model().caption(form.model().focusedNode()), QString("clip"));
    EXPECT_EQ(pageText(form), QString());

    // In the page the same command pastes into the page.
    page.setFocus();
    form.idlePass();
    form.action(Command::Paste)->trigger();
    EXPECT_EQ(pageText(form), QString("clip"));
    EXPECT_EQ(title->text(), QString("clip"));

    // Select all in the tree selects nodes, not the page's text.
    tree->setFocus();
    form.idlePass();
    form.action(Command::SelectAll)->trigger();
    EXPECT_FALSE(page.textCursor().hasSelection());
    EXPECT_GE(form.model().selectedCount(), 1);
}

TEST_F(MainFormTest, EditKeysReachTheControlWithTheFocus)
{
    // Real key presses: the window's copy, paste and select all answer Ctrl+C, Ctrl+V and
    // Ctrl+A wherever the focus is, and the page's own commands of the same keys must not
    // make them ambiguous (Qt would then fire neither).
    TMainForm &form = startForm();
    auto &page = editor(form);
    QTreeView *tree = form.treeForm()->treeView();
    run(form, "ActionAddNode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // ends the caption edit
    page.setFocus();
    QTest::keyClicks(&page, "abc");
    page.selectAll();
    QApplication::clipboard()->clear();
    form.idlePass();
    QTest::keyClick(&page, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("abc"));
    QTest::keyClick(&page, Qt::Key_End, Qt::ControlModifier);
    form.idlePass();
    QTest::keyClick(&page, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pageText(form), QString("abcabc"));
    form.idlePass();
    QTest::keyClick(&page, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(page.textCursor().selectedText(), QString("abcabc"));

    tree->setFocus();
    form.model().clearSelection();
    form.idlePass();
    QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.model().selectedCount(), form.model().nodeCount());
    EXPECT_EQ(form.model().nodeCount(), 2);
}

TEST_F(MainFormTest, NodeIdsStartAgainAtZeroAfterNewAndOpen)
{
    const QString doc = file("ids.kpa");
    {
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<chapter>a\r\n<attribute>-1,1,0\r\n<content>\r\n</content>\r\n"
                "<chapter>b\r\n<attribute>-1,1,1\r\n<content>\r\n</content>\r\n");
    }
    TMainForm &form = startForm();
    auto ids = [&form] {
        QList<int> out;
        for (const kelp::TreeNode *n : form.model().documentOrder())
            out << n->data().id;
        return out;
    };
    for (int i = 0; i < 3; ++i) {
        run(form, "ActionAddNode");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(ids(), QList<int>({0, 1, 2, 3}));

    prompter.answers.push_back(kelp::gui::Prompter::Answer::No);
    run(form, "ActionNew");
    EXPECT_EQ(ids(), QList<int>({0}));

    prompter.openPaths.push_back(doc);
    run(form, "ActionOpen");
    EXPECT_EQ(ids(), QList<int>({0, 1}));
    // Without RestoreTree the stored focus is not taken over: the first node gets it.
    EXPECT_EQ(form.model().caption(form.model().focusedNode()), QString("a"));
}

TEST(DocumentDialogs, FilterLabelsShowAsWrittenAndTheChosenTypeGivesTheExtension)
{
    // The real dialogs, not a script: each is looked at while it is open, then closed.
    kelp::gui::Prompter::install(nullptr);
    QStringList labels;
    QString suffixAfterChoosingKpz;
    int shownFirst = -1;
    QString suffixFirst;
    auto inspect = [&](bool chooseSecond) {
        QTimer::singleShot(0, [&, chooseSecond] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            ASSERT_TRUE(types);
            labels.clear();
            shownFirst = types->currentIndex();
            suffixFirst = dialog->defaultSuffix();
            for (int i = 0; i < types->count(); ++i)
                labels << types->itemText(i);
            if (chooseSecond) {
                types->setCurrentIndex(1);
                emit types->activated(1);
                emit types->textActivated(types->itemText(1));
                suffixAfterChoosingKpz = dialog->defaultSuffix();
            }
            dialog->reject();
        });
    };
    QWidget parent;
    inspect(false);
    kelp::gui::Prompter::instance().openFileName(
        &parent, {}, QDir::tempPath(), kelp::toNameFilters(kelp::openDocumentFilter()).join(";;"));
    EXPECT_EQ(labels,
        QStringList({"Kelpファイル(*.kpa,*.kpz)", "階層化テキストファイル(*.txt)",
            "リッチテキストファイル(*.rtf)", "すべてのファイル(*.*)"}));

    inspect(true);
    int filter = 0;
    kelp::gui::Prompter::instance().saveDocumentName(
        &parent, {}, "name", kelp::toNameFilters(kelp::saveDocumentFilter()), &filter, "kpa");
    EXPECT_EQ(labels, QStringList({"kpaファイル(*.kpa)", "kpzファイル(*.kpz)"}));
    EXPECT_EQ(suffixAfterChoosingKpz, QString("kpz"));
    EXPECT_EQ(shownFirst, 0);
    EXPECT_EQ(suffixFirst, QString("kpa"));

    // Save As on a compressed document starts on the second type.
    inspect(false);
    filter = 1;
    kelp::gui::Prompter::instance().saveDocumentName(
        &parent, {}, "name.kpz", kelp::toNameFilters(kelp::saveDocumentFilter()), &filter, "kpa");
    EXPECT_EQ(shownFirst, 1);
    EXPECT_EQ(suffixFirst, QString("kpz"));
}
