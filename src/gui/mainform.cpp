#include "gui/mainform.h"

#include "core/commands/shortcuttext.h"
#include "core/editor/caretpaneltext.h"
#include "core/model/documentmodel.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"
#include "core/session/recovery.h"
#include "core/settings/settingsview.h"
#include "core/system/programfolder.h"
#include "gui/aboutdlg.h"
#include "gui/actionregistry.h"
#include "gui/bottompanel.h"
#include "gui/busycursor.h"
#include "gui/editcommandrouting.h"
#include "gui/editor/editoractions.h"
#include "gui/editor/editorform.h"
#include "gui/editor/editorruler.h"
#include "gui/editor/fontstyleactions.h"
#include "gui/editor/insertactions.h"
#include "gui/editor/kelprichedit.h"
#include "gui/exportactions.h"
#include "gui/mainactions.h"
#include "gui/mainprompts.h"
#include "gui/mainstatusbar.h"
#include "gui/newcopylauncher.h"
#include "gui/pagenavigation.h"
#include "gui/print/printcommands.h"
#include "gui/prompter.h"
#include "gui/recentfilesmenu.h"
#include "gui/settings/keybinddlg.h"
#include "gui/settings/settingdlg.h"
#include "gui/titlepanel.h"
#include "gui/tree/transferactions.h"
#include "gui/tree/treeactions.h"
#include "gui/tree/treeform.h"
#include "gui/windowlayout.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelp::gui {

