#pragma once

// A small main window around the tree pane and its actions, and a prompter that answers
// message boxes from a script, for the tree pane tests.

#include "../core/treedump.h"

#include "core/model/documentmodel.h"
#include "core/settings/settingsview.h"
#include "gui/prompter.h"
#include "gui/tree/treeactions.h"
#include "gui/tree/treeform.h"
#include "gui/tree/treeview.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

class ScriptedPrompter : public kelp::gui::Prompter
{
public:
    ScriptedPrompter() { install(this); }
    ~ScriptedPrompter() override { install(nullptr); }

    Answer message(QWidget *, const QString &text, Buttons, Icon, const QString &) override
    {
        asked << text;
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }

    QList<Answer> answers;
    QStringList asked;
};

// Writes one boolean of the Tree section into the test run's Kelpwood.ini and puts the
// old value back at the end of the scope.
class TreeSettingScope
{
public:
    TreeSettingScope(kelp::settings::Key key, bool value)
        : m_key(key), m_old(kelp::SettingsView().readBool(key))
    {
        write(value);
    }
    ~TreeSettingScope() { write(m_old); }

private:
    void write(bool value)
    {
        kelp::SettingsView view;
        view.writeBool(m_key, value);
        view.flush();
    }
    kelp::settings::Key m_key;
    bool m_old;
};

struct TreeTestWindow
{
    kelp::DocumentModel model; // outlives the window and its panes
    QMainWindow window;
    kelp::gui::TTreeForm *form;
    kelp::gui::TreeActions *actions;

    TreeTestWindow()
    {
        form = new kelp::gui::TTreeForm(model, &window);
        window.addDockWidget(Qt::LeftDockWidgetArea, form);
        window.setCentralWidget(new QTextEdit(&window));
        actions = new kelp::gui::TreeActions(*form, model, &window);
        window.resize(640, 480);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    kelp::gui::TreeView *view() const { return form->tree(); }
    QWidget *viewport() const { return view()->viewport(); }

    // A tree from an indented outline (two blanks per level), all expanded, the first
    // node focused and selected, the tree unmodified.
    void build(const QStringList &outline)
    {
        QList<kelp::TreeNode *> last;
        for (const QString &line : outline) {
            const int depth = int(line.size() - line.trimmed().size()) / 2;
            kelp::TreeNode *n = model.addChild(depth ? last[depth - 1] : nullptr);
            model.setCaption(n, line.trimmed());
            last.resize(depth + 1);
            last[depth] = n;
        }
        for (kelp::TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
            if (n->hasChildren())
                model.setExpanded(n, true);
        }
        focus(model.firstNode());
        model.setTreeModified(false);
    }

    kelp::TreeNode *node(const QString &caption) const
    {
        for (kelp::TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
            if (model.caption(n) == caption)
                return n;
        }
        ADD_FAILURE() << "no node " << caption.toStdString();
        return nullptr;
    }

    QModelIndex index(const QString &caption) const { return model.indexFromNode(node(caption)); }

    void focus(kelp::TreeNode *n)
    {
        model.clearSelection();
        model.setFocusedNode(n);
        model.selectNode(n);
    }

    QStringList selected() const
    {
        QStringList out;
        for (const kelp::TreeNode *n : model.selectedNodes())
            out << model.caption(n);
        return out;
    }

    // The centre of a node's caption in viewport coordinates.
    QPoint at(const QString &caption) const { return view()->visualRect(index(caption)).center(); }

    void click(const QString &caption, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, mods, at(caption));
    }

    // Runs a command as the menu does: the idle pass first sets the enabled states.
    bool trigger(const char *name)
    {
        actions->updateActions();
        QAction *a = actions->action(QLatin1String(name));
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        actions->updateActions();
        return true;
    }

    bool enabled(const char *name)
    {
        actions->updateActions();
        return actions->action(QLatin1String(name))->isEnabled();
    }

    QString dump() const { return dumpTree(model); }

    // Nodes whose expanded state differs between the view and the model.
    QStringList expandedMismatches() const
    {
        QStringList out;
        for (kelp::TreeNode *n = model.firstNode(); n; n = model.nextNode(n)) {
            if (n->hasChildren() && view()->isExpanded(model.indexFromNode(n)) != n->isExpanded())
                out << model.caption(n);
        }
        return out;
    }
};
