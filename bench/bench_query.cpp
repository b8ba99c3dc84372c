// bench-query: what one short statement costs through db::Query, the way
// the screens and the procedures use it (a new Query object per execution),
// against a QSqlQuery prepared once and executed again.
//
//   bench-query DB [--count N] [--rounds R] [--clock wall|cpu] [--user U] [--password P]
//
// Reads the stock ledger (GetStockQty, the stock-at-date read of the issue
// screens) and inserts rows into a scratch table; everything written is
// rolled back. On SQLite it also times the check of the file locks that
// precedes every write transaction, alone and with an empty transaction.

#include "Harness.h"

#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/SqliteLocks.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using bench::out;

namespace {

// A storage code and item code pair of one ledger row, used as the key of each timed read.
struct Key {
    QString strg;
    QString item;
};

// Returns the storage and item codes of every ledger row in the latest month, ordered by item
// code, and writes the first day of that month to *day. Because the month comes from an existing
// row, the list is never empty once the function returns.
std::vector<Key> ledgerKeys(db::Database& con, QString* day)
{
    // An empty result stops the run before any timing, with the message asking for the demo data.
    const QString yymm = db::scalar(con, QStringLiteral("SELECT MAX(STOC_YYMM) FROM OZ010MS")).toString();
    if (yymm.isEmpty())
        throw std::runtime_error("the stock ledger is empty: load the demo data first");
    *day = yymm.left(4) + QLatin1Char('-') + yymm.mid(4, 2) + QStringLiteral("-01");
    // The day string is cut from the month: "202403" gives "2024-03-01", the form GetStockQty is
    // called with below.
    db::Query q(con, QStringLiteral("SELECT STRG_CODE, ITEM_CODE FROM OZ010MS WHERE STOC_YYMM = :M ORDER BY ITEM_CODE"));
    q.bind(QStringLiteral("M"), yymm).exec();
    std::vector<Key> keys;
    while (q.next())
        keys.push_back({q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE"))});
    return keys;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // A bad command line ends in the invalid_argument handler below, which prints the usage
        // and returns 2.
        const bench::Args a = bench::parse(app.arguments());
        db::Database con(QStringLiteral("bench"));
        bench::open(con, a);
        // Both values are held at 1 or more, so the per-execution division never divides by zero
        // and each list gets at least one entry; --count 0 runs once.
        const int count = std::max(1, a.number(QStringLiteral("count"), 2000));
        const int rounds = std::max(1, a.number(QStringLiteral("rounds"), 5));
        QString day;
        const std::vector<Key> keys = ledgerKeys(con, &day);
        out() << "bench-query on " << (con.dialect().isSQLite() ? "SQLite" : "PostgreSQL") << " " << a.database << ": "
              << count << " executions per run" << Qt::endl;

        // Reads.
        std::vector<double> viaQuery, prepared;
        const QString stockSql = QStringLiteral("SELECT STOC_QTY FROM OZ010MS WHERE STOC_YYMM = ? AND STRG_CODE = ? "
                                                "AND ITEM_CODE = ?");
        // The month is rebuilt from the day, "2024-03-01" back to "202403", so both sides read the
        // same ledger rows.
        const QString yymm = day.left(4) + day.mid(5, 2);
        for (int r = 0; r < rounds; ++r) {
            // timeMs gives milliseconds for the whole loop; times 1000 over count turns it into
            // microseconds per read, e.g. 40 ms for 2000 reads is 20 us.
            viaQuery.push_back(bench::timeMs([&] {
                                   for (int i = 0; i < count; ++i) {
                                       // The keys are cycled by modulo, so count may be larger
                                       // than the number of ledger rows.
                                       const Key& k = keys[size_t(i) % keys.size()];
                                       GetStockQty(con, k.strg, k.item, day);
                                   }
                               })
                               * 1000.0 / count);
            // Prepared once per round outside the timed lambda, so only binding and executing are
            // measured on this side.
            QSqlQuery q(con.handle());
            q.setForwardOnly(true);
            if (!q.prepare(stockSql))
                throw db::DbError(q.lastError().text());
            prepared.push_back(bench::timeMs([&] {
                                   for (int i = 0; i < count; ++i) {
                                       const Key& k = keys[size_t(i) % keys.size()];
                                       q.bindValue(0, yymm);
                                       q.bindValue(1, k.strg);
                                       q.bindValue(2, k.item);
                                       if (!q.exec())
                                           throw db::DbError(q.lastError().text());
                                       // Fetching the row makes the prepared side do the read
                                       // GetStockQty does; the value itself is not used.
                                       q.next();
                                   }
                               })
                               * 1000.0 / count);
        }
        out() << "\n== One ledger row read by key (per read) ==" << Qt::endl;
        bench::report(QStringLiteral("GetStockQty (a db::Query per call)"), viaQuery, {}, QStringLiteral("us"));
        bench::report(QStringLiteral("QSqlQuery prepared once"), prepared, {}, QStringLiteral("us"));
        // The ratio of the medians: above 1 means a Query per call is slower than the prepared
        // statement.
        bench::ratio(QStringLiteral("db::Query / prepared once"), bench::median(viaQuery) / bench::median(prepared));

        // Writes, into a scratch table that goes with the rollback.
        std::vector<double> insertQuery, insertPrepared;
        for (int r = 0; r < rounds; ++r) {
            // Creating the table inside the transaction lets the rollback below drop it along with
            // the rows, so the next round's CREATE TABLE finds no table.
            con.startTransaction();
            con.exec(QStringLiteral("CREATE TABLE BENCH_QUERY_ROWS (K INTEGER NOT NULL PRIMARY KEY, A VARCHAR(20), "
                                    "B NUMERIC(18,5))"));
            // Each insert builds a new db::Query with named placeholders, as the screens do, for
            // keys 0 to count-1.
            insertQuery.push_back(bench::timeMs([&] {
                                      for (int i = 0; i < count; ++i)
                                          db::Query(con, QStringLiteral("INSERT INTO BENCH_QUERY_ROWS (K, A, B) "
                                                                        "VALUES (:K, :A, :B)"))
                                              .bind(QStringLiteral("K"), i)
                                              .bind(QStringLiteral("A"), QStringLiteral("행 %1").arg(i))
                                              .bind(QStringLiteral("B"), i * 0.5)
                                              .exec();
                                  })
                                  * 1000.0 / count);
            {
                // The inner scope ends this prepared query before the rollback.
                QSqlQuery q(con.handle());
                if (!q.prepare(QStringLiteral("INSERT INTO BENCH_QUERY_ROWS (K, A, B) VALUES (?, ?, ?)")))
                    throw db::DbError(q.lastError().text());
                insertPrepared.push_back(bench::timeMs([&] {
                                             // Keys count to 2*count-1 stay clear of the primary
                                             // keys the db::Query run wrote earlier in the same
                                             // transaction.
                                             for (int i = count; i < 2 * count; ++i) {
                                                 q.bindValue(0, i);
                                                 q.bindValue(1, QStringLiteral("행 %1").arg(i));
                                                 q.bindValue(2, i * 0.5);
                                                 if (!q.exec())
                                                     throw db::DbError(q.lastError().text());
                                             }
                                         })
                                         * 1000.0 / count);
            }
            // Undoes both runs' inserts and the table itself, so nothing written survives the
            // round.
            con.rollback();
        }
        out() << "\n== One row inserted (per insert) ==" << Qt::endl;
        bench::report(QStringLiteral("db::Query per insert"), insertQuery, {}, QStringLiteral("us"));
        bench::report(QStringLiteral("QSqlQuery prepared once"), insertPrepared, {}, QStringLiteral("us"));
        bench::ratio(QStringLiteral("db::Query / prepared once"), bench::median(insertQuery) / bench::median(insertPrepared));

        // What each write transaction pays on SQLite for making sure the
        // process still holds its locks on the database's files.
        if (con.dialect().isSQLite()) {
            // A connection whose locks are not shown only gets a note; the timings below are still
            // taken.
            if (db::sqliteLocksOf(con.handle()) != db::SqliteLocks::Held)
                out() << "\n(the lock table does not show this connection's locks: nothing to measure)" << Qt::endl;
            std::vector<double> check, emptyWrite;
            for (int r = 0; r < rounds; ++r) {
                // Times the lock check by itself, with no transaction around it.
                check.push_back(bench::timeMs([&] {
                                    for (int i = 0; i < count; ++i)
                                        db::sqliteLocksOf(con.handle());
                                })
                                * 1000.0 / count);
                emptyWrite.push_back(bench::timeMs([&] {
                                         for (int i = 0; i < count; ++i) {
                                             // Begins and commits with nothing inside, so the time
                                             // is the transaction's own cost plus the check that
                                             // comes with it.
                                             db::TransactionGuard tx(con);
                                             tx.commit();
                                         }
                                     })
                                     * 1000.0 / count);
            }
            // Each line of /proc/locks is counted as one lock; where the file cannot be opened the
            // count shown is 0.
            QFile table(QStringLiteral("/proc/locks"));
            const int locks = table.open(QIODevice::ReadOnly) ? int(table.readAll().count('\n')) : 0;
            out() << "\n== The lock check before each write transaction (" << locks << " locks in the system) =="
                  << Qt::endl;
            bench::report(QStringLiteral("the check alone"), check, {}, QStringLiteral("us"));
            bench::report(QStringLiteral("an empty write transaction, check included"), emptyWrite, {},
                          QStringLiteral("us"));
        }
        // Exit codes: 0 after all reports, 2 for a bad command line, 1 for a database or other
        // failure.
        return 0;
    } catch (const std::invalid_argument& e) {
        fprintf(stderr, "bench-query: %s\nUsage: bench-query DB [--count N] [--rounds R] [--clock wall|cpu] [--user U] [--password P]\n",
                e.what());
        return 2;
    } catch (const db::DbError& e) {
        // Database errors print the driver's text instead of what().
        fprintf(stderr, "bench-query: %s\n", qPrintable(e.driverText()));
        return 1;
    } catch (const std::exception& e) {
        // Anything else, such as the empty-ledger error, prints its message.
        fprintf(stderr, "bench-query: %s\n", e.what());
        return 1;
    }
}
