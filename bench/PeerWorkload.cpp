/*
 * Generates a seeded month of stock documents in memory, posts them through the engine, then times
 * reads, closings and rebuilds on the result. generate builds the documents in transaction groups.
 * Poster saves each document's header and lines with prepared inserts and calls the matching
 * posting procedure. postAll commits one transaction per group and times the whole loop.
 * runPeerWorkload drives the steps in order: prepareDatabase first, so the warehouses and items
 * the documents refer to exist; then committed postings; then the stock read and closings, which
 * rolledBackMs undoes; then two more committed batches, with one serial counter threaded through
 * every generate call.
 */
#include "PeerWorkload.h"

#include "Harness.h"
#include "References.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/Schema.h"
#include "database/procedures/Procedures.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <random>

namespace bench {

namespace {

// Item and warehouse counts shared by the generator and prepareDatabase; generated indices
// 0..kItems-1 and 0..kWarehouses-1 map to the codes seeded there, so the two must agree.
constexpr int kItems = 500;
constexpr int kWarehouses = 10;
// Every generated document falls in this month, and the stock read, closings and rebuild in
// runPeerWorkload work on it too.
const QDate kMonthStart(2024, 5, 1);

enum class Kind { Receipt, Issue, Transfer };

// One document line: item index, quantity, and an amount that is set only for receipts and is zero
// otherwise.
struct Line {
    int item;
    double qty;
    double amt;
};

// One document: ISO day, serial for its number, source warehouse index and the destination index,
// which only transfers use.
struct Doc {
    Kind kind;
    QString day;
    int serial;
    int strg;
    int to;
    std::vector<Line> lines;
};

using Transaction = std::vector<Doc>;

// Index to code, numbered from 1 and zero-padded to seven digits: index 0 gives P0000001.
QString itemCode(int i)
{
    return QStringLiteral("P%1").arg(i + 1, 7, 10, QLatin1Char('0'));
}

// Index 0 gives W01 and index 9 gives W10.
QString strgCode(int w)
{
    return QStringLiteral("W%1").arg(w + 1, 2, 10, QLatin1Char('0'));
}

// Prefix by kind plus the serial padded to nine digits, so a receipt with serial 12 becomes
// PI000000012.
QString docNo(Kind k, int serial)
{
    const char* prefix = k == Kind::Receipt ? "PI" : k == Kind::Issue ? "PD" : "PM";
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(serial, 9, 10, QLatin1Char('0'));
}

// `moves` lines (40/50/10 receipts, issues, transfers) in transactions of
// `perTx` moves (a document is cut to fit), dated through the month in
// order. `serial` numbers the documents on from where the last batch ended.
std::vector<Transaction> generate(int moves, int perTx, unsigned seed, int& serial)
{
    // Seeded generator: the same seed gives the same sequence of picks on a given standard
    // library, so runs are comparable.
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Line quotas per kind. For 20,000 moves this gives 8,000 receipts and 10,000 issues, and
    // transfers take the remainder, 2,000, so rounding never loses a line.
    int quota[3] = {moves * 4 / 10, moves / 2, 0};
    quota[2] = moves - quota[0] - quota[1];
    const int days = kMonthStart.daysInMonth();
    std::vector<Transaction> out;
    int done = 0;
    while (done < moves) {
        Transaction tx;
        int room = std::min(perTx, moves - done);
        while (room > 0) {
            const int left = quota[0] + quota[1] + quota[2];
            // A kind is drawn in proportion to its remaining quota. A kind whose quota is zero
            // covers an empty range of r and cannot be chosen, so n below is at least 1 and both
            // loops end.
            int r = pick(0, left - 1);
            const int k = r < quota[0] ? 0 : r < quota[0] + quota[1] ? 1 : 2;
            // Document size is 1-5 lines, cut to the room left in the transaction and to the
            // chosen kind's quota.
            const int n = std::min({pick(1, 5), room, quota[k]});
            Doc d;
            d.kind = Kind(k);
            // The day follows progress through all moves: at done = 10,000 of 20,000 in a 31-day
            // month, 10000*31/20000 = 15, giving 2024-05-16. The min keeps the day inside the
            // month.
            d.day = kMonthStart.addDays(std::min(days - 1, done * days / moves)).toString(Qt::ISODate);
            d.serial = ++serial;
            d.strg = pick(0, kWarehouses - 1);
            // Adding 1..kWarehouses-1 modulo kWarehouses makes the destination always differ from
            // the source.
            d.to = (d.strg + pick(1, kWarehouses - 1)) % kWarehouses;
            const int first = pick(0, kItems - 1);
            for (int i = 0; i < n; ++i) {
                // Stepping by 37 over 500 items, with at most five lines, gives distinct items
                // within a document.
                const int item = (first + i * 37) % kItems;
                const double qty = d.kind == Kind::Receipt ? pick(10, 40) : d.kind == Kind::Issue ? pick(1, 8) : pick(1, 5);
                // Deterministic per-item price from 100 to 4,999; item 1 gives 197. A receipt's
                // amount is its quantity times this price scaled by 90-110% and rounded.
                const double price = 100 + (item * 97) % 4900;
                d.lines.push_back({item, qty, d.kind == Kind::Receipt ? qty * std::round(price * pick(90, 110) / 100.0) : 0});
            }
            // The kind's quota, the transaction's room and overall progress all shrink by the
            // lines actually placed.
            quota[k] -= n;
            room -= n;
            done += n;
            tx.push_back(std::move(d));
        }
        out.push_back(std::move(tx));
    }
    return out;
}

// Holds one prepared insert per table, a header and a line statement for each of the three kinds.
// All are prepared once in the constructor and rebound for every document, so post costs only
// binds, executes and the procedure call.
class Poster {
public:
    explicit Poster(db::Database& con)
        : m_con(con), m_rh(con.handle()), m_rl(con.handle()), m_ih(con.handle()), m_il(con.handle()), m_th(con.handle()),
          m_tl(con.handle())
    {
        // Positional placeholders: each value list that post passes to run must follow the column
        // order written here.
        prepare(m_rh, "INSERT INTO OC010MS (INSP_DATE, C_CODE, INSP_NUM, INSP_NO, STRG_CODE, PUT_DATE) "
                      "VALUES (?, 'V0001', ?, ?, ?, ?)");
        prepare(m_rl, "INSERT INTO OC010DT (INSP_DATE, C_CODE, INSP_NUM, INSP_SEQ, INSP_NO, ITEM_CODE, PUT_QTY, AMT) "
                      "VALUES (?, 'V0001', ?, ?, ?, ?, ?, ?)");
        prepare(m_ih, "INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN, APPR_DATE) "
                      "VALUES (?, ?, ?, ?, '1', '2', ?)");
        prepare(m_il, "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
                      "VALUES (?, ?, ?, ?, ?, ?)");
        prepare(m_th, "INSERT INTO OD020MS (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_GUBUN, MOVE_NO, "
                      "APPR_GUBUN, APPR_DATE) VALUES (?, ?, ?, ?, '1', ?, '2', ?)");
        prepare(m_tl, "INSERT INTO OD020DT (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_SEQ, ITEM_CODE, QTY) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
    }

    // Saves the document and posts it.
    void post(const Doc& d)
    {
        // The serial fills the *_NUM columns and the formatted number fills the header's *_NO
        // column; lines are numbered from 1 through seq.
        const QString no = docNo(d.kind, d.serial);
        const QString strg = strgCode(d.strg);
        QString answer;
        int seq = 0;
        switch (d.kind) {
        case Kind::Receipt:
            run(m_rh, {d.day, d.serial, no, strg, d.day});
            for (const Line& l : d.lines)
                run(m_rl, {d.day, d.serial, ++seq, no, itemCode(l.item), l.qty, l.amt});
            // The posting call comes only after the header and all its lines are inserted.
            answer = db::procedures::postReceipt(m_con, no, QStringLiteral("INS"));
            break;
        case Kind::Issue:
            run(m_ih, {d.day, strg, d.serial, no, d.day});
            for (const Line& l : d.lines)
                run(m_il, {d.day, strg, d.serial, ++seq, itemCode(l.item), l.qty});
            answer = db::procedures::postIssue(m_con, no, QStringLiteral("INS"));
            break;
        case Kind::Transfer:
            run(m_th, {d.day, strg, strgCode(d.to), d.serial, no, d.day});
            for (const Line& l : d.lines)
                run(m_tl, {d.day, strg, strgCode(d.to), d.serial, ++seq, itemCode(l.item), l.qty});
            answer = db::procedures::postTransfer(m_con, no, QStringLiteral("INS"));
            break;
        }
        // An answer that is not a success becomes a DbError naming the document, which aborts
        // postAll.
        if (!db::procedures::succeeded(answer))
            throw db::DbError(no + QStringLiteral(": ") + answer);
    }

private:
    static void prepare(QSqlQuery& q, const char* sql)
    {
        if (!q.prepare(QString::fromLatin1(sql)))
            throw db::DbError(q.lastError().text());
    }
    // Binds by index from 0; the list length must match the statement's placeholder count.
    static void run(QSqlQuery& q, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            throw db::DbError(q.lastError().text());
    }

    db::Database& m_con;
    QSqlQuery m_rh, m_rl, m_ih, m_il, m_th, m_tl;
};

// Posts every transaction and commits each; answers the milliseconds.
double postAll(db::Database& con, const std::vector<Transaction>& txs)
{
    // The Poster is built, and its statements prepared, before the timer starts, so preparation
    // stays out of the measured time.
    Poster poster(con);
    return timeMs([&] {
        for (const Transaction& tx : txs) {
            // One commit per generated group: 100 moves per commit in the main batch, and one
            // document per commit in the single batch.
            db::TransactionGuard guard(con);
            for (const Doc& d : tx)
                poster.post(d);
            guard.commit();
        }
    });
}

// Moves are lines, so this sums line counts across all documents.
int moveCount(const std::vector<Transaction>& txs)
{
    int n = 0;
    for (const Transaction& tx : txs)
        for (const Doc& d : tx)
            n += int(d.lines.size());
    return n;
}

int docCount(const std::vector<Transaction>& txs)
{
    int n = 0;
    for (const Transaction& tx : txs)
        n += int(tx.size());
    return n;
}

// Changes the durability setting for SQLite only; on PostgreSQL it returns at once and the
// server's commit setting is left as it is.
void setSynchronous(db::Database& con, const char* level)
{
    if (!con.dialect().isSQLite())
        return;
    QSqlQuery q(con.handle());
    if (!q.exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(level))))
        throw db::DbError(q.lastError().text());
}

void prepareDatabase(db::Database& con)
{
    // A database without an installed schema is upgraded first, which is how an empty SQLite file
    // becomes usable.
    if (db::schema::installedVersion(con) == 0)
        db::schema::upgrade(con);
    // Any existing row in OZ090MS stops the run, so the figures always start from a ledger that
    // this workload alone produced.
    if (db::scalar(con, QStringLiteral("SELECT COUNT(*) FROM OZ090MS")).toLongLong() > 0)
        throw std::runtime_error("the peer workload needs a database without documents "
                                 "(an empty SQLite file, or one just made by purchasing-db init)");
    // ON CONFLICT DO NOTHING keeps master rows that are already there, so a database with items
    // and warehouses but no documents is accepted.
    db::TransactionGuard guard(con);
    for (int w = 0; w < kWarehouses; ++w)
        db::Query(con, QStringLiteral("INSERT INTO OX060MS (STRG_CODE, STRG_NAME, USE_YN) VALUES (:S, :N, 'Y') "
                                      "ON CONFLICT (STRG_CODE) DO NOTHING"))
            .bind(QStringLiteral("S"), strgCode(w))
            .bind(QStringLiteral("N"), QStringLiteral("창고 %1").arg(w + 1))
            .exec();
    for (int i = 0; i < kItems; ++i)
        db::Query(con, QStringLiteral("INSERT INTO OX010MS (ITEM_CODE, ITEM_NAME, GUMAE_UNIT, SOOBUL_UNIT, CHANGE_QTY, "
                                      "SOOBUL_YN, USE_YN) VALUES (:I, :N, '01', '01', 1, 'Y', 'Y') "
                                      "ON CONFLICT (ITEM_CODE) DO NOTHING"))
            .bind(QStringLiteral("I"), itemCode(i))
            .bind(QStringLiteral("N"), QStringLiteral("품목 %1").arg(i + 1))
            .exec();
    guard.commit();
}

// Times f inside a transaction and rolls it back whether f returns or throws, so each closing
// round starts from the same committed postings.
template <class F>
double rolledBackMs(db::Database& con, F&& f)
{
    con.startTransaction();
    double t = 0;
    try {
        t = timeMs(f);
    } catch (...) {
        con.rollback();
        throw;
    }
    con.rollback();
    return t;
}

void require(const QString& what, const QString& answer)
{
    if (!db::procedures::succeeded(answer))
        throw db::DbError(what + QStringLiteral(": ") + answer);
}

// 20,000 moves in 2,500 ms gives 8000 moves/s.
QString rate(int moves, double ms)
{
    return QStringLiteral("%1 moves/s").arg(moves * 1000.0 / ms, 0, 'f', 0);
}

} // namespace

