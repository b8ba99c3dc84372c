#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace db::procedures {

// One ledger figure that disagrees with the documents.
struct LedgerDifference {
    QString yymm;
    QString strg;
    QString item;
    QString column;   // OZ010MS column
    QString ledger;   // the stored value ("NULL", or "" for a missing row)
    QString expected; // what the documents give

    // "202403 310 A0101001 STOC_QTY: ledger 5, documents 7"
    QString text() const;
};

struct LedgerCheckResult {
    QList<LedgerDifference> differences;
    int rowsChecked = 0;
};

// Recomputes every OZ010MS row from the documents themselves (confirmed
// receipts, posted issues, confirmed transfers, vendor returns, opening
// stock and stock-taking), never from the engine's journal: the quantity
// columns month by month with their carry-over, and the amounts that follow
// from them (OVER_AMT from the previous month's STOC_AMT and the opening
// amounts, STOC_AMT from STOC_QTY and the stored STOC_COST). A missing row
// counts as zero. Covers the posting window: documents dated outside it
// post nothing (checkDocuments() lists them), and a ledger row outside it
// should hold nothing. Reads only, in one snapshot: its own read-only
// transaction unless the caller's transaction is active.
LedgerCheckResult checkLedger(Database& db);

} // namespace db::procedures
