/*
 * Runs one recovery write at a time on a worker thread. start hands the thread a snapshot that
 * this object owns, m_running tells whether the thread is still working, and wait joins the thread
 * and frees the snapshot.
 */
#include "core/session/autosaver.h"

#include "core/model/documentmodel.h"
#include "core/session/recovery.h"

namespace kelp {

Autosaver::~Autosaver()
{
    wait();
}

bool Autosaver::start(std::unique_ptr<DocumentModel> snapshot, const QString &recoveryPath)
{
    // A running write keeps its snapshot, and the new one is dropped.
    if (m_running.load())
        return false;
    wait(); // joins the finished thread; the old snapshot is freed here, on this thread
    m_snapshot = std::move(snapshot);
    m_error.clear();
    m_running.store(true);
    const DocumentModel *model = m_snapshot.get();
    m_thread = std::thread([this, model, recoveryPath] {
        QString error;
        if (!recovery::write(*model, recoveryPath, &error))
            m_error = error;
        m_running.store(false);
    });
    return true;
}

void Autosaver::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    m_snapshot.reset();
}

QString Autosaver::lastError() const
{
    // While the thread is running it may still write m_error, so nothing is read from it.
    return m_running.load() ? QString() : m_error;
}

} // namespace kelp
