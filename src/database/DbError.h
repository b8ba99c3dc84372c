#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// A failure reported by the database driver. Carries the driver's own text
// and its error code (SQLSTATE on PostgreSQL, the result code on SQLite).
class DbError : public std::runtime_error {
public:
    DbError(const QString& driverText, const QString& code = {})
        : std::runtime_error(driverText.toStdString()), m_text(driverText), m_code(code) {}

    // A failure as the Qt driver reports it, in the database's own words:
    // the driver's note of what it was doing ("QPSQL: Unable to create
    // query", "Unable to fetch row", "Error opening database"), which tells
    // the user nothing, and PostgreSQL's SQLSTATE in brackets, which code()
    // carries, are left off.
    static DbError fromDriver(const QSqlError& e);

    const QString& driverText() const { return m_text; }
    const QString& code() const { return m_code; }

private:
    QString m_text;
    QString m_code;
};

} // namespace db
