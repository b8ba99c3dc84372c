#pragma once

// ODP020: the transfer sheet of one transfer, "이동출고의뢰서" for a
// warehouse transfer and "이동불출의뢰서" for a transfer-and-issue, its lines
// priced at the unit cost of the transfer date.

#include <QDateTime>
#include <QString>

#include <memory>

class TPreparedReport;
namespace db {
class Database;
}

namespace odp020 {

// The sheet of the transfer with this number; nullptr when there is none.
std::shared_ptr<const TPreparedReport> prepare(db::Database& db, const QString& moveNo,
                                               const QDateTime& printTime = QDateTime::currentDateTime());
bool print(const QString& moveNo, bool preview);

} // namespace odp020
