#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace db::schema {

// The highest schema version this build knows.
int currentVersion();

// The version recorded in the database: 0 for a database without the
// version table (a new, empty database). Throws DbError on a read failure.
int installedVersion(Database& db);

// Refuses (DbError with a clear text) a database that is not empty and not
// at a version this build knows. Reads only.
void requireKnownVersion(Database& db);

// Creates the schema in an empty database or brings it up to
// currentVersion(), one step at a time, each in its own transaction.
// Returns the versions applied. Refuses (DbError, nothing changed) a
// database with tables but without the version table: another
// application's.
QList<int> upgrade(Database& db);

// The statements of one script, split at the semicolons that end a line.
QStringList splitStatements(const QString& script);

} // namespace db::schema
