/*
 * Reads and writes purchase requests: OA010MS headers and their OA010DT lines. Each request is
 * found by three columns, PURC_DATE, STRG_CODE and PURC_NUM. keyOf takes those three from any
 * value hash, and kKeyCondition matches them through bind names of the same spelling, so a header,
 * a list row or a key hash can be passed directly. Every function builds its SQL text here and
 * hands parameters and execution to the shared database helpers. replaceLines and nextNumber
 * expect to run inside the caller's saving transaction.
 */
#include "requests/sql/Requests.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/LineItems.h"
#include "requests/sql/RequestStatus.h"

namespace requests {

namespace {

// The columns that identify one request. openList passes them to the data set as its key fields,
// and keyOf uses them to bind kKeyCondition.
const QStringList kKey{QStringLiteral("PURC_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("PURC_NUM")};
// Written by the quotations: kept through an edit of the request.
const QStringList kQuotation{QStringLiteral("A_ESTI_CODE"), QStringLiteral("A_ESTI_NAME"), QStringLiteral("B_ESTI_NAME"),
                             QStringLiteral("C_ESTI_NAME"), QStringLiteral("A_COST_AMT"), QStringLiteral("B_COST_AMT"),
                             QStringLiteral("C_COST_AMT")};

// Copies only the key columns, so any other entries in `values` never reach a statement. A missing
// column goes in as an invalid QVariant.
QVariantHash keyOf(const QVariantHash& values)
{
    QVariantHash key;
    for (const QString& c : kKey)
        key.insert(c, values.value(c));
    return key;
}

// The bind names equal the column names, so the hash from keyOf binds without renaming.
const QString kKeyCondition = QStringLiteral("PURC_DATE = :PURC_DATE AND STRG_CODE = :STRG_CODE AND PURC_NUM = :PURC_NUM");

} // namespace

reference::Lookup warehouseLookup()
{
    // Lists only warehouses with USE_YN 'Y' whose BUSI_GUBUN is a detail of head O0002 flagged
    // ITEM2 'Y'. DEPT_NAME comes from a subquery and is null when the department code is not in
    // QA160MS.
    const QString base = QStringLiteral(
        "SELECT A.STRG_CODE, A.STRG_NAME, A.DEPT_CODE, "
        "(SELECT AFF_DEPT_NAME FROM QA160MS WHERE AFF_DEPT_CODE = A.DEPT_CODE) DEPT_NAME "
        "FROM OX060MS A WHERE A.USE_YN = 'Y' AND A.BUSI_GUBUN IN "
        "(SELECT DETAIL FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y')");
    // Returns the whole list, the list narrowed to codes beginning with the bound STRG_CODE, and
    // four column headings.
    return {base + QStringLiteral(" ORDER BY A.STRG_CODE"),
            base + QStringLiteral(" AND A.STRG_CODE LIKE :STRG_CODE || '%' ORDER BY A.STRG_CODE"),
            {QStringLiteral("창고코드"), QStringLiteral("창 고 명"), QStringLiteral("관할부서"), QStringLiteral("부 서 명")}};
}

reference::Lookup itemLookup()
{
    // Only the name of the item's unit column, GUMAE_UNIT, is chosen here.
    return lineitems::itemLookup(QStringLiteral("GUMAE_UNIT"));
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The date range is inclusive at both ends through BETWEEN. The warehouse and number filters
    // come from PrefixMatch over the bound STRG_CODE and PURC_NO. The warehouse, department and
    // status names are added as extra decoded columns.
    const QString sql = QStringLiteral("SELECT A.PURC_DATE, A.STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"), QStringLiteral("A"))
        + QStringLiteral(", A.PURC_NUM, A.PURC_NO, A.PLAN_DATE, A.CHAR_NAME, A.CHAR_TEL, A.REMARK, A.APPR_GUBUN, ")
        + requeststatus::decode(QStringLiteral("A.APPR_GUBUN"), QStringLiteral("APPR_GUBUN_NM"))
        + QStringLiteral(", A.DEPT_CODE, ") + reference::decodeDepartment(QStringLiteral("DEPT_CODE"), QStringLiteral("DEPT_CODE_NM"), QStringLiteral("A"))
        + QStringLiteral(" FROM OA010MS A WHERE A.PURC_DATE BETWEEN :PURC_DATE_S AND :PURC_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.STRG_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.PURC_NO"))
        + QStringLiteral(" ORDER BY A.PURC_DATE, A.STRG_CODE, A.PURC_NUM");
    // Each of the four parameters is taken from `search` by the same name; any other search entry
    // is ignored.
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("PURC_DATE_S"), search.value(QStringLiteral("PURC_DATE_S"))},
                 {QStringLiteral("PURC_DATE_E"), search.value(QStringLiteral("PURC_DATE_E"))},
                 {QStringLiteral("STRG_CODE"), search.value(QStringLiteral("STRG_CODE"))},
                 {QStringLiteral("PURC_NO"), search.value(QStringLiteral("PURC_NO"))}},
                kKey);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    // The replace qualifies every key column with alias A, because OX010MS is joined as well.
    // "PURC_DATE = :PURC_DATE AND STRG_CODE = …" becomes "A.PURC_DATE = :PURC_DATE AND A.STRG_CODE
    // = …", and the literal "A." before it covers the first column. The copy keeps the shared
    // constant unchanged. The LEFT JOIN keeps a line whose item is missing from OX010MS, with null
    // item names.
    const QString sql = QStringLiteral(
        "SELECT A.PURC_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.GUMAE_UNIT) GUMAE_UNIT_NM, "
        "A.QTY, A.NEED_QTY, A.C_CODE, (SELECT C_NAME FROM VA050MS WHERE C_CODE = A.C_CODE) C_CODE_NM, "
        "A.COST_AMT, A.ESTI_AMT, A.QTY * A.ESTI_AMT AMT, A.REMARK, A.ORDER_SET_YN, A.EMER_CHK, A.STOCK_QTY "
        "FROM OA010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE WHERE A.")
        + QString(kKeyCondition).replace(QStringLiteral(" AND "), QStringLiteral(" AND A.")) + QStringLiteral(" ORDER BY A.PURC_SEQ");
    // Only the three key values are bound, whatever else `key` holds.
    return lineitems::rows(db, sql, keyOf(key));
}

