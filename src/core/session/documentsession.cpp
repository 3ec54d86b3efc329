#include "core/session/documentsession.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/page/pageeditor.h"
#include "core/session/backup.h"
#include "core/session/fileloader.h"
#include "core/session/pagebinding.h"
#include "core/settings/settingsview.h"
#include "core/system/programfolder.h"

#include <QFileInfo>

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
    m_currentPath.clear();
    emit titleChanged(windowTitle());
}

bool DocumentSession::newDocument()
{
    if (!askToSave())
        return false;
    resetDocument();
    return true;
}

bool DocumentSession::openDocument(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_prompts.warnMissingDocument(path);
        return false;
    }
    if (!askToSave())
        return false;
    clearForNewContent();
    const LoadResult result
        = loadFileIntoTree(m_model, path, nullptr, AttachMode::AddChildLast, m_loadPrompts);
    if (result.outcome == LoadOutcome::Failed || result.outcome == LoadOutcome::Declined) {
        if (result.outcome == LoadOutcome::Failed)
            m_prompts.showError(result.error);
        // Whatever was read before the failure stays to be looked at, but untitled: a
        // later Save must not write a partial tree over the file that failed to read.
        if (!m_model.firstNode()) {
            resetDocument();
            return false;
        }
        m_currentPath.clear();
        emit titleChanged(windowTitle());
        if (!m_model.focusedNode()) {
            m_model.setFocusedNode(m_model.firstNode());
            m_model.selectNode(m_model.firstNode());
        }
        clearModified();
        return false;
    }
    m_currentPath = path;
    emit titleChanged(windowTitle());
    m_recent.add(path);
    m_recentNew.add(path);
    emit recentFilesChanged();
    if (!m_model.focusedNode() && m_model.firstNode()) {
        m_model.setFocusedNode(m_model.firstNode());
        m_model.selectNode(m_model.firstNode());
    }
    clearModified();
    emit documentOpened(path);
    return true;
}

bool DocumentSession::writeTo(const QString &path)
{
    m_binding.storeFocusedPage();
    // Backup is read at each save from a fresh view, so a change in the settings dialog
    // counts from the next save on.
    makeBackup(path, SettingsView().readBool(settings::Key::General_Backup));
    QString error;
    if (!writeDocument(m_model, path, &error)) {
        m_prompts.showError(error);
        return false;
    }
    return true;
}

bool DocumentSession::save()
{
    if (m_currentPath.isEmpty() || !isDocumentPath(m_currentPath))
        return saveAs();
    if (!writeTo(m_currentPath))
        return false;
    clearModified();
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
    m_currentPath = path;
    emit titleChanged(windowTitle());
    m_recent.add(path);
    emit recentFilesChanged();
    clearModified();
    return true;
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
