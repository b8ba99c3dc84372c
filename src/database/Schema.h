#pragma once

#include "database/tables/Table.h"

#include <QList>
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

// Whether the database is empty or holds this schema's version table: one
// that may be set up for this program. Reads only.
bool isEmptyOrOurs(Database& db);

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

// A column as the engine's catalog describes it (PRAGMA table_info on
// SQLite, information_schema on PostgreSQL). Names in upper case; `key`
// marks the primary key's columns, `notNull` every column declared NOT
// NULL (key columns included). `type` is the engine's own name of the
// declared type; a type that is none of the kinds is kept there and
// reported with kind Text and size -1.
struct CatalogColumn : Column {
    QString type;
};

// The tables of the database (upper case, sorted): on PostgreSQL those of
// the current schema.
QStringList catalogTables(Database& db);
// The columns of `table` in their order. Empty for an unknown table.
QList<CatalogColumn> catalogColumns(Database& db, const QString& table);

} // namespace db::schema
