/*
 * Keeps one instance running per name. acquire tries a lock file in the temporary folder named
 * after the instance; the first holder then listens on a local socket of the same name. A later
 * process calls notifyRunning, which sends "raise\n", and the holder's listener turns it into
 * raiseRequested.
 */
#include "shell/SingleInstance.h"

#include <QDir>

namespace {

QString defaultName()
{
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (user.isEmpty())
        user = QString::fromLocal8Bit(qgetenv("USERNAME"));
    // For example, USER=clerk1 gives "Veld_o-clerk1", and with neither variable set the name is
    // "Veld_o-user".
    return QStringLiteral("Veld_o-") + (user.isEmpty() ? QStringLiteral("user") : user);
}

const QByteArray kRaise = QByteArrayLiteral("raise\n");

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name.isEmpty() ? defaultName() : name)
{
    connect(&m_listener, &LocalListener::received, this, [this](const QByteArray& message) {
        // Any message containing "raise" anywhere counts.
        if (message.contains("raise"))
            emit raiseRequested();
    });
}

SingleInstance::~SingleInstance()
{
    m_listener.close();
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
    // A lock left by a process that no longer runs is taken over by tryLock.
    if (!m_lock->tryLock(0)) {
        // Dropping the lock object keeps the destructor from unlocking a lock this process never
        // held.
        m_lock.reset();
        return false;
    }
    m_listener.listen(m_name);
    return true;
}

bool SingleInstance::notifyRunning() const
{
    // Allows one second to connect and write, then up to half a second for the listener to hang
    // up.
    return SendToLocalSocket(m_name, kRaise, 1000, 500);
}
