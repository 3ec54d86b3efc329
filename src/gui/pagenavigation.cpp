/*
 * Adds the history, find, replace and insert-link commands to the window and carries them out on
 * the editor and document model. Back and forward history is recorded whenever the page binding
 * leaves a node. A search runs within the page first; when the whole-document option is set, it
 * then walks every page and can be stopped with Esc. An event filter on the editor viewport
 * changes the mouse pointer over links and follows a link on double click. After a node's caption
 * changes, an offer to rename the links to it is made later, through a zero-delay timer.
 * m_textCache is purged together with the history whenever nodes are freed. m_titleNode and
 * m_titleBefore track a rename made through the title box.
 */
#include "gui/pagenavigation.h"

#include "core/model/documentmodel.h"
#include "core/model/nodelookup.h"
#include "core/page/linklookup.h"
#include "core/page/linkrename.h"
#include "core/page/linktarget.h"
#include "core/page/textfind.h"
#include "core/session/documentsession.h"
#include "core/session/pagebinding.h"
#include "gui/actionregistry.h"
#include "gui/busycursor.h"
#include "gui/editor/kelprichedit.h"
#include "gui/finddlg.h"
#include "gui/mainstatusbar.h"
#include "gui/prompter.h"
#include "gui/replacedlg.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <optional>

