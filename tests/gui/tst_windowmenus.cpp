// The main window's menus, toolbars and context menu as the user meets them: every entry
// in its place with the caption and key of its command, every button running its command,
// enabled states that are right however a menu is opened, the About box.

#include "mainformfixture.h"

#include "core/commands/commandtable.h"
#include "gui/aboutdlg.h"
#include "gui/actionregistry.h"
#include "gui/bottompanel.h"
#include "gui/commandicons.h"
#include "gui/editor/editoractions.h"
#include "gui/print/printcommands.h"
#include "gui/print/printpreviewform.h"
#include "gui/titlepanel.h"
#include "gui/tree/treeform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <variant>

using kelp::commands::Command;
using kelp::gui::TMainForm;

namespace {

// One entry of a menu or toolbar: a command, a separator, or a submenu by its title with
// its own entries.
struct Item
{
    // What an entry is: a command to match, a separator, or a submenu matched by its title.
    enum Kind { CommandItem, SeparatorItem, SubmenuItem };
    // Implicit on purpose, so that brace lists can mix plain commands, Sep and submenus.
    Item(Command c) : kind(CommandItem), command(c) { }
    // A submenu title, with its expected entries; an empty list skips checking the entries.
    Item(const char *submenu, std::vector<Item> items = {})
        : kind(SubmenuItem), title(QString::fromUtf8(submenu)), entries(std::move(items))
    { }
    // A separator is built from an arbitrary command and then relabelled; expectEntries ignores
    // the command for separators.
    static Item sep()
    {
        Item i(Command::New);
        i.kind = SeparatorItem;
        return i;
    }
    Kind kind;
    // Given a default so that submenu and separator items hold a defined value.
    Command command = Command::New;
    QString title;
    // The submenu's own expected entries, checked by the same recursion.
    std::vector<Item> entries;
    // An empty list of entries means the submenu's entries are not checked here.
    bool checkEntries() const { return !entries.empty(); }
};

// One shared separator item used in every expected list.
const Item Sep = Item::sep();

// Steps through the enum from a first member, so numbered commands must be consecutive;
// nth(Image1, 3) is the fourth image command.
Command nth(Command first, int n)
{
    return Command(int(first) + n);
}

// NoImage followed by Image1 to Image8: nine entries.
std::vector<Item> imageItems()
{
    std::vector<Item> items {Command::NoImage};
    for (int i = 0; i < 8; ++i)
        items.emplace_back(nth(Command::Image1, i));
    return items;
}

// Sixteen font styles, a separator, the no-change entry, a separator and the setting: twenty
// entries.
std::vector<Item> styleItems()
{
    std::vector<Item> items;
    for (int i = 0; i < 16; ++i)
        items.emplace_back(nth(Command::FontStyle0, i));
    items.insert(
        items.end(), {Sep, Command::FontStyleNoChangeFont, Sep, Command::FontStyleSetting});
    return items;
}

// The command table's default key turned into a QKeySequence.
QKeySequence tableKey(Command c)
{
    return QKeySequence(kelp::commands::defaultKey(c));
}

// A pane's command whose default key the window's routed twin carries shows no key.
QKeySequence expectedKey(Command c)
{
    // Main-pane commands, and commands with no default key, keep the table's key. A command from
    // another pane shows no key when any main-pane command has the same default key, because that
    // main-pane action carries it.
    const auto &def = kelp::commands::commandDef(c);
    if (def.pane != kelp::commands::Pane::Main && !tableKey(c).isEmpty()) {
        for (const auto &other : kelp::commands::commandTable()) {
            if (other.pane == kelp::commands::Pane::Main && tableKey(other.command) == tableKey(c))
                return {};
        }
    }
    return tableKey(c);
}

// Compares a menu's or toolbar's actions to the expected items by position, after first asserting
// that the counts match. Submenus are checked recursively with their title as the trace label.
void expectEntries(TMainForm &form, const QList<QAction *> &actions, const std::vector<Item> &items,
    const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    ASSERT_EQ(actions.size(), qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        QAction *a = actions[qsizetype(i)];
        SCOPED_TRACE(i);
        switch (item.kind) {
        case Item::SeparatorItem:
            EXPECT_TRUE(a->isSeparator());
            break;
        case Item::SubmenuItem:
            // ASSERT stops this call on a missing submenu, because reading its entries would then
            // dereference null.
            ASSERT_TRUE(a->menu()) << item.title.toStdString();
            EXPECT_EQ(a->text(), item.title);
            if (item.checkEntries())
                expectEntries(form, a->menu()->actions(), item.entries, item.title);
            break;
        case Item::CommandItem: {
            const auto &def = kelp::commands::commandDef(item.command);
            // The entry must be the window's own action object for the command, not an equal one.
            EXPECT_EQ(a, form.action(item.command)) << def.name;
            // The style commands take their captions from the user's font styles.
            if (*def.caption) {
                EXPECT_EQ(a->text(), QString::fromUtf8(def.caption)) << def.name;
            }
            // The expected key takes pane routing into account, see expectedKey.
            EXPECT_EQ(a->shortcut(), expectedKey(item.command)) << def.name;
            break;
        }
        }
    }
}

// Finds a menu-bar menu by its exact caption, mnemonic included; returns null when no entry
// matches.
QMenu *barMenu(TMainForm &form, const QString &title)
{
    for (QAction *a : form.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

// Closes whatever modal window a command opens, so that every button can be pressed.
class ModalCloser : public QObject
{
public:
    // Every 20 ms, closes whatever modal widget is active. Dialogs opened by commands therefore
    // end on their own while the object lives, which in the toolbar test is the rest of that test.
    ModalCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

TEST_F(MainFormTest, EveryMenuListsItsCommandsInOrderWithTheirCaptionsAndKeys)
{
    TMainForm &form = startForm();
    // The menu-bar menus in order, each with its expected entries. Recent-file submenus have no
    // entries listed because their contents vary.
    const std::vector<std::pair<const char *, std::vector<Item>>> menus = {
        {"ファイル(&F)",
            {Command::New, Command::Open, Item("最近開いたファイル(&M)"),
                Item("最近開いたファイル２(&M)"), Sep, Command::Save, Command::SaveAs, Sep,
                Item("エクスポート(&E)", {Command::ExportPage, Command::ExportDoc}), Sep,
                Item("印刷(&P)", {Command::PagePrint, Command::DocPrint, Command::PrinterSetup}),
                Sep, Command::Exit}},
        {"ツリー(&T)",
            {Command::ChangeCaption, Item("イメージ変更(&G)", imageItems()), Sep,
                Command::InsertNode, Command::AddNode, Command::AddChildNode, Command::AddFromFile,
                Sep, Command::MovePrev, Command::MoveNext, Command::MoveUp, Command::MoveDown, Sep,
                Command::DeleteNode, Sep, Command::ExpandAll, Sep, Command::TreeMergeNode,
                Command::TreeSplitNode, Sep, Command::SortNode}},
        {"編集(&E)",
            {Command::EditUndo, Command::EditRedo, Sep, Command::Copy, Command::Cut, Command::Paste,
                Sep, Command::FormatPaste, Sep, Command::SelectAll}},
        {"表示(&V)",
            {Item("ツールバー(&T)",
                 {Command::ShowMainToolBar, Command::ShowFormatToolBar, Command::ShowTreeToolBar}),
                Sep, Command::ShowTitleBar, Command::ShowRuler, Command::ShowStatusBar}},
        {"検索(&S)",
            {Command::Find, Command::FindPrev, Command::FindNext, Sep, Command::FindReplace}},
        {"書式(&O)",
            {Command::FontDlg, Item("フォントスタイル(&S)", styleItems()), Sep, Command::Bold,
                Command::Italic, Command::Underline, Command::StrikeOut, Sep, Command::SuperScript,
                Command::SubScript, Sep, Command::AlignLeft, Command::AlignCenter,
                Command::AlignRight, Sep, Command::Bullets, Command::Numbering}},
        {"挿入(&I)",
            {Command::InsertLink, Command::InsertPicture, Command::InsertObject,
                Command::InsertTable}},
        {"ツール(&L)", {Command::KeySetting, Sep, Command::Setting}},
        {"ヘルプ(&H)", {Command::About}},
    };

    // The menu bar: the menus in this order, then the tree's two focus steps out of sight.
    const QList<QAction *> top = form.menuBar()->actions();
    // Two entries follow the visible menus: the hidden focus-step actions.
    ASSERT_EQ(top.size(), qsizetype(menus.size() + 2));
    for (size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(top[qsizetype(i)]->text(), QString::fromUtf8(menus[i].first));
        EXPECT_TRUE(top[qsizetype(i)]->isVisible());
        ASSERT_TRUE(top[qsizetype(i)]->menu());
        expectEntries(form, top[qsizetype(i)]->menu()->actions(), menus[i].second,
            QString::fromUtf8(menus[i].first));
    }
    // The hidden entries sit at indices menus.size() and menus.size() + 1, PrevFocus first.
    for (const auto &[at, command] : {std::pair {menus.size(), Command::PrevFocus},
             std::pair {menus.size() + 1, Command::NextFocus}}) {
        QAction *hidden = top[qsizetype(at)];
        EXPECT_EQ(hidden->text(), kelp::commands::caption(command));
        EXPECT_FALSE(hidden->isVisible());
        // Out of sight, but the command behind it keeps its key and runs from it.
        QSignalSpy ran(form.action(command), &QAction::triggered);
        hidden->trigger();
        EXPECT_EQ(ran.count(), 1);
    }

    // The view toggles, the toolbars' ones included, start ticked and follow what shows.
    for (const Command c :
        {Command::ShowMainToolBar, Command::ShowFormatToolBar, Command::ShowTreeToolBar,
            Command::ShowTitleBar, Command::ShowRuler, Command::ShowStatusBar})
        EXPECT_TRUE(form.action(c)->isChecked()) << kelp::commands::commandDef(c).name;
    // Hiding the tree toolbar takes effect at once; its tick follows after the idle pass.
    form.action(Command::ShowTreeToolBar)->trigger();
    form.idlePass();
    EXPECT_TRUE(form.treeToolBar()->isHidden());
    EXPECT_FALSE(form.action(Command::ShowTreeToolBar)->isChecked());
    // The format toolbar is toggled twice to show that the action both hides and shows it.
    form.action(Command::ShowFormatToolBar)->trigger();
    EXPECT_TRUE(form.editorActions()->formatToolBar()->isHidden());
    form.action(Command::ShowFormatToolBar)->trigger();
    EXPECT_FALSE(form.editorActions()->formatToolBar()->isHidden());
}

TEST_F(MainFormTest, TheTreesContextMenuListsTheRoutedClipboardThenTheTreeCommands)
{
    TMainForm &form = startForm();
    const std::vector<Item> context = {Command::Copy, Command::Cut, Command::Paste, Sep,
        Command::ChangeCaption, Item("イメージ変更(&G)", imageItems()), Sep, Command::InsertNode,
        Command::AddNode, Command::AddChildNode, Command::AddFromFile, Sep, Command::MovePrev,
        Command::MoveNext, Command::MoveUp, Command::MoveDown, Sep, Command::DeleteNode, Sep,
        Command::ExpandAll, Sep, Command::TreeMergeNode, Command::TreeSplitNode, Sep,
        Command::SortNode, Command::NodeCopy};
    // Clipboard commands first, then the tree commands as in the Tree menu, then NodeCopy last.
    expectEntries(form, form.treeForm()->contextMenu()->actions(), context, "context menu");
}

TEST_F(MainFormTest, EveryToolbarButtonRunsItsCommand)
{
    TMainForm &form = startForm();
    // Two nodes, each with its caption edit ended by Return, give the tree commands something to
    // act on.
    run(form, "ActionAddNode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // ends the caption edit
    run(form, "ActionAddNode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // New keeps the document (Cancel to its question); later questions are declined.
    prompter.answers.push_back(ScriptedPrompter::Answer::Cancel);
    for (int i = 0; i < 8; ++i) {
        prompter.answers.push_back(ScriptedPrompter::Answer::No);
        prompter.openPaths.push_back(QString());
        prompter.savePaths.push_back(QString());
    }

    const std::vector<std::pair<QToolBar *, std::vector<Item>>> bars = {
        {form.mainToolBar(),
            {Command::New, Command::Open, Sep, Command::Save, Command::SaveAs, Sep,
                Command::NaviPrev, Command::NaviNext, Sep, Command::EditUndo, Command::EditRedo,
                Sep, Command::Copy, Command::Cut, Command::Paste, Sep, Command::Find,
                Command::FindReplace, Sep, Command::InsertLink, Command::InsertPicture,
                Command::InsertObject, Command::InsertTable, Command::PagePrint, Command::DocPrint,
                Command::DispNew, Command::NodeCopy}},
        {form.treeToolBar(),
            {Command::InsertNode, Command::AddNode, Command::AddChildNode, Sep, Command::MovePrev,
                Command::MoveNext, Command::MoveUp, Command::MoveDown, Sep, Command::DeleteNode,
                Sep, Command::ExpandAll, Sep, Command::TreeMergeNode, Command::TreeSplitNode, Sep,
                Command::SortNode}},
    };
    // The tree toolbar stands vertical at first start.
    EXPECT_EQ(form.treeToolBar()->orientation(), Qt::Vertical);
    // Dialogs opened by button clicks are closed by this object, so each click returns.
    ModalCloser closer;
    for (const auto &[bar, items] : bars) {
        ASSERT_TRUE(bar);
        SCOPED_TRACE(bar->objectName().toStdString());
        const QList<QAction *> actions = bar->actions();
        ASSERT_EQ(actions.size(), qsizetype(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            QAction *entry = actions[qsizetype(i)];
            if (items[i].kind == Item::SeparatorItem) {
                EXPECT_TRUE(entry->isSeparator()) << i;
                continue;
            }
            QAction *command = form.action(items[i].command);
            const char *name = kelp::commands::commandDef(items[i].command).name;
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(entry));
            ASSERT_TRUE(button) << name;
            EXPECT_EQ(button->defaultAction(), command) << name;
            EXPECT_FALSE(command->icon().isNull()) << name;
            // Every button runs its command once it is enabled.
            form.idlePass();
            if (!command->isEnabled())
                command->setEnabled(true);
            QSignalSpy ran(command, &QAction::triggered);
            // The click lands at x = 4, on the button part, so drop-down buttons run the command
            // instead of opening their list.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            EXPECT_EQ(ran.count(), 1) << name;
            // Lets each command's effects settle before the next button is pressed.
            QCoreApplication::processEvents();
        }
    }
    // Open and the history buttons drop down their lists.
    for (const Command c : {Command::Open, Command::NaviPrev, Command::NaviNext}) {
        // Indices 1, 6 and 7 are the positions of Open, NaviPrev and NaviNext in the main toolbar
        // list above.
        auto *button = qobject_cast<QToolButton *>(
            form.mainToolBar()->widgetForAction(form.mainToolBar()->actions().at(
                c == Command::Open ? 1 : (c == Command::NaviPrev ? 6 : 7))));
        ASSERT_TRUE(button);
        // The split-button mode gives a command part plus an arrow that opens the button's menu.
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        EXPECT_TRUE(button->menu()) << kelp::commands::commandDef(c).name;
    }
}

TEST_F(MainFormTest, EditMenuStatesFollowTheControlTheMenuWasOpenedFrom)
{
    // Alt+E moves the keyboard to the menu bar before the Edit menu opens; its entries
    // still answer for the control the user was in.
    TMainForm &form = startForm();
    run(form, "ActionAddNode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // ends the caption edit
    // Clipboard text makes pasting possible in the page.
    QApplication::clipboard()->setText("clip");
    auto &page = editor(form);
    QTreeView *tree = form.treeForm()->treeView();
    QMenu *edit = barMenu(form, "編集(&E)");
    ASSERT_TRUE(edit);

    struct Row
    {
        const char *where;
        QWidget *focus;
        bool paste, formatPaste;
    };
    // The page first, so that a stale state would show in the tree, and back.
    const Row rows[] = {{"page", &page, true, true}, {"tree", tree, false, false},
        {"page again", &page, true, true}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.where);
        QApplication::setActiveWindow(&form); // a closed popup leaves no active window here
        r.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), r.focus);
        form.idlePass();
        form.menuBar()->setFocus(Qt::MenuBarFocusReason); // as Alt does
        ASSERT_TRUE(qobject_cast<QMenuBar *>(QApplication::focusWidget()));
        // Closes the menu on the first event-loop turn after popup, so QTRY_VERIFY can see it
        // hidden.
        QTimer::singleShot(0, edit, [edit] { edit->close(); });
        // Both values start opposite to the expectation, so a handler that never ran fails the
        // check.
        bool shownPaste = !r.paste, shownFormatPaste = !r.formatPaste;
        // Connected after the window's own handler, which brings the states up to date.
        const auto seen = QObject::connect(edit, &QMenu::aboutToShow, edit, [&] {
            shownPaste = form.action(Command::Paste)->isEnabled();
            shownFormatPaste = form.action(Command::FormatPaste)->isEnabled();
        });
        // popup emits aboutToShow while focus is on the menu bar, not on the chosen control.
        edit->popup(QPoint(0, 0));
        QTRY_VERIFY(!edit->isVisible());
        QCoreApplication::processEvents();
        // Disconnected before the loop variables go out of scope, because the lambda captures them
        // by reference.
        QObject::disconnect(seen);
        EXPECT_EQ(shownPaste, r.paste);
        EXPECT_EQ(shownFormatPaste, r.formatPaste);
        // And the states the idle pass leaves while the menu bar holds the keyboard.
        form.idlePass();
        EXPECT_EQ(form.action(Command::Paste)->isEnabled(), r.paste);
        EXPECT_EQ(form.action(Command::FormatPaste)->isEnabled(), r.formatPaste);
    }
}

TEST_F(MainFormTest, TreePasteIsOfferedOnlyWhileTheClipboardHoldsNodes)
{
    TMainForm &form = startForm();
    run(form, "ActionAddNode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // ends the caption edit
    QTreeView *tree = form.treeForm()->treeView();
    tree->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tree);
    const int before = form.model().nodeCount();
    form.idlePass();
    // Ctrl+C with the tree focused copies nodes, which enables Paste.
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    form.idlePass();
    EXPECT_TRUE(form.action(Command::Paste)->isEnabled());
    // Ctrl+V pastes the copied node, adding exactly one.
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.model().nodeCount(), before + 1);

    // Text copied in the page replaces the nodes on the clipboard: the tree has nothing
    // left to paste, and its paste says so instead of staying offered and doing nothing.
    auto &page = editor(form);
    page.setFocus();
    QTest::keyClicks(&page, "text");
    // The whole page text is selected so that Ctrl+C puts exactly "text" on the clipboard.
    page.selectAll();
    form.idlePass();
    QTest::keyClick(&page, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), QString("text"));
    tree->setFocus();
    form.idlePass();
    // Both the window's Paste and the tree's own paste must be disabled.
    EXPECT_FALSE(form.action(Command::Paste)->isEnabled());
    EXPECT_FALSE(form.action(Command::TreePaste)->isEnabled());
    // Nodes copied again bring it back.
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    form.idlePass();
    EXPECT_TRUE(form.action(Command::Paste)->isEnabled());
}

TEST_F(MainFormTest, AboutBoxShowsTheProgramItsVersionAndOk)
{
    TMainForm &form = startForm();
    QString title, program, version, ok;
    // Runs once run() has opened the modal dialog and its event loop. It reads the labels, then
    // clicks OK to end that loop. The ASSERT returns only from the lambda.
    QTimer::singleShot(0, &form, [&] {
        auto *dialog = qobject_cast<kelp::gui::TAboutDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        program = dialog->findChild<QLabel *>("ProgramName")->text();
        version = dialog->findChild<QLabel *>("Version")->text();
        ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->text();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    run(form, "ActionAbout");
    EXPECT_EQ(title, QString("バージョン情報"));
    EXPECT_EQ(program, QString("Kelpwood"));
    EXPECT_TRUE(version.contains(kelp::gui::TAboutDlg::versionText())) << version.toStdString();
    // A non-empty version text keeps the contains check from passing trivially.
    EXPECT_FALSE(kelp::gui::TAboutDlg::versionText().isEmpty());
    EXPECT_EQ(ok, QString("OK"));
}

TEST_F(MainFormTest, PageSetupFromTheFileMenuReachesThePreview)
{
    TMainForm &form = startForm();
    QPageLayout landscape(
        QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    // The page layout is set on the print commands, which the preview is expected to use.
    form.printCommands()->setPageLayout(landscape);
    // Starting values differ from those expected, so a preview that never arrives fails the test.
    QPageLayout::Orientation seen = QPageLayout::Portrait;
    QPageSize::PageSizeId size = QPageSize::A4;
    QObject::connect(form.printCommands(), &kelp::gui::PrintCommands::previewReady, &form,
        [&](kelp::gui::TPrintPreviewForm *preview) {
            seen = preview->printer().pageLayout().orientation();
            size = preview->printer().pageLayout().pageSize().id();
            // The reject is deferred so the preview's own event loop is running when it closes.
            QTimer::singleShot(0, preview, &QDialog::reject);
        });
    run(form, "ActionPagePrint");
    EXPECT_EQ(seen, QPageLayout::Landscape);
    EXPECT_EQ(size, QPageSize::A5);
}

TEST_F(MainFormTest, PlaceholderCaptionsShowTheirMeaning)
{
    TMainForm &form = startForm();
    // The page's bottom panel box shows this fixed caption.
    EXPECT_EQ(form.bottomPanel()->selLengthBox()->text(), QString("//=以降印字しない"));
    EXPECT_EQ(form.action(Command::DispNew)->toolTip(), QString("ページのスナップショット"));
    EXPECT_EQ(form.action(Command::NodeCopy)->toolTip(), QString("ノード名コピー"));
    // The stored names stay: the key assignment file still finds them.
    EXPECT_EQ(form.action(Command::DispNew)->objectName(), QString("ActionDispNew"));
    EXPECT_EQ(form.action(Command::NodeCopy)->objectName(), QString("ActionNodeCopy"));
}

TEST(CommandIcons, EveryNamedIconShipsWithTheProgram)
{
    // Whatever the desktop's theme, a command with an icon name shows a picture.
    int named = 0;
    // Every command in the table is checked; commands with no icon name are skipped.
    for (const auto &def : kelp::commands::commandTable()) {
        const QString name = kelp::gui::commandIconName(def.command);
        if (name.isEmpty())
            continue;
        ++named;
        EXPECT_FALSE(kelp::gui::bundledIcon(name).isNull()) << name.toStdString();
        // The icon must also render at 16×16, not merely exist.
        EXPECT_FALSE(kelp::gui::bundledIcon(name).pixmap(16, 16).isNull()) << name.toStdString();
    }
    // More than 40 named icons, so the loop cannot pass on an empty table.
    EXPECT_GT(named, 40);
    // An unknown name gives a null icon, so the checks above can fail.
    EXPECT_TRUE(kelp::gui::bundledIcon(QStringLiteral("no-such-icon")).isNull());
}
