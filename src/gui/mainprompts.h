#pragma once

#include "core/session/documentprompts.h"
#include "core/session/documentsession.h"

#include <QString>

class QWidget;

namespace kelp::gui {

// The document questions of the main window, asked through the prompter: the save
// question, the save and open dialogs, the missing-file warning, read failures.
class MainPrompts final : public SessionPrompts, public DocumentPrompts
{
public:
    explicit MainPrompts(QWidget *window) : m_window(window) { }

    // The caption of the message boxes: "Kelpwood", then the open document's name.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }

    // The open dialog over the document filters; empty when cancelled.
    QString chooseOpenPath(const QString &folder);
    // The same dialog with multiple selection (add from file).
    QStringList chooseOpenPaths(const QString &folder);

    Answer askSaveChanges() override;
    QString chooseSavePath(const SaveProposal &proposal) override;
    void warnMissingDocument(const QString &path) override;
    void showError(const QString &message) override;
    void showWarning(const QString &message) override;
    bool askOverwriteChangedFile(const QString &path) override;
    bool askOpenUnfinishedSave(const QString &path, const QString &leftoverPath) override;
    bool askRestoreUnsaved(const QString &path) override;

    bool restoreTree() override;
    bool askReadAsText(const QString &path, const QString &reason) override;
    void warnFileNotFound(const QString &path) override;
    void warnIncompleteFile(const QString &path) override;
    void noteCaptionsReplaced() override;

    static QString saveQuestion();
    static QString missingDocumentWarning();

private:
    QWidget *m_window;
    QString m_title = QStringLiteral("Kelpwood");
};

} // namespace kelp::gui
