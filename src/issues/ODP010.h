#pragma once

// ODP010 출고의뢰서: the issue sheet of one issue document, its lines priced
// at the unit cost of the confirmation date.

#include <QDateTime>
#include <QString>

#include <memory>

class TPreparedReport;
namespace db {
class Database;
}

namespace odp010 {

// The sheet of the issue with this number; nullptr when there is none.
std::shared_ptr<const TPreparedReport> prepare(db::Database& db, const QString& deliNo,
                                               const QDateTime& printTime = QDateTime::currentDateTime());
// Previewed, or printed with the print dialog; false when there is no such
// issue or the print did not happen.
bool print(const QString& deliNo, bool preview);

} // namespace odp010
