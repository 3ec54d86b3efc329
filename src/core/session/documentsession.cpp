#include "core/session/documentsession.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"
#include "core/session/backup.h"
#include "core/session/fileloader.h"
#include "core/session/pagebinding.h"
#include "core/session/recovery.h"
#include "core/session/sessionmessages.h"
#include "core/session/unfinishedsave.h"
#include "core/settings/settingsview.h"
#include "core/system/programfolder.h"
#include "core/system/systemerror.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <new>
#include <sys/stat.h>

namespace kelp {

DocumentSession::DocumentSession(DocumentModel &model, PageEditor &editor, PageBinding &binding,
    SessionPrompts &prompts, DocumentPrompts &loadPrompts, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_editor(editor),
      m_binding(binding),
      m_prompts(prompts),
      m_loadPrompts(loadPrompts)
{ }

QString DocumentSession::windowTitle() const
{
    return kelp::windowTitle(m_currentPath);
}

bool DocumentSession::isModified() const
{
    return m_model.treeModified() || m_binding.pageStored() || m_editor.isModified();
}

void DocumentSession::clearModified()
{
    m_model.setTreeModified(false);
    m_binding.setPageStored(false);
    m_editor.setModified(false);
}

bool DocumentSession::askToSave()
{
    if (!isModified())
        return true;
    switch (m_prompts.askSaveChanges()) {
    case SessionPrompts::Answer::Cancel:
        return false;
    case SessionPrompts::Answer::No:
        return true;
    case SessionPrompts::Answer::Yes:
        return save();
    }
    return false;
}

void DocumentSession::clearForNewContent()
{
    m_model.setFocusedNode(nullptr);
    m_model.clear();
    m_model.resetNextId();
    m_editor.clearPage();
    m_editor.clearUndoHistory();
    emit documentReplaced();
}

void DocumentSession::resetDocument()
{
    clearForNewContent();
    TreeNode *node = m_model.addChild(nullptr);
    m_model.setFocusedNode(node);
    m_model.selectNode(node);
    clearModified();
    forgetPath();
}

bool DocumentSession::newDocument()
{
    if (!askToSave())
        return false;
    discardRecovery();
    resetDocument();
    return true;
}

DocumentSession::DiskStamp DocumentSession::stampOf(const QString &path)
{
    DiskStamp stamp;
    struct stat st
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0
        || !S_ISREG(st.st_mode))
        return stamp;
    stamp.known = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

void DocumentSession::forgetPath()
{
    m_currentPath.clear();
    m_diskStamp = DiskStamp();
    emit titleChanged(windowTitle());
}

bool DocumentSession::openFailed(const QString &error)
{
    if (!error.isEmpty())
        m_prompts.showError(error);
    // Whatever was read before the failure stays to be looked at, but untitled: a later
    // Save must not write a partial tree over the file that failed to read.
    if (!m_model.firstNode()) {
        resetDocument();
        return false;
    }
    forgetPath();
    if (!m_model.focusedNode()) {
        m_model.setFocusedNode(m_model.firstNode());
        m_model.selectNode(m_model.firstNode());
    }
    clearModified();
    return false;
}

bool DocumentSession::openDocument(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_prompts.warnMissingDocument(path);
        return false;
    }
    if (!askToSave())
        return false;
    // The document being left was saved or given up by now.
    discardRecovery();
    QString readFrom;
    if (isDocumentPath(path)) {
        const QString leftover = findUnfinishedSave(path);
        if (!leftover.isEmpty() && m_prompts.askOpenUnfinishedSave(path, leftover))
            readFrom = leftover;
    }
    if (readFrom.isEmpty()) {
        const QString unsaved = recovery::findNewerThanDocument(path);
        if (!unsaved.isEmpty() && m_prompts.askRestoreUnsaved(path))
            readFrom = unsaved;
    }
    clearForNewContent();
    // Untitled from here until the read has succeeded, so that nothing escaping the reader
    // can leave a Save aimed at the file that failed.
    forgetPath();
    const DiskStamp stamp = stampOf(path);
    LoadResult result;
    try {
        result = loadFileIntoTree(
            m_model, path, nullptr, AttachMode::AddChildLast, m_loadPrompts, readFrom);
    } catch (const std::exception &failure) {
        // A half-built tree after an exception (typically out of memory) is not worth
        // keeping: free it and start afresh.
        const QString error = dynamic_cast<const std::bad_alloc *>(&failure)
            ? outOfMemoryText()
            : QString::fromLocal8Bit(failure.what());
        clearForNewContent();
        return openFailed(error);
    } catch (...) {
        clearForNewContent();
        return openFailed(QStringLiteral("unknown failure while reading"));
    }
    if (result.outcome == LoadOutcome::Failed)
        return openFailed(result.error);
    if (result.outcome == LoadOutcome::Declined)
        return openFailed(QString());
    m_currentPath = path;
    m_diskStamp = stamp;
    emit titleChanged(windowTitle());
    m_recent.add(path);
    m_recentNew.add(path);
    emit recentFilesChanged();
    if (!m_model.focusedNode() && m_model.firstNode()) {
        m_model.setFocusedNode(m_model.firstNode());
        m_model.selectNode(m_model.firstNode());
    }
    clearModified();
    // The version shown is not the one the document file holds until it is saved.
    if (!readFrom.isEmpty())
        m_model.setTreeModified(true);
    emit documentOpened(path);
    return true;
}

bool DocumentSession::writeTo(const QString &path)
{
    m_binding.storeFocusedPage();
    // Backup is read at each save from a fresh view, so a change in the settings dialog
    // counts from the next save on.
    QString problem;
    makeBackup(path, SettingsView().readBool(settings::Key::General_Backup), &problem);
    if (!problem.isEmpty())
        m_prompts.showWarning(messages::backupNotMade(problem));
    QString error;
    if (!writeDocument(m_model, path, &error)) {
        m_prompts.showError(messages::saveFailed(QFileInfo(path).fileName(), error));
        return false;
    }
    return true;
}

bool DocumentSession::save()
{
    if (m_currentPath.isEmpty() || !isDocumentPath(m_currentPath))
        return saveAs();
    // A file that is gone has no version to lose; one that changed since it was read or
    // written here holds another program's work.
    const DiskStamp now = stampOf(m_currentPath);
    if (m_diskStamp.known && now.known && !(now == m_diskStamp)
        && !m_prompts.askOverwriteChangedFile(m_currentPath))
        return false;
    if (!writeTo(m_currentPath))
        return false;
    m_diskStamp = stampOf(m_currentPath);
    clearModified();
    discardRecovery();
    return true;
}

bool DocumentSession::saveAs()
{
    const TreeNode *first = m_model.firstNode();
    const SaveProposal proposal
        = saveAsProposal(m_currentPath, first ? first->data().caption : QByteArray());
    const QString path = m_prompts.chooseSavePath(proposal);
    if (path.isEmpty())
        return false;
    if (!writeTo(path))
        return false;
    discardRecovery(); // the autosave under the old name (or the untitled one)
    m_currentPath = path;
    m_diskStamp = stampOf(path);
    emit titleChanged(windowTitle());
    m_recent.add(path);
    emit recentFilesChanged();
    clearModified();
    recovery::remove(path); // a stale one of the file just written
    return true;
}

void DocumentSession::autosave()
{
    if (!isModified())
        return;
    m_binding.storeFocusedPage();
    m_autosaver.start(recovery::snapshot(m_model), recovery::pathFor(m_currentPath));
}

void DocumentSession::discardRecovery()
{
    m_autosaver.wait();
    recovery::remove(m_currentPath);
}

void DocumentSession::loadRecentFiles()
{
    IniView file(ProgramFolder::path() + QLatin1Char('/') + RecentFileList::fileName());
    file.load();
    m_recent.load(file);
    m_recentNew.load(file);
    emit recentFilesChanged();
}

void DocumentSession::mergeRecentFiles() const
{
    IniView file(ProgramFolder::path() + QLatin1Char('/') + RecentFileList::fileName());
    file.load();
    RecentFileList work(20);
    work.load(file);
    work.mergeFrom(m_recent);
    work.save(file);
    file.flush();
}

} // namespace kelp
