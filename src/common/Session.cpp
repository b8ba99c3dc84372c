/*
 * Holds the session globals that are filled at start and opens or closes the shared connection
 * dbsDB. InitSession must run before DatabasePassword and Connect, because both read gExeDir to
 * find KXUpdate.ini and the lock timeout setting. Connect turns a thrown DbError into a shown
 * message and a false answer.
 */
#include "common/Session.h"
#include "common/DatabaseErrors.h"
#include "common/Messages.h"
#include "common/Password.h"
#include "common/Utility.h"

#include "database/Database.h"
#include "database/DbError.h"

#include <QSettings>

QString gExeDir;
QString gLocalIP;
QString gEmpNo;
QString gUserName;
QString gDbLabel;

QString WithTrailingSeparator(const QString& dir)
{
    // An empty path becomes "/" here, because it does not end in a separator.
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

void InitSession(const QString& exeDir, const QStringList& args)
{
    gExeDir = WithTrailingSeparator(exeDir);
    gLocalIP = GetLocalIP();
    // QStringList::value answers an empty text for a missing index, so a launcher that passes
    // fewer than three or four arguments leaves gEmpNo or gUserName empty instead of failing.
    gEmpNo = args.value(2);
    gUserName = args.value(3);
}

QString DatabasePassword(const QString& user)
{
    QSettings ini(gExeDir + QStringLiteral("KXUpdate.ini"), QSettings::IniFormat);
    const QString pass = ini.value(QStringLiteral("PROGRAM/PASS")).toString().trimmed();
    // Without a PASS entry, the user name doubles as the password.
    if (pass.isEmpty())
        return user;
    const PasswordScrambler s = PasswordScrambler::fromSettings(gExeDir);
    return DecodeIniPassword(pass, s.startKey, s);
}

QString ConnectFailureText(const db::DbError& error, const db::Dialect& dialect)
{
    if (dialect.isTooManyConnections(error))
        return QStringLiteral("현재 너무 많은 사용자가 사용 중이므로 연결할 수 없습니다.\r잠시 후 다시 시도하십시오.");
    // A reason the user can act on (a missing privilege, a read-only file)
    // in plain words before the database's own.
    const QString detail = dialect.failureOf(error) == db::Failure::ConnectionFailed
        ? error.driverText()
        : DatabaseErrorText(error, dialect);
    return QStringLiteral("데이터베이스와 연결할 수 없습니다.\r\r에러내용:\r") + detail;
}

bool Connect(const QString& database, const QString& user, const QString& password)
{
    db::Database& con = db::dbsDB();
    // An open connection is kept as it is, so neither this call's arguments nor the lock timeout
    // are applied again.
    if (con.isOpen())
        return true;
    try {
        con.setLockTimeout(LockTimeoutSetting(gExeDir));
        con.open(database, user, password);
        return true;
    } catch (const db::DbError& e) {
        ShowErrorMsg(ConnectFailureText(e, con.dialect()));
        return false;
    }
}

void Disconnect()
{
    db::dbsDB().close();
}
