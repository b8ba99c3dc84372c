#pragma once

#include <QString>

class QSqlDatabase;

namespace db {

// Whether the process still holds the locks SQLite keeps on a database in
// WAL mode while a connection is open: a shared lock on the database file
// and one on the dead-man byte of its -shm file. They are POSIX locks,
// held per process and per file, so closing any other handle of either file
// in the process drops them all; another program that then opens and closes
// the database believes itself the last one and deletes the -wal and -shm
// files the connection still writes into. What the connection writes after
// that is lost, and the next write can leave the file corrupt.
//
// Read from the kernel's lock table (/proc/locks, Linux): Held or Lost on a
// SQLite connection in WAL mode that may write; Unknown anywhere else (other
// systems and engines, read-only and in-memory databases, no lock table).
enum class SqliteLocks { Held, Lost, Unknown };
SqliteLocks sqliteLocksOf(const QSqlDatabase& connection);

// Called before each write transaction: throws DbError with
// sqliteLocksLostText() when the locks are lost, so that nothing is written.
void requireSqliteLocks(const QSqlDatabase& connection);

// What the user reads then.
QString sqliteLocksLostText();

} // namespace db