namespace kelp::gui {

using commands::Command;

namespace {

const QString NotFoundText = QStringLiteral("検索文字は見つかりませんでした。");

// The wait after a link jump, so that the rest of the double click does not act on the
// page just shown.
constexpr int LinkJumpWaitMs = 300;

} // namespace

PageNavigation::PageNavigation(QWidget &window, ActionRegistry &registry, DocumentModel &model,
    PageBinding &binding, DocumentSession &session, TKelpRichEdit &editor, MainStatusBar &statusBar)
    : QObject(&window),
      m_window(window),
      m_registry(registry),
      m_model(model),
      m_binding(binding),
      m_session(session),
      m_editor(editor),
      m_statusBar(statusBar),
      m_history(model)
{
    // Each action is added to the window so its shortcut works wherever the focus sits in the
    // window.
    for (const Command c : {Command::NaviPrev, Command::NaviNext, Command::Find, Command::FindPrev,
             Command::FindNext, Command::FindReplace, Command::InsertLink})
        window.addAction(registry.add(c));
    connect(registry.action(Command::NaviPrev), &QAction::triggered, this,
        [this] { m_history.back(); });
    connect(registry.action(Command::NaviNext), &QAction::triggered, this,
        [this] { m_history.forward(); });
    connect(registry.action(Command::Find), &QAction::triggered, this, &PageNavigation::find);
    connect(
        registry.action(Command::FindNext), &QAction::triggered, this, &PageNavigation::findNext);
    connect(
        registry.action(Command::FindPrev), &QAction::triggered, this, &PageNavigation::findPrev);
    connect(
        registry.action(Command::FindReplace), &QAction::triggered, this, &PageNavigation::replace);
    connect(registry.action(Command::InsertLink), &QAction::triggered, this,
        &PageNavigation::insertLink);

    // Both menus are rebuilt in aboutToShow, so they always list the history as it stands when
    // they open.
    m_backMenu = new QMenu(&window);
    m_backMenu->setObjectName(QStringLiteral("SubmenuItemNaviPrev"));
    m_forwardMenu = new QMenu(&window);
    m_forwardMenu->setObjectName(QStringLiteral("SubmenuItemNaviNext"));
    connect(m_backMenu, &QMenu::aboutToShow, this, [this] { fillHistoryMenu(m_backMenu, true); });
    connect(m_forwardMenu, &QMenu::aboutToShow, this,
        [this] { fillHistoryMenu(m_forwardMenu, false); });

    // The node being left is recorded, so Back returns to it.
    connect(
        &binding, &PageBinding::nodeLeft, this, [this](TreeNode *node) { m_history.record(node); });
    // When nodes are freed, the history and the page text cache are both cleared of them, so no
    // later lookup reaches a freed node.
    connect(&model, &DocumentModel::nodesFreed, this, [this] {
        m_history.purge();
        m_textCache.purge(m_model);
    });

    m_findDlg = new TFindDlg(&window);

    // A rename in the tree (in place, or by the rename command) ends when it is committed.
    connect(&model, &DocumentModel::captionCommitted, this,
        [this](TreeNode *node, const QString &before) { queueLinkRename(node, before); });
    // A focus move while the title box renames ends that rename too.
    connect(&model, &DocumentModel::focusChanging, this, [this](TreeNode *oldNode, TreeNode *) {
        // A value of -1 means no title-box rename is being tracked. It is reset before the rename
        // is queued, so the FocusOut handler cannot queue the same rename a second time.
        if (m_titleNode < 0)
            return;
        TreeNode *renamed = m_model.nodeById(m_titleNode);
        const QString before = m_titleBefore;
        m_titleNode = -1;
        if (renamed && renamed == oldNode)
            queueLinkRename(renamed, before);
    });
    // A focus change made while the title box has focus starts tracking the newly focused node,
    // with its current caption as the text before the rename.
    connect(&model, &DocumentModel::focusChanged, this, [this](TreeNode *node) {
        if (m_titleBox && m_titleBox->hasFocus() && node) {
            m_titleNode = node->data().id;
            m_titleBefore = m_model.caption(node);
        }
    });

    // Mouse tracking makes MouseMove arrive without a button held, which the link pointer needs.
    m_editor.viewport()->setMouseTracking(true);
    m_editor.viewport()->installEventFilter(this);
}

PageNavigation::~PageNavigation() = default;

void PageNavigation::watchTitleBox(QLineEdit *edit)
{
    m_titleBox = edit;
    edit->installEventFilter(this);
}

void PageNavigation::queueLinkRename(TreeNode *node, const QString &before)
{
    if (!node)
        return;
    // Asked once the event that ended the rename is done: a question in the middle of a
    // focus move or an editor commit would run before the page on show is settled.
    const qint32 id = node->data().id;
    // The id is captured, not the pointer, and the node is looked up again when the timer fires; a
    // node freed in between is simply skipped.
    QTimer::singleShot(0, this, [this, id, before] {
        if (TreeNode *n = m_model.nodeById(id))
            offerLinkRename(n, before);
    });
}

void PageNavigation::offerLinkRename(TreeNode *node, const QString &before)
{
    if (!node || !linkrename::applies(m_model, node, before, m_model.caption(node)))
        return;
    const QString after = m_model.caption(node);
    // The page on show lives in the editor, newer than its stored lines.
    TreeNode *shown = m_model.focusedNode();
    // The total adds the links counted in the editor's document to those counted over the stored
    // pages; the stored count is given the shown node and collects in `pages` the pages to rename.
    // For example, 2 in the editor and 3 stored gives a question about 5 places.
    const int inEditor = linkrename::countIn(*m_editor.document(), before);
    QList<TreeNode *> pages;
    const int stored = linkrename::countInDocument(m_model, &m_textCache, before, shown, &pages);
    const int total = inEditor + stored;
    if (total == 0)
        return;
    const Prompter::Answer answer = Prompter::instance().message(&m_window,
        QStringLiteral("このノードへのリンクが %1 箇所あります。リンクも変更しますか？").arg(total),
        Prompter::Buttons::YesNo, Prompter::Icon::Question);
    if (answer != Prompter::Answer::Yes)
        return;
    if (inEditor > 0) {
        linkrename::renameIn(*m_editor.document(), before, after);
        // Marking the editor as modified makes the renamed links in the page on show count as an
        // unsaved change.
        m_editor.setModified(true);
    }
    for (TreeNode *page : std::as_const(pages))
        linkrename::renameInNode(*page, before, after);
    if (!pages.isEmpty())
        m_binding.setPageStored(true);
}

void PageNavigation::addHistoryButtons(QToolBar *bar)
{
    // Each button runs its command on a click and opens its history menu from the arrow. Its
    // object name is "Button" followed by the action's name.
    for (const auto &[command, menu] :
        {std::pair {Command::NaviPrev, m_backMenu}, std::pair {Command::NaviNext, m_forwardMenu}}) {
        auto *button = new QToolButton(bar);
        button->setDefaultAction(m_registry.action(command));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setObjectName(QStringLiteral("Button") + m_registry.action(command)->objectName());
        bar->addWidget(button);
    }
}

void PageNavigation::fillSearchMenu(QMenu *menu)
{
    menu->addAction(m_registry.action(Command::Find));
    menu->addAction(m_registry.action(Command::FindPrev));
    menu->addAction(m_registry.action(Command::FindNext));
    menu->addSeparator();
    menu->addAction(m_registry.action(Command::FindReplace));
}

void PageNavigation::updateActions()
{
    // Back and Forward are enabled only when their lists have entries. Find previous and next are
    // enabled only when a search text is stored.
    m_registry.action(Command::NaviPrev)->setEnabled(!m_history.backList().isEmpty());
    m_registry.action(Command::NaviNext)->setEnabled(!m_history.forwardList().isEmpty());
    const bool stored = !m_findDlg->searchText().isEmpty();
    m_registry.action(Command::FindPrev)->setEnabled(stored);
    m_registry.action(Command::FindNext)->setEnabled(stored);
}

void PageNavigation::fillHistoryMenu(QMenu *menu, bool back)
{
    menu->clear();
    const QList<qint32> ids = back ? m_history.backList() : m_history.forwardList();
    for (int i = 0; i < ids.size(); ++i) {
        // When the history gives no caption for an entry, the caption last seen for that id is
        // used; otherwise the caption is remembered for later.
        QString caption = m_history.entryCaption(ids[i], i);
        if (caption.isEmpty())
            caption = m_entryCaptions.value(ids[i]);
        else
            m_entryCaptions.insert(ids[i], caption);
        QAction *entry = menu->addAction(caption);
        // The entry's index in the list is captured, so choosing the third entry passes 2 to
        // backTo or forwardTo.
        connect(entry, &QAction::triggered, this, [this, back, i] {
            if (back)
                m_history.backTo(i);
            else
                m_history.forwardTo(i);
        });
    }
}

richtext::FindOptions PageNavigation::options() const
{
    return {m_findDlg->wholeWord(), m_findDlg->matchCase(), m_findDlg->backward(),
        m_findDlg->foldKana()};
}

void PageNavigation::find()
{
    // The search starts at the selection start, so text already selected can be found again.
    if (m_findDlg->exec() == QDialog::Accepted)
        search(m_editor.selectionStart());
}

void PageNavigation::findNext()
{
    if (m_findDlg->searchText().isEmpty())
        return;
    m_findDlg->setBackward(false);
    // Starting one place further on keeps the current match from being found again.
    search(m_editor.selectionStart() + 1);
}

void PageNavigation::findPrev()
{
    if (m_findDlg->searchText().isEmpty())
        return;
    m_findDlg->setBackward(true);
    search(m_editor.selectionStart());
}

void PageNavigation::notFound()
{
    Prompter::instance().message(
        &m_window, NotFoundText, Prompter::Buttons::Ok, Prompter::Icon::Question);
}

void PageNavigation::focusNode(TreeNode *node)
{
    m_model.clearSelection();
    m_model.setFocusedNode(node);
    m_model.selectNode(node);
}

void PageNavigation::search(int start)
{
    const QString what = m_findDlg->searchText();
    if (what.isEmpty())
        return;
    const richtext::FindOptions opts = options();
    const richtext::FindMatch match
        = richtext::findMatch(*m_editor.document(), what, start, -1, opts);
    if (match.found()) {
        // The match's own length: with width and kana folding it can differ from the
        // search text's.
        m_editor.setSelection(match.position, match.length);
        m_editor.ensureCursorVisible();
        return;
    }
    // Without the whole-document option, a miss in the page on show ends the search.
    if (!m_findDlg->wholeDocument()) {
        notFound();
        return;
    }

    // The walk: pages are scanned, and only a page that can hold the text is loaded. On a
    // huge document a miss still takes a moment, so after half a second the status bar
    // counts the nodes and Esc stops the walk; other input waits until it is done.
    std::optional<BusyCursor> busy(std::in_place);
    // The walk flag together with an application-wide filter makes eventFilter swallow input until
    // the walk ends.
    m_walking = true;
    m_cancelWalk = false;
    qApp->installEventFilter(this);
    QElapsedTimer timer;
    timer.start();
    qint64 lastShown = 0;
    const int total = m_model.nodeCount();
    auto progress = [&](int visited) {
        const qint64 now = timer.elapsed();
        // Progress first shows once m_progressDelayMs has passed, then at most every 100 ms: shown
        // at 500 ms, the next update comes at 600 ms or later. lastShown is kept at 1 or more, so
        // 0 still means nothing was shown. processEvents lets an Esc press reach the filter.
        if (now >= m_progressDelayMs && (lastShown == 0 || now - lastShown >= 100)) {
            lastShown = qMax<qint64>(now, 1);
            m_statusBar.setPanelText(0,
                QStringLiteral("検索中... %1 / %2 ノード（Esc で中止）").arg(visited).arg(total));
            QCoreApplication::processEvents();
        }
        // Returning false after Esc tells the walk to stop.
        return !m_cancelWalk;
    };
    DocumentFind walk(m_model, &m_textCache);
    const DocumentFind::Hit hit = walk.find(m_model.focusedNode(), what, opts, progress);
    // The filter and the flag are removed before any message can appear, so a later message box
    // receives input normally.
    qApp->removeEventFilter(this);
    m_walking = false;
    busy.reset();
    if (walk.cancelled()) {
        m_statusBar.setPanelText(0, QStringLiteral("検索を中止しました。"));
        return;
    }
    // The status text is cleared only if progress was ever written there.
    if (lastShown > 0)
        m_statusBar.setPanelText(0, QString());
    if (!hit.node) {
        notFound();
        return;
    }
    // The node is focused first so its page is shown in the editor before the hit is selected
    // there.
    focusNode(hit.node);
    m_editor.setSelection(hit.position, hit.length);
    m_editor.ensureCursorVisible();
}

void PageNavigation::replace()
{
    // The replace dialog is created once, on first use, and is not modal. The find text is copied
    // into it only at that moment.
    if (!m_replaceDlg) {
        m_replaceDlg = new TReplaceDlg(m_editor, &m_window);
        m_replaceDlg->setFindText(m_findDlg->searchText());
    }
    m_replaceDlg->show();
    m_replaceDlg->raise();
    m_replaceDlg->activateWindow();
}

void PageNavigation::insertLink()
{
    QTextCursor cursor = m_editor.textCursor();
    richtext::insertLink(cursor);
    m_editor.setTextCursor(cursor);
}

bool PageNavigation::followLinkAt(int position)
{
    // A position below zero never holds a link.
    if (position < 0)
        return false;
    const richtext::LinkHit link = richtext::linkAt(*m_editor.document(), position);
    if (!link.found)
        return false;
    // A link whose text matches a node caption jumps to that node. Only when no caption matches is
    // the text treated as an external link.
    if (TreeNode *node = nodeByCaption(m_model, link.text)) {
        focusNode(node);
        QThread::msleep(LinkJumpWaitMs);
        QCoreApplication::processEvents();
        return true;
    }
    // Relative links are resolved against the folder of the current document; a document never
    // saved gives an empty folder.
    const QString folder = m_session.currentPath().isEmpty()
        ? QString()
        : QFileInfo(m_session.currentPath()).absolutePath();
    const richtext::ExternalLink target = richtext::externalLink(link.text, folder);
    switch (target.kind) {
    case richtext::ExternalLink::Open:
        // Handed to the desktop, never to a shell command line; what it does with a
        // name it cannot open is its own affair, as on the system this program comes from.
        QDesktopServices::openUrl(target.url);
        emit externalLinkHandled(target.url.toString(), true);
        break;
    case richtext::ExternalLink::Refused:
        Prompter::instance().message(&m_window,
            QStringLiteral("このリンクは開きません（プログラムやスクリプトは実行しません）。\n%1")
                .arg(target.shown),
            Prompter::Buttons::Ok, Prompter::Icon::Warning);
        emit externalLinkHandled(target.shown, false);
        break;
    case richtext::ExternalLink::Empty:
        break;
    }
    // Any position holding a link returns true, even an Empty target, so the double click counts
    // as handled.
    return true;
}

bool PageNavigation::eventFilter(QObject *watched, QEvent *event)
{
    // With the filter installed on the application, every object's events come here during a walk.
    if (m_walking) {
        // During a walk only Esc is heard; other input would act on a page about to change.
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_cancelWalk = true;
            // Each key press is swallowed; Esc also asks the walk to stop.
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            // Everything else, such as paint and timer events, passes through so the window stays
            // drawn.
            return false;
        }
    }
    // Focus in records the focused node and its caption; focus out queues the rename offer for
    // that node.
    if (watched == m_titleBox) {
        TreeNode *focused = m_model.focusedNode();
        if (event->type() == QEvent::FocusIn && focused) {
            m_titleNode = focused->data().id;
            m_titleBefore = m_model.caption(focused);
        } else if (event->type() == QEvent::FocusOut && m_titleNode >= 0) {
            TreeNode *renamed = m_model.nodeById(m_titleNode);
            const QString before = m_titleBefore;
            m_titleNode = -1;
            queueLinkRename(renamed, before);
        }
        // The title box still gets all its events.
        return false;
    }
    if (watched != m_editor.viewport())
        return false;
    if (event->type() == QEvent::MouseMove) {
        const auto *e = static_cast<QMouseEvent *>(event);
        const int p = m_editor.cursorForPosition(e->position().toPoint()).position();
        const bool onLink = p >= 0 && richtext::linkAt(*m_editor.document(), p).found;
        // The pointer becomes a pointing hand over a link and an I-beam anywhere else on the page.
        m_editor.viewport()->setCursor(onLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        const auto *e = static_cast<QMouseEvent *>(event);
        // Only a left double click that lands on a link is consumed; any other double click goes
        // on to the editor.
        if (e->button() == Qt::LeftButton
            && followLinkAt(m_editor.cursorForPosition(e->position().toPoint()).position()))
            return true;
    }
    return false;
}

} // namespace kelp::gui
