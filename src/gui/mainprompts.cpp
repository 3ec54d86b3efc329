/*
 * Puts the main window's document questions and warnings on screen through the shared prompter.
 * Each box is modal over m_window and carries m_title as its caption. Answers are turned into the
 * session's Answer values or into booleans, where only an explicit Yes gives true. Every method
 * that shows something first sets an arrow pointer for as long as the box is open, so a busy
 * pointer from a running operation does not cover the question. restoreTree is the one member that
 * asks nothing: it reads a stored setting.
 */
#include "gui/mainprompts.h"

#include "core/kpa/documentmessages.h"
#include "core/session/dialogfilters.h"
#include "core/session/sessionmessages.h"
#include "core/settings/settingsview.h"
#include "gui/prompter.h"

#include <QApplication>
#include <QFileInfo>

namespace kelp::gui {

namespace {

// A question asked in the middle of a long operation shows the normal pointer while it
// waits for the answer.
class PointerWhileAsking
{
public:
    // Qt keeps override cursors on a stack, so this pushes one arrow and the destructor pops only
    // that one, leaving any outer busy pointer in place. Copying is deleted so a push is never
    // popped twice.
    PointerWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~PointerWhileAsking() { QApplication::restoreOverrideCursor(); }
    PointerWhileAsking(const PointerWhileAsking &) = delete;
    PointerWhileAsking &operator=(const PointerWhileAsking &) = delete;
};

} // namespace

QString MainPrompts::saveQuestion()
{
    return QStringLiteral("現在編集中の文書を保存しますか？");
}

QString MainPrompts::missingDocumentWarning()
{
    return QStringLiteral("ファイルが見つかりませんでした。");
}

QString MainPrompts::chooseOpenPath(const QString &folder)
{
    // The guard lives until the function returns, so the pointer goes back only after the dialog
    // has closed.
    const PointerWhileAsking pointer;
    // The document filters are joined with ";;", the separator Qt file dialogs use between
    // filters.
    return Prompter::instance().openFileName(m_window, QString(), folder,
        toNameFilters(openDocumentFilter()).join(QStringLiteral(";;")));
}

QStringList MainPrompts::chooseOpenPaths(const QString &folder)
{
    const PointerWhileAsking pointer;
    return Prompter::instance().openFileNames(m_window, QString(), folder,
        toNameFilters(openDocumentFilter()).join(QStringLiteral(";;")));
}

SessionPrompts::Answer MainPrompts::askSaveChanges()
{
    const PointerWhileAsking pointer;
    // Any answer other than Yes or No, such as closing the box, becomes Cancel, so the caller
    // keeps the document as it is.
    switch (Prompter::instance().message(m_window, saveQuestion(), Prompter::Buttons::YesNoCancel,
        Prompter::Icon::Warning, m_title)) {
    case Prompter::Answer::Yes:
        return Answer::Yes;
    case Prompter::Answer::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString MainPrompts::chooseSavePath(const SaveProposal &proposal)
{
    const PointerWhileAsking pointer;
    // A local copy of the filter index lets the proposal stay const while the prompter gets a
    // pointer it can write to. Whatever it writes there is not passed back to the caller.
    int filter = proposal.filterIndex;
    return Prompter::instance().saveDocumentName(m_window, QString(), proposal.path,
        toNameFilters(saveDocumentFilter()), &filter, QStringLiteral("kpa"));
}

void MainPrompts::warnMissingDocument(const QString &)
{
    const PointerWhileAsking pointer;
    // The text is always missingDocumentWarning(), whatever path is given.
    Prompter::instance().message(m_window, missingDocumentWarning(), Prompter::Buttons::Ok,
        Prompter::Icon::Warning, m_title);
}

void MainPrompts::showError(const QString &message)
{
    const PointerWhileAsking pointer;
    Prompter::instance().message(
        m_window, message, Prompter::Buttons::Ok, Prompter::Icon::Error, m_title);
}

void MainPrompts::showWarning(const QString &message)
{
    const PointerWhileAsking pointer;
    Prompter::instance().message(
        m_window, message, Prompter::Buttons::Ok, Prompter::Icon::Warning, m_title);
}

// Only the file name of the path goes into the message. Yes means go ahead and overwrite; No or
// closing the box gives false.
bool MainPrompts::askOverwriteChangedFile(const QString &path)
{
    const PointerWhileAsking pointer;
    return Prompter::instance().message(m_window,
               messages::changedByOtherProgram(QFileInfo(path).fileName()),
               Prompter::Buttons::YesNo, Prompter::Icon::Warning, m_title)
        == Prompter::Answer::Yes;
}

bool MainPrompts::askOpenUnfinishedSave(const QString &, const QString &)
{
    const PointerWhileAsking pointer;
    // Any answer but Yes, closing the box included, gives false.
    return Prompter::instance().message(m_window, messages::unfinishedSaveQuestion(),
               Prompter::Buttons::YesNo, Prompter::Icon::Question, m_title)
        == Prompter::Answer::Yes;
}

bool MainPrompts::askRestoreUnsaved(const QString &)
{
    const PointerWhileAsking pointer;
    // Any answer but Yes gives false, so the unsaved copy is not restored.
    return Prompter::instance().message(m_window, messages::restoreUnsavedQuestion(),
               Prompter::Buttons::YesNo, Prompter::Icon::Question, m_title)
        == Prompter::Answer::Yes;
}

// Reads General_RestoreTree afresh on each call. Nothing is shown, so no pointer guard is needed.
bool MainPrompts::restoreTree()
{
    return SettingsView().readBool(settings::Key::General_RestoreTree);
}

bool MainPrompts::askReadAsText(const QString &path, const QString &)
{
    const PointerWhileAsking pointer;
    // Unlike the warnings that show only a file name, this question puts the full path into its
    // message.
    return Prompter::instance().message(m_window, messages::readAsTextQuestion(path),
               Prompter::Buttons::YesNo, Prompter::Icon::Warning, m_title)
        == Prompter::Answer::Yes;
}

void MainPrompts::warnFileNotFound(const QString &)
{
    const PointerWhileAsking pointer;
    Prompter::instance().message(m_window, messages::fileNotFound(), Prompter::Buttons::Ok,
        Prompter::Icon::Warning, m_title);
}

void MainPrompts::noteCaptionsReplaced()
{
    const PointerWhileAsking pointer;
    // This note is informational, with a single OK button, so nothing depends on what the user
    // does with it.
    Prompter::instance().message(m_window, messages::captionsReplaced(), Prompter::Buttons::Ok,
        Prompter::Icon::Information, m_title);
}

} // namespace kelp::gui

namespace kelp::gui {

void MainPrompts::warnIncompleteFile(const QString &path)
{
    const PointerWhileAsking pointer;
    // As with the overwrite question, only the file name is shown, not the folder.
    Prompter::instance().message(m_window, messages::incompleteFile(QFileInfo(path).fileName()),
        Prompter::Buttons::Ok, Prompter::Icon::Warning, m_title);
}

} // namespace kelp::gui
