#pragma once

// Shared by the main window tests: a prompter that answers from a script and records
// what was asked, a fresh program folder per test, and a window that has been shown.

#include "core/model/documentmodel.h"
#include "core/session/documentsession.h"
#include "gui/editor/editorform.h"
#include "gui/editor/kelprichedit.h"
#include "gui/mainform.h"
#include "gui/prompter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (const QString &s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

// Types text key by key; characters beyond ASCII arrive as a key event carrying the
// character, as an input method delivers them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class ScriptedPrompter final : public kelp::gui::Prompter
{
public:
    std::deque<Answer> answers; // for message boxes with a choice
    std::deque<QString> openPaths; // for open dialogs
    std::deque<QString> savePaths; // for save dialogs
    QStringList messages; // every message box text, in order
    QStringList saveProposals; // the names the save dialogs started with
    QList<int> saveFilters; // the filter each save dialog started with

    Answer message(QWidget *, const QString &text, Buttons buttons, Icon, const QString &) override
    {
        messages.append(text);
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return take(openPaths, "open");
    }
    std::deque<QStringList> openPathLists; // for open dialogs with multiple selection
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override
    {
        if (openPathLists.empty()) {
            ADD_FAILURE() << "unexpected multiple open dialog";
            return {};
        }
        QStringList paths = openPathLists.front();
        openPathLists.pop_front();
        return paths;
    }
    QString saveFileName(
        QWidget *, const QString &, const QString &proposal, const QString &) override
    {
        saveProposals.append(proposal);
        return take(savePaths, "save");
    }
    QString saveDocumentName(QWidget *parent, const QString &caption, const QString &proposal,
        const QStringList &filters, int *filterIndex, const QString &suffix) override
    {
        saveFilters.append(filterIndex ? *filterIndex : -1);
        return Prompter::saveDocumentName(parent, caption, proposal, filters, filterIndex, suffix);
    }

private:
    static QString take(std::deque<QString> &queue, const char *what)
    {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what << " dialog";
            return {};
        }
        QString path = queue.front();
        queue.pop_front();
        return path;
    }
};

class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousHome = qgetenv("KELPWOOD_HOME");
        qputenv("KELPWOOD_HOME", m_home.path().toLocal8Bit());
        kelp::gui::Prompter::install(&prompter);
    }
    void TearDown() override
    {
        m_forms.clear();
        kelp::gui::Prompter::install(nullptr);
        qputenv("KELPWOOD_HOME", m_previousHome);
    }

    // A shown main window; the start sequence has run when it returns.
    kelp::gui::TMainForm &startForm(const QStringList &arguments = {})
    {
        m_forms.push_back(std::make_unique<kelp::gui::TMainForm>(arguments));
        kelp::gui::TMainForm &form = *m_forms.back();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.idlePass();
        return form;
    }
    // Closes a window as the user would; false when it stayed open.
    bool closeForm(kelp::gui::TMainForm &form) { return form.close(); }

    // Runs a command as the user does: after an idle pass has set the enabled states.
    void run(kelp::gui::TMainForm &form, const char *command)
    {
        form.idlePass();
        QAction *a = form.action(QString::fromLatin1(command));
        ASSERT_TRUE(a) << command;
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
    }

    kelp::gui::TKelpRichEdit &editor(kelp::gui::TMainForm &form)
    {
        return *form.editorForm()->editor();
    }
    QString pageText(kelp::gui::TMainForm &form) { return editor(form).toPlainText(); }

    QString home() const { return m_home.path(); }
    QString file(const QString &name) const { return m_files.filePath(name); }

    ScriptedPrompter prompter;

private:
    QTemporaryDir m_home;
    QTemporaryDir m_files;
    QByteArray m_previousHome;
    std::vector<std::unique_ptr<kelp::gui::TMainForm>> m_forms;
};
