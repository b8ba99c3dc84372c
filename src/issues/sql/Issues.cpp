/*
 * SQL helpers for issue headers (OD010MS) and lines (OD010DT). Code-to-name tables serve both C++
 * lookups and SQL CASE expressions built from the same lists, so the two stay in step. The rest
 * are list and line queries, number allocation, line replacement and deletion, confirmation
 * updates, and the sheet's header and priced lines. An issue is identified by the three kKey
 * columns, and keyOf cuts any hash down to them.
 */
#include "issues/sql/Issues.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/LineItems.h"

namespace issues {

namespace {

// DELI_DATE, STRG_CODE and DELI_NUM together identify one issue.
const QStringList kKey{QStringLiteral("DELI_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("DELI_NUM")};

// Copies only the key columns; a column that values lacks becomes an invalid QVariant.
QVariantHash keyOf(const QVariantHash& values)
{
    QVariantHash key;
    for (const QString& c : kKey)
        key.insert(c, values.value(c));
    return key;
}

const QList<QPair<QString, QString>> kStatuses{{Cancelled, QStringLiteral("확정취소")},
                                               {Confirmed, QStringLiteral("확    정")},
                                               {Pending, QStringLiteral("미 확 정")}};
// Kind "3" has a name but no named constant.
const QList<QPair<QString, QString>> kKinds{{Normal, QStringLiteral("정상출고")},
                                            {OfTransfer, QStringLiteral("이동불출")},
                                            {QStringLiteral("3"), QStringLiteral("불출반입")},
                                            {Disposal, QStringLiteral("폐    기")},
                                            {Loss, QStringLiteral("손 망 실")}};

// Searches the list in order; an unknown code gives an empty string.
QString nameOf(const QList<QPair<QString, QString>>& names, const QString& code)
{
    for (const auto& [c, n] : names) {
        if (c == code)
            return n;
    }
    return {};
}

// With {("1","A"),("2","B")}, column A.X and alias N, this gives "CASE A.X WHEN '1' THEN 'A' WHEN
// '2' THEN 'B' END N"; codes not listed yield NULL.
QString caseOf(const QList<QPair<QString, QString>>& names, const QString& column, const QString& alias)
{
    QString sql = QStringLiteral("CASE ") + column;
    for (const auto& [c, n] : names)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(c, n);
    return sql + QStringLiteral(" END ") + alias;
}

} // namespace

QString statusName(const QString& code)
{
    return nameOf(kStatuses, code);
}

QString kindName(const QString& code)
{
    return nameOf(kKinds, code);
}

QString statusNameSql(const QString& column, const QString& alias)
{
    return caseOf(kStatuses, column, alias);
}

QString kindNameSql(const QString& column, const QString& alias)
{
    return caseOf(kKinds, column, alias);
}

reference::Lookup warehouseLookup()
{
    return reference::warehouse();
}

reference::Lookup itemLookup()
{
    // Items are looked up with the SOOBUL_UNIT unit.
    return lineitems::itemLookup(QStringLiteral("SOOBUL_UNIT"));
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search, const QStringList& kinds)
{
    QString sql = QStringLiteral("SELECT A.DELI_DATE, A.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"))
        + QStringLiteral(", A.DELI_NUM, A.DELI_NO, A.DELI_GUBUN, ") + kindNameSql(QStringLiteral("A.DELI_GUBUN"), QStringLiteral("DELI_GUBUN_NM"))
        + QStringLiteral(", A.APPR_GUBUN, ") + statusNameSql(QStringLiteral("A.APPR_GUBUN"), QStringLiteral("APPR_GUBUN_NM"))
        + QStringLiteral(", A.APPR_DATE, A.APPR_EMP_NO, A.INSP_NO FROM OD010MS A "
                         "WHERE A.DELI_DATE BETWEEN :DELI_DATE_S AND :DELI_DATE_E");
    QVariantHash params{{QStringLiteral("DELI_DATE_S"), search.value(QStringLiteral("DELI_DATE_S"))},
                        {QStringLiteral("DELI_DATE_E"), search.value(QStringLiteral("DELI_DATE_E"))}};
    // A blank or whitespace-only STRG_CODE adds no warehouse filter.
    const QString strg = search.value(QStringLiteral("STRG_CODE")).toString().trimmed();
    if (!strg.isEmpty()) {
        sql += QStringLiteral(" AND A.STRG_CODE = :STRG_CODE");
        params.insert(QStringLiteral("STRG_CODE"), strg);
    }
    // Each kind gets its own placeholder: {"1","2"} gives "IN (:K0, :K1)" with K0="1" and K1="2".
    if (!kinds.isEmpty()) {
        QStringList names;
        for (int i = 0; i < kinds.size(); ++i) {
            names << QStringLiteral(":K%1").arg(i);
            params.insert(QStringLiteral("K%1").arg(i), kinds.at(i));
        }
        sql += QStringLiteral(" AND A.DELI_GUBUN IN (%1)").arg(names.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" ORDER BY A.DELI_DATE, A.STRG_CODE, A.DELI_NUM");
    // kKey is passed to OpenDataSet as the key columns of the opened set.
    OpenDataSet(cds, db, sql, params, kKey);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    const QString sql = QStringLiteral(
        "SELECT A.DELI_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, A.QTY, A.REMARK, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM, ")
        + stock::currentQtySql(QStringLiteral("A.STRG_CODE"), QStringLiteral("A.ITEM_CODE"))
        + QStringLiteral(" STOCK_QTY FROM OD010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE A.DELI_DATE = :DELI_DATE AND A.STRG_CODE = :STRG_CODE AND A.DELI_NUM = :DELI_NUM "
                         "ORDER BY A.DELI_SEQ");
    // keyOf drops every other entry of key before binding.
    return lineitems::rows(db, sql, keyOf(key));
}

int nextNumber(db::Database& db, const QString& deliDate, const QString& strgCode)
{
    // Locks the warehouse's OX060MS row before counting numbers, so two saves for one warehouse
    // take turns.
    LockRows(db, QStringLiteral("OX060MS"), {{QStringLiteral("STRG_CODE"), strgCode}});
    return NextNumber(db, QStringLiteral("OD010MS"), QStringLiteral("DELI_NUM"),
                      {{QStringLiteral("DELI_DATE"), deliDate}, {QStringLiteral("STRG_CODE"), strgCode}});
}

void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    const QVariantHash key = keyOf(header);
    // Old lines are deleted and new ones inserted, so DELI_SEQ restarts at 1: three lines become
    // 1, 2 and 3 whatever they were before. An empty list leaves the issue with no lines.
    deleteLines(db, key);
    const db::Table& table = db::table(QStringLiteral("OD010DT"));
    const QVariantHash audit = AuditValues(db);
    int seq = 0;
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        row.insert(audit);
        for (const QString& c : {QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"), QStringLiteral("REMARK")})
            row.insert(c, line.value(c));
        row.insert(QStringLiteral("DELI_SEQ"), ++seq);
        db::insertRow(db, table, row);
    }
}

void deleteLines(db::Database& db, const QVariantHash& key)
{
    db::deleteRows(db, db::table(QStringLiteral("OD010DT")), keyOf(key));
}

QString warehouseKind(db::Database& db, const QString& strgCode)
{
    // The result is trimmed before it is returned.
    return db::scalar(db, QStringLiteral("SELECT BUSI_GUBUN FROM OX060MS WHERE STRG_CODE = :STRG_CODE"),
                      {{QStringLiteral("STRG_CODE"), strgCode}})
        .toString()
        .trimmed();
}

QList<QVariantHash> stockCountItems(db::Database& db, const QString& silsDate, const QString& strgCode)
{
    return lineitems::rows(
        db,
        QStringLiteral("SELECT A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, "
                       "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM "
                       "FROM OZ020MS A JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE WHERE A.SILS_DATE = :SILS_DATE "
                       "AND A.STRG_CODE = :STRG_CODE AND A.SILS_GUBUN = '2' AND B.DIVIDE_CODE LIKE 'L%' ORDER BY B.ITEM_NAME"),
        {{QStringLiteral("SILS_DATE"), silsDate}, {QStringLiteral("STRG_CODE"), strgCode}});
}

QList<QVariantHash> confirmRows(db::Database& db, const QVariantHash& search)
{
    // Only kind '1' issues are listed; DELI_NO and APPR_GUBUN are matched as prefixes with their
    // search values.
    QString sql = QStringLiteral("SELECT A.DELI_DATE, A.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"))
        + QStringLiteral(", A.DELI_NUM, A.DELI_NO, A.APPR_GUBUN, ")
        + statusNameSql(QStringLiteral("A.APPR_GUBUN"), QStringLiteral("APPR_GUBUN_NM"))
        + QStringLiteral(", A.APPR_DATE, A.APPR_EMP_NO, ")
        + reference::decodeEmployee(QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_EMP_NO_NM"))
        + QStringLiteral(" FROM OD010MS A WHERE A.DELI_GUBUN IN ('1') AND A.DELI_DATE BETWEEN :DELI_DATE_S AND :DELI_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.DELI_NO")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.APPR_GUBUN"));
    QVariantHash params{{QStringLiteral("DELI_DATE_S"), search.value(QStringLiteral("DELI_DATE_S"))},
                        {QStringLiteral("DELI_DATE_E"), search.value(QStringLiteral("DELI_DATE_E"))},
                        {QStringLiteral("DELI_NO"), search.value(QStringLiteral("DELI_NO"))},
                        {QStringLiteral("APPR_GUBUN"), search.value(QStringLiteral("APPR_GUBUN"))}};
    const QString strg = search.value(QStringLiteral("STRG_CODE")).toString().trimmed();
    if (!strg.isEmpty()) {
        sql += QStringLiteral(" AND A.STRG_CODE = :STRG_CODE");
        params.insert(QStringLiteral("STRG_CODE"), strg);
    }
    sql += QStringLiteral(" ORDER BY A.DELI_DATE, A.STRG_CODE, A.DELI_NUM");
    return lineitems::rows(db, sql, params);
}

void setConfirmation(db::Database& db, const QString& deliNo, const QString& status, const QString& empNo,
                     const QString& apprDate)
{
    // Updates by DELI_NO; an empty apprDate is stored as NULL.
    db::Query(db, QStringLiteral("UPDATE OD010MS SET APPR_GUBUN = :APPR_GUBUN, APPR_EMP_NO = :APPR_EMP_NO, "
                                 "APPR_DATE = :APPR_DATE WHERE DELI_NO = :DELI_NO"))
        .bind(QStringLiteral("APPR_GUBUN"), status)
        .bind(QStringLiteral("APPR_EMP_NO"), empNo)
        .bind(QStringLiteral("APPR_DATE"), apprDate.isEmpty() ? QVariant() : QVariant(apprDate))
        .bind(QStringLiteral("DELI_NO"), deliNo)
        .exec();
}

QVariantHash sheetHeader(db::Database& db, const QString& deliNo)
{
    const QList<QVariantHash> found = lineitems::rows(
        db,
        QStringLiteral("SELECT A.DELI_NO, A.DELI_DATE, A.STRG_CODE, ")
            + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_NAME"))
            + QStringLiteral(", A.APPR_DATE FROM OD010MS A WHERE A.DELI_NO = :DELI_NO"),
        {{QStringLiteral("DELI_NO"), deliNo}});
    // QList::value gives an empty hash when no row matches.
    return found.value(0);
}

void openSheetLines(TClientDataSet& cds, db::Database& db, const QString& deliNo)
{
    // The cost expression is priced on the header's APPR_DATE and used twice: as COST and inside
    // AMT. With QTY 2.5 and cost 1234, AMT is ROUND(3085, 0), which is 3085.
    const QString cost = stock::unitCostOnDaySql(QStringLiteral("A.ITEM_CODE"), QStringLiteral("H.APPR_DATE"));
    const QString sql = QStringLiteral(
        "SELECT A.DELI_SEQ, B.ITEM_NAME, B.ITEM_STANDARD1, A.QTY, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) UNIT_NAME, ")
        + cost + QStringLiteral(" COST, ROUND(A.QTY * ") + cost
        + QStringLiteral(", 0) AMT FROM OD010MS H JOIN OD010DT A ON A.DELI_DATE = H.DELI_DATE AND A.STRG_CODE = H.STRG_CODE "
                         "AND A.DELI_NUM = H.DELI_NUM LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE H.DELI_NO = :DELI_NO ORDER BY A.DELI_SEQ");
    // No key columns are passed for the sheet's data set.
    OpenDataSet(cds, db, sql, {{QStringLiteral("DELI_NO"), deliNo}});
}

} // namespace issues
