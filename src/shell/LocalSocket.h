#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Local (Unix domain) sockets by name, as the suite's programs name them: a
// name that is not an absolute path lies in the temporary folder. Plain
// system calls, so that the client need not load a network library.

QString LocalSocketPath(const QString& name);

// Connects to the socket `name`, writes `data` and then waits up to
// `closeWaitMs` for the listener to hang up. True when everything was
// written within `timeoutMs`; false when nobody listens.
bool SendToLocalSocket(const QString& name, const QByteArray& data, int timeoutMs, int closeWaitMs = 0);

// Listens on the socket `name` (readable by the owner only) and hands each
// short message a peer sends to `received`.
class LocalListener : public QObject {
    Q_OBJECT

public:
    explicit LocalListener(QObject* parent = nullptr);
    ~LocalListener() override;

    // Removes a socket left behind by an earlier listener first.
    bool listen(const QString& name);
    void close();

signals:
    // What one peer wrote before it hung up (at most 256 bytes).
    void received(const QByteArray& message);

private:
    void acceptPending();

    int m_fd = -1;
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
};