using commands::Command;
using settings::Key;

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_arguments(arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    // The panes and the page binding are made in this order: the binding needs both
    // panes, the document session the binding, the commands everything before them.
    m_model = new DocumentModel(this);
    m_treeForm = new TTreeForm(*m_model, this);
    m_editorForm = new TEditorForm(this);
    m_binding = new PageBinding(*m_model, *m_editorForm->editor(), this);
    m_prompts = std::make_unique<MainPrompts>(this);
    m_session = new DocumentSession(
        *m_model, *m_editorForm->editor(), *m_binding, *m_prompts, *m_prompts, this);
    m_registry = new ActionRegistry(this);
    // Before the tree commands, whose menus take in the transfer's entries.
    m_transferActions = new TransferActions(
        *m_treeForm, *m_model, *m_binding, *m_editorForm->editor(), *m_prompts,
        [this] {
            const QString current = m_session->currentPath();
            return m_prompts->chooseOpenPaths(
                current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
        },
        this, *m_registry);
    m_treeActions = new TreeActions(*m_treeForm, *m_model, this, m_registry);
    m_editorActions = new EditorActions(*m_editorForm, this, m_registry);
    m_fontStyles = new FontStyleActions(*m_editorForm, this, *m_registry);
    m_insertActions = new InsertActions(*m_editorForm, this, *m_registry);
    m_insertActions->loadPlugins(ProgramFolder::path() + QStringLiteral("/plugin"));
    if (QToolBar *format = m_editorActions->formatToolBar()) {
        QAction *first = format->actions().value(0);
        format->insertWidget(first, m_fontStyles->toolButton());
        format->insertSeparator(first);
    }
    m_mainActions = new MainActions(this, *m_registry);
    m_printCommands = new PrintCommands(*this, *m_registry);
    m_exportActions = new ExportActions(*this, *m_registry);

    buildLayout();
    // The history records the nodes left from the binding's nodeLeft signal.
    m_navigation = new PageNavigation(*this, *m_registry, *m_model, *m_binding, *m_session,
        *m_editorForm->editor(), *m_statusBar);
    m_navigation->watchTitleBox(m_titlePanel->editTitle());
    m_editRouting = new EditCommandRouting(
        *m_registry, *m_editorForm, *m_titlePanel->editTitle(), *m_treeForm->treeView(), this);
    // The tree's context menu was filled before the window's routed copy, cut and paste
    // existed; it takes them in now.
    QMenu *context = m_treeForm->contextMenu();
    for (QMenu *sub : context->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    context->clear();
    m_treeActions->fillContextMenu(context);
    buildMenus();
    connectDocument();
    setWindowTitle(m_session->windowTitle());

    // The size and place of a start without a stored window layout.
    resize(833, 704);
    move(224, 153);
    m_windowLayout->loadWindowGeometry(ProgramFolder::path());

    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        &TMainForm::idlePass);
}

TMainForm::~TMainForm()
{
    // The binding and the session refer to the panes, and the page navigation watches the
    // title box and the page (a focus leaving the title box as it is destroyed must not
    // reach it after the model is gone); let them go first.
    delete m_navigation;
    m_navigation = nullptr;
    delete m_session;
    m_session = nullptr;
    delete m_binding;
    m_binding = nullptr;
}

void TMainForm::buildLayout()
{
    m_treeForm->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeForm);
    // Docked anew at a side, the pane takes 160 pixels of width, or 120 of height at the
    // top or bottom; the first start gives it 30 % of the window instead.
    connect(m_treeForm, &QDockWidget::topLevelChanged, this, &TMainForm::keepTreePaneOnTop);
    connect(m_treeForm, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        if (!m_layoutRestored || m_treeForm->isFloating())
            return;
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
            resizeDocks({m_treeForm}, {160}, Qt::Horizontal);
        else if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
            resizeDocks({m_treeForm}, {120}, Qt::Vertical);
    });

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientPanel"));
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The inner dock is the toolbar area of a main window of its own, so that the format
    // toolbar can be moved within its rows or floated like the window's other toolbars.
    m_innerDock = new QMainWindow(client);
    m_innerDock->setObjectName(QStringLiteral("TBXDockInner"));
    m_innerDock->setWindowFlags(Qt::Widget);
    layout->addWidget(m_innerDock, 1);
    auto *page = new QWidget(m_innerDock);
    page->setObjectName(QStringLiteral("PagePanel"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_titlePanel = new TitlePanel(page);
    pageLayout->addWidget(m_titlePanel);
    pageLayout->addWidget(m_editorForm, 1);
    m_innerDock->setCentralWidget(page);
    setCentralWidget(client);
    buildToolBars();

    m_bottomPanel = new BottomPanel(this);
    auto *bottom = new QToolBar(QStringLiteral("BottomPanel"), this);
    bottom->setObjectName(QStringLiteral("BottomDock"));
    bottom->setMovable(false);
    bottom->setFloatable(false);
    bottom->addWidget(m_bottomPanel);
    addToolBar(Qt::BottomToolBarArea, bottom);

    m_statusBar = new MainStatusBar(this);
    m_statusBar->reserveWidth(2, editor::caretPanelText(9999, 0, 99999, U'\x8af4'));
    setStatusBar(m_statusBar);

    m_imageMenu = new QMenu(this);
    m_treeActions->fillImageMenu(m_imageMenu);
    m_titlePanel->stateButton()->setMenu(m_imageMenu);

    QList<QToolBar *> placed {m_mainToolBar};
    if (QToolBar *format = m_editorActions->formatToolBar())
        placed.append(format);
    placed.append(m_treeToolBar);
    m_windowLayout = new WindowLayout(*this, *m_innerDock, *m_treeForm, placed, this);
}

void TMainForm::buildToolBars()
{
    m_mainToolBar = new QToolBar(QStringLiteral("標準"), this);
    m_mainToolBar->setObjectName(QStringLiteral("MainToolbar"));
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    m_treeToolBar = new QToolBar(QStringLiteral("ツリー"), this);
    m_treeToolBar->setObjectName(QStringLiteral("TreeToolbar"));
    addToolBar(Qt::LeftToolBarArea, m_treeToolBar);
    if (QToolBar *format = m_editorActions->formatToolBar()) {
        format->setAllowedAreas(Qt::TopToolBarArea);
        m_innerDock->addToolBar(Qt::TopToolBarArea, format);
    }
}

void TMainForm::keepTreePaneOnTop(bool floating)
{
    if (!floating)
        return;
    // While it is being dragged out the pane must keep its window; it is raised above
    // the other windows once the mouse lets it go.
    auto *wait = new QTimer(this);
    wait->setInterval(50);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        wait->deleteLater();
        if (!m_treeForm->isFloating()
            || m_treeForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return;
        const QRect at = m_treeForm->geometry();
        m_treeForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_treeForm->setGeometry(at);
        m_treeForm->show();
    });
    wait->start();
}

