/*
 * Reads and writes receiving documents: OC010MS headers keyed by INSP_DATE, C_CODE and INSP_NUM,
 * and their OC010DT lines. It also builds the lookups and lists the entry screen shows. Every
 * write to lines keeps the received quantity (PUT_QTY) of the OB010DT order lines in step through
 * carryToOrders. replaceLines gives back the old lines' quantities, inserts the new lines and then
 * adds theirs; deleteLines only gives back. Receiving against an order locks that order's row
 * until the caller's transaction ends. nextNumber locks the vendor's row so that numbering is
 * serialised per vendor.
 */
#include "receiving/sql/Receipts.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "framework/support/LineItems.h"
#include "numeric/Rounding.h"

#include <cmath>

namespace receipts {

namespace {

// The receipt key columns, handed to OpenDataSet as the list's key; kKeyCondition binds the same
// three names.
const QStringList kKey{QStringLiteral("INSP_DATE"), QStringLiteral("C_CODE"), QStringLiteral("INSP_NUM")};
const QString kKeyCondition = QStringLiteral("INSP_DATE = :INSP_DATE AND C_CODE = :C_CODE AND INSP_NUM = :INSP_NUM");

// Normalises a key for binding: the date as text, the vendor code trimmed, and the number as an
// int, so a padded C_CODE or a textual "7" still matches the stored row. A missing INSP_NUM
// becomes 0.
QVariantHash keyOf(const QVariantHash& values)
{
    return {{QStringLiteral("INSP_DATE"), values.value(QStringLiteral("INSP_DATE")).toString()},
            {QStringLiteral("C_CODE"), values.value(QStringLiteral("C_CODE")).toString().trimmed()},
            {QStringLiteral("INSP_NUM"), values.value(QStringLiteral("INSP_NUM")).toInt()}};
}

QString unitName(const QString& column)
{
    // The column is pasted in as SQL text, so it must be a column expression of the outer query;
    // the scalar subquery yields NULL when the unit code has no name under head Z0025.
    return QStringLiteral("(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = ") + column + QLatin1Char(')');
}

// What is received against an order needs the order confirmed, as it is
// until this transaction ends: its row stays locked, so that a cancel of
// the confirmation waits and then finds the receipt.
void requireConfirmedOrders(db::Database& db, const QList<QVariantHash>& lines)
{
    // Distinct order numbers, because a receipt may have several lines against one order and each
    // order is checked and locked once.
    QStringList orders;
    for (const QVariantHash& line : lines) {
        const QString ordeNo = line.value(QStringLiteral("ORDE_NO")).toString().trimmed();
        if (!orders.contains(ordeNo))
            orders << ordeNo;
    }
    // Locking in sorted order means two transactions that touch overlapping orders take the locks
    // in the same sequence and cannot each wait on the other.
    orders.sort();
    for (const QString& ordeNo : std::as_const(orders)) {
        const auto order = LockedRow(db, QStringLiteral("OB010MS"), {{QStringLiteral("ORDE_NO"), ordeNo}}, {QStringLiteral("APPR_GUBUN")});
        // A vanished order or one whose APPR_GUBUN is no longer "2" aborts the whole save with a
        // user error naming the order number.
        if (!order || order->value(QStringLiteral("APPR_GUBUN")).toString().trimmed() != QLatin1String("2"))
            throw EUserExcept(ChangedElsewhereMessage(QStringLiteral("발주번호"), ordeNo));
    }
}

// Adds each stored line's purchase quantity to the order line it names,
// with the sign given (+1 received, -1 given back).
void carryToOrders(db::Database& db, const QVariantHash& key, int sign)
{
    // Reads the lines as stored now, so the caller must run this after inserting new lines and
    // before deleting old ones.
    const QList<QVariantHash> stored = lineitems::rows(
        db, QStringLiteral("SELECT ORDE_NO, ORDE_SEQ, COALESCE(ORDE_QTY, 0) ORDE_QTY FROM OC010DT WHERE ORDE_NO IS NOT NULL AND ")
                + kKeyCondition + QStringLiteral(" ORDER BY INSP_SEQ"),
        keyOf(key));
    // Only receiving (+1) demands confirmed, locked orders; giving back (-1) updates whatever
    // orders the lines name.
    if (sign > 0)
        requireConfirmedOrders(db, stored);
    for (const QVariantHash& line : stored) {
        // For example, a stored line with ORDE_QTY 2.5 and sign -1 binds -2.5 (rounded by
        // roundScale at scale 5), lowering that order line's PUT_QTY by 2.5; a NULL PUT_QTY counts
        // as 0.
        db::Query(db, QStringLiteral("UPDATE OB010DT SET PUT_QTY = COALESCE(PUT_QTY, 0) + :QTY "
                                     "WHERE ORDE_NO = :ORDE_NO AND ORDE_SEQ = :ORDE_SEQ"))
            .bind(QStringLiteral("QTY"), numeric::roundScale(sign * line.value(QStringLiteral("ORDE_QTY")).toDouble(), 5))
            .bind(QStringLiteral("ORDE_NO"), line.value(QStringLiteral("ORDE_NO")).toString().trimmed())
            .bind(QStringLiteral("ORDE_SEQ"), line.value(QStringLiteral("ORDE_SEQ")).toInt())
            .exec();
    }
}

// PUT_GUBUN is derived rather than stored: 'Y' once PUT_DATE is set. An empty or NULL :PUT_GUBUN
// makes the COALESCE test true and so turns that filter off.
QString listSql()
{
    return QStringLiteral("SELECT A.INSP_DATE, A.C_CODE, ") + reference::decodeVendor()
        + QStringLiteral(", A.INSP_NUM, A.INSP_NO, A.STRG_CODE, ") + reference::decodeWarehouse()
        + QStringLiteral(", A.INSP_EMP_NO, ") + reference::decodeEmployee(QStringLiteral("INSP_EMP_NO"), QStringLiteral("INSP_EMP_NO_NM"))
        + QStringLiteral(", A.INSP_NAME, A.PUT_DATE, A.PUT_EMP_NO, ")
        + reference::decodeEmployee(QStringLiteral("PUT_EMP_NO"), QStringLiteral("PUT_EMP_NO_NM"))
        + QStringLiteral(", A.PUT_AMT, A.TAX_AMT, A.SUM_AMT, A.STRG_GUBUN, "
                         "CASE WHEN A.PUT_DATE IS NULL THEN 'N' ELSE 'Y' END PUT_GUBUN "
                         "FROM OC010MS A WHERE A.INSP_DATE BETWEEN :INSP_DATE_S AND :INSP_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.INSP_NO"))
        + QStringLiteral(" AND (COALESCE(:PUT_GUBUN, '') = '' OR (CASE WHEN A.PUT_DATE IS NULL THEN 'N' ELSE 'Y' END) = :PUT_GUBUN)"
                         " ORDER BY A.INSP_DATE, A.C_CODE, A.INSP_NUM");
}

// Every search value is bound as trimmed text; a missing one binds "", which the PUT_GUBUN test
// treats as no filter.
QVariantHash listParams(const QVariantHash& search)
{
    QVariantHash params;
    for (const char* name : {"INSP_DATE_S", "INSP_DATE_E", "C_CODE", "INSP_NO", "PUT_GUBUN"}) {
        const QString key = QString::fromLatin1(name);
        params.insert(key, search.value(key).toString().trimmed());
    }
    return params;
}

} // namespace

