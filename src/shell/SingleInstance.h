#pragma once

#include "shell/LocalSocket.h"

#include <QLockFile>
#include <QObject>
#include <memory>

// One client per user and machine. The first instance holds a lock file and
// listens on a local socket; a later start finds the lock taken, asks the
// running instance to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name` defaults to "Veld_o" followed by the user's login name.
    explicit SingleInstance(const QString& name = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the only instance (and now holds the guard).
    bool acquire();
    // Asks the running instance to raise its main window; true when it heard.
    bool notifyRunning() const;

    const QString& name() const { return m_name; }

signals:
    void raiseRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    LocalListener m_listener;
};