namespace {

// A toolbar button that runs its command and drops down a menu beside it.
QToolButton *addSplitButton(QToolBar *bar, QAction *command, QMenu *menu)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("Button") + command->objectName());
    button->setDefaultAction(command);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(button);
    return button;
}

} // namespace

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuToolbar"));
    const auto addMenu = [this, bar](const QString &title, const QString &name) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(name);
        // However a menu is opened (a click, Alt and its letter), its entries show the
        // states of this moment, not of the last idle pass.
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::idlePass);
        return menu;
    };
    const auto add = [this](QWidget *to, std::initializer_list<Command> commands) {
        for (const Command c : commands)
            to->addAction(action(c));
    };

    QMenu *file = addMenu(QStringLiteral("ファイル(&F)"), QStringLiteral("MenuFile"));
    add(file, {Command::New, Command::Open});
    m_recentMenu = new RecentFilesMenu(QStringLiteral("最近開いたファイル(&M)"), file);
    m_recentMenu->setObjectName(QStringLiteral("MRUList"));
    file->addMenu(m_recentMenu);
    m_recentNewMenu = new RecentFilesMenu(QStringLiteral("最近開いたファイル２(&M)"), file);
    m_recentNewMenu->setObjectName(QStringLiteral("MRUListNew"));
    file->addMenu(m_recentNewMenu);
    file->addSeparator();
    add(file, {Command::Save, Command::SaveAs});
    file->addSeparator();
    QMenu *exports = file->addMenu(QStringLiteral("エクスポート(&E)"));
    exports->setObjectName(QStringLiteral("MenuExport"));
    m_exportActions->fillExportMenu(exports);
    file->addSeparator();
    QMenu *print = file->addMenu(QStringLiteral("印刷(&P)"));
    print->setObjectName(QStringLiteral("MenuPrint"));
    m_printCommands->fillPrintMenu(print);
    file->addSeparator();
    add(file, {Command::Exit});

    QMenu *tree = addMenu(QStringLiteral("ツリー(&T)"), QStringLiteral("MenuTree"));
    m_treeActions->fillTreeMenu(tree);

    QMenu *edit = addMenu(QStringLiteral("編集(&E)"), QStringLiteral("MenuEdit"));
    m_editorActions->fillEditMenu(edit);

    QMenu *view = addMenu(QStringLiteral("表示(&V)"), QStringLiteral("MenuView"));
    QMenu *toolbars = view->addMenu(QStringLiteral("ツールバー(&T)"));
    toolbars->setObjectName(QStringLiteral("MenuToolBars"));
    add(toolbars, {Command::ShowMainToolBar, Command::ShowFormatToolBar, Command::ShowTreeToolBar});
    view->addSeparator();
    add(view, {Command::ShowTitleBar, Command::ShowRuler, Command::ShowStatusBar});

    QMenu *search = addMenu(QStringLiteral("検索(&S)"), QStringLiteral("MenuSearch"));
    m_navigation->fillSearchMenu(search);

    QMenu *format = addMenu(QStringLiteral("書式(&O)"), QStringLiteral("MenuFormat"));
    m_editorActions->fillFormatMenu(format);
    // The style menu follows the font dialog's entry.
    format->insertMenu(format->actions().value(1), m_fontStyles->menu());

    QMenu *insert = addMenu(QStringLiteral("挿入(&I)"), QStringLiteral("MenuInsert"));
    m_insertActions->fillInsertMenu(insert);

    QMenu *tools = addMenu(QStringLiteral("ツール(&L)"), QStringLiteral("MenuTool"));
    add(tools, {Command::KeySetting});
    tools->addSeparator();
    add(tools, {Command::Setting});

    QMenu *help = addMenu(QStringLiteral("ヘルプ(&H)"), QStringLiteral("MenuHelp"));
    add(help, {Command::About});

    // The tree's focus steps sit on the menu bar out of sight; their keys live on the
    // commands themselves, which the window carries (a hidden action takes no key).
    for (const Command c : {Command::PrevFocus, Command::NextFocus}) {
        QAction *command = action(c);
        auto *item = new QAction(command->text(), bar);
        item->setObjectName(QStringLiteral("Menu") + command->objectName());
        item->setVisible(false);
        connect(item, &QAction::triggered, command, &QAction::trigger);
        bar->addAction(item);
    }

    connect(m_treeForm->contextMenu(), &QMenu::aboutToShow, this, &TMainForm::idlePass);
    fillToolBars();

    connect(action(Command::New), &QAction::triggered, this, &TMainForm::newDocument);
    connect(action(Command::Open), &QAction::triggered, this, &TMainForm::openDocument);
    connect(action(Command::Save), &QAction::triggered, this, &TMainForm::save);
    connect(action(Command::SaveAs), &QAction::triggered, this, &TMainForm::saveAs);
    connect(action(Command::Exit), &QAction::triggered, this, &QWidget::close);
    connect(action(Command::KeySetting), &QAction::triggered, this, &TMainForm::keySetting);
    connect(action(Command::Setting), &QAction::triggered, this, &TMainForm::setting);
    connect(action(Command::About), &QAction::triggered, this, &TMainForm::about);
    connect(action(Command::ShowTitleBar), &QAction::triggered, m_titlePanel, &QWidget::setVisible);
    connect(action(Command::ShowRuler), &QAction::triggered, m_editorForm,
        &TEditorForm::setRulerVisible);
    connect(action(Command::ShowStatusBar), &QAction::triggered, m_statusBar, &QWidget::setVisible);
    connect(
        action(Command::ShowMainToolBar), &QAction::triggered, m_mainToolBar, &QWidget::setVisible);
    connect(
        action(Command::ShowTreeToolBar), &QAction::triggered, m_treeToolBar, &QWidget::setVisible);
    if (QToolBar *format = m_editorActions->formatToolBar())
        connect(
            action(Command::ShowFormatToolBar), &QAction::triggered, format, &QWidget::setVisible);
    connect(m_recentMenu, &RecentFilesMenu::fileChosen, this, &TMainForm::openDocumentFile);
    connect(m_recentNewMenu, &RecentFilesMenu::fileChosen, this, &TMainForm::openInNewCopy);
}

