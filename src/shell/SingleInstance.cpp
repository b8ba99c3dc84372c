#include "shell/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

namespace {

QString defaultName()
{
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (user.isEmpty())
        user = QString::fromLocal8Bit(qgetenv("USERNAME"));
    return QStringLiteral("Veld_o-") + (user.isEmpty() ? QStringLiteral("user") : user);
}

const QByteArray kRaise = QByteArrayLiteral("raise\n");

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name.isEmpty() ? defaultName() : name)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("raise"))
                    emit raiseRequested();
                s->disconnectFromServer();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
    // A lock left by a process that no longer runs is taken over by tryLock.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_name);
    return true;
}

bool SingleInstance::notifyRunning() const
{
    QLocalSocket s;
    s.connectToServer(m_name);
    if (!s.waitForConnected(1000))
        return false;
    s.write(kRaise);
    const bool sent = s.waitForBytesWritten(1000);
    s.waitForDisconnected(500);
    return sent;
}
