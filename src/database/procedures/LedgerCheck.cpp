// The ledger check: OZ010MS recomputed from the documents alone.
//
// Written apart from the postings on purpose: it reads the document tables
// with set-based statements and its own rules of what is posted, so that a
// fault in a posting procedure, a document changed without its posting, or
// a hand-made change to the ledger all show up as differences.

#include "database/procedures/LedgerCheck.h"

#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/DocumentRules.h"
#include "database/procedures/Engine.h"

#include <map>

namespace db::procedures {

using namespace detail;

namespace {

// Holds one chain's document totals for one month: a quantity per ledger column plus the opening
// amount from opening-stock rows.
struct Movement {
    std::array<double, ColCount> qty{};
    double openAmt = 0;
};

// A ledger row as read, with a flag for each quantity column that was NULL, so compareRow() can
// report a NULL even where its number would match.
struct StoredRow {
    LedgerRow row;
    std::array<bool, ColCount> nullQty{};
};

// Keeps document totals and stored rows side by side per (warehouse, item) chain and month.
// readDocuments() and readLedger() fill them, and compare() must come last because it uses what
// both left behind, including m_last.
class Recompute {
public:
    explicit Recompute(Database& db) : m_db(db), m_window(postingWindow(db)) {}

    // Warehouse and item are trimmed, so codes padded with spaces in different documents land in
    // one chain. The running sum is rounded at every step.
    void add(const QString& yymm, const QString& strg, const QString& item, int col, double qty)
    {
        Movement& m = m_moves[{strg.trimmed(), item.trimmed()}][yymm];
        m.qty[col] = qtyRound(m.qty[col] + qty);
    }

    // Each row's amount is rounded at scale 2 before it is added, and the sum is rounded again.
    void addOpeningAmount(const QString& yymm, const QString& strg, const QString& item, double amt)
    {
        Movement& m = m_moves[{strg.trimmed(), item.trimmed()}][yymm];
        m.openAmt = amtRound(m.openAmt + amtRound(amt));
    }

