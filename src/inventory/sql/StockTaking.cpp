/*
 * Reads, writes and posts the stock-taking adjustment rows. Every statement is keyed through
 * keyOf, which fixes the kind to '2'. Saving and erasing both begin with takeBack, which takes the
 * posting back with flag DEL and then deletes the key's rows. replace then inserts the new rows,
 * and both end with one INS posting. The read queries join the item master, the warehouse names,
 * the month's ledger OZ010MS and the day's costs OZ050MS.
 */
#include "inventory/sql/StockTaking.h"

#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "database/tables/Table.h"
#include "framework/support/ClassFilter.h"

namespace stocktaking {

namespace {

const QString kDate = QStringLiteral("SILS_DATE");
const QString kStrg = QStringLiteral("STRG_CODE");
// The unit name subquery is put into each SELECT at its %1 placeholder.
const QString kUnit = QStringLiteral(
    "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM");

// Normalises any key: the date as text, the warehouse trimmed, and SILS_GUBUN fixed to "2", so
// rows of other kinds never match. Any other fields in the key are dropped.
QVariantHash keyOf(const QVariantHash& key)
{
    return {{kDate, key.value(kDate).toString()},
            {kStrg, key.value(kStrg).toString().trimmed()},
            {QStringLiteral("SILS_GUBUN"), QStringLiteral("2")}};
}

// "YYYYMM" of a day "yyyy-mm-dd".
QString monthOf(const QString& day)
{
    // The month and day positions of "yyyy-mm-dd" are assumed, so "yyyy-mm-dd" gives "yyyymm".
    return day.left(4) + day.mid(5, 2);
}

QString post(db::Database& db, const QVariantHash& key, const QString& flag, const QString& division)
{
    // The flag chooses the direction of the posting ("DEL" or "INS"), and the division goes along
    // unchanged.
    const QString answer = db::procedures::call(db, QStringLiteral("PR_O_DATE_STOCK_SIL_UPDATE"),
                                                {{QStringLiteral("I_SILS_DATE"), key.value(kDate)},
                                                 {QStringLiteral("I_STRG_CODE"), key.value(kStrg)},
                                                 {QStringLiteral("I_FLAG"), flag},
                                                 {QStringLiteral("I_DIVE_CODE"), division}})
                               .value(QStringLiteral("O_CHK"));
    return db::procedures::succeeded(answer) ? QString() : answer;
}

} // namespace

// For example, counted 10 against book 3.1234567 gives 6.8765433, which is stored as 6.87654.
double adjustment(double counted, double book)
{
    // At the stored scale: the ledger takes exactly the difference, and
    // only the screen rounds it for showing.
    return db::roundScale(counted - book, 5);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    QVariantHash params = keyOf(key);
    // The month is derived from the key's date so that the ledger join finds the month's issues.
    params.insert(QStringLiteral("STOC_YYMM"), monthOf(params.value(kDate).toString()));
    // SILS_AMT comes back as STOC_QTY and SILS_COST as GG_QTY. The inner join drops rows whose
    // item is missing from the master. STOCK_COST is the same day's cost, or 0 when there is none.
    const QString sql = QStringLiteral(
        "SELECT A.STRG_CODE, W.STRG_NAME STRG_CODE_NM, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, %1, "
        "COALESCE(L.CURR_DELI_QTY, 0) CURR_DELI_QTY, A.SILS_QTY, A.SILS_AMT STOC_QTY, "
        "COALESCE(C.STOCK_COST, 0) STOCK_COST, A.SILS_COST GG_QTY "
        "FROM OZ020MS A JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
        "LEFT JOIN OX060MS W ON W.STRG_CODE = A.STRG_CODE "
        "LEFT JOIN OZ010MS L ON L.STOC_YYMM = :STOC_YYMM AND L.STRG_CODE = A.STRG_CODE AND L.ITEM_CODE = A.ITEM_CODE "
        "LEFT JOIN OZ050MS C ON C.STOCK_DATE = A.SILS_DATE AND C.ITEM_CODE = A.ITEM_CODE "
        "WHERE A.SILS_DATE = :SILS_DATE AND A.STRG_CODE = :STRG_CODE AND A.SILS_GUBUN = :SILS_GUBUN "
        "ORDER BY B.ITEM_NAME, A.ITEM_CODE").arg(kUnit);
    return lineitems::rows(db, sql, params);
}

bool exists(db::Database& db, const QVariantHash& key)
{
    // Any stored row of kind '2' for the date and warehouse counts as existing.
    return db::scalar(db,
                      QStringLiteral("SELECT COUNT(*) FROM OZ020MS WHERE SILS_DATE = :SILS_DATE AND STRG_CODE = :STRG_CODE "
                                     "AND SILS_GUBUN = :SILS_GUBUN"),
                      keyOf(key))
               .toInt()
        > 0;
}

namespace {

// The procedure takes back the day's stock-taking of both kinds: the
// adjustment rows go, and the opening stock rows stay, to be posted again.
QString takeBack(db::Database& db, const QVariantHash& key, const QString& division)
{
    const QVariantHash k = keyOf(key);
    // When DEL is refused, the rows are not deleted and the refusal text goes back to the caller.
    if (const QString refused = post(db, k, QStringLiteral("DEL"), division); !refused.isEmpty())
        return refused;
    // Deletes every kind '2' row of the key, whatever items the new lines hold.
    db::deleteRows(db, db::table(QStringLiteral("OZ020MS")), k);
    return {};
}

} // namespace

QString erase(db::Database& db, const QVariantHash& key, const QString& division)
{
    if (const QString refused = takeBack(db, key, division); !refused.isEmpty())
        return refused;
    // The INS posting runs after the adjustment rows are gone, so it posts again only what the DEL
    // took back apart from those rows.
    return post(db, keyOf(key), QStringLiteral("INS"), division);
}

QString replace(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines, const QString& division)
{
    if (const QString refused = takeBack(db, key, division); !refused.isEmpty())
        return refused;
    const db::Table& t = db::table(QStringLiteral("OZ020MS"));
    // The audit values are read once, so every inserted row carries the same ones.
    const QVariantHash audit = AuditValues(db);
    // An empty list writes no rows, but the INS posting below still runs.
    for (const QVariantHash& line : lines) {
        const double counted = line.value(QStringLiteral("SILS_QTY")).toDouble();
        const double book = line.value(QStringLiteral("STOC_QTY")).toDouble();
        QVariantHash row = keyOf(key);
        row.insert(QStringLiteral("ITEM_CODE"), line.value(QStringLiteral("ITEM_CODE")));
        row.insert(QStringLiteral("SILS_QTY"), counted);
        // The adjustment is recomputed from counted and book; any GG_QTY in the line is ignored.
        // For example, counted 8 against book 10 stores -2.
        row.insert(QStringLiteral("SILS_COST"), adjustment(counted, book));
        // The book stock is kept in SILS_AMT, and lines reads it back as STOC_QTY.
        row.insert(QStringLiteral("SILS_AMT"), book);
        row.insert(audit);
        db::insertRow(db, t, row);
    }
    // Everything is posted once, after all rows are written.
    return post(db, keyOf(key), QStringLiteral("INS"), division);
}

QList<QVariantHash> pickerItems(db::Database& db, const lineitems::PickerFilter& filter, const QString& strgCode,
                                const QString& date)
{
    QVariantHash params{{QStringLiteral("ITEM_CODE"), filter.itemCode},
                        {QStringLiteral("ITEM_NAME"), filter.itemName},
                        {QStringLiteral("STOC_YYMM"), monthOf(date)},
                        {kStrg, strgCode.trimmed()}};
    // Only items with SOOBUL_YN 'Y' are offered. A missing ledger row counts as zero stock and
    // zero issues, so such items are left out.
    QString sql = QStringLiteral(
        "SELECT B.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, %1, B.SOOBUL_YN, "
        "COALESCE(L.STOC_QTY, 0) STOC_QTY, COALESCE(L.CURR_DELI_QTY, 0) CURR_DELI_QTY FROM OX010MS B "
        "LEFT JOIN OZ010MS L ON L.STOC_YYMM = :STOC_YYMM AND L.STRG_CODE = :STRG_CODE AND L.ITEM_CODE = B.ITEM_CODE "
        "WHERE B.SOOBUL_YN = 'Y' AND (COALESCE(L.STOC_QTY, 0) > 0 OR COALESCE(L.CURR_DELI_QTY, 0) > 0) AND ")
                      .arg(kUnit)
        + PrefixMatch(QStringLiteral("B.ITEM_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("B.ITEM_NAME"));
    // The index condition and its parameter are added only when the filter has an index text.
    if (!filter.itemIndex.isEmpty()) {
        sql += QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("B.ITEM_INDEX"));
        params.insert(QStringLiteral("ITEM_INDEX"), filter.itemIndex);
    }
    // PrefixCondition returns a condition to append and adds its own parameter to params.
    sql += itemclass::PrefixCondition(QStringLiteral("B.DIVIDE_CODE"), filter.divideCode, params);
    sql += QStringLiteral(" ORDER BY B.ITEM_NAME, B.ITEM_CODE");
    return lineitems::rows(db, sql, params);
}

QList<QVariantHash> stockItems(db::Database& db, const QString& yymm, const QString& strgCode, const QString& divideCode)
{
    QVariantHash params{{QStringLiteral("STOC_YYMM"), yymm}, {kStrg, strgCode.trimmed()}};
    // Unlike pickerItems, this uses an inner join and no quantity test, so every ledger row of the
    // month is listed, including rows with zero quantities.
    QString sql = QStringLiteral(
        "SELECT A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, %1, B.SOOBUL_YN, A.STOC_QTY, A.CURR_DELI_QTY "
        "FROM OZ010MS A JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
        "WHERE A.STOC_YYMM = :STOC_YYMM AND A.STRG_CODE = :STRG_CODE").arg(kUnit);
    sql += itemclass::PrefixCondition(QStringLiteral("B.DIVIDE_CODE"), divideCode, params);
    sql += QStringLiteral(" ORDER BY B.ITEM_NAME, A.ITEM_CODE");
    return lineitems::rows(db, sql, params);
}

} // namespace stocktaking
