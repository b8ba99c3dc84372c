#pragma once

#include <QString>

namespace db {
class DbError;
class Dialect;
}

// The text the user reads for a database error: a plain message that says
// what to do for a lock wait that ran out, a deadlock, a serialization
// failure, a value too large for its column or a key already registered; a
// plain message followed, after a blank line, by the database's own words for a
// text too long for its column, a missing privilege, a database that
// cannot be written and a connection that cannot be made; the database's
// own text for anything else.
QString DatabaseErrorText(const db::DbError& error, const db::Dialect& dialect);

// A lock timeout written in seconds ("10", "0.5") as milliseconds, or -1
// when the text is not a number of seconds above 0 and at most a day.
int ParseLockTimeout(const QString& seconds);

// The client's lock timeout: section DATABASE, key LOCK_TIMEOUT (seconds)
// of purchasing.ini in `dir`; the built-in default when the file, the key
// or a valid value is missing.
int LockTimeoutSetting(const QString& dir);