    // Only documents dated within the posting window: the postings refuse
    // the others (the document check lists them), and a date years ahead
    // would otherwise stretch every chain to it.
    void readDocuments()
    {
        // Takes characters 1-4 and 6-7 of the date P: "2024-03-15" → "202403".
        const QString month = QStringLiteral("SUBSTR(P,1,4) || SUBSTR(P,6,2)");
        // The same month expression filters on the window and leads the GROUP BY; each query
        // appends its own further grouping columns.
        const QString groupWithin = QStringLiteral("WHERE %1 BETWEEN :FROM_YYMM AND :TO_YYMM GROUP BY %1").arg(month);
        // Confirmed receipts.
        {
            // Only headers with a receipt date and a warehouse count, and every detail line sums
            // into CURR_PUT_QTY.
            Query q(m_db, QStringLiteral("SELECT %1 AS YYMM, STRG_CODE, ITEM_CODE, SUM(QTY) AS QTY FROM ("
                                         "SELECT H.PUT_DATE AS P, H.STRG_CODE, D.ITEM_CODE, D.PUT_QTY AS QTY "
                                         "FROM OC010MS H JOIN OC010DT D ON D.INSP_DATE = H.INSP_DATE "
                                         "AND D.C_CODE = H.C_CODE AND D.INSP_NUM = H.INSP_NUM "
                                         "WHERE H.PUT_DATE IS NOT NULL AND H.STRG_CODE IS NOT NULL "
                                         "AND D.ITEM_CODE IS NOT NULL) X %2, STRG_CODE, ITEM_CODE")
                              .arg(month, groupWithin));
            run(q);
            while (q.next())
                add(q.text(QStringLiteral("YYMM")), q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE")),
                    Put, q.number(QStringLiteral("QTY")));
        }
        // Issues: normal ones once confirmed (on their confirmation date),
        // returns of issued goods, disposals and losses (on their date).
        {
            // Kind '1' counts only with APPR_GUBUN '2', dated by APPR_DATE when set and otherwise
            // DELI_DATE; kinds 3, 4 and 5 count on DELI_DATE. Every counted quantity goes into
            // CURR_DELI_QTY. Kind 4 also goes into TAGE_DELI_QTY and kind 5 into LOSS_DELI_QTY,
            // which carry no stock sign, so stock falls only once.
            Query q(m_db, QStringLiteral("SELECT %1 AS YYMM, STRG_CODE, ITEM_CODE, KIND, SUM(QTY) AS QTY FROM ("
                                         "SELECT CASE WHEN H.DELI_GUBUN = '1' AND H.APPR_DATE IS NOT NULL "
                                         "THEN H.APPR_DATE ELSE H.DELI_DATE END AS P, H.STRG_CODE, D.ITEM_CODE, "
                                         "H.DELI_GUBUN AS KIND, D.QTY FROM OD010MS H JOIN OD010DT D "
                                         "ON D.DELI_DATE = H.DELI_DATE AND D.STRG_CODE = H.STRG_CODE "
                                         "AND D.DELI_NUM = H.DELI_NUM "
                                         "WHERE ((H.DELI_GUBUN = '1' AND H.APPR_GUBUN = '2') "
                                         "OR H.DELI_GUBUN IN ('3', '4', '5')) AND D.ITEM_CODE IS NOT NULL"
                                         ") X %2, STRG_CODE, ITEM_CODE, KIND")
                              .arg(month, groupWithin));
            run(q);
            while (q.next()) {
                const QString yymm = q.text(QStringLiteral("YYMM"));
                const QString strg = q.text(QStringLiteral("STRG_CODE"));
                const QString item = q.text(QStringLiteral("ITEM_CODE"));
                const QString kind = q.text(QStringLiteral("KIND"));
                const double qty = q.number(QStringLiteral("QTY"));
                add(yymm, strg, item, Deli, qty);
                if (kind == QLatin1String("4"))
                    add(yymm, strg, item, Tage, qty);
                else if (kind == QLatin1String("5"))
                    add(yymm, strg, item, Loss, qty);
            }
        }
        // Confirmed transfers; a transfer-and-issue also issues at its
        // receiving warehouse.
        {
            // Transfers are dated by APPR_DATE, or MOVE_DATE when that is NULL. A kind '2'
            // transfer adds the same quantity to MOVE_PUT and DELI at the receiving warehouse, so
            // its stock there nets to zero.
            Query q(m_db, QStringLiteral("SELECT %1 AS YYMM, FROM_STRG_CODE, TO_STRG_CODE, ITEM_CODE, KIND, "
                                         "SUM(QTY) AS QTY FROM ("
                                         "SELECT COALESCE(H.APPR_DATE, H.MOVE_DATE) AS P, H.FROM_STRG_CODE, "
                                         "H.TO_STRG_CODE, D.ITEM_CODE, H.MOVE_GUBUN AS KIND, D.QTY "
                                         "FROM OD020MS H JOIN OD020DT D ON D.MOVE_DATE = H.MOVE_DATE "
                                         "AND D.FROM_STRG_CODE = H.FROM_STRG_CODE AND D.TO_STRG_CODE = H.TO_STRG_CODE "
                                         "AND D.MOVE_NUM = H.MOVE_NUM "
                                         "WHERE H.APPR_GUBUN = '2' AND H.MOVE_GUBUN IN ('1', '2') "
                                         "AND D.ITEM_CODE IS NOT NULL"
                                         ") X %2, FROM_STRG_CODE, TO_STRG_CODE, ITEM_CODE, KIND")
                              .arg(month, groupWithin));
            run(q);
            while (q.next()) {
                const QString yymm = q.text(QStringLiteral("YYMM"));
                const QString item = q.text(QStringLiteral("ITEM_CODE"));
                const QString to = q.text(QStringLiteral("TO_STRG_CODE"));
                const double qty = q.number(QStringLiteral("QTY"));
                add(yymm, q.text(QStringLiteral("FROM_STRG_CODE")), item, MoveDeli, qty);
                add(yymm, to, item, MovePut, qty);
                if (q.text(QStringLiteral("KIND")) == QLatin1String("2"))
                    add(yymm, to, item, Deli, qty);
            }
        }
        // Vendor returns, both kinds.
        {
            // Every return, whatever its kind, counts into CURR_RETU_QTY, which lowers stock.
            Query q(m_db, QStringLiteral("SELECT %1 AS YYMM, STRG_CODE, ITEM_CODE, SUM(QTY) AS QTY FROM ("
                                         "SELECT H.RETU_DATE AS P, H.STRG_CODE, D.ITEM_CODE, D.QTY "
                                         "FROM OD030MS H JOIN OD030DT D ON D.RETU_DATE = H.RETU_DATE "
                                         "AND D.C_CODE = H.C_CODE AND D.RETU_NUM = H.RETU_NUM "
                                         "WHERE H.STRG_CODE IS NOT NULL AND D.ITEM_CODE IS NOT NULL"
                                         ") X %2, STRG_CODE, ITEM_CODE")
                              .arg(month, groupWithin));
            run(q);
            while (q.next())
                add(q.text(QStringLiteral("YYMM")), q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE")),
                    Retu, q.number(QStringLiteral("QTY")));
        }
        // Opening stock and stock-taking adjustments, row by row (the
        // opening amount is kept to the cent per row).
        {
            // Kind '1' rows add opening quantity and amount. Kind '2' rows go into both
            // CURR_DELI_QTY and STOC_ACTU_QTY with the sign flipped, so a value of 4 lowers DELI
            // by 4 and raises stock by 4. Other kinds are ignored.
            Query q(m_db, QStringLiteral("SELECT SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, "
                                         "SILS_AMT FROM OZ020MS WHERE SUBSTR(SILS_DATE, 1, 4) || SUBSTR(SILS_DATE, 6, 2) "
                                         "BETWEEN :FROM_YYMM AND :TO_YYMM"));
            run(q);
            while (q.next()) {
                const QString day = q.text(QStringLiteral("SILS_DATE"));
                const QString yymm = monthOfDay(day);
                const QString strg = q.text(QStringLiteral("STRG_CODE"));
                const QString item = q.text(QStringLiteral("ITEM_CODE"));
                if (q.text(QStringLiteral("SILS_GUBUN")) == QLatin1String("1")) {
                    add(yymm, strg, item, Over, q.number(QStringLiteral("SILS_QTY")));
                    addOpeningAmount(yymm, strg, item, q.number(QStringLiteral("SILS_AMT")));
                } else if (q.text(QStringLiteral("SILS_GUBUN")) == QLatin1String("2")) {
                    const double issue = -q.number(QStringLiteral("SILS_COST"));
                    add(yymm, strg, item, Deli, issue);
                    add(yymm, strg, item, Actu, issue);
                }
            }
        }
    }

