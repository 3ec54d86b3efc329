#include "gui/mainactions.h"

#include <QAction>
#include <QWidget>

namespace kelp::gui {

MainActions::MainActions(QWidget *window) : QObject(window), m_window(window)
{
    add("ActionNew", QStringLiteral("新規作成(&N)"),
        QStringLiteral("新規作成|新しい文書を作成します。"), Qt::CTRL | Qt::Key_N);
    add("ActionOpen", QStringLiteral("開く(&O)..."), QStringLiteral("開く|既存の文書を開きます。"),
        Qt::CTRL | Qt::Key_O);
    add("ActionSave", QStringLiteral("上書き保存(&S)"),
        QStringLiteral("上書き保存|現在の文書を保存します。"), Qt::CTRL | Qt::Key_S);
    add("ActionSaveAs", QStringLiteral("名前をつけて保存(&A)..."),
        QStringLiteral("名前をつけて保存|現在の文書を新しい名前で保存します。"));
    add("ActionExit", QStringLiteral("終了(&X)"), QStringLiteral("終了|Kelpwoodを終了します。"));

    add("ActionShowTitleBar", QStringLiteral("タイトルバー(&T)"),
        QStringLiteral("タイトルバー|タイトルバーの表示/非表示を切り替えます。"));
    add("ActionShowRuler", QStringLiteral("ルーラ(&R)"),
        QStringLiteral("ルーラ|ルーラの表示/非表示を切り替えます。"));
    add("ActionShowStatusBar", QStringLiteral("ステータスバー(&S)"),
        QStringLiteral("ステータスバー|ステータスバーの表示/非表示を切り替えます。"));
    for (QAction *toggle : {showTitleBarAction(), showRulerAction(), showStatusBarAction()}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
}

void MainActions::setHint(QAction *action, const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    } else {
        action->setToolTip(hint.left(bar));
        action->setStatusTip(hint.mid(bar + 1));
    }
}

QAction *MainActions::add(
    const char *name, const QString &caption, const QString &hint, const QKeySequence &key)
{
    auto *a = new QAction(caption, m_window);
    a->setObjectName(QString::fromLatin1(name));
    setHint(a, hint);
    a->setShortcut(key);
    m_window->addAction(a);
    m_actions.insert(a->objectName(), a);
    m_ordered.append(a);
    return a;
}

} // namespace kelp::gui
