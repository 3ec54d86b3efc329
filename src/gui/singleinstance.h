#pragma once

#include "core/system/instancelock.h"

#include <QObject>

#include <memory>

class QLocalServer;

namespace kelp {

// One copy per document: the first copy started on a document holds its instance lock
// and listens on a local server of the same key; a later copy on the same document finds
// the lock taken and asks the first, through that server, to raise its window.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy may go on: no document argument, or the document's lock was
    // taken (and is then held until this object is destroyed).
    bool claim(const QString &programFileName, const QString &documentArgument);
    // After a refused claim: asks the copy holding the lock to raise its window. False
    // when no copy answered within the timeout.
    bool askHolderToRaise(int timeoutMs = 2000) const;

    // The text shown by a refused copy.
    static QString alreadyEditingMessage(const QString &documentArgument);

signals:
    // Another copy asked this one to come to the front.
    void raiseRequested();

private:
    QString m_key;
    std::unique_ptr<InstanceLock> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace kelp
