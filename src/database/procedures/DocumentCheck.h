#pragma once

#include <QStringList>

namespace db {
class Database;
}

namespace db::procedures {

// Lists the document rows that the postings would refuse, one text each, in
// the words the posting would use ("[입고번호 : IN1] 순번 2 입고수량 값이 올바른
// 숫자가 아닙니다: 'abc'"): numbers that are not finite, do not fit their
// column or are negative where the document kind stores none, items and
// warehouses missing from the master data, and posting dates outside the
// posting window. Only rows that the ledger check counts are looked at
// (confirmed receipts, posted issues, confirmed transfers, vendor returns,
// opening stock and stock-taking). Reads only, in one snapshot of its own
// unless the caller's transaction is active.
QStringList checkDocuments(Database& db);

} // namespace db::procedures
