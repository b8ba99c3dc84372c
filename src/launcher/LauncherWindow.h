#pragma once

#include <QLocalServer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The suite's launcher window: asks for the database, the database user and
// the employee number, checks the employee, starts the purchasing client
// with the four arguments it expects, and hears from the client when it
// closes (WM_ZZ_CLIENTEXIT over the local socket named "Tfrm_0Main").
class Tfrm_0Main : public QWidget {
    Q_OBJECT

public:
    // Starts `program` with `arguments` without waiting; true when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    static QString serverName() { return QStringLiteral("Tfrm_0Main"); }
    static QString clientExitText() { return QStringLiteral("구매 자재 관리 프로그램이 종료되었습니다."); }

    // `exeDir` is where the launcher lives: the client, KXUpdate.ini and
    // veld.ini are found there.
    explicit Tfrm_0Main(const QString& exeDir, QWidget* parent = nullptr);

    // The demo database beside the programs: <exeDir>/../data/purchasing.db.
    static QString defaultDatabase(const QString& exeDir);

    void setStarter(Starter starter) { m_starter = std::move(starter); }
    bool isListening() const { return m_server.isListening(); }
    bool isSignedIn() const { return m_signedIn; }

    QLineEdit* edtDATABASE;
    QLineEdit* edtDB_USER;
    QLineEdit* edtEMP_NO;
    QLineEdit* edtEMP_NAME;
    QPushButton* btnPURCHASING;
    QLabel* lblSTATUS;

public slots:
    // Checks the employee number against the database; true when signed in.
    bool signIn();
    // Starts the purchasing client for the signed-in employee.
    bool startPurchasing();

signals:
    void clientExited();

private:
    void buildLayout();
    void listen();
    void readNotices(class QLocalSocket* socket);
    void onClientExit();
    void signOut();
    void loadSettings();
    void saveSettings() const;

    QString m_exeDir; // ends in "/"
    QLocalServer m_server;
    Starter m_starter;

    // What the start button hands to the client, fixed at sign-in.
    bool m_signedIn = false;
    QString m_database;
    QString m_dbUser;
    QString m_empNo;
    QString m_empName;
};
