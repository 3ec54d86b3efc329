#include "gui/tree/treeactions.h"

#include "core/model/documentmodel.h"
#include "core/model/treecommands.h"
#include "core/settings/settingsview.h"
#include "gui/prompter.h"
#include "gui/tree/nodeimages.h"
#include "gui/tree/sortdlg.h"
#include "gui/tree/treeform.h"
#include "gui/tree/treeview.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace kelp::gui {

namespace tc = kelp::treecommands;
using settings::Key;

TreeActions::TreeActions(TTreeForm &form, DocumentModel &model, QWidget *window)
    : QObject(window), m_form(form), m_model(model), m_window(window)
{
    make("ActionInsertNode", QStringLiteral("ノード挿入(&I)"), QStringLiteral("ノード挿入"),
        QStringLiteral("ノードを挿入します。"), &TreeActions::insertNodeExecute);
    make("ActionAddNode", QStringLiteral("ノード追加(&A)"), QStringLiteral("ノード追加"),
        QStringLiteral("ノードを追加します。"), &TreeActions::addNodeExecute);
    make("ActionAddChildNode", QStringLiteral("子ノード追加(&C)"), QStringLiteral("子ノード追加"),
        QStringLiteral("子ノードを追加します。"), &TreeActions::addChildNodeExecute);
    make("ActionDeteleNode", QStringLiteral("ノード削除(&D)"), QStringLiteral("ノード削除"),
        QStringLiteral("ノードを削除します。"), &TreeActions::deleteNodeExecute);
    make("ActionMovePrev", QStringLiteral("前へ移動(&1)"), QStringLiteral("前へ移動"),
        QStringLiteral("1つ前へ移動します。"), &TreeActions::movePrevExecute);
    make("ActionMoveNext", QStringLiteral("後ろへ移動(&2)"), QStringLiteral("後ろへ移動"),
        QStringLiteral("1つ後ろへ移動します。"), &TreeActions::moveNextExecute);
    make("ActionMoveUp", QStringLiteral("上へ移動(&3)"), QStringLiteral("上へ移動"),
        QStringLiteral("上の階層へ移動します。"), &TreeActions::moveUpExecute);
    make("ActionMoveDown", QStringLiteral("下へ移動(&4)"), QStringLiteral("下へ移動"),
        QStringLiteral("下の階層へ移動します。"), &TreeActions::moveDownExecute);
    make("ActionExpandAll", QStringLiteral("ノード以下を全て展開(&E)"),
        QStringLiteral("ノード以下を全て展開"),
        QStringLiteral("選択されているノード以下を全て展開します。"),
        &TreeActions::expandAllExecute);
    make("ActionPrevFocus", QStringLiteral("前へ(&J)"), QString(), QString(),
        &TreeActions::prevFocusExecute);
    make("ActionNextFocus", QStringLiteral("後ろへ(&K)"), QString(), QString(),
        &TreeActions::nextFocusExecute);
    make("ActionSortNode", QStringLiteral("ソート(&H)..."), QStringLiteral("ソート"),
        QStringLiteral("ノードをソートします。"), &TreeActions::sortNodeExecute);
    make("ActionChangeCaption", QStringLiteral("名前の変更(&N)"), QStringLiteral("名前の変更"),
        QStringLiteral("名前を変更します。"), &TreeActions::changeCaptionExecute);

    // The image commands tick the image the focused node carries.
    m_imageGroup = new QActionGroup(this);
    m_imageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int image = -1; image < UserImageCount; ++image) {
        const QString name = image < 0 ? QStringLiteral("ActionNoImage")
                                       : QStringLiteral("ActionImage%1").arg(image + 1);
        const QString caption = image < 0 ? QStringLiteral("なし(&0)")
                                          : QStringLiteral("イメージ%1(&%1)").arg(image + 1);
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setIcon(nodeimages::userImageIcon(image));
        a->setCheckable(true);
        a->setActionGroup(m_imageGroup);
        connect(a, &QAction::triggered, this, [this, image] { imageExecute(image); });
        m_actions.append(a);
        m_byName.insert(name, a);
        m_imageActions.append(a);
    }

    // The window carries every action, so that assigned keys work wherever the focus is
    // and the two focus steps work without a visible menu entry.
    if (m_window)
        m_window->addActions(m_actions);
    fillContextMenu(m_form.contextMenu());
    updateActions();
}

QAction *TreeActions::make(const char *name, const QString &caption, const QString &shortHint,
    const QString &longHint, void (TreeActions::*execute)())
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!shortHint.isEmpty()) {
        a->setToolTip(shortHint);
        a->setStatusTip(longHint);
        a->setProperty("hint", QString(shortHint + QLatin1Char('|') + longHint));
    }
    connect(a, &QAction::triggered, this, execute);
    m_actions.append(a);
    m_byName.insert(a->objectName(), a);
    return a;
}

QAction *TreeActions::action(const QString &name) const
{
    return m_byName.value(name);
}

