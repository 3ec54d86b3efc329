#pragma once

#include "core/commands/commandtable.h"
#include "core/settings/appliedsettings.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QToolBar;

namespace kelp {
class DocumentModel;
class DocumentSession;
class PageBinding;
class SettingsView;
class TreeNode;
} // namespace kelp

namespace kelp::gui {

class ActionRegistry;
class TTreeForm;
class TEditorForm;
class TransferActions;
class TreeActions;
class EditorActions;
class FontStyleActions;
class InsertActions;
class BottomPanel;
class EditCommandRouting;
class ExportActions;
class MainActions;
class MainPrompts;
class MainStatusBar;
class PageNavigation;
class PrintCommands;
class RecentFilesMenu;
class TitlePanel;
class WindowLayout;

// The main window: the tree pane docked beside the page, the title panel above the page,
// the menus, the status bar, and the life of the document (start, New, Open, Save, the
// recent-file lists, the question before a changed document is dropped, close).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // arguments: the command line without the program (document, and "aa" for a copy
    // started from the second recent-file list).
    explicit TMainForm(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    kelp::DocumentModel &model() const { return *m_model; }
    kelp::DocumentSession &session() const { return *m_session; }
    kelp::PageBinding &binding() const { return *m_binding; }
    TTreeForm *treeForm() const { return m_treeForm; }
    TEditorForm *editorForm() const { return m_editorForm; }
    TreeActions *treeActions() const { return m_treeActions; }
    TransferActions *transferActions() const { return m_transferActions; }
    EditorActions *editorActions() const { return m_editorActions; }
    MainActions *mainActions() const { return m_mainActions; }
    PrintCommands *printCommands() const { return m_printCommands; }
    FontStyleActions *fontStyles() const { return m_fontStyles; }
    InsertActions *insertActions() const { return m_insertActions; }
    // The page and document exports with their dialogs.
    ExportActions *exportActions() const { return m_exportActions; }
    TitlePanel *titlePanel() const { return m_titlePanel; }
    // The standard toolbar "標準" (MainToolbar) and the tree toolbar "ツリー"
    // (TreeToolbar); the format toolbar "書式" is the editor's, docked in innerDock().
    QToolBar *mainToolBar() const { return m_mainToolBar; }
    QToolBar *treeToolBar() const { return m_treeToolBar; }
    // The dock above the title panel (TBXDockInner): the top toolbar area of a main
    // window inside the client panel.
    QMainWindow *innerDock() const { return m_innerDock; }
    // Where the toolbars and panes stand, and the layout files.
    WindowLayout *windowLayout() const { return m_windowLayout; }
    MainStatusBar *mainStatusBar() const { return m_statusBar; }
    BottomPanel *bottomPanel() const { return m_bottomPanel; }
    RecentFilesMenu *recentMenu() const { return m_recentMenu; }
    RecentFilesMenu *recentNewMenu() const { return m_recentNewMenu; }
    // Links, the back and forward history, find and replace.
    PageNavigation *navigation() const { return m_navigation; }
    // Any command of the window or its panes: by its table entry, or by its name (where
    // the main window and a pane share a name, the main window's).
    QAction *action(kelp::commands::Command command) const;
    QAction *action(const QString &name) const;
    ActionRegistry *actionRegistry() const { return m_registry; }

    // The values ApplySettings keeps for printing and exporting, and the transfer flag.
    const kelp::AppliedSettings &appliedSettings() const { return m_applied; }
    // "Kelpwood" until a document is opened, then its file name without extension.
    QString applicationTitle() const;

    // Reads the editor, tree and print values from Kelpwood.ini afresh and pushes them into
    // the panes; the header and footer take the current document's path for "%F%".
    void applySettings();
    // What runs whenever the event queue runs dry: enabled and ticked states of every
    // command, the node position in the status bar. The one call tests use to bring the
    // states up to date without waiting for an idle moment.
    void idlePass();
    // Another copy was started on this document: come to the front, restored when
    // minimised.
    void raiseFromAnotherCopy();

    // The commands. Each stops silently when the user cancels.
    void newDocument();
    void openDocument();
    void openDocumentFile(const QString &path);
    void openInNewCopy(const QString &path);
    void save();
    void saveAs();
    // Reads section KeyBind afresh and gives the commands their keys.
    void applyKeyBind();
    // The key assignment dialog; after OK the keys are applied again.
    void keySetting();
    // The settings dialog; after OK the settings are applied again.
    void setting();
    // The About box.
    void about();
    // The text of the key a command carries now; a command not built yet answers from
    // the view given (else from the file read afresh).
    QString currentKeyText(
        kelp::commands::Command command, const kelp::SettingsView *stored = nullptr) const;

signals:
    // The start sequence has run and the start document is shown.
    void started();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void buildToolBars();
    void keepTreePaneOnTop(bool floating);
    void buildMenus();
    void fillToolBars();
    void connectDocument();
    void startUp();
    void openStartDocument();
    void fitIntoScreen();
    void storeFormSettings();
    void showNodeState(kelp::TreeNode *node);
    void onCaptionEdited(const QString &text);
    void onDocumentOpened(const QString &path);
    void refreshRecentMenus();

    QStringList m_arguments;
    kelp::DocumentModel *m_model = nullptr;
    TTreeForm *m_treeForm = nullptr;
    TEditorForm *m_editorForm = nullptr;
    kelp::PageBinding *m_binding = nullptr;
    std::unique_ptr<MainPrompts> m_prompts;
    kelp::DocumentSession *m_session = nullptr;
    ActionRegistry *m_registry = nullptr;
    TreeActions *m_treeActions = nullptr;
    TransferActions *m_transferActions = nullptr;
    EditorActions *m_editorActions = nullptr;
    MainActions *m_mainActions = nullptr;
    PrintCommands *m_printCommands = nullptr;
    FontStyleActions *m_fontStyles = nullptr;
    InsertActions *m_insertActions = nullptr;
    ExportActions *m_exportActions = nullptr;
    EditCommandRouting *m_editRouting = nullptr;
    TitlePanel *m_titlePanel = nullptr;
    QMainWindow *m_innerDock = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_treeToolBar = nullptr;
    WindowLayout *m_windowLayout = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    BottomPanel *m_bottomPanel = nullptr;
    RecentFilesMenu *m_recentMenu = nullptr;
    RecentFilesMenu *m_recentNewMenu = nullptr;
    PageNavigation *m_navigation = nullptr;
    QMenu *m_imageMenu = nullptr;
    kelp::AppliedSettings m_applied;
    bool m_started = false;
    // Docked anew by the user (not by the restored layout), the tree pane takes its
    // docked size.
    bool m_layoutRestored = false;
    bool m_inIdlePass = false;
};

} // namespace kelp::gui
