// bench-engine: the stock engine against plain statements on the same
// database, in one run.
//
//   bench-engine DB [--docs K] [--rounds R] [--skip-year] [--only PARTS] [--clock wall|cpu]
//                   [--user U] [--password P]
//   bench-engine DB --workload peer [--rounds R]    (see PeerWorkload.h; DB without documents)
//
// PARTS is a comma-separated choice of postings, day, month, year, check
// (default: all).
//
// DB is a SQLite file or a PostgreSQL service or database name, best one
// built by "purchasing-db demo DB --scale N". Every measurement runs inside
// a transaction that is rolled back, so the database is left as it was and
// the run can be repeated.
//
// 1. Postings: K issue documents of 10 lines, saved with plain prepared
//    inserts, against the same documents saved and posted with
//    PR_O_DATE_STOCK_DELI_UPDATE. The engine's cost is the posting call per
//    document; target: at most 3 times the plain insert of the document.
// 2. Day closing (PR_O_DAY_END) of the last day with documents, over all
//    items, the day before it closed; against one hand-written aggregate
//    statement that computes the same day's quantities. Target: at most 2x.
// 3. Month closing (PR_O_STOCK_TOTAL_AVERAGE) of the last month against a
//    hand-written writer that computes the same costs and writes them into
//    the same rows with set-based statements. Target: at most 1.5x. The
//    read-only aggregate of the month is shown beside it for information.
// 4. Every day of the year closed in turn (month reset and day closing).
// 5. The ledger check over the whole year. Target: under 30 seconds.

#include "Harness.h"
#include "PeerWorkload.h"
#include "References.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/LedgerCheck.h"
#include "database/procedures/Procedures.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using bench::dayAggregate;
using bench::monthAggregate;
using bench::monthOf;
using bench::out;