// Accepts either a stored code or the displayed text: "1" and "1: 과  세" both give Taxable, and
// anything not starting with 1 or 2 gives "".
QString taxText(const QString& code)
{
    if (code.startsWith(QLatin1Char('1')))
        return Taxable;
    if (code.startsWith(QLatin1Char('2')))
        return TaxFree;
    return QString();
}

double vatOf(double amount, const QString& taxClass)
{
    // For example, 12345 with class "1" gives 1234.5, which is truncated to 1234; a zero or
    // negative amount, or class "2", gives 0.
    if (amount <= 0 || !taxClass.trimmed().startsWith(QLatin1Char('1')))
        return 0;
    return std::trunc(numeric::roundScale(amount * 0.1, 5));
}

reference::Lookup itemLookup()
{
    // Only items with USE_YN 'Y'; the second statement narrows by item-name prefix through
    // :NAME_CODE, and the headings follow the select's column order.
    const QString base = QStringLiteral("SELECT A.ITEM_CODE, A.ITEM_NAME, A.ITEM_STANDARD1, ") + unitName(QStringLiteral("A.GUMAE_UNIT"))
        + QStringLiteral(" GUMAE_UNIT_NM, ") + unitName(QStringLiteral("A.SOOBUL_UNIT"))
        + QStringLiteral(" SOOBUL_UNIT_NM, A.CHANGE_QTY, A.SOOBUL_YN FROM OX010MS A WHERE A.USE_YN = 'Y'");
    return {base + QStringLiteral(" ORDER BY A.ITEM_NAME"),
            base + QStringLiteral(" AND A.ITEM_NAME LIKE :NAME_CODE || '%' ORDER BY A.ITEM_NAME"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("규    격"), QStringLiteral("발주단위"),
             QStringLiteral("수불단위"), QStringLiteral("환산수량"), QStringLiteral("수불관리여부")}};
}