QList<QAction *> TreeActions::allActions() const
{
    return m_actions;
}

QAction *TreeActions::imageAction(int imageIndex) const
{
    return m_imageActions.value(imageIndex + 1);
}

void TreeActions::addImageMenu(QMenu *menu)
{
    QMenu *images = menu->addMenu(QStringLiteral("イメージ変更(&G)"));
    images->setObjectName(QStringLiteral("MenuChangeImage"));
    fillImageMenu(images);
}

// The tree menu and the context menu list these commands in the same order; the
// commands of later additions (file import, merge and split, node transfer) go between.
void TreeActions::fillTreeMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->addAction(action(QStringLiteral("ActionChangeCaption")));
    addImageMenu(menu);
    menu->addSeparator();
    for (const char *name : {"ActionInsertNode", "ActionAddNode", "ActionAddChildNode"})
        menu->addAction(action(QLatin1String(name)));
    menu->addSeparator();
    for (const char *name : {"ActionMovePrev", "ActionMoveNext", "ActionMoveUp", "ActionMoveDown"})
        menu->addAction(action(QLatin1String(name)));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("ActionDeteleNode")));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("ActionExpandAll")));
    menu->addSeparator();
    menu->addAction(action(QStringLiteral("ActionSortNode")));
}

void TreeActions::fillImageMenu(QMenu *menu)
{
    for (QAction *a : std::as_const(m_imageActions))
        menu->addAction(a);
}

void TreeActions::fillContextMenu(QMenu *menu)
{
    fillTreeMenu(menu);
}

void TreeActions::updateActions()
{
    const auto set = [this](const char *name, bool enabled) {
        action(QLatin1String(name))->setEnabled(enabled);
    };
    set("ActionDeteleNode", tc::canDelete(m_model));
    set("ActionMovePrev", tc::canMovePrev(m_model));
    set("ActionMoveNext", tc::canMoveNext(m_model));
    set("ActionMoveUp", tc::canMoveUp(m_model));
    set("ActionMoveDown", tc::canMoveDown(m_model));
    set("ActionExpandAll", tc::canExpandAll(m_model));
    set("ActionSortNode", tc::canSort(m_model));

    const TreeNode *focused = m_model.focusedNode();
    const int image = focused ? focused->data().imageIndex : -2;
    for (int i = 0; i < m_imageActions.size(); ++i)
        m_imageActions[i]->setChecked(i - 1 == image);
}

// --- execute handlers ----------------------------------------------------------------

void TreeActions::newNode(tc::NewNodePlace place)
{
    tc::newNode(m_model, place);
    revealFocused();
    if (SettingsView().readBool(Key::Tree_TreeEdit) && m_form.canFocusTree())
        m_form.editFocusedCaption();
}

void TreeActions::insertNodeExecute()
{
    newNode(tc::NewNodePlace::InsertBefore);
}

void TreeActions::addNodeExecute()
{
    newNode(tc::NewNodePlace::AddAfter);
}

void TreeActions::addChildNodeExecute()
{
    newNode(tc::NewNodePlace::AddChild);
}

void TreeActions::deleteNodeExecute()
{
    if (!tc::canDelete(m_model))
        return;
    if (SettingsView().readBool(Key::Tree_Warning)) {
        const auto answer = Prompter::instance().message(
            m_window, tc::deleteConfirmation(), Prompter::Buttons::YesNo, Prompter::Icon::Question);
        if (answer != Prompter::Answer::Yes)
            return;
    }
    tc::deleteSelected(m_model);
    revealFocused();
}

void TreeActions::movePrevExecute()
{
    tc::movePrev(m_model);
    revealFocused();
}

void TreeActions::moveNextExecute()
{
    tc::moveNext(m_model);
    revealFocused();
}

void TreeActions::moveUpExecute()
{
    tc::moveUp(m_model);
    revealFocused();
}

void TreeActions::moveDownExecute()
{
    tc::moveDown(m_model);
    revealFocused();
}

void TreeActions::expandAllExecute()
{
    tc::expandAll(m_model);
}

void TreeActions::prevFocusExecute()
{
    tc::focusPrevSibling(m_model);
}

void TreeActions::nextFocusExecute()
{
    tc::focusNextSibling(m_model);
}

void TreeActions::sortNodeExecute()
{
    if (!tc::canSort(m_model))
        return;
    TSortDlg dialog(tc::canSortChildren(m_model), tc::canSortSiblings(m_model), m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    tc::sort(m_model, dialog.sortSiblings(), dialog.descending(), dialog.recursive());
    revealFocused();
}

void TreeActions::changeCaptionExecute()
{
    m_form.editFocusedCaption();
}

void TreeActions::imageExecute(int imageIndex)
{
    if (tc::setImage(m_model, imageIndex))
        emit imageCommandShown(imageAction(imageIndex));
    updateActions();
}

void TreeActions::revealFocused()
{
    m_form.tree()->reveal(m_model.focusedNode());
}

} // namespace kelp::gui
