/*
 * Builds and runs the SQL for returns to vendors, with headers in OD030MS and lines in OD030DT
 * keyed by RETU_DATE, C_CODE and RETU_NUM. keyOf cuts any hash down to that key for the line,
 * header and delete statements. filter adds the optional vendor, warehouse and number conditions
 * to both the return list and the return statement. Line rewrites renumber RETU_SEQ from 1,
 * numbering locks the vendor's VA050MS rows before reading the highest number, and post passes the
 * key to a database procedure.
 */
#include "issues/sql/VendorReturns.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "database/tables/Table.h"
#include "framework/support/LineItems.h"

namespace vendorreturns {

namespace {

// Key shared by OD030MS and OD030DT; openList also passes it to OpenDataSet as the list's key.
const QStringList kKey{QStringLiteral("RETU_DATE"), QStringLiteral("C_CODE"), QStringLiteral("RETU_NUM")};

// Every key column is inserted even when absent, as an invalid QVariant, so the three parameters
// are always bound.
QVariantHash keyOf(const QVariantHash& values)
{
    QVariantHash key;
    for (const QString& c : kKey)
        key.insert(c, values.value(c));
    return key;
}

// The CASE carries no column alias, so each user appends its own. openSheetLines replaces its WHEN
// text by exact string match, so changing the names here would silently keep the long names on the
// statement.
const QString kKindName = QStringLiteral("CASE A.RETU_GUBUN WHEN '1' THEN '교환반품' WHEN '2' THEN '반    품' END");

// Optional exact filters of the returns' header (alias H or A).
void filter(QString& sql, QVariantHash& params, const QVariantHash& search, const QString& alias)
{
    // Blank or all-space values add no condition. RETU_NUM is bound as an int through toInt, so "
    // 12 " trims to "12" and binds 12, while non-numeric text binds 0.
    for (const QString& c : {QStringLiteral("C_CODE"), QStringLiteral("STRG_CODE"), QStringLiteral("RETU_NUM")}) {
        const QString v = search.value(c).toString().trimmed();
        if (v.isEmpty())
            continue;
        // The alias prefixes the column, but the parameter keeps the bare column name. For
        // example, alias H with C_CODE appends " AND H.C_CODE = :C_CODE".
        sql += QStringLiteral(" AND %1.%2 = :%2").arg(alias, c);
        params.insert(c, c == QLatin1String("RETU_NUM") ? QVariant(v.toInt()) : QVariant(v));
    }
}

} // namespace

// Plain-text counterpart of kKindName; an unknown code gives an empty string.
QString kindName(const QString& code)
{
    if (code == Exchange)
        return QStringLiteral("교환반품");
    if (code == Return)
        return QStringLiteral("반    품");
    return {};
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    QString sql = QStringLiteral("SELECT A.RETU_DATE, A.C_CODE, ") + reference::decodeVendor(QStringLiteral("C_CODE"), QStringLiteral("C_CODE_NM"))
        + QStringLiteral(", A.RETU_NUM, A.STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"))
        + QStringLiteral(", A.RETU_REAS, A.PLAN_DATE FROM OD030MS A WHERE A.RETU_DATE BETWEEN :RETU_DATE_S AND :RETU_DATE_E");
    QVariantHash params{{QStringLiteral("RETU_DATE_S"), search.value(QStringLiteral("RETU_DATE_S"))},
                        {QStringLiteral("RETU_DATE_E"), search.value(QStringLiteral("RETU_DATE_E"))}};
    // RETU_NUM is removed before filtering, so the list is narrowed by vendor and warehouse only,
    // even when the same search hash carries a return number for the statement.
    QVariantHash headerSearch = search;
    headerSearch.remove(QStringLiteral("RETU_NUM"));
    filter(sql, params, headerSearch, QStringLiteral("A"));
    sql += QStringLiteral(" ORDER BY A.RETU_DATE, A.C_CODE, A.RETU_NUM");
    OpenDataSet(cds, db, sql, params, kKey);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    // ITEM_STANDARD, the amounts and the kind are read from the line as stored. Only ITEM_NAME and
    // the unit name come from the item master, and the LEFT JOIN keeps lines whose item is gone.
    const QString sql = QStringLiteral(
        "SELECT A.RETU_SEQ, A.ITEM_CODE, B.ITEM_NAME, A.ITEM_STANDARD, A.QTY, A.COST_AMT, A.AMT, A.TAX_AMT, A.REMARK, "
        "A.RETU_GUBUN, ") + kKindName + QStringLiteral(" RETU_GUBUN_NM, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM "
        "FROM OD030DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
        "WHERE A.RETU_DATE = :RETU_DATE AND A.C_CODE = :C_CODE AND A.RETU_NUM = :RETU_NUM ORDER BY A.RETU_SEQ");
    // keyOf limits the parameters to the three key columns.
    return lineitems::rows(db, sql, keyOf(key));
}

int nextNumber(db::Database& db, const QString& retuDate, const QString& cCode)
{
    // Locking the vendor's VA050MS row makes concurrent saves for the same vendor wait on each
    // other, so they cannot draw the same RETU_NUM while the caller's transaction holds the lock.
    LockRows(db, QStringLiteral("VA050MS"), {{QStringLiteral("C_CODE"), cCode}});
    // The number is counted separately for each return date and vendor.
    return NextNumber(db, QStringLiteral("OD030MS"), QStringLiteral("RETU_NUM"),
                      {{QStringLiteral("RETU_DATE"), retuDate}, {QStringLiteral("C_CODE"), cCode}});
}