namespace {

// What the benchmarks learn from the database before measuring: the posting date range, the
// warehouse and items to issue from, and the counts shown in the heading line.
struct Context {
    QString day;       // last day with postings
    QString yymm;      // its month
    QString firstDay;  // first day with postings
    QString warehouse; // the warehouse the benchmark issues from
    QStringList items; // items in stock there
    // Document lines across the four detail tables and OZ020MS together.
    qint64 lines = 0;
    int itemCount = 0;
    int warehouseCount = 0;
};

// Reads only. The last posted day's month decides the warehouse and its items, so every benchmark
// posting lands on that day in a warehouse that has stock.
Context discover(db::Database& con)
{
    Context c;
    c.day = db::scalar(con, QStringLiteral("SELECT MAX(POST_DATE) FROM OZ090MS")).toString();
    c.firstDay = db::scalar(con, QStringLiteral("SELECT MIN(POST_DATE) FROM OZ090MS")).toString();
    // MAX over an empty OZ090MS gives NULL, which reads as an empty string, so an empty ledger is
    // caught here.
    if (c.day.isEmpty())
        throw std::runtime_error("the database has no posted documents: build one with purchasing-db demo DB --scale N");
    c.yymm = monthOf(c.day);
    // The warehouse with the most items in stock that month; ties go to the lowest code, so the
    // choice repeats from run to run.
    c.warehouse = db::scalar(con, QStringLiteral("SELECT STRG_CODE FROM OZ010MS WHERE STOC_YYMM = :M AND STOC_QTY > 0 "
                                                 "GROUP BY STRG_CODE ORDER BY COUNT(*) DESC, STRG_CODE LIMIT 1"),
                             {{QStringLiteral("M"), c.yymm}})
                      .toString();
    // Sorted, so a given document and line pick the same item on every run.
    db::Query q(con, QStringLiteral("SELECT ITEM_CODE FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE = :S "
                                    "AND STOC_QTY > 0 ORDER BY ITEM_CODE"));
    q.bind(QStringLiteral("M"), c.yymm).bind(QStringLiteral("S"), c.warehouse).exec();
    while (q.next())
        c.items << q.text(QStringLiteral("ITEM_CODE"));
    c.lines = db::scalar(con, QStringLiteral("SELECT (SELECT COUNT(*) FROM OC010DT) + (SELECT COUNT(*) FROM OD010DT) "
                                             "+ (SELECT COUNT(*) FROM OD020DT) + (SELECT COUNT(*) FROM OD030DT) "
                                             "+ (SELECT COUNT(*) FROM OZ020MS)"))
                  .toLongLong();
    c.itemCount = db::scalar(con, QStringLiteral("SELECT COUNT(*) FROM OX010MS")).toInt();
    c.warehouseCount = db::scalar(con, QStringLiteral("SELECT COUNT(*) FROM OX060MS")).toInt();
    return c;
}

// Runs `f` in a transaction that is rolled back afterwards.
template <class F>
auto rolledBack(db::Database& con, F&& f)
{
    // Returns f's value after rolling back, so f must return something, which is why callers
    // return 0. A throw also rolls back and is passed on.
    con.startTransaction();
    try {
        auto r = f();
        con.rollback();
        return r;
    } catch (...) {
        con.rollback();
        throw;
    }
}

void require(const QString& what, const QString& answer)
{
    if (!db::procedures::succeeded(answer))
        throw db::DbError(what + QStringLiteral(": ") + answer);
}

// ---- Postings -----------------------------------------------------------------------

// Saves issue documents with one prepared statement per table, prepared
// once: the cheapest way to put the rows in through Qt SQL.
class PlainIssues {
public:
    // Both statements are prepared on construction; benchPostings builds a new PlainIssues in each
    // round, inside that round's transaction.
    PlainIssues(db::Database& con, const Context& c) : m_c(c), m_head(con.handle()), m_line(con.handle())
    {
        prepare(m_head, QStringLiteral("INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, "
                                       "APPR_GUBUN, APPR_EMP_NO, APPR_DATE, U_EMP_NO, U_DATE, U_IP) "
                                       "VALUES (?, ?, ?, ?, '1', '2', 'P2001', ?, 'P2001', ?, '127.0.0.1')"));
        prepare(m_line, QStringLiteral("INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY, "
                                       "REMARK, U_EMP_NO, U_DATE, U_IP) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, 'P2001', ?, '127.0.0.1')"));
    }

    // Document `n` (DELI_NO "BENCHnnnnnnnn"), 10 lines of the warehouse's items.
    QString save(int n)
    {
        // n = 3 gives BENCH00000003 and DELI_NUM 900003.
        const QString no = QStringLiteral("BENCH%1").arg(n, 8, 10, QLatin1Char('0'));
        const QString stamp = m_c.day + QStringLiteral(" 10:00:00");
        bindExec(m_head, {m_c.day, m_c.warehouse, 900000 + n, no, m_c.day, stamp});
        for (int seq = 1; seq <= 10; ++seq) {
            // Items cycle through the list by (n*10+seq) modulo its size. main requires at least
            // 10 items, so the ten lines of one document never repeat an item.
            const QString item = m_c.items.at((n * 10 + seq) % m_c.items.size());
            bindExec(m_line, {m_c.day, m_c.warehouse, 900000 + n, seq, item, 0.5, QStringLiteral("벤치마크 출고"), stamp});
        }
        return no;
    }

private:
    static void prepare(QSqlQuery& q, const QString& sql)
    {
        if (!q.prepare(sql))
            throw db::DbError(q.lastError().text());
    }
    static void bindExec(QSqlQuery& q, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw db::DbError(q.lastError().text());
    }