void TMainForm::fillToolBars()
{
    const auto add = [this](QToolBar *to, std::initializer_list<Command> commands) {
        for (const Command c : commands)
            to->addAction(action(c));
    };

    QToolBar *standard = m_mainToolBar;
    standard->setIconSize(QSize(16, 16));
    add(standard, {Command::New});
    addSplitButton(standard, action(Command::Open), m_recentMenu);
    standard->addSeparator();
    add(standard, {Command::Save, Command::SaveAs});
    standard->addSeparator();
    m_navigation->addHistoryButtons(standard);
    standard->addSeparator();
    add(standard, {Command::EditUndo, Command::EditRedo});
    standard->addSeparator();
    add(standard, {Command::Copy, Command::Cut, Command::Paste});
    standard->addSeparator();
    add(standard, {Command::Find, Command::FindReplace});
    standard->addSeparator();
    add(standard,
        {Command::InsertLink, Command::InsertPicture, Command::InsertObject, Command::InsertTable,
            Command::PagePrint, Command::DocPrint, Command::DispNew, Command::NodeCopy});

    m_treeToolBar->setIconSize(QSize(16, 16));
    m_treeToolBar->setOrientation(Qt::Vertical);
    QToolBar *treeBar = m_treeToolBar;
    add(treeBar, {Command::InsertNode, Command::AddNode, Command::AddChildNode});
    treeBar->addSeparator();
    add(treeBar, {Command::MovePrev, Command::MoveNext, Command::MoveUp, Command::MoveDown});
    treeBar->addSeparator();
    add(treeBar, {Command::DeleteNode});
    treeBar->addSeparator();
    add(treeBar, {Command::ExpandAll});
    treeBar->addSeparator();
    add(treeBar, {Command::TreeMergeNode, Command::TreeSplitNode});
    treeBar->addSeparator();
    add(treeBar, {Command::SortNode});
}

