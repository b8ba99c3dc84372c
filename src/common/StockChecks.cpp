/*
 * Reads the stock ledger OZ010MS, the month and day closing tables OZ030MS and OZ060MS, and the
 * daily cost table OZ050MS, each with one bound statement. Each read that takes a date first
 * checks it through monthOf or dayOf, so a malformed date throws DbError before its statement
 * runs; a null answer reads as 0. Every public function has an overload on dbsDB that only
 * forwards to the one taking a connection. The stock namespace also hands out the same reads as
 * sub-query text for lists.
 */
#include "common/StockChecks.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QDate>

namespace {

// "yyyy-mm-dd" -> "yyyymm". Anything but a valid day is refused as the
// server's date conversion refuses it.
QString monthOf(const QString& date)
{
    const QString d = date.trimmed();
    // Only a text of exactly ten characters is parsed, so a one-digit month or day is refused even
    // when the day exists.
    const QDate day = d.size() == 10 ? QDate::fromString(d, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!day.isValid())
        throw db::DbError(QStringLiteral("날짜 형식이 올바르지 않습니다: '%1'").arg(date));
    // The year is characters 0 to 3 and the month characters 5 and 6, which skips the dash at
    // position 4.
    return d.left(4) + d.mid(5, 2);
}

QString dayOf(const QString& date)
{
    // Called only for its check: a bad date throws here, and the month text it answers is
    // discarded.
    monthOf(date);
    return date.trimmed();
}

double numberOrZero(db::Database& db, const QString& sql, const QVariantHash& params)
{
    const QVariant v = db::scalar(db, sql, params);
    // A NULL value, including a NULL STOC_QTY or cost, reads as 0.0.
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

double GetStockQty(const QString& strgCode, const QString& itemCode, const QString& date)
{
    return GetStockQty(db::dbsDB(), strgCode, itemCode, date);
}

double GetStockQty(db::Database& db, const QString& strgCode, const QString& itemCode, const QString& date)
{
    // The row of the month; for a month the ledger has not been carried
    // into yet (no posting dated in it so far), the latest month before it,
    // whose stock is what the month starts with. Every month the ledger
    // reaches holds a row for each stock, so within it this is the month's
    // own row, or a row without stock.
    return numberOrZero(db,
                        QStringLiteral("SELECT COALESCE(STOC_QTY, 0) AS STOC_QTY FROM OZ010MS "
                                       "WHERE STRG_CODE = :STRG_CODE AND ITEM_CODE = :ITEM_CODE "
                                       "AND STOC_YYMM <= :STOC_YYMM ORDER BY STOC_YYMM DESC LIMIT 1"),
                        {{QStringLiteral("STOC_YYMM"), monthOf(date)},
                         {QStringLiteral("STRG_CODE"), strgCode},
                         {QStringLiteral("ITEM_CODE"), itemCode}});
}

int CheckMonthClose(const QString& date, QString& message)
{
    return CheckMonthClose(db::dbsDB(), date, message);
}

int CheckMonthClose(db::Database& db, const QString& date, QString& message)
{
    // The label is the first seven characters of the date as given, its "yyyy-mm" part.
    const QString label = date.left(7);
    // The message is set before the date is checked and the row is read, so an open month, a
    // missing closing row or a thrown date error all leave the check text behind.
    message = label + QStringLiteral(" 해당 월 마감체크");
    db::Query q(db, QStringLiteral("SELECT ORDE_CLOSE, COMP_CLOSE FROM OZ030MS WHERE CLOS_YYMM = :CLOS_YYMM"));
    q.bind(QStringLiteral("CLOS_YYMM"), monthOf(date)).exec();
    // With no closing row for the month, or a row whose ORDE_CLOSE is NULL, the month counts as
    // open even if COMP_CLOSE holds 'Y'.
    if (!q.next() || q.isNull(QStringLiteral("ORDE_CLOSE")))
        return 0;
    // Only an exact "Y" counts as closed. Any other text reads as not closed.
    const bool purchasing = q.text(QStringLiteral("ORDE_CLOSE")) == QLatin1String("Y");
    const bool computing = q.text(QStringLiteral("COMP_CLOSE")) == QLatin1String("Y");
    // Both flags are checked before either alone, so a month closed both ways answers 3, not 1.
    if (purchasing && computing) {
        message = label + QStringLiteral(" 해당 월이 구매 및 전산마감 되었습니다.");
        return 3;
    }
    if (purchasing) {
        message = label + QStringLiteral(" 해당 월이 구매마감 되었습니다.");
        return 1;
    }
    if (computing) {
        message = label + QStringLiteral(" 해당 월이 전산마감 되었습니다.");
        return 2;
    }
    return 0;
}

int CheckDayClose(const QString& date, QString& message)
{
    return CheckDayClose(db::dbsDB(), date, message);
}

int CheckDayClose(db::Database& db, const QString& date, QString& message)
{
    message = date + QStringLiteral(" 해당 일자 마감체크");
    const QVariant chk = db::scalar(db, QStringLiteral("SELECT CLOS_CHK FROM OZ060MS WHERE CLOS_DATE = :CLOS_DATE"),
                                    {{QStringLiteral("CLOS_DATE"), dayOf(date)}});
    // No row, a NULL, or any value other than "Y" leaves the day open and answers 0.
    if (chk.isNull() || chk.toString() != QLatin1String("Y"))
        return 0;
    message = date + QStringLiteral(" 해당 일자는 마감 완료 되었습니다.");
    return 1;
}

namespace stock {

double currentQty(const QString& strgCode, const QString& itemCode)
{
    return currentQty(db::dbsDB(), strgCode, itemCode);
}

double currentQty(db::Database& db, const QString& strgCode, const QString& itemCode)
{
    // The newest STOC_YYMM row wins, with no month limit. A NULL STOC_QTY in that row reads as 0,
    // not as the stock of an older month.
    return numberOrZero(db,
                        QStringLiteral("SELECT STOC_QTY FROM OZ010MS WHERE STRG_CODE = :STRG_CODE AND ITEM_CODE = :ITEM_CODE "
                                       "ORDER BY STOC_YYMM DESC LIMIT 1"),
                        {{QStringLiteral("STRG_CODE"), strgCode}, {QStringLiteral("ITEM_CODE"), itemCode}});
}

double monthIssueQty(const QString& strgCode, const QString& itemCode, const QString& date)
{
    return monthIssueQty(db::dbsDB(), strgCode, itemCode, date);
}

double monthIssueQty(db::Database& db, const QString& strgCode, const QString& itemCode, const QString& date)
{
    // Only the date's own month is read, with no fall-back to an earlier month as in GetStockQty,
    // so a month without its row answers 0.
    return numberOrZero(db,
                        QStringLiteral("SELECT CURR_DELI_QTY FROM OZ010MS "
                                       "WHERE STOC_YYMM = :STOC_YYMM AND STRG_CODE = :STRG_CODE AND ITEM_CODE = :ITEM_CODE"),
                        {{QStringLiteral("STOC_YYMM"), monthOf(date)},
                         {QStringLiteral("STRG_CODE"), strgCode},
                         {QStringLiteral("ITEM_CODE"), itemCode}});
}

double unitCostOnDay(const QString& itemCode, const QString& date)
{
    return unitCostOnDay(db::dbsDB(), itemCode, date);
}

double unitCostOnDay(db::Database& db, const QString& itemCode, const QString& date)
{
    return numberOrZero(db,
                        QStringLiteral("SELECT STOCK_COST FROM OZ050MS WHERE STOCK_DATE = :STOCK_DATE AND ITEM_CODE = :ITEM_CODE"),
                        {{QStringLiteral("STOCK_DATE"), dayOf(date)}, {QStringLiteral("ITEM_CODE"), itemCode}});
}

double unitCostOfMonth(const QString& itemCode, const QString& yymm)
{
    return unitCostOfMonth(db::dbsDB(), itemCode, yymm);
}

double unitCostOfMonth(db::Database& db, const QString& itemCode, const QString& yymm)
{
    // "yyyymm" becomes the month's first day "yyyy-mm-01", and monthOf then throws when that is no
    // valid day, for example for a month "13".
    const QString first = yymm.left(4) + QLatin1Char('-') + yymm.mid(4, 2) + QStringLiteral("-01");
    monthOf(first);
    // Days sort as text; every day of the month lies between "-01" and "-31".
    return numberOrZero(db,
                        QStringLiteral("SELECT STOCK_COST FROM OZ050MS WHERE ITEM_CODE = :ITEM_CODE "
                                       "AND STOCK_DATE >= :FIRST_DAY AND STOCK_DATE <= :LAST_DAY "
                                       "ORDER BY STOCK_DATE DESC LIMIT 1"),
                        {{QStringLiteral("ITEM_CODE"), itemCode},
                         {QStringLiteral("FIRST_DAY"), first},
                         {QStringLiteral("LAST_DAY"), first.left(8) + QStringLiteral("31")}});
}

QString currentQtySql(const QString& strgColumn, const QString& itemColumn)
{
    // Each argument is pasted as SQL text and used twice. The inner MAX finds the warehouse's
    // latest month for the item, like currentQty. When there is no row the sub-query is NULL, and
    // COALESCE makes that 0.
    return QStringLiteral("COALESCE((SELECT Z.STOC_QTY FROM OZ010MS Z WHERE Z.STRG_CODE = %1 AND Z.ITEM_CODE = %2 "
                          "AND Z.STOC_YYMM = (SELECT MAX(Y.STOC_YYMM) FROM OZ010MS Y "
                          "WHERE Y.STRG_CODE = %1 AND Y.ITEM_CODE = %2)), 0)")
        .arg(strgColumn, itemColumn);
}

QString unitCostOnDaySql(const QString& itemColumn, const QString& dateColumn)
{
    // The item column fills %1 and the date column fills %2, even though %2 comes first in the
    // text.
    return QStringLiteral("COALESCE((SELECT Z.STOCK_COST FROM OZ050MS Z WHERE Z.STOCK_DATE = %2 "
                          "AND Z.ITEM_CODE = %1), 0)")
        .arg(itemColumn, dateColumn);
}

} // namespace stock
