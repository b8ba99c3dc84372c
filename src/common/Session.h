#pragma once

#include <QString>
#include <QStringList>

namespace db {
class DbError;
class Dialect;
}

// Session values: written once at start, read everywhere.
extern QString gExeDir;   // the executable's directory, ending in "/"
extern QString gLocalIP;  // the workstation's IPv4 address, or empty
extern QString gEmpNo;    // employee number (argument 3)
extern QString gUserName; // display name (argument 4)
extern QString gDbLabel;  // label of the database user (main window caption)

// Sets gExeDir, gLocalIP, gEmpNo and gUserName from the executable's
// directory and the launcher's arguments (without the program name).
void InitSession(const QString& exeDir, const QStringList& args);

// Appends "/" to a directory path unless it already ends in one.
QString WithTrailingSeparator(const QString& dir);

// The database password: the scrambled PASS of KXUpdate.ini in gExeDir,
// else the database user name unchanged. Throws EConvertError when PASS is
// not a valid scrambled value.
QString DatabasePassword(const QString& user);

// The text shown when a connection to a database of `dialect` fails.
QString ConnectFailureText(const db::DbError& error, const db::Dialect& dialect);

// Opens dbsDB when it is not open; on failure shows the error box and
// answers false.
bool Connect(const QString& database, const QString& user, const QString& password);
// Closes dbsDB when it is open.
void Disconnect();
