#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace kelp {

class DocumentModel;

// Writes snapshots of the document to its recovery file on a thread of its own, so that
// an autosave of a large document does not stop the typing. One write at a time: a
// snapshot offered while the previous one is still being written is dropped (the next
// interval brings a newer one).
class Autosaver
{
public:
    Autosaver() = default;
    ~Autosaver();
    Autosaver(const Autosaver &) = delete;
    Autosaver &operator=(const Autosaver &) = delete;

    // False when a write is still running and the snapshot was dropped.
    bool start(std::unique_ptr<DocumentModel> snapshot, const QString &recoveryPath);
    // Waits for a running write; after it, removing the recovery file is final.
    void wait();
    bool isRunning() const { return m_running.load(); }
    // The error of the last write, empty when it succeeded.
    QString lastError() const;

private:
    std::thread m_thread;
    std::unique_ptr<DocumentModel> m_snapshot;
    std::atomic<bool> m_running {false};
    QString m_error; // written by the thread, read after wait()
};

} // namespace kelp