void TMainForm::about()
{
    TAboutDlg dialog(this);
    dialog.exec();
}

void TMainForm::connectDocument()
{
    connect(m_session, &DocumentSession::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_session, &DocumentSession::recentFilesChanged, this, &TMainForm::refreshRecentMenus);
    connect(m_session, &DocumentSession::documentOpened, this, &TMainForm::onDocumentOpened);
    connect(m_binding, &PageBinding::pageShown, this, &TMainForm::showNodeState);
    connect(m_model, &DocumentModel::focusChanged, this, [this](TreeNode *node) {
        if (!node)
            showNodeState(nullptr);
    });
    connect(m_titlePanel, &TitlePanel::captionEdited, this, &TMainForm::onCaptionEdited);
    // After a page is shown the ruler, the format controls and the caret panel follow it.
    connect(m_binding, &PageBinding::selectionUpdateNeeded, m_editorForm,
        &TEditorForm::editorSelectionChange);
    // Page snapshots are captioned with the node's name as the title box shows it.
    m_editorActions->setPageTitleProvider([this] { return m_titlePanel->editTitle()->text(); });
    connect(m_editorForm, &TEditorForm::caretPositionTextChanged, this,
        [this](const QString &text) { m_statusBar->setPanelText(2, text); });

    // A caption renamed in the tree or an image chosen for the focused node shows in the
    // title panel at once.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            TreeNode *focused = m_model->focusedNode();
            const QModelIndex at = m_model->indexFromNode(focused);
            if (focused && at.parent() == topLeft.parent() && at.row() >= topLeft.row()
                && at.row() <= bottomRight.row())
                showNodeState(focused);
        });
}

QAction *TMainForm::action(const QString &name) const
{
    return m_registry->action(name);
}

QAction *TMainForm::action(Command command) const
{
    return m_registry->action(command);
}

QString TMainForm::applicationTitle() const
{
    return m_prompts->title();
}

void TMainForm::showNodeState(TreeNode *node)
{
    QToolButton *button = m_titlePanel->stateButton();
    // With no node focused (a document file without nodes) nothing of the previous
    // node may stay in view, and there is no caption to type into.
    m_titlePanel->editTitle()->setEnabled(node != nullptr);
    button->setEnabled(node != nullptr);
    // Nor a page: text typed there would have no node to go into and be lost.
    m_editorForm->editor()->setReadOnly(node == nullptr);
    if (!node) {
        m_statusBar->setPanelText(
            0, QStringLiteral("ノードがありません。ノードを追加してください。"));
        m_titlePanel->showCaption(QString());
        button->setDefaultAction(nullptr);
        button->setIcon(QIcon());
        button->setText(QString());
        button->setMenu(m_imageMenu);
        return;
    }
    m_titlePanel->showCaption(m_model->caption(node));
    if (QAction *imageAction = m_treeActions->imageAction(node->data().imageIndex)) {
        button->setDefaultAction(imageAction);
    } else {
        button->setIcon(QIcon());
        button->setText(QString());
    }
    // setDefaultAction takes over the action's menu; the drop-down stays the image menu.
    button->setMenu(m_imageMenu);
}

void TMainForm::onCaptionEdited(const QString &text)
{
    TreeNode *node = m_model->focusedNode();
    if (!node)
        return;
    if (!m_model->setCaption(node, text)) {
        // A node name is stored as Shift-JIS; refuse a character it cannot hold rather
        // than let it turn into "?" in the file.
        m_titlePanel->editTitle()->setText(m_model->caption(node));
        m_statusBar->setPanelText(
            0, QStringLiteral("ノード名に使えない文字です（Shift-JIS にない文字）"));
        QApplication::beep();
    }
}

void TMainForm::applySettings()
{
    const SettingsView view;
    m_applied = AppliedSettings::read(view, m_session->currentPath());
    m_editorForm->applySettings(m_applied.editor);
    m_treeForm->applySettings(m_applied.tree);
}