// The rewrite is delete-then-insert: all lines under the key are removed, and newLines is written
// with RETU_SEQ 1..n in list order. An empty list leaves the return with no lines.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    const QVariantHash key = keyOf(header);
    deleteLines(db, key);
    const db::Table& table = db::table(QStringLiteral("OD030DT"));
    const QVariantHash audit = AuditValues(db);
    int seq = 0;
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        row.insert(audit);
        // Only these eight columns are copied from each line; a column missing from a line is
        // passed as an invalid QVariant.
        for (const QString& c : {QStringLiteral("ITEM_CODE"), QStringLiteral("ITEM_STANDARD"), QStringLiteral("QTY"),
                                 QStringLiteral("COST_AMT"), QStringLiteral("AMT"), QStringLiteral("TAX_AMT"),
                                 QStringLiteral("REMARK"), QStringLiteral("RETU_GUBUN")})
            row.insert(c, line.value(c));
        row.insert(QStringLiteral("RETU_SEQ"), ++seq);
        db::insertRow(db, table, row);
    }
}

void deleteLines(db::Database& db, const QVariantHash& key)
{
    // keyOf makes sure the delete is always limited by all three key columns.
    db::deleteRows(db, db::table(QStringLiteral("OD030DT")), keyOf(key));
}

QString post(db::Database& db, const QVariantHash& key, const QString& flag)
{
    // Only C_CODE is trimmed; the date and number are passed as their string forms. The
    // procedure's returned text goes back to the caller unchanged.
    return db::procedures::postVendorReturn(db, key.value(QStringLiteral("RETU_DATE")).toString(),
                                            key.value(QStringLiteral("C_CODE")).toString().trimmed(),
                                            key.value(QStringLiteral("RETU_NUM")).toString(), flag);
}

QVariantHash sheetHeader(db::Database& db, const QVariantHash& key)
{
    // When no return matches the key, rows is empty and value(0) yields an empty hash.
    return lineitems::rows(db,
                           QStringLiteral("SELECT A.RETU_DATE, A.C_CODE, ")
                               + reference::decodeVendor(QStringLiteral("C_CODE"), QStringLiteral("C_NAME"))
                               + QStringLiteral(", A.STRG_CODE, ")
                               + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_NAME"))
                               + QStringLiteral(", A.PLAN_DATE FROM OD030MS A WHERE A.RETU_DATE = :RETU_DATE "
                                                "AND A.C_CODE = :C_CODE AND A.RETU_NUM = :RETU_NUM"),
                           keyOf(key))
        .value(0);
}

void openSheetLines(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // RETU_KEY concatenates date, vendor and number with spaces, giving one value per return. The
    // kind names are swapped for shorter ones by replacing text inside a copy of kKindName.
    // TOT_AMT counts a NULL AMT or TAX_AMT as 0, so AMT 10000 with a NULL tax gives 10000.
    QString sql = QStringLiteral(
        "SELECT H.RETU_DATE || ' ' || H.C_CODE || ' ' || H.RETU_NUM RETU_KEY, ")
        + reference::decodeVendor(QStringLiteral("C_CODE"), QStringLiteral("C_NAME"), QStringLiteral("H"))
        + QStringLiteral(", B.ITEM_NAME, A.ITEM_STANDARD, A.QTY, "
                         "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) UNIT_NAME, "
                         "A.COST_AMT, A.AMT, A.REMARK, A.RETU_GUBUN, ")
        + QString(kKindName).replace(QStringLiteral("WHEN '1' THEN '교환반품' WHEN '2' THEN '반    품'"),
                                     QStringLiteral("WHEN '1' THEN '교환' WHEN '2' THEN '반품'"))
        + QStringLiteral(" RETU_GUBUN_NM, A.TAX_AMT, (COALESCE(A.AMT, 0) + COALESCE(A.TAX_AMT, 0)) TOT_AMT "
                         "FROM OD030MS H JOIN OD030DT A ON A.RETU_DATE = H.RETU_DATE AND A.C_CODE = H.C_CODE "
                         "AND A.RETU_NUM = H.RETU_NUM LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE H.RETU_DATE BETWEEN :RETU_DATE_S AND :RETU_DATE_E");
    QVariantHash params{{QStringLiteral("RETU_DATE_S"), search.value(QStringLiteral("RETU_DATE_S"))},
                        {QStringLiteral("RETU_DATE_E"), search.value(QStringLiteral("RETU_DATE_E"))}};
    // Unlike openList, the full search goes to filter, RETU_NUM included, so a single return can
    // be printed by giving its vendor and number.
    filter(sql, params, search, QStringLiteral("H"));
    // Lines are grouped by return in key order and then by RETU_SEQ within each return.
    sql += QStringLiteral(" ORDER BY H.RETU_DATE, H.C_CODE, H.RETU_NUM, A.RETU_SEQ");
    OpenDataSet(cds, db, sql, params);
}

} // namespace vendorreturns
