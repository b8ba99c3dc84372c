// Days and months: parsing, month arithmetic, the server's month, the
// ledger state row and rolling the ledger forward month by month.

#include "database/procedures/Engine.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

namespace db::procedures::detail {

namespace {

int monthIndex(const QString& yymm)
{
    // Months counted from year zero: "202403" gives 2024*12+2 = 24290. The text is not checked.
    return yymm.left(4).toInt() * 12 + yymm.mid(4, 2).toInt() - 1;
}

QString monthFromIndex(int index)
{
    // Inverse of monthIndex: 24290/12 = 2024 and 24290%12+1 = 3, so the result is "202403", with
    // the year padded to four digits.
    return QStringLiteral("%1%2").arg(index / 12, 4, 10, QLatin1Char('0')).arg(index % 12 + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

QDate parseDay(const QString& text)
{
    // Anything but the exact ten-character shape with dashes in place is refused before the digits
    // are read.
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    // Read by hand: postings parse every line's date, and the general
    // format parser costs more than the rest of reading the line.
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
            parts[p] = parts[p] * 10 + (c.unicode() - '0');
        }
    // QDate rejects values such as month 13 or February 30, so those come back invalid.
    return QDate(parts[0], parts[1], parts[2]); // invalid when out of range
}

bool isMonth(const QString& text)
{
    if (text.size() != 6)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    const int m = text.mid(4, 2).toInt();
    // Year must be at least 1 and month 1 to 12.
    return text.left(4).toInt() >= 1 && m >= 1 && m <= 12;
}

QString monthOfDay(const QString& day)
{
    // Assumes the "YYYY-MM-DD" shape without checking it.
    return day.left(4) + day.mid(5, 2);
}

QString monthLabel(const QString& yymm)
{
    return yymm.left(4) + QLatin1Char('-') + yymm.mid(4, 2);
}

QString nextMonth(const QString& yymm)
{
    return monthFromIndex(monthIndex(yymm) + 1);
}

QString previousMonth(const QString& yymm)
{
    return monthFromIndex(monthIndex(yymm) - 1);
}

QStringList monthRange(const QString& from, const QString& to)
{
    QStringList out;
    // When to < from the loop never runs and the list is empty.
    for (int i = monthIndex(from), end = monthIndex(to); i <= end; ++i)
        out << monthFromIndex(i);
    return out;
}

int monthDistance(const QString& from, const QString& to)
{
    return monthIndex(to) - monthIndex(from);
}

QString serverMonth(Database& db)
{
    return scalar(db, QStringLiteral("SELECT ") + db.dialect().monthExpr()).toString();
}

QString futureRefusal(Database& db, const QString& yymm, const QString& what)
{
    const QString now = serverMonth(db);
    // Past months give a negative distance and always pass. With the server month 202403, 202503
    // passes and 202504 is refused, and the message names "2025-03".
    if (monthDistance(now, yymm) <= kMonthsAhead)
        return {};
    return QStringLiteral("%1 : %2 이후의 월에는 재고를 반영할 수 없습니다.")
        .arg(what, monthLabel(monthFromIndex(monthIndex(now) + kMonthsAhead)));
}

// ---- Ledger state -----------------------------------------------------------------

QString ledgerLastMonth(Database& db, LedgerLock lock)
{
    const QString suffix = lock == LedgerLock::Exclusive ? forUpdate(db)
                         : lock == LedgerLock::Shared    ? forShare(db)
                                                         : QString();
    const QString sql = QStringLiteral("SELECT LAST_YYMM FROM OZ093MS WHERE LEDGER_ID = 1") + suffix;
    // If the state row is missing, the first pass re-inserts it and the second reads it. A second
    // miss throws.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Query q(db, sql);
        q.exec();
        if (q.next())
            return q.text(QStringLiteral("LAST_YYMM"));
        // The state row is created with the schema; put it back if it went.
        db::Query(db, QStringLiteral("INSERT INTO OZ093MS (LEDGER_ID, LAST_YYMM) VALUES (1, NULL) "
                                     "ON CONFLICT (LEDGER_ID) DO NOTHING"))
            .exec();
    }
    throw DbError(QStringLiteral("재고 원장 상태(OZ093MS)를 읽을 수 없습니다."));
}

QString lockLedgerFor(Database& db, const QString& maxMonth)
{
    // A lockless read comes first, and the exclusive lock is taken only for an empty ledger or a
    // month beyond it. YYYYMM strings compare correctly as text.
    const QString seen = ledgerLastMonth(db, LedgerLock::None);
    if (seen.isEmpty() || maxMonth > seen)
        return ledgerLastMonth(db, LedgerLock::Exclusive);
    // When the engine has no shared row locks, the unlocked read is returned as it is.
    if (forShare(db).isEmpty())
        return seen;
    return ledgerLastMonth(db, LedgerLock::Shared);
}

QStringList rollTo(Database& db, const QString& target)
{
    QString last = ledgerLastMonth(db, LedgerLock::None);
    // The later of the state row and the stored rows is taken, so months already present beyond
    // the state are not copied again.
    const QString stored = scalar(db, QStringLiteral("SELECT MAX(STOC_YYMM) FROM OZ010MS")).toString();
    if (stored > last)
        last = stored;
    QStringList created;
    // On an empty ledger nothing is copied and the state is simply set to target.
    if (!last.isEmpty() && last < target) {
        Query copy(db, QStringLiteral(
                           "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, OVER_QTY, OVER_AMT, CURR_PUT_QTY, "
                           "CURR_DELI_QTY, CURR_RETU_QTY, TAGE_DELI_QTY, LOSS_DELI_QTY, MOVE_PUT_QTY, MOVE_DELI_QTY, "
                           "STOC_ACTU_QTY, STOC_QTY, STOC_COST, STOC_AMT) "
                           "SELECT :NEW_YYMM, STRG_CODE, ITEM_CODE, STOC_QTY, STOC_AMT, 0, 0, 0, 0, 0, 0, 0, 0, "
                           "STOC_QTY, STOC_COST, STOC_AMT FROM OZ010MS WHERE STOC_YYMM = :OLD_YYMM AND STOC_QTY <> 0 "
                           "ON CONFLICT (STOC_YYMM, STRG_CODE, ITEM_CODE) DO NOTHING"));
        for (const QString& m : monthRange(nextMonth(last), target)) {
            // Each new month copies from the month just created before it. Only rows with nonzero
            // stock are copied, with closing as opening and zero movements, and an existing row is
            // kept by DO NOTHING.
            copy.bind(QStringLiteral("NEW_YYMM"), m).bind(QStringLiteral("OLD_YYMM"), previousMonth(m)).exec();
            created << m;
        }
    }
    // The last month never moves backwards.
    const QString newLast = last.isEmpty() || target > last ? target : last;
    // The state row is written only when its stored value differs.
    if (newLast != ledgerLastMonth(db, LedgerLock::None))
        Query(db, QStringLiteral("UPDATE OZ093MS SET LAST_YYMM = :LAST_YYMM WHERE LEDGER_ID = 1"))
            .bind(QStringLiteral("LAST_YYMM"), newLast)
            .exec();
    return created;
}

} // namespace db::procedures::detail
