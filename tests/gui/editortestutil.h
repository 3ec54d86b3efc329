#pragma once

#include "gui/editor/editoractions.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QTest>

#include <memory>

// A window holding the editor pane and its commands, shown on the offscreen platform.
struct EditorWindow
{
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    kelp::gui::TEditorForm *form = nullptr;
    kelp::gui::EditorActions *actions = nullptr;

    EditorWindow()
    {
        form = new kelp::gui::TEditorForm(window.get());
        window->setCentralWidget(form);
        actions = new kelp::gui::EditorActions(*form, window.get());
        window->addToolBar(actions->formatToolBar());
        window->resize(800, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        editor()->setFocus();
        QCoreApplication::processEvents();
    }
    kelp::gui::TKelpRichEdit *editor() const { return form->editor(); }
    QAction *action(const char *name) const { return actions->action(QLatin1String(name)); }
    // Runs a command the way the menu does, after the idle pass set its state.
    void run(const char *name) const
    {
        actions->updateActions();
        action(name)->trigger();
        actions->updateActions();
    }
};

// Japanese arrives through the input method: a committed string per conversion.
inline void commitText(QWidget *w, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}

// One key event per character, for text QTest cannot name as keys (tabs, full-width).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(w, Qt::Key_Return);
        else if (c == QLatin1Char('\t'))
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Tab, QString(c), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
