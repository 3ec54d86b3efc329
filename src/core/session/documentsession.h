#pragma once

#include "core/session/autosaver.h"
#include "core/session/recentfiles.h"
#include "core/session/savename.h"

#include <QObject>
#include <QString>

namespace kelp {

class DocumentModel;
class DocumentPrompts;
class PageBinding;
class PageEditor;

// The questions and dialogs of the document commands. The window answers them with
// message boxes and file dialogs; tests script them.
class SessionPrompts
{
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~SessionPrompts() = default;

    // "現在編集中の文書を保存しますか？" with Yes, No and Cancel.
    virtual Answer askSaveChanges() = 0;
    // The save dialog, starting from the proposal; an empty result is a cancel.
    virtual QString chooseSavePath(const SaveProposal &proposal) = 0;
    // "ファイルが見つかりませんでした。" for a document to open that does not exist.
    virtual void warnMissingDocument(const QString &path) = 0;
    // A failure the user must see (a save that could not be written).
    virtual void showError(const QString &message) = 0;
    // Something the user should know that stops nothing (no backup could be made).
    virtual void showWarning(const QString &message) = 0;
    // messages::changedByOtherProgram(): true overwrites, false saves nothing.
    virtual bool askOverwriteChangedFile(const QString &path) = 0;
    // messages::unfinishedSaveQuestion(): true opens the save left at leftoverPath in
    // place of the document at path.
    virtual bool askOpenUnfinishedSave(const QString &path, const QString &leftoverPath) = 0;
    // messages::restoreUnsavedQuestion(): true opens the autosaved changes of path.
    virtual bool askRestoreUnsaved(const QString &path) = 0;
};

// One open document: its path, its modified state and the commands New, Open, Save and
// Save As with the ask-to-save rule. Reading and writing go through the document files'
// own code; pages reach the tree through the page binding first.
class DocumentSession : public QObject
{
    Q_OBJECT

public:
    DocumentSession(DocumentModel &model, PageEditor &editor, PageBinding &binding,
        SessionPrompts &prompts, DocumentPrompts &loadPrompts, QObject *parent = nullptr);

    QString currentPath() const { return m_currentPath; }
    QString windowTitle() const;

    // Modified while the tree, a stored page or the page in the editor changed.
    bool isModified() const;
    void clearModified();

    // Asks to save a modified document; false when the user cancelled (in the question
    // or in the save dialog) or the save failed, so the command must stop.
    bool askToSave();

    // An untitled document with one node, focused.
    void resetDocument();
    // Each returns false when it stopped (cancel, missing file, failed save).
    bool newDocument();
    bool openDocument(const QString &path);
    bool save();
    bool saveAs();

    // Writes a modified document to its recovery file (never to the document), from a
    // snapshot on a thread of its own; does nothing while the document is unchanged.
    void autosave();
    // The changes were saved or given up (exit, or No to the save question): the recovery
    // file goes.
    void discardRecovery();
    const Autosaver &autosaver() const { return m_autosaver; }

    RecentFileList &recentFiles() { return m_recent; }
    RecentFileList &recentFilesNew() { return m_recentNew; }
    // Loads both lists from KelpwoodMRU.ini in the program folder; at exit, merges this
    // copy's list into the file (other copies may have written it meanwhile).
    void loadRecentFiles();
    void mergeRecentFiles() const;

signals:
    void titleChanged(const QString &title);
    // The document was replaced (New, Open): the history and the editor's undo start
    // afresh, and the settings are applied again after an open.
    void documentReplaced();
    void documentOpened(const QString &path);
    void recentFilesChanged();

private:
    // What the document file on disk looked like when it was read or last written; a
    // different file there means another program wrote it.
    struct DiskStamp
    {
        bool known = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const DiskStamp &o) const
        {
            return known == o.known && size == o.size && modifiedNs == o.modifiedNs
                && device == o.device && inode == o.inode;
        }
    };
    static DiskStamp stampOf(const QString &path);

    bool writeTo(const QString &path);
    void clearForNewContent();
    void forgetPath();
    bool openFailed(const QString &error);

    DocumentModel &m_model;
    PageEditor &m_editor;
    PageBinding &m_binding;
    SessionPrompts &m_prompts;
    DocumentPrompts &m_loadPrompts;
    QString m_currentPath;
    DiskStamp m_diskStamp;
    RecentFileList m_recent {30};
    RecentFileList m_recentNew {20};
    Autosaver m_autosaver;
};

} // namespace kelp
