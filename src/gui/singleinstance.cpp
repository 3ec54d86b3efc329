#include "gui/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace kelp {

namespace {
const char RaiseRequest[] = "raise\n";
}

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) { }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::alreadyEditingMessage(const QString &documentArgument)
{
    return QStringLiteral("すでに「") + documentArgument + QStringLiteral("」は編集されています");
}

bool SingleInstance::claim(const QString &programFileName, const QString &documentArgument)
{
    if (documentArgument.isEmpty())
        return true;
    m_key = instanceKey(programFileName, documentArgument);
    m_lock = std::make_unique<InstanceLock>(m_key);
    if (!m_lock->tryLock()) {
        // Without a lock file (no runtime folder) there is no way to tell; run rather
        // than refuse the user's document.
        return !m_lock->errorString().isEmpty();
    }
    const QString name = InstanceLock::serverName(m_key);
    // The lock proves no live copy owns the name; a socket left by a crashed copy goes.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(name)) {
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    if (socket->readAll().contains(RaiseRequest))
                        emit raiseRequested();
                    socket->disconnectFromServer();
                });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    return true;
}

bool SingleInstance::askHolderToRaise(int timeoutMs) const
{
    if (m_key.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(InstanceLock::serverName(m_key));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(RaiseRequest);
    return socket.waitForBytesWritten(timeoutMs);
}

} // namespace kelp