reference::Lookup warehouseLookup()
{
    // Warehouses whose BUSI_GUBUN is a detail of common code O0002 flagged ITEM2 'Y'; the blank
    // detail is excluded.
    const QString base = QStringLiteral(
        "SELECT STRG_CODE, STRG_NAME, BUSI_GUBUN FROM OX060MS WHERE BUSI_GUBUN IN "
        "(SELECT DETAIL FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y')");
    return {base + QStringLiteral(" ORDER BY STRG_CODE"),
            base + QStringLiteral(" AND STRG_CODE LIKE :STRG_CODE || '%' ORDER BY STRG_CODE"),
            {QStringLiteral("창고코드"), QStringLiteral("창 고 명"), QStringLiteral("구분")}};
}

QString outletMark(db::Database& db, const QString& strgCode)
{
    const QString kind = db::scalar(db, QStringLiteral("SELECT BUSI_GUBUN FROM OX060MS WHERE STRG_CODE = :STRG_CODE"),
                                    {{QStringLiteral("STRG_CODE"), strgCode.trimmed()}})
                             .toString()
                             .trimmed();
    // An unknown warehouse yields no value, hence "" after toString, and so "N".
    return kind == QLatin1String("03") ? QStringLiteral("Y") : QStringLiteral("N");
}

QList<QVariantHash> receiptRows(db::Database& db, const QVariantHash& search)
{
    return lineitems::rows(db, listSql(), listParams(search));
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The same statement and parameters as receiptRows, opened into the dataset with the receipt
    // key columns as its key.
    OpenDataSet(cds, db, listSql(), listParams(search), kKey);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    // The LEFT JOIN keeps a line whose item has left OX010MS, with NULL item columns. The replace
    // turns kKeyCondition into "A.INSP_DATE = … AND A.C_CODE = … AND A.INSP_NUM = …" once the
    // leading "A." is added.
    const QString sql = QStringLiteral("SELECT A.INSP_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, A.ORDE_QTY, A.NORM_QTY, "
                                       "A.BAD_QTY, ")
        + unitName(QStringLiteral("B.GUMAE_UNIT")) + QStringLiteral(" GUMAE_UNIT_NM, A.INSP_STAT, ")
        + QStringLiteral("(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'O0003' AND DETAIL = A.INSP_STAT) INSP_STAT_NM, A.PUT_QTY, ")
        + unitName(QStringLiteral("B.SOOBUL_UNIT"))
        + QStringLiteral(" SOOBUL_UNIT_NM, A.COST_AMT, A.AMT, A.TAX_AMT, A.REMARK, "
                         "CASE A.TAX_GUBUN WHEN '1' THEN '") + Taxable + QStringLiteral("' WHEN '2' THEN '") + TaxFree
        + QStringLiteral("' ELSE NULL END TAX_GUBUN, A.ORDE_NO, A.ORDE_SEQ, B.CHANGE_QTY, B.SOOBUL_YN "
                         "FROM OC010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE WHERE A.")
        + QString(kKeyCondition).replace(QStringLiteral(" AND "), QStringLiteral(" AND A.")) + QStringLiteral(" ORDER BY A.INSP_SEQ");
    return lineitems::rows(db, sql, keyOf(key));
}

QString confirmationDate(db::Database& db, const QVariantHash& key)
{
    // A receipt that no longer exists gives a null value, hence "", the same as an unconfirmed
    // one.
    return db::scalar(db, QStringLiteral("SELECT PUT_DATE FROM OC010MS WHERE ") + kKeyCondition, keyOf(key)).toString().trimmed();
}

double lastCost(db::Database& db, const QString& itemCode)
{
    return db::scalar(db, QStringLiteral("SELECT COALESCE(COST_AMT, 0) FROM OC010DT WHERE ITEM_CODE = :ITEM_CODE "
                                         "ORDER BY INSP_NO DESC, INSP_SEQ DESC LIMIT 1"),
                      {{QStringLiteral("ITEM_CODE"), itemCode.trimmed()}})
        .toDouble();
}

int nextNumber(db::Database& db, const QString& inspDate, const QString& cCode)
{
    // The vendor's VA050MS row is locked first, so a second saver for the same vendor waits until
    // the first commits and then sees its number.
    LockRows(db, QStringLiteral("VA050MS"), {{QStringLiteral("C_CODE"), cCode}});
    return NextNumber(db, QStringLiteral("OC010MS"), QStringLiteral("INSP_NUM"),
                      {{QStringLiteral("INSP_DATE"), inspDate}, {QStringLiteral("C_CODE"), cCode}});
}