void TMainForm::idlePass()
{
    if (m_inIdlePass || !m_session)
        return;
    m_inIdlePass = true;
    action(Command::Save)->setEnabled(m_session->isModified());
    action(Command::ShowTitleBar)->setChecked(!m_titlePanel->isHidden());
    action(Command::ShowRuler)->setChecked(m_editorForm->isRulerVisible());
    action(Command::ShowStatusBar)->setChecked(!m_statusBar->isHidden());
    action(Command::ShowMainToolBar)->setChecked(!m_mainToolBar->isHidden());
    action(Command::ShowTreeToolBar)->setChecked(!m_treeToolBar->isHidden());
    if (QToolBar *format = m_editorActions->formatToolBar())
        action(Command::ShowFormatToolBar)->setChecked(!format->isHidden());
    m_treeActions->updateActions();
    m_transferActions->updateActions();
    m_editorActions->updateActions();
    m_editRouting->updateActions();
    if (m_navigation)
        m_navigation->updateActions();
    const TreeNode *focused = m_model->focusedNode();
    const int position = focused ? m_model->documentPosition(focused) : 1;
    m_statusBar->setPanelText(1, MainStatusBar::nodePositionText(position, m_model->nodeCount()));
    m_inIdlePass = false;
}

QString TMainForm::currentKeyText(Command command, const SettingsView *stored) const
{
    if (m_registry->action(command))
        return commands::shortcutText(commands::fromKeySequence(m_registry->assignedKey(command)));
    // A command not built yet has only what the file holds for it.
    const commands::CommandDef &def = commands::commandDef(command);
    const QString fallback = commands::defaultKey(command);
    return stored ? stored->readShortcut(def.name, fallback)
                  : SettingsView().readShortcut(def.name, fallback);
}

void TMainForm::applyKeyBind()
{
    const SettingsView view;
    for (const Command command : commands::keyBindApplyOrder()) {
        if (!m_registry->action(command))
            continue;
        // A missing key leaves the command as it is; an empty or unreadable one takes
        // its key away.
        const QString text = view.readShortcut(commands::commandDef(command).name,
            commands::shortcutText(commands::fromKeySequence(m_registry->assignedKey(command))));
        m_registry->assignKey(command, commands::toKeySequence(commands::parseShortcutText(text)));
    }
}

void TMainForm::keySetting()
{
    // The file is read once for all the commands the list shows.
    const SettingsView stored;
    TKeyBindDlg dialog(
        [this, &stored](Command c) { return currentKeyText(c, &stored); }, m_registry, this);
    if (dialog.exec() == QDialog::Accepted)
        applyKeyBind();
}

void TMainForm::setting()
{
    TSettingDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    applySettings();
    // Word wrap and the font change the text area; the caret panel follows.
    m_editorForm->setEditRect();
    m_editorForm->editorSelectionChange();
}