bool hasOrderedLine(db::Database& db, const QVariantHash& key)
{
    // Counts the request's lines already marked ORDER_SET_YN 'Y'. One such line is enough for
    // true.
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM OA010DT WHERE ") + kKeyCondition + QStringLiteral(" AND ORDER_SET_YN = 'Y'"),
                      keyOf(key))
               .toInt()
        > 0;
}

QList<QVariantHash> recentPrices(db::Database& db, const QString& itemCode)
{
    // The order is by receiving number and sequence, not by INSP_DATE, and at most five rows come
    // back.
    return lineitems::rows(db,
                           QStringLiteral("SELECT A.INSP_DATE, A.C_CODE, B.C_NAME, A.COST_AMT FROM OC010DT A "
                                          "LEFT JOIN VA050MS B ON B.C_CODE = A.C_CODE WHERE A.ITEM_CODE = :ITEM_CODE "
                                          "ORDER BY A.INSP_NO DESC, A.INSP_SEQ DESC LIMIT 5"),
                           {{QStringLiteral("ITEM_CODE"), itemCode}});
}

LastPrice lastPrice(db::Database& db, const QString& itemCode, const QString& date)
{
    // The subquery finds the latest receiving day on or before `date`, and the outer query takes
    // that day's receipt with the highest INSP_NO, then INSP_SEQ. For example, with receipts on
    // 03-01 and 03-05 and a date of 03-03, the 03-01 receipt is used. COALESCE turns a null cost
    // into 0. :ITEM_CODE is bound once and used in both places.
    const QList<QVariantHash> found = lineitems::rows(
        db,
        QStringLiteral("SELECT A.C_CODE, B.C_NAME, COALESCE(A.COST_AMT, 0) COST FROM OC010DT A "
                       "LEFT JOIN VA050MS B ON B.C_CODE = A.C_CODE WHERE A.ITEM_CODE = :ITEM_CODE AND A.INSP_DATE = "
                       "(SELECT MAX(INSP_DATE) FROM OC010DT WHERE ITEM_CODE = :ITEM_CODE AND INSP_DATE <= :PURC_DATE) "
                       "ORDER BY A.INSP_NO DESC, A.INSP_SEQ DESC LIMIT 1"),
        {{QStringLiteral("ITEM_CODE"), itemCode}, {QStringLiteral("PURC_DATE"), date}});
    // With no receipt on or before the date, the default LastPrice is returned: empty codes and a
    // cost of 0.
    if (found.isEmpty())
        return {};
    const QVariantHash& r = found.first();
    return {r.value(QStringLiteral("C_CODE")).toString(), r.value(QStringLiteral("C_NAME")).toString(),
            r.value(QStringLiteral("COST")).toDouble()};
}

