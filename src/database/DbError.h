#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database driver. Carries the driver's own text
// and its error code (SQLSTATE on PostgreSQL, the result code on SQLite).
class DbError : public std::runtime_error {
public:
    DbError(const QString& driverText, const QString& code = {})
        : std::runtime_error(driverText.toStdString()), m_text(driverText), m_code(code) {}

    const QString& driverText() const { return m_text; }
    const QString& code() const { return m_code; }

private:
    QString m_text;
    QString m_code;
};

} // namespace db