void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    const QVariantHash key = keyOf(header);
    // INSP_NO is taken from the stored header, so the header must already be saved in this
    // transaction.
    const QString inspNo =
        db::scalar(db, QStringLiteral("SELECT INSP_NO FROM OC010MS WHERE ") + kKeyCondition, key).toString().trimmed();
    // Gives back the old lines' quantities to their orders before removing them.
    deleteLines(db, key);
    const db::Table& table = db::table(QStringLiteral("OC010DT"));
    const QVariantHash audit = AuditValues(db);
    int seq = 0;
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        row.insert(audit);
        for (const char* c : {"ITEM_CODE", "ORDE_QTY", "NORM_QTY", "BAD_QTY", "INSP_STAT", "PUT_QTY", "COST_AMT", "AMT",
                              "TAX_AMT", "REMARK"})
            row.insert(QString::fromLatin1(c), line.value(QString::fromLatin1(c)));
        // Sequence numbers restart at 1 on every save, in the order of newLines.
        row.insert(QStringLiteral("INSP_SEQ"), ++seq);
        row.insert(QStringLiteral("INSP_NO"), inspNo);
        // Keeps only the leading code, so both "1" and the displayed "1: 과  세" store "1".
        row.insert(QStringLiteral("TAX_GUBUN"), line.value(QStringLiteral("TAX_GUBUN")).toString().trimmed().left(1));
        const QString ordeNo = line.value(QStringLiteral("ORDE_NO")).toString().trimmed();
        row.insert(QStringLiteral("ORDE_NO"), ordeNo);
        // ORDE_SEQ is stored only when the line names an order, otherwise NULL.
        row.insert(QStringLiteral("ORDE_SEQ"), ordeNo.isEmpty() ? QVariant() : QVariant(line.value(QStringLiteral("ORDE_SEQ")).toInt()));
        db::insertRow(db, table, row);
    }
    // Runs after every new line is inserted, because carryToOrders reads the stored lines.
    carryToOrders(db, key, +1);
}

void deleteLines(db::Database& db, const QVariantHash& key)
{
    // Must come before the delete, since carryToOrders finds the quantities to give back in the
    // stored lines.
    carryToOrders(db, key, -1);
    db::deleteRows(db, db::table(QStringLiteral("OC010DT")), keyOf(key));
}

QList<QVariantHash> openOrderLines(db::Database& db, const QVariantHash& search)
{
    // Lists only lines of approved orders (APPR_GUBUN '2') that are not fully received, not ended
    // and not cancelled. The warehouse comes from the purchase request by PURC_NO, and the LEFT
    // JOIN leaves it NULL when there is no request.
    const QString sql = QStringLiteral("SELECT A.ORDE_DATE, A.C_CODE, ") + reference::decodeVendor()
        + QStringLiteral(", D.STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QString(), QStringLiteral("D"))
        + QStringLiteral(", A.ORDE_NUM, A.ORDE_NO, B.ORDE_SEQ, B.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, B.TAX_GUBUN, "
                         "B.QTY, COALESCE(B.PUT_QTY, 0) PUT_QTY, ")
        + unitName(QStringLiteral("C.GUMAE_UNIT")) + QStringLiteral(" GUMAE_UNIT_NM, B.COST_AMT, B.AMT, C.CHANGE_QTY, ")
        + unitName(QStringLiteral("C.SOOBUL_UNIT"))
        + QStringLiteral(" SOOBUL_UNIT_NM, C.SOOBUL_YN "
                         "FROM OB010MS A JOIN OB010DT B ON B.ORDE_DATE = A.ORDE_DATE AND B.C_CODE = A.C_CODE "
                         "AND B.ORDE_NUM = A.ORDE_NUM LEFT JOIN OX010MS C ON C.ITEM_CODE = B.ITEM_CODE "
                         "LEFT JOIN OA010MS D ON D.PURC_NO = A.PURC_NO "
                         "WHERE A.ORDE_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ORDE_NO"))
        + QStringLiteral(" AND A.APPR_GUBUN = '2' AND COALESCE(B.PUT_QTY, 0) < B.QTY AND COALESCE(B.PUT_END, 'N') = 'N' "
                         "AND COALESCE(B.ORDE_CANCEL, 'N') = 'N' ORDER BY A.ORDE_DATE, A.C_CODE, A.ORDE_NUM, B.ORDE_SEQ");
    QVariantHash params;
    for (const char* name : {"ORDE_DATE_S", "ORDE_DATE_E", "C_CODE", "ORDE_NO"})
        params.insert(QString::fromLatin1(name), search.value(QString::fromLatin1(name)).toString().trimmed());
    return lineitems::rows(db, sql, params);
}

} // namespace receipts