int nextNumber(db::Database& db, const QString& purcDate, const QString& strgCode)
{
    // The warehouse row is locked before the number is read, so the number is taken while this
    // transaction holds the warehouse.
    LockRows(db, QStringLiteral("OX060MS"), {{QStringLiteral("STRG_CODE"), strgCode}});
    return NextNumber(db, QStringLiteral("OA010MS"), QStringLiteral("PURC_NUM"),
                      {{QStringLiteral("PURC_DATE"), purcDate}, {QStringLiteral("STRG_CODE"), strgCode}});
}

void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    // The old lines' quotation columns are read before deleteLines erases them. If one item was on
    // two old lines, QHash::insert keeps whichever row came last, and without an ORDER BY that row
    // is not fixed.
    const QVariantHash key = keyOf(header);
    // The quotation columns of the lines as they are, by item.
    QHash<QString, QVariantHash> quoted;
    const QList<QVariantHash> before = lineitems::rows(
        db, QStringLiteral("SELECT ITEM_CODE, ") + kQuotation.join(QStringLiteral(", ")) + QStringLiteral(" FROM OA010DT WHERE ") + kKeyCondition,
        key);
    for (const QVariantHash& r : before)
        quoted.insert(r.value(QStringLiteral("ITEM_CODE")).toString(), r);
    // The delete must follow the read above and come before the inserts.
    deleteLines(db, key);

    const db::Table& table = db::table(QStringLiteral("OA010DT"));
    // One set of audit values is taken and shared by every inserted line.
    const QVariantHash audit = AuditValues(db);
    int seq = 0;
    // An empty `newLines` leaves the request with no lines.
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        row.insert(audit);
        // Only these columns come from the incoming line. A column it lacks is inserted as an
        // invalid QVariant.
        for (const QString& c : {QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"), QStringLiteral("NEED_QTY"),
                                 QStringLiteral("C_CODE"), QStringLiteral("COST_AMT"), QStringLiteral("ESTI_AMT"),
                                 QStringLiteral("REMARK"), QStringLiteral("EMER_CHK"), QStringLiteral("STOCK_QTY")})
            row.insert(c, line.value(c));
        row.insert(QStringLiteral("PURC_SEQ"), ++seq);
        row.insert(QStringLiteral("PURC_NO"), header.value(QStringLiteral("PURC_NO")));
        // Every line saved here starts as not ordered.
        row.insert(QStringLiteral("ORDER_SET_YN"), QStringLiteral("N"));
        // A line whose item is new gets an empty hash, so its quotation columns go in empty. For
        // example, with old lines X and Z and new lines X and Y, X keeps its quotations and Y has
        // none.
        const QVariantHash kept = quoted.value(line.value(QStringLiteral("ITEM_CODE")).toString());
        for (const QString& c : kQuotation)
            row.insert(c, kept.value(c));
        db::insertRow(db, table, row);
    }
}

void deleteLines(db::Database& db, const QVariantHash& key)
{
    // Deletes by the three key values only.
    db::deleteRows(db, db::table(QStringLiteral("OA010DT")), keyOf(key));
}

} // namespace requests
