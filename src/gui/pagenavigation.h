#pragma once

#include "core/page/documentfind.h"
#include "core/session/navigationhistory.h"

#include <QHash>
#include <QObject>

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;

namespace kelp {
class DocumentModel;
class DocumentSession;
class PageBinding;
class TreeNode;
} // namespace kelp

namespace kelp::gui {

class ActionRegistry;
class MainStatusBar;
class TFindDlg;
class TKelpRichEdit;
class TReplaceDlg;

// What moves between pages by their content: the page links (hand cursor, double click,
// insert link), the back and forward history with its drop-down lists, find through the
// page and on through the document, and replace in the page. The main window owns one and
// calls updateActions from its idle pass.
class PageNavigation : public QObject
{
    Q_OBJECT
public:
    PageNavigation(QWidget &window, ActionRegistry &registry, DocumentModel &model,
        PageBinding &binding, DocumentSession &session, TKelpRichEdit &editor,
        MainStatusBar &statusBar);
    ~PageNavigation() override;

    NavigationHistory &history() { return m_history; }
    TFindDlg *findDialog() const { return m_findDlg; }
    TReplaceDlg *replaceDialog() const { return m_replaceDlg; }
    QMenu *backMenu() const { return m_backMenu; }
    QMenu *forwardMenu() const { return m_forwardMenu; }
    // The back and forward buttons, each with its history as a drop-down.
    void addHistoryButtons(QToolBar *bar);
    // The "検索(&S)" menu's items.
    void fillSearchMenu(QMenu *menu);

    void updateActions();

    // The title box renames the focused node on every key; its rename ends when it loses
    // the focus, and that is when links to the node are offered to follow.
    void watchTitleBox(QLineEdit *edit);
    // A rename of `node` from `before` has ended: when pages link to it by the old
    // caption, asks whether those links should follow and renames them on Yes.
    void offerLinkRename(TreeNode *node, const QString &before);

    // The commands.
    void find();
    void findNext();
    void findPrev();
    void replace();
    void insertLink();
    // Follows the link at a page position, if there is one; true when there was a link.
    bool followLinkAt(int position);
    // Searches from a page position with the stored text and options (the algorithm
    // behind the three find commands).
    void search(int start);

    // Set while a walk through the document runs; Esc sets the cancel request.
    bool walking() const { return m_walking; }
    // How long a walk runs before it shows its progress and listens for Esc (half a
    // second; tests shorten it).
    void setWalkProgressDelay(int ms) { m_progressDelayMs = ms; }

signals:
    // An external link was opened (the URL) or refused (the path shown); for tests.
    void externalLinkHandled(const QString &target, bool opened);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillHistoryMenu(QMenu *menu, bool back);
    void queueLinkRename(TreeNode *node, const QString &before);
    void notFound();
    void focusNode(TreeNode *node);
    richtext::FindOptions options() const;

    QWidget &m_window;
    ActionRegistry &m_registry;
    DocumentModel &m_model;
    PageBinding &m_binding;
    DocumentSession &m_session;
    TKelpRichEdit &m_editor;
    MainStatusBar &m_statusBar;
    NavigationHistory m_history;
    PageTextCache m_textCache; // scanned page texts, kept between searches
    TFindDlg *m_findDlg = nullptr;
    TReplaceDlg *m_replaceDlg = nullptr;
    QMenu *m_backMenu = nullptr;
    QMenu *m_forwardMenu = nullptr;
    QHash<qint32, QString> m_entryCaptions; // last caption shown for each history entry
    QLineEdit *m_titleBox = nullptr;
    qint32 m_titleNode = -1; // the node the title box started renaming, -1 for none
    QString m_titleBefore;
    int m_progressDelayMs = 500;
    bool m_walking = false;
    bool m_cancelWalk = false;
};

} // namespace kelp::gui