void runPeerWorkload(db::Database& con, const Args& a)
{
    // Rounds default to 5 and never fall below 1.
    const int rounds = std::max(1, a.number(QStringLiteral("rounds"), 5));
    prepareDatabase(con);
    const bool sqlite = con.dialect().isSQLite();
    const QString yymm = kMonthStart.toString(QStringLiteral("yyyyMM"));
    out() << "bench-engine --workload peer on " << (sqlite ? "SQLite" : "PostgreSQL") << " " << a.database << ": "
          << kItems << " items x " << kWarehouses << " warehouses, month " << yymm << Qt::endl;

    // One serial is shared by the three generate calls below, so the later batches continue
    // numbering after the main batch and no document number repeats.
    int serial = 0;
    out() << "\n== Postings: 20,000 moves, 200 transactions of 100 moves ==" << Qt::endl;
    // 20,000 moves in transactions of 100 moves makes 200 transactions.
    const std::vector<Transaction> main = generate(20000, 100, 20240501u, serial);
    // FULL applies to the main batch only; NORMAL is set right after it for everything that
    // follows.
    setSynchronous(con, "FULL");
    const double full = postAll(con, main);
    setSynchronous(con, "NORMAL");
    report(sqlite ? QStringLiteral("synchronous FULL") : QStringLiteral("synchronous_commit on"), {full},
           QStringLiteral("%1 documents, %2").arg(docCount(main)).arg(rate(moveCount(main), full)));
    atLeast(QStringLiteral("moves per second"), moveCount(main) * 1000.0 / full, 6700);

    out() << "\n== Stock of every item and warehouse (one statement, warm) ==" << Qt::endl;
    const QString stockSql = QStringLiteral(
        "SELECT O.STRG_CODE, O.ITEM_CODE, O.STOC_QTY FROM OZ010MS O JOIN ("
        "SELECT STRG_CODE, ITEM_CODE, MAX(STOC_YYMM) AS LAST_YYMM FROM OZ010MS GROUP BY STRG_CODE, ITEM_CODE) L "
        "ON O.STRG_CODE = L.STRG_CODE AND O.ITEM_CODE = L.ITEM_CODE AND O.STOC_YYMM = L.LAST_YYMM");
    int pairs = 0;
    const auto readStock = [&] {
        db::Query q(con, stockSql);
        q.exec();
        // pairs is reset on each read, so after the loop it holds the row count of the last one.
        pairs = 0;
        while (q.next())
            ++pairs;
    };
    // One untimed read warms caches before sampling, and at least 10 samples are taken even when
    // fewer rounds are asked for.
    readStock();
    std::vector<double> stock;
    for (int r = 0; r < std::max(rounds, 10); ++r)
        stock.push_back(timeMs(readStock));
    report(QStringLiteral("stock of all pairs"), stock, QStringLiteral("%1 pairs").arg(pairs));
    verdict(QStringLiteral("stock of all pairs"), median(stock), 10, QStringLiteral(" ms"));

    out() << "\n== Month closing of " << yymm << " ==" << Qt::endl;
    std::vector<double> closing, reference;
    // The reference writer and the engine closing alternate within each round, each in its own
    // rolled-back transaction, so neither sees the other's results.
    for (int r = 0; r < rounds; ++r) {
        reference.push_back(rolledBackMs(con, [&] { monthReference(con, yymm); }));
        closing.push_back(rolledBackMs(
            con, [&] { require(yymm, db::procedures::closeMonth(con, yymm, QStringLiteral("P0001"))); }));
    }
    report(QStringLiteral("set-based reference writer"), reference);
    report(QStringLiteral("PR_O_STOCK_TOTAL_AVERAGE"), closing);
    verdict(QStringLiteral("month closing / reference writer"), median(closing) / median(reference), 1.5);

    out() << "\n== Rebuild: month reset and every day of the month closed in turn ==" << Qt::endl;
    std::vector<double> rebuild;
    // Half the rounds, at least one, since each sample closes every day of the month.
    for (int r = 0; r < std::max(1, rounds / 2); ++r)
        rebuild.push_back(rolledBackMs(con, [&] {
            for (QDate d = kMonthStart; d < kMonthStart.addMonths(1); d = d.addDays(1)) {
                const QString day = d.toString(Qt::ISODate);
                // The month is reset before each day's closing, then that day is closed, in date
                // order.
                require(day, db::procedures::resetMonth(con, yymm));
                require(day, db::procedures::closeDay(con, day));
            }
        }));
    report(QStringLiteral("rebuild of the month's costs"), rebuild, QStringLiteral("%1 days").arg(kMonthStart.daysInMonth()));
    verdict(QStringLiteral("rebuild"), median(rebuild) / 1000.0, 5, QStringLiteral(" s"));

    out() << "\n== Postings at the usual settings (more moves of the same month) ==" << Qt::endl;
    // These postings are committed, unlike the closings above, and add to the month's data.
    const std::vector<Transaction> usual = generate(5000, 100, 20240502u, serial);
    const double u = postAll(con, usual);
    report(QStringLiteral("transactions of 100 moves"), {u},
           QStringLiteral("%1 moves in %2 transactions, %3").arg(moveCount(usual)).arg(usual.size()).arg(rate(moveCount(usual), u)));
    // Each generated document is wrapped as a one-document transaction, so postAll commits once
    // per document.
    std::vector<Transaction> single;
    for (Transaction& tx : generate(1000, 100, 20240503u, serial))
        for (Doc& d : tx)
            single.push_back({std::move(d)});
    const double s = postAll(con, single);
    report(QStringLiteral("one document per transaction (information)"), {s},
           QStringLiteral("%1 moves in %2 documents, %3").arg(moveCount(single)).arg(single.size()).arg(rate(moveCount(single), s)));
}

} // namespace bench