    // Reads the whole table without a filter. Rows in the window are keyed by chain and month, and
    // m_rows counts every row, outside ones included. It then takes the stored LAST_YYMM, capped
    // at the window's end, as m_last.
    void readLedger()
    {
        BulkStatement q(m_db, QStringLiteral("SELECT %1 FROM OZ010MS").arg(ledgerColumns()));
        q.exec({});
        while (q.next()) {
            StoredRow s;
            s.row = readLedgerRow(q);
            for (int c = 0; c < ColCount; ++c)
                s.nullQty[c] = q.isNull(ledgerColumnIndex(c));
            const QString yymm = q.text(0);
            // A row outside the window, which no posting writes, is
            // compared on its own: no document gives it anything.
            if (yymm < m_window.from || yymm > m_window.to)
                m_outside.push_back({yymm, {q.text(1), q.text(2)}, s});
            else
                m_stored[{q.text(1), q.text(2)}][yymm] = s;
            ++m_rows;
        }
        // Read as stored: the check writes nothing, not even a lost state row.
        m_last = qMin(scalar(m_db, QStringLiteral("SELECT LAST_YYMM FROM OZ093MS WHERE LEDGER_ID = 1")).toString(),
                      m_window.to);
    }

    // Outside rows are compared against an all-zero row. Each chain is then walked month by month
    // from its own first stored or moved month up to one common last month. That month is the
    // latest of m_last and any month seen, so a chain with no recent activity is still checked for
    // carried-over stock.
    LedgerCheckResult compare()
    {
        LedgerCheckResult result;
        result.rowsChecked = m_rows;
        for (const OutsideRow& o : m_outside)
            compareRow(result, o.yymm, o.chain, &o.stored, LedgerRow{});
        // An empty stored value is raised by the loops below whenever any chain exists.
        QString last = m_last;
        for (const auto& [chain, months] : m_stored)
            last = qMax(last, months.rbegin()->first);
        for (const auto& [chain, months] : m_moves)
            last = qMax(last, months.rbegin()->first);

        // Union of the chains that have a stored row or a document movement; the bool is unused.
        std::map<Chain, bool> chains;
        for (const auto& [chain, months] : m_stored)
            chains[chain] = true;
        for (const auto& [chain, months] : m_moves)
            chains[chain] = true;
        static const std::map<QString, StoredRow> noRows;
        static const std::map<QString, Movement> noMoves;

        for (const auto& [chain, unused] : chains) {
            const auto s = m_stored.find(chain);
            const auto mv = m_moves.find(chain);
            const std::map<QString, StoredRow>& stored = s == m_stored.end() ? noRows : s->second;
            const std::map<QString, Movement>& moves = mv == m_moves.end() ? noMoves : mv->second;
            // The maps are ordered, so begin() is the earliest fixed-width yymm of each side.
            QString first = last;
            if (!stored.empty())
                first = qMin(first, stored.begin()->first);
            if (!moves.empty())
                first = qMin(first, moves.begin()->first);

            // Stock carries from the recomputed previous month, but the amount carries from the
            // stored previous STOC_AMT. So an amount that differs in one month does not also push
            // the expected OVER_AMT of every later month off.
            double prevStock = 0;
            double prevStoredAmt = 0;
            for (const QString& m : monthRange(first, last)) {
                const auto row = stored.find(m);
                const auto move = moves.find(m);
                LedgerRow expected;
                if (move != moves.end()) {
                    expected.qty = move->second.qty;
                    expected.overAmt = move->second.openAmt;
                }
                // Carry-over adds to the month's own opening quantity: 5 left last month and an
                // opening quantity of 2 give OVER_QTY 7.
                expected.qty[Over] += prevStock;
                expected.overAmt += prevStoredAmt;
                // Unit cost is not recomputed; the stored STOC_COST is used as is. A month with no
                // row gets cost 0, and so STOC_AMT 0.
                expected.stocCost = row == stored.end() ? 0.0 : row->second.row.stocCost;
                expected.settle();
                compareRow(result, m, chain, row == stored.end() ? nullptr : &row->second, expected);
                prevStock = expected.stocQty;
                prevStoredAmt = row == stored.end() ? 0.0 : row->second.row.stocAmt;
            }
        }
        return result;
    }

private:
    // A figure counts as a difference unless the stored, non-NULL value equals the expected one
    // exactly; a missing row stays silent wherever 0 is expected. STOC_COST is never compared, and
    // only quantity columns can be flagged NULL. Example: no row where 7 is expected gives the
    // ledger value "", which text() shows as "(no row)".
    static void compareRow(LedgerCheckResult& result, const QString& yymm, const Chain& chain, const StoredRow* stored,
                           const LedgerRow& expected)
    {
        auto report = [&](const QString& column, bool isNull, double have, double want) {
            if (stored && !isNull && have == want)
                return;
            if (!stored && want == 0.0)
                return;
            result.differences.append({yymm, chain.first, chain.second, column,
                                       !stored ? QString() : isNull ? QStringLiteral("NULL") : numberText(have),
                                       numberText(want)});
        };
        const LedgerRow have = stored ? stored->row : LedgerRow{};
        report(QStringLiteral("OVER_QTY"), stored && stored->nullQty[Over], have.qty[Over], expected.qty[Over]);
        report(QStringLiteral("OVER_AMT"), false, have.overAmt, expected.overAmt);
        for (int c = Put; c < ColCount; ++c)
            report(QLatin1String(colName(c)), stored && stored->nullQty[c], have.qty[c], expected.qty[c]);
        report(QStringLiteral("STOC_QTY"), false, have.stocQty, expected.stocQty);
        report(QStringLiteral("STOC_AMT"), false, have.stocAmt, expected.stocAmt);
    }