void TMainForm::raiseFromAnotherCopy()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool TMainForm::event(QEvent *event)
{
    // Hints reach the first status panel instead of replacing the whole bar.
    if (event->type() == QEvent::StatusTip) {
        m_statusBar->setPanelText(0, static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_started) {
        m_started = true;
        startUp();
    }
}

void TMainForm::startUp()
{
    const SettingsView view;
    m_titlePanel->setVisible(view.readBool(Key::Form_TitlePanel));
    m_editorForm->ruler()->setLeftMargin(view.readReal(Key::Form_LeftMargin));
    m_editorForm->ruler()->setRightMargin(view.readReal(Key::Form_RightMargin));
    m_editorForm->setRulerVisible(view.readBool(Key::Form_Ruler));
    m_statusBar->setVisible(view.readBool(Key::Form_StatusBar));

    m_session->loadRecentFiles();
    m_fontStyles->rebuild();
    applyKeyBind();

    // While the document is modified it goes to its recovery file every few minutes.
    if (const int minutes = recovery::intervalMinutes(); minutes > 0) {
        auto *autosave = new QTimer(this);
        autosave->setObjectName(QStringLiteral("AutosaveTimer"));
        connect(autosave, &QTimer::timeout, m_session, &DocumentSession::autosave);
        autosave->start(minutes * 60 * 1000);
    }

    m_windowLayout->load(ProgramFolder::path());
    m_layoutRestored = true;

    applySettings();
    m_session->clearModified();
    m_editorForm->editor()->setFocus();

    fitIntoScreen();

    // A copy opened from the second recent-file list stands at the top left, clear of
    // the copy that started it.
    if (m_arguments.size() >= 2) {
        QCoreApplication::processEvents();
        move(10, 10);
    }
    openStartDocument();
    emit started();
}

void TMainForm::fitIntoScreen()
{
    // The first-start size is taller than small screens; the window is kept on the
    // screen so that the status bar and the bottom panel can be reached.
    const QScreen *screen = this->screen();
    if (!screen || isMaximized())
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize margins = frame.size() - size();
    QSize wanted = size().boundedTo(available.size() - margins);
    if (wanted != size())
        resize(wanted);
    QPoint at = frame.topLeft();
    at.setX(std::max(
        available.left(), std::min(at.x(), available.right() + 1 - frameGeometry().width())));
    at.setY(std::max(
        available.top(), std::min(at.y(), available.bottom() + 1 - frameGeometry().height())));
    if (at != frame.topLeft())
        move(at);
}

void TMainForm::openStartDocument()
{
    const QString argument = m_arguments.value(0);
    if (!argument.isEmpty() && QFileInfo(argument).isFile()) {
        BusyCursor busy;
        m_session->openDocument(argument);
        return;
    }
    const QStringList recent = m_session->recentFiles().entries();
    if (SettingsView().readBool(Key::General_AutoOpen) && !recent.isEmpty()
        && QFileInfo(recent.first()).isFile()) {
        BusyCursor busy;
        m_session->openDocument(recent.first());
        return;
    }
    m_session->resetDocument();
}

void TMainForm::newDocument()
{
    m_session->newDocument();
}

void TMainForm::openDocument()
{
    const QString current = m_session->currentPath();
    const QString path = m_prompts->chooseOpenPath(
        current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    if (!path.isEmpty())
        openDocumentFile(path);
}

void TMainForm::openDocumentFile(const QString &path)
{
    BusyCursor busy;
    m_session->openDocument(path);
}

void TMainForm::openInNewCopy(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_prompts->warnMissingDocument(path);
        return;
    }
    NewCopyLauncher launcher(QCoreApplication::applicationFilePath());
    if (!launcher.start(path))
        Prompter::instance().message(this, launcher.errorMessage(), Prompter::Buttons::Ok,
            Prompter::Icon::Information, applicationTitle());
}

void TMainForm::save()
{
    BusyCursor busy;
    m_session->save();
}

void TMainForm::saveAs()
{
    m_session->saveAs();
}

void TMainForm::onDocumentOpened(const QString &path)
{
    applySettings();
    m_prompts->setTitle(QFileInfo(path).completeBaseName());
}

void TMainForm::refreshRecentMenus()
{
    m_recentMenu->setEntries(m_session->recentFiles().entries());
    m_recentNewMenu->setEntries(m_session->recentFilesNew().entries());
}

void TMainForm::storeFormSettings()
{
    SettingsView view;
    view.writeBool(Key::Form_TitlePanel, !m_titlePanel->isHidden());
    view.writeReal(Key::Form_LeftMargin, m_editorForm->ruler()->leftMargin());
    view.writeReal(Key::Form_RightMargin, m_editorForm->ruler()->rightMargin());
    view.writeBool(Key::Form_Ruler, m_editorForm->isRulerVisible());
    view.writeBool(Key::Form_StatusBar, !m_statusBar->isHidden());
    view.flush();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_session->askToSave()) {
        event->ignore();
        return;
    }
    m_session->discardRecovery(); // saved, or given up with No
    storeFormSettings();
    m_session->mergeRecentFiles();
    m_windowLayout->save(ProgramFolder::path());
    event->accept();
}

} // namespace kelp::gui
