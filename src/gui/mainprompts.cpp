#include "gui/mainprompts.h"

#include "core/document/dialogfilters.h"
#include "core/document/documentmessages.h"
#include "core/settings/settingsview.h"
#include "gui/prompter.h"

namespace kelp::gui {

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
    return Prompter::instance().openFileName(m_window, QString(), folder,
        toNameFilters(openDocumentFilter()).join(QStringLiteral(";;")));
}

SessionPrompts::Answer MainPrompts::askSaveChanges()
{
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
    int filter = proposal.filterIndex;
    return Prompter::instance().saveDocumentName(m_window, QString(), proposal.path,
        toNameFilters(saveDocumentFilter()), &filter, QStringLiteral("kpa"));
}

void MainPrompts::warnMissingDocument(const QString &)
{
    Prompter::instance().message(m_window, missingDocumentWarning(), Prompter::Buttons::Ok,
        Prompter::Icon::Warning, m_title);
}

void MainPrompts::showError(const QString &message)
{
    Prompter::instance().message(
        m_window, message, Prompter::Buttons::Ok, Prompter::Icon::Error, m_title);
}

bool MainPrompts::restoreTree()
{
    return SettingsView().readBool(settings::Key::General_RestoreTree);
}

bool MainPrompts::askReadAsText(const QString &path, const QString &)
{
    return Prompter::instance().message(m_window, messages::readAsTextQuestion(path),
               Prompter::Buttons::YesNo, Prompter::Icon::Warning, m_title)
        == Prompter::Answer::Yes;
}

void MainPrompts::warnFileNotFound(const QString &)
{
    Prompter::instance().message(m_window, messages::fileNotFound(), Prompter::Buttons::Ok,
        Prompter::Icon::Warning, m_title);
}

} // namespace kelp::gui
