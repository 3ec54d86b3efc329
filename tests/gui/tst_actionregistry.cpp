// The action registry: actions made from the command table, and keys shared between the
// main window's commands and a pane's commands of the same name.

#include "commandcheck.h"

#include "gui/actionregistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using kelp::commands::Command;
using kelp::gui::ActionRegistry;

TEST(ActionRegistry, MakesEachCommandOnceFromItsRow)
{
    ActionRegistry registry;
    QAction *save = registry.add(Command::Save);
    EXPECT_EQ(registry.add(Command::Save), save);
    EXPECT_EQ(registry.action(Command::Open), nullptr);
    kelptest::expectTableRow(save, Command::Save);
    // A shared name finds the main window's command before the tree's.
    QAction *treeCopy = registry.add(Command::TreeCopy);
    EXPECT_EQ(registry.action(QStringLiteral("ActionCopy")), treeCopy);
    QAction *copy = registry.add(Command::Copy);
    EXPECT_EQ(registry.action(QStringLiteral("ActionCopy")), copy);
    EXPECT_EQ(registry.action(QStringLiteral("ActionDeteleNode")), nullptr);
    EXPECT_EQ(registry.actions(), (QList<QAction *> {save, treeCopy, copy}));
}

TEST(ActionRegistry, AKeySharedWithTheMainWindowIsAnsweredOnceByTheMainCommand)
{
    // After the key assignment the tree's node copy carries the main window's copy key.
    // Both live, Qt would find the key ambiguous in the tree and fire neither.
    QMainWindow window;
    auto *tree = new QTreeView(&window);
    window.setCentralWidget(tree);
    ActionRegistry registry;
    QAction *copy = registry.add(Command::Copy);
    window.addAction(copy);
    QAction *nodeCopy = registry.add(Command::TreeCopy);
    nodeCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tree->addAction(nodeCopy);
    const QKeySequence key(QStringLiteral("Ctrl+K"));
    registry.assignKey(Command::Copy, key);
    registry.assignKey(Command::TreeCopy, key);
    EXPECT_EQ(registry.assignedKey(Command::TreeCopy), key);
    EXPECT_EQ(copy->shortcut(), key);
    EXPECT_TRUE(nodeCopy->shortcut().isEmpty());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    tree->setFocus();
    QSignalSpy main(copy, &QAction::triggered);
    QSignalSpy node(nodeCopy, &QAction::triggered);
    QTest::keyClick(tree, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(main.count(), 1);
    EXPECT_EQ(node.count(), 0);

    // Given another key, the window's command leaves the tree's its own again.
    registry.assignKey(Command::Copy, QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_EQ(nodeCopy->shortcut(), key);
    QTest::keyClick(tree, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(node.count(), 1);
    EXPECT_EQ(main.count(), 1);
}