    const Context& m_c;
    QSqlQuery m_head;
    QSqlQuery m_line;
};

// The same document saved the way the screens save: a db::Query per row.
void saveWithQuery(db::Database& con, const Context& c, int n)
{
    // Builds a new db::Query with named binds for every row, unlike PlainIssues, which reuses its
    // two prepared statements.
    const QString no = QStringLiteral("BENCH%1").arg(n, 8, 10, QLatin1Char('0'));
    const QString stamp = c.day + QStringLiteral(" 10:00:00");
    db::Query(con, QStringLiteral("INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN, "
                                  "APPR_EMP_NO, APPR_DATE, U_EMP_NO, U_DATE, U_IP) VALUES (:DELI_DATE, :STRG_CODE, "
                                  ":DELI_NUM, :DELI_NO, '1', '2', 'P2001', :APPR_DATE, 'P2001', :U_DATE, '127.0.0.1')"))
        .bind(QStringLiteral("DELI_DATE"), c.day)
        .bind(QStringLiteral("STRG_CODE"), c.warehouse)
        .bind(QStringLiteral("DELI_NUM"), 900000 + n)
        .bind(QStringLiteral("DELI_NO"), no)
        .bind(QStringLiteral("APPR_DATE"), c.day)
        .bind(QStringLiteral("U_DATE"), stamp)
        .exec();
    for (int seq = 1; seq <= 10; ++seq)
        db::Query(con, QStringLiteral("INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY, "
                                      "REMARK, U_EMP_NO, U_DATE, U_IP) VALUES (:DELI_DATE, :STRG_CODE, :DELI_NUM, "
                                      ":DELI_SEQ, :ITEM_CODE, :QTY, :REMARK, 'P2001', :U_DATE, '127.0.0.1')"))
            .bind(QStringLiteral("DELI_DATE"), c.day)
            .bind(QStringLiteral("STRG_CODE"), c.warehouse)
            .bind(QStringLiteral("DELI_NUM"), 900000 + n)
            .bind(QStringLiteral("DELI_SEQ"), seq)
            .bind(QStringLiteral("ITEM_CODE"), c.items.at((n * 10 + seq) % c.items.size()))
            .bind(QStringLiteral("QTY"), 0.5)
            .bind(QStringLiteral("REMARK"), QStringLiteral("벤치마크 출고"))
            .bind(QStringLiteral("U_DATE"), stamp)
            .exec();
}

// Each round runs three phases in one rolled-back transaction: plain inserts, db::Query inserts,
// then save and post per document. Every figure is milliseconds per document.
void benchPostings(db::Database& con, const Context& c, int docs, int rounds)
{
    out() << "\n== Postings: issue documents of 10 lines, " << docs << " per run, warehouse " << c.warehouse << ", "
          << c.day << " ==" << Qt::endl;
    std::vector<double> plain, query, save, post;
    for (int r = 0; r < rounds; ++r) {
        rolledBack(con, [&] {
            // Each phase uses docs numbers, so a round spans 3*docs numbers. With docs = 40, round
            // 1 uses 121 to 240, and no number repeats across the phases.
            int n = r * docs * 3;
            PlainIssues insert(con, c);
            plain.push_back(bench::timeMs([&] {
                                for (int k = 0; k < docs; ++k)
                                    insert.save(++n);
                            })
                            / docs);
            query.push_back(bench::timeMs([&] {
                                for (int k = 0; k < docs; ++k)
                                    saveWithQuery(con, c, ++n);
                            })
                            / docs);
            // Saving and posting are timed apart for each document, and each document is posted
            // right after it is saved.
            double saving = 0, posting = 0;
            for (int k = 0; k < docs; ++k) {
                QString no;
                saving += bench::timeMs([&] { no = insert.save(++n); });
                posting += bench::timeMs([&] {
                    // O_CHK carries the procedure's answer; any answer not counted as success
                    // stops the benchmark with the document number.
                    const auto o = db::procedures::call(con, QStringLiteral("PR_O_DATE_STOCK_DELI_UPDATE"),
                                                        {{QStringLiteral("I_DELI_NO"), no}, {QStringLiteral("I_FLAG"), QStringLiteral("INS")}});
                    require(no, o.value(QStringLiteral("O_CHK")));
                });
            }
            save.push_back(saving / docs);
            post.push_back(posting / docs);
            return 0;
        });
    }
    // The verdict compares the posting call alone with a plain save: p = 2 ms and e = 5 ms give
    // 2.5, within the target of 3.
    const double p = bench::median(plain), e = bench::median(post);
    bench::report(QStringLiteral("plain insert (prepared once) per document"), plain,
                  QStringLiteral("%1 documents/s").arg(1000.0 / p, 0, 'f', 0));
    bench::report(QStringLiteral("insert with db::Query per row, per document"), query,
                  QStringLiteral("%1 documents/s").arg(1000.0 / bench::median(query), 0, 'f', 0));
    bench::report(QStringLiteral("posting (procedure call) per document"), post,
                  QStringLiteral("%1 postings/s").arg(1000.0 / e, 0, 'f', 0));
    // The documents/s figure adds the median save and posting times: 2 + 5 ms gives about 143 per
    // second.
    bench::report(QStringLiteral("save and post per document"), save,
                  QStringLiteral("insert part; with the posting %1 documents/s")
                      .arg(1000.0 / (bench::median(save) + e), 0, 'f', 0));
    bench::verdict(QStringLiteral("posting / plain insert"), e / p, 3.0);
}

// ---- Closings -------------------------------------------------------------------------

QString previousDay(const QString& day)
{
    return QDate::fromString(day, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
}

// The aggregate only reads, so it is timed outside any transaction; the closings are timed inside
// rolled-back ones.
void benchDayClosing(db::Database& con, const Context& c, int rounds)
{
    out() << "\n== Day closing of " << c.day << " over all items (the day before closed first) ==" << Qt::endl;
    std::vector<double> reset, closing, aggregate, firstEver;
    for (int r = 0; r < rounds; ++r) {
        aggregate.push_back(bench::timeMs([&] { dayAggregate(con, c.day); }));
        rolledBack(con, [&] {
            // Only the first round times closing the last day with no earlier day closed. It is
            // reported for information and kept out of the verdict.
            if (r == 0)
                firstEver.push_back(bench::timeMs([&] { require(c.day, db::procedures::closeDay(con, c.day)); }));
            return 0;
        });
        rolledBack(con, [&] {
            // The day before is closed first, untimed, so the timed closing follows a closed
            // previous day. For a month's first day, the day before falls in the previous month,
            // and that month is the one reset.
            const QString before = previousDay(c.day);
            require(before, db::procedures::resetMonth(con, monthOf(before)));
            require(before, db::procedures::closeDay(con, before));
            // Reset and closing are timed apart, and only the closing enters the ratio.
            reset.push_back(bench::timeMs([&] { require(c.day, db::procedures::resetMonth(con, c.yymm)); }));
            closing.push_back(bench::timeMs([&] { require(c.day, db::procedures::closeDay(con, c.day)); }));
            return 0;
        });
    }
    // Number of distinct items on the month's ledger, shown beside the aggregate timing.
    const qint64 rows = db::scalar(con, QStringLiteral("SELECT COUNT(DISTINCT ITEM_CODE) FROM OZ010MS WHERE STOC_YYMM = :M"),
                                   {{QStringLiteral("M"), c.yymm}})
                            .toLongLong();
    bench::report(QStringLiteral("aggregate statement"), aggregate, QStringLiteral("%1 items").arg(rows));
    bench::report(QStringLiteral("PR_O_DAY_END"), closing);
    bench::report(QStringLiteral("PR_O_OZ010MS_RESET before it"), reset);
    bench::report(QStringLiteral("PR_O_DAY_END, no earlier day closed"), firstEver);
    bench::verdict(QStringLiteral("day closing / aggregate"), bench::median(closing) / bench::median(aggregate), 2.0);
}

// Closes every month of the ledger before `yymm` that is still open, in
// order (months close in order), inside the caller's transaction.
void closeEarlierMonths(db::Database& con, const QString& yymm)
{
    // Months on the ledger before yymm that have no OZ030MS row or whose flag is not Y, oldest
    // first; all are read before any is closed.
    db::Query q(con, QStringLiteral("SELECT DISTINCT L.STOC_YYMM FROM OZ010MS L LEFT JOIN OZ030MS C ON C.CLOS_YYMM = L.STOC_YYMM "
                                    "WHERE L.STOC_YYMM < :YYMM AND (C.ORDE_CLOSE IS NULL OR C.ORDE_CLOSE <> 'Y') "
                                    "ORDER BY L.STOC_YYMM"));
    q.bind(QStringLiteral("YYMM"), yymm).exec();
    QStringList months;
    while (q.next())
        months << q.text(QStringLiteral("STOC_YYMM"));
    for (const QString& m : months)
        require(m, db::procedures::closeMonth(con, m, QStringLiteral("P0001")));
}

// main passes half the rounds here. Each rolled-back transaction closes the earlier months
// untimed, so both writers time only the month itself.
void benchMonthClosing(db::Database& con, const Context& c, int rounds)
{
    out() << "\n== Month closing (total average) of " << c.yymm << ", the months before it closed first ==" << Qt::endl;
    std::vector<double> closing, reference, aggregate;
    long rows = 0;
    for (int r = 0; r < rounds; ++r) {
        aggregate.push_back(bench::timeMs([&] { monthAggregate(con, c.yymm); }));
        rolledBack(con, [&] {
            closeEarlierMonths(con, c.yymm);
            // rows keeps the count from the last reference run, for the report.
            reference.push_back(bench::timeMs([&] { rows = bench::monthReference(con, c.yymm); }));
            return 0;
        });
        rolledBack(con, [&] {
            closeEarlierMonths(con, c.yymm);
            closing.push_back(bench::timeMs(
                [&] { require(c.yymm, db::procedures::closeMonth(con, c.yymm, QStringLiteral("P0001"))); }));
            return 0;
        });
    }
    bench::report(QStringLiteral("set-based reference writer"), reference, QStringLiteral("%1 month costs").arg(rows));
    bench::report(QStringLiteral("PR_O_STOCK_TOTAL_AVERAGE"), closing);
    bench::report(QStringLiteral("read-only aggregate (information)"), aggregate);
    bench::verdict(QStringLiteral("month closing / reference writer"), bench::median(closing) / bench::median(reference),
                   1.5);
    bench::ratio(QStringLiteral("month closing / read-only aggregate"),
                 bench::median(closing) / bench::median(aggregate));
}

// All days from the first to the last posted day run in one rolled-back transaction, so each day's
// closing builds on the days before it.
void benchYearOfClosings(db::Database& con, const Context& c)
{
    out() << "\n== Every day closed in turn, " << c.firstDay << " to " << c.day << " ==" << Qt::endl;
    std::vector<double> days;
    // total times the whole loop, including per-day timer overhead; days holds each day's reset
    // plus closing.
    const double total = rolledBack(con, [&] {
        return bench::timeMs([&] {
            // The range includes the last day.
            for (QDate d = QDate::fromString(c.firstDay, Qt::ISODate), end = QDate::fromString(c.day, Qt::ISODate);
                 d <= end; d = d.addDays(1)) {
                const QString day = d.toString(Qt::ISODate);
                days.push_back(bench::timeMs([&] {
                    require(day, db::procedures::resetMonth(con, monthOf(day)));
                    require(day, db::procedures::closeDay(con, day));
                }));
            }
        });
    });
    // The final 30 samples, or all of them when fewer than 30 days were closed.
    std::vector<double> last(days.end() - std::min<ptrdiff_t>(30, ptrdiff_t(days.size())), days.end());
    bench::report(QStringLiteral("reset and closing per day"), days);
    bench::report(QStringLiteral("the last 30 days"), last);
    out() << qSetFieldWidth(44) << Qt::left << QStringLiteral("whole year") << qSetFieldWidth(0) << " "
          << QString::number(total / 1000.0, 'f', 1) << " s for " << days.size() << " days" << Qt::endl;
}

// Runs outside any transaction; the timing covers the whole check, and the verdict is in seconds.
void benchCheck(db::Database& con)
{
    out() << "\n== Ledger check over every month ==" << Qt::endl;
    db::procedures::LedgerCheckResult r;
    const double t = bench::timeMs([&] { r = db::procedures::checkLedger(con); });
    bench::report(QStringLiteral("purchasing-db check"), {t},
                  QStringLiteral("%1 ledger rows, %2 differences").arg(r.rowsChecked).arg(r.differences.size()));
    bench::verdict(QStringLiteral("check"), t / 1000.0, 30.0, QStringLiteral(" s"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // skip-year is the only option that takes no value; parse also sets the clock that every
        // timing uses.
        const bench::Args a = bench::parse(app.arguments(), {QStringLiteral("skip-year")});
        db::Database con(QStringLiteral("bench"));
        bench::open(con, a);
        // The peer workload returns before discover, because its database starts without
        // documents.
        if (a.option(QStringLiteral("workload")) == QLatin1String("peer")) {
            bench::runPeerWorkload(con, a);
            return 0;
        }
        // Any other workload value is a usage error and exits with code 2.
        if (!a.option(QStringLiteral("workload")).isEmpty())
            throw std::invalid_argument("--workload takes peer");
        const Context c = discover(con);
        // Fewer than 10 items would make a document repeat an item in PlainIssues::save.
        if (c.items.size() < 10)
            throw std::runtime_error("too few items in stock to post 10-line documents");
        out() << "bench-engine on " << (con.dialect().isSQLite() ? "SQLite" : "PostgreSQL") << " " << a.database << ": "
              << c.itemCount << " items, " << c.warehouseCount << " warehouses, " << c.lines << " document lines, "
              << c.firstDay << " to " << c.day << Qt::endl;
        const int rounds = std::max(1, a.number(QStringLiteral("rounds"), 5));
        // --only day,month runs just those two parts; without --only, every part runs.
        const QStringList only = a.option(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto wanted = [&](const char* part) { return only.isEmpty() || only.contains(QLatin1String(part)); };
        if (wanted("postings"))
            benchPostings(con, c, std::max(1, a.number(QStringLiteral("docs"), 40)), rounds);
        if (wanted("day"))
            benchDayClosing(con, c, rounds);
        // The month closing gets half the rounds, and at least one.
        if (wanted("month"))
            benchMonthClosing(con, c, std::max(1, rounds / 2));
        // --skip-year applies even when year is listed in --only.
        if (wanted("year") && !a.flag(QStringLiteral("skip-year")))
            benchYearOfClosings(con, c);
        if (wanted("check"))
            benchCheck(con);
        return 0;
    } catch (const std::invalid_argument& e) {
        // The invalid_argument handler must stay ahead of the std::exception one, since
        // invalid_argument derives from it. It prints the message with usage and exits with 2.
        fprintf(stderr, "bench-engine: %s\nUsage: bench-engine DB [--docs K] [--rounds R] [--skip-year] [--only PARTS] "
                        "[--clock wall|cpu] [--user U] [--password P]\n"
                        "       bench-engine DB --workload peer [--rounds R]\n",
                e.what());
        return 2;
    } catch (const db::DbError& e) {
        // Database errors print the driver's text and exit with 1, as other failures do.
        fprintf(stderr, "bench-engine: %s\n", qPrintable(e.driverText()));
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "bench-engine: %s\n", e.what());
        return 1;
    }
}
