// Ledger rows: the posting columns of OZ010MS, one row as the engine
// computes it, rounding of values, and reading, locking and writing rows.

#include "database/procedures/Engine.h"

#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/Query.h"

#include <QRegularExpression>

#include <algorithm>

namespace db::procedures::detail {

namespace {

// Position c names ledger column c. The order must follow ledgerColumns() after OVER_AMT, because
// ledgerColumnIndex() maps column c to position 4 + c there.
const char* const kColNames[ColCount] = {
    "OVER_QTY", "CURR_PUT_QTY", "CURR_DELI_QTY", "CURR_RETU_QTY", "TAGE_DELI_QTY",
    "LOSS_DELI_QTY", "MOVE_PUT_QTY", "MOVE_DELI_QTY", "STOC_ACTU_QTY",
};

// How each column counts toward STOC_QTY in settle(): stock = OVER + PUT - DELI - RETU + MOVE_PUT
// - MOVE_DELI, and the zero-sign columns leave stock unchanged. For example, over 10, put 5 and
// deli 3 give 12.
const int kSigns[ColCount] = {+1, +1, -1, -1, 0, 0, +1, -1, 0};

} // namespace

// There is no range check, so col must lie in 0..ColCount-1; the same holds for stockSign().
const char* colName(int col)
{
    return kColNames[col];
}

// Makes an exact, case-sensitive match against the names above, and returns -1 for any other name.
int colFromName(const QString& name)
{
    for (int c = 0; c < ColCount; ++c)
        if (name == QLatin1String(kColNames[c]))
            return c;
    return -1;
}

int stockSign(int col)
{
    return kSigns[col];
}

// Quantities are rounded before they are summed, so STOC_QTY follows from the rounded figures.
// STOC_AMT is forced to 0 for zero stock; otherwise it is stock times cost rounded at scale 0,
// e.g. 3 × 1234.56789 = 3703.70367 → 3704.
void LedgerRow::settle()
{
    double s = 0;
    for (int c = 0; c < ColCount; ++c) {
        qty[c] = qtyRound(qty[c]);
        s += kSigns[c] * qty[c];
    }
    overAmt = amtRound(overAmt);
    stocCost = costRound(stocCost);
    stocQty = qtyRound(s);
    stocAmt = stocQty == 0.0 ? 0.0 : wonRound(stocQty * stocCost);
}

// Exact double comparison is meaningful here because both sides pass through the same rounding, in
// settle() or readLedgerRow().
bool LedgerRow::operator==(const LedgerRow& o) const
{
    return qty == o.qty && overAmt == o.overAmt && stocQty == o.stocQty && stocCost == o.stocCost
        && stocAmt == o.stocAmt;
}

// The order is fixed: readLedgerRow(), ledgerColumnIndex() and writeLedgerRows() address these
// columns by position.
QString ledgerColumns()
{
    return QStringLiteral("STOC_YYMM, STRG_CODE, ITEM_CODE, OVER_QTY, OVER_AMT, CURR_PUT_QTY, CURR_DELI_QTY, "
                          "CURR_RETU_QTY, TAGE_DELI_QTY, LOSS_DELI_QTY, MOVE_PUT_QTY, MOVE_DELI_QTY, "
                          "STOC_ACTU_QTY, STOC_QTY, STOC_COST, STOC_AMT");
}

// For example, Over → 3, and column 8, STOC_ACTU_QTY, → 12.
int ledgerColumnIndex(int col)
{
    // ledgerColumns(): the key (0-2), OVER_QTY, OVER_AMT, then the other
    // quantity columns in table order.
    return col == Over ? 3 : 4 + col;
}

// The statement must select ledgerColumns() in order. Each value is rounded on reading, and
// STOC_AMT takes scale 2 like OVER_AMT.
LedgerRow readLedgerRow(const BulkStatement& q)
{
    LedgerRow r;
    for (int c = 0; c < ColCount; ++c)
        r.qty[c] = qtyRound(q.number(ledgerColumnIndex(c)));
    r.overAmt = amtRound(q.number(4));
    r.stocQty = qtyRound(q.number(13));
    r.stocCost = costRound(q.number(14));
    r.stocAmt = amtRound(q.number(15));
    return r;
}

// roundScale() runs at scale 5 for quantities and unit costs, 2 for amounts and 0 for won values.
double qtyRound(double v) { return roundScale(v, 5); }
double costRound(double v) { return roundScale(v, 5); }
double amtRound(double v) { return roundScale(v, 2); }
double wonRound(double v) { return roundScale(v, 0); }

// Prints five places, then cuts trailing zeros and a bare point: 2.5 → "2.50000" → "2.5", 7 → "7",
// 0 → "0".
QString numberText(double v)
{
    return QString::number(roundScale(v, 5), 'f', 5).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

namespace {

// The keys as rows of a rows table: month, warehouse, item.
std::vector<QVariantList> keyRows(const std::vector<LedgerKey>& keys)
{
    std::vector<QVariantList> rows;
    rows.reserve(keys.size());
    for (const auto& [m, s, it] : keys)
        rows.push_back({m, s, it});
    return rows;
}

const QList<BulkType>& keyTypes()
{
    // Built once: month, warehouse and item are all bound as text.
    static const QList<BulkType> types{BulkType::Text, BulkType::Text, BulkType::Text};
    return types;
}

} // namespace

// Every key gets a row and a lock. A new key is inserted with only its key columns; an existing
// one hits the conflict and a no-op update, so RETURNING hands back both kinds. Keys go in chunks
// of 300 (650 keys → 300, 300, 50), and each chunk size has its own cached statement text.
// Duplicate keys collapse into one map entry.
std::map<LedgerKey, std::optional<LedgerRow>> lockRows(Database& db, const std::vector<LedgerKey>& keys)
{
    std::map<LedgerKey, std::optional<LedgerRow>> out;
    const std::vector<QVariantList> rows = keyRows(keys);
    const int chunk = 300;
    for (size_t start = 0; start < keys.size(); start += chunk) {
        const int n = int(std::min(keys.size(), start + chunk) - start);
        // The ordinal column fixes the order in which the rows are taken,
        // so that two postings never wait for each other crosswise.
        BulkStatement q(db, statementText(db, QStringLiteral("lockRows/%1").arg(n), [&db, n] {
                            // WHERE 1 = 1 lets SQLite parse ON CONFLICT after an INSERT ...
                            // SELECT. Rows are taken in the order of `keys`, so the caller decides
                            // that order.
                            return QStringLiteral("INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE) "
                                                  "SELECT column1, column2, column3 FROM %1 WHERE 1 = 1 "
                                                  "ORDER BY column4 "
                                                  "ON CONFLICT (STOC_YYMM, STRG_CODE, ITEM_CODE) "
                                                  "DO UPDATE SET STOC_QTY = OZ010MS.STOC_QTY RETURNING %2")
                                .arg(BulkStatement::rowsTable(db, n, keyTypes(), QStringLiteral("V"), true),
                                     ledgerColumns());
                        }));
        q.exec(rows, start, n);
        while (q.next()) {
            const LedgerKey key{q.text(0), q.text(1), q.text(2)};
            if (q.isNull(13)) // STOC_QTY: a row created just now
                out[key] = std::nullopt;
            else
                out[key] = readLedgerRow(q);
        }
    }
    return out;
}

// Keys with no stored row are simply absent from the result, and this select takes no row lock.
std::map<LedgerKey, LedgerRow> readLedgerRows(Database& db, const std::vector<LedgerKey>& keys)
{
    std::map<LedgerKey, LedgerRow> out;
    const std::vector<QVariantList> rows = keyRows(keys);
    const int chunk = 300;
    for (size_t start = 0; start < keys.size(); start += chunk) {
        const int n = int(std::min(keys.size(), start + chunk) - start);
        BulkStatement q(db, statementText(db, QStringLiteral("readLedgerRows/%1").arg(n), [&db, n] {
                            return QStringLiteral("SELECT %1 FROM OZ010MS O JOIN %2 "
                                                  "ON O.STOC_YYMM = V.column1 AND O.STRG_CODE = V.column2 "
                                                  "AND O.ITEM_CODE = V.column3")
                                .arg(ledgerColumns(), BulkStatement::rowsTable(db, n, keyTypes(), QStringLiteral("V")));
                        }));
        q.exec(rows, start, n);
        while (q.next())
            out[{q.text(0), q.text(1), q.text(2)}] = readLedgerRow(q);
    }
    return out;
}

// Upserts each row whole: every non-key column is overwritten with the given values, which are
// packed in ledgerColumns() order.
void writeLedgerRows(Database& db, const std::vector<std::pair<LedgerKey, LedgerRow>>& rows)
{
    if (rows.empty())
        return;
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    QList<BulkType> types = keyTypes();
    // Three text key columns plus thirteen numbers make up the 16 columns of ledgerColumns().
    while (types.size() < 16)
        types << BulkType::Number;
    for (const auto& [key, r] : rows) {
        const auto& [m, s, it] = key;
        QVariantList v{m, s, it};
        v << r.qty[Over] << r.overAmt;
        for (int c = Put; c < ColCount; ++c)
            v << r.qty[c];
        v << r.stocQty << r.stocCost << r.stocAmt;
        values.push_back(v);
    }
    // The 150 rows per statement is only a request, which insertChunked() passes through
    // BulkStatement::rowsPerStatement().
    insertChunked(db, QStringLiteral("INSERT INTO OZ010MS (") + ledgerColumns() + QLatin1Char(')'),
                  QStringLiteral(" ON CONFLICT (STOC_YYMM, STRG_CODE, ITEM_CODE) DO UPDATE SET "
                                 "OVER_QTY = excluded.OVER_QTY, OVER_AMT = excluded.OVER_AMT, "
                                 "CURR_PUT_QTY = excluded.CURR_PUT_QTY, CURR_DELI_QTY = excluded.CURR_DELI_QTY, "
                                 "CURR_RETU_QTY = excluded.CURR_RETU_QTY, TAGE_DELI_QTY = excluded.TAGE_DELI_QTY, "
                                 "LOSS_DELI_QTY = excluded.LOSS_DELI_QTY, MOVE_PUT_QTY = excluded.MOVE_PUT_QTY, "
                                 "MOVE_DELI_QTY = excluded.MOVE_DELI_QTY, STOC_ACTU_QTY = excluded.STOC_ACTU_QTY, "
                                 "STOC_QTY = excluded.STOC_QTY, STOC_COST = excluded.STOC_COST, "
                                 "STOC_AMT = excluded.STOC_AMT"),
                  types, values, 150);
}

} // namespace db::procedures::detail