    // Every document query uses both placeholders, and BETWEEN makes both window bounds inclusive.
    void run(Query& q)
    {
        q.bind(QStringLiteral("FROM_YYMM"), m_window.from).bind(QStringLiteral("TO_YYMM"), m_window.to).exec();
    }

    struct OutsideRow {
        QString yymm;
        Chain chain;
        StoredRow stored;
    };

    Database& m_db;
    PostingWindow m_window;
    std::vector<OutsideRow> m_outside;
    // Keyed by chain, then yymm; std::map keeps the months sorted, which compare() relies on for
    // each chain's first and last month.
    std::map<Chain, std::map<QString, Movement>> m_moves;
    std::map<Chain, std::map<QString, StoredRow>> m_stored;
    // The stored LAST_YYMM capped at the window's end, set by readLedger().
    QString m_last;
    int m_rows = 0;
};

} // namespace

// An empty ledger value stands for a missing stored row.
QString LedgerDifference::text() const
{
    return QStringLiteral("%1 %2 %3 %4: ledger %5, documents %6")
        .arg(yymm, strg, item, column, ledger.isEmpty() ? QStringLiteral("(no row)") : ledger, expected);
}

// The call order is required, because compare() needs both reads done; the snapshot lives until
// the function returns.
LedgerCheckResult checkLedger(Database& db)
{
    // Documents and ledger from one snapshot: a posting committed between
    // the statements would otherwise show as a difference.
    ReadSnapshot snapshot(db);
    Recompute r(db);
    r.readDocuments();
    r.readLedger();
    return r.compare();
}

} // namespace db::procedures
