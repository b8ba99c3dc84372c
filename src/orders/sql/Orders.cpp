/*
 * Builds and runs the SQL behind the purchase order screens: listing order headers with decoded
 * names, reading and rewriting an order's lines, numbering new orders, and finding the approved
 * request lines an order can take over. Every keyed statement uses the three-column key
 * (ORDE_DATE, C_CODE, ORDE_NUM), normalised by keyOf first. replaceLines and deleteLines keep the
 * ORDER_SET_YN mark of the OA010DT request lines in step with the order lines that name them, and
 * both run inside the caller's transaction. setConfirmation writes the status codes that
 * statusName and the list query turn into text.
 */
#include "orders/sql/Orders.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "framework/support/LineItems.h"

#include <QSet>

namespace orders {

namespace {

// Key columns handed to OpenDataSet, the same three that kKeyCondition and keyOf use.
const QStringList kKey{QStringLiteral("ORDE_DATE"), QStringLiteral("C_CODE"), QStringLiteral("ORDE_NUM")};
// Column names are unqualified, so this only fits statements over a single one of OB010MS or
// OB010DT; its parameters come from keyOf.
const QString kKeyCondition = QStringLiteral("ORDE_DATE = :ORDE_DATE AND C_CODE = :C_CODE AND ORDE_NUM = :ORDE_NUM");

// Normalises a key for binding: the date as a string, the vendor code trimmed, and the number as
// an int. A missing ORDE_NUM becomes 0 and missing texts become empty. For example {"C_CODE": "V01
// ", "ORDE_NUM": "7"} yields C_CODE "V01" and ORDE_NUM 7.
QVariantHash keyOf(const QVariantHash& values)
{
    return {{QStringLiteral("ORDE_DATE"), values.value(QStringLiteral("ORDE_DATE")).toString()},
            {QStringLiteral("C_CODE"), values.value(QStringLiteral("C_CODE")).toString().trimmed()},
            {QStringLiteral("ORDE_NUM"), values.value(QStringLiteral("ORDE_NUM")).toInt()}};
}

// Builds a CASE expression over the three status codes, taking the texts from statusName so the
// list and the code agree. The codes and names are written into the SQL as literals, not bound.
// Any other value gives NULL. For example statusDecode("A.APPR_GUBUN", "APPR_GUBUN_NM") yields
// "CASE A.APPR_GUBUN WHEN '1' THEN '…' … ELSE NULL END APPR_GUBUN_NM".
QString statusDecode(const QString& column, const QString& as)
{
    QString sql = QStringLiteral("CASE ") + column;
    for (const QString& code : {Cancelled, Confirmed, Pending})
        sql += QStringLiteral(" WHEN '") + code + QStringLiteral("' THEN '") + statusName(code) + QLatin1Char('\'');
    return sql + QStringLiteral(" ELSE NULL END ") + as;
}

// A request line as an order line names it.
QString requestLineOf(const QVariant& purcNo, const QVariant& purcSeq)
{
    // Text key for the QSet comparisons in replaceLines. The trim and the integer conversion make
    // "R1 " with sequence "3" and "R1" with 3 both give "R1/3".
    return purcNo.toString().trimmed() + QLatin1Char('/') + QString::number(purcSeq.toInt());
}

// Sets the mark unconditionally. Unlike the guarded update in replaceLines, it does not check
// whether another order already holds the line.
void markRequestLine(db::Database& db, const QString& purcNo, int purcSeq, const QString& mark)
{
    db::Query(db, QStringLiteral("UPDATE OA010DT SET ORDER_SET_YN = :MARK WHERE PURC_NO = :PURC_NO AND PURC_SEQ = :PURC_SEQ"))
        .bind(QStringLiteral("MARK"), mark)
        .bind(QStringLiteral("PURC_NO"), purcNo)
        .bind(QStringLiteral("PURC_SEQ"), purcSeq)
        .exec();
}

} // namespace

// Compares exactly, so a padded code such as "2 " gives an empty text.
QString statusName(const QString& code)
{
    if (code == Cancelled)
        return QStringLiteral("확정취소");
    if (code == Confirmed)
        return QStringLiteral("확    정");
    if (code == Pending)
        return QStringLiteral("미 확 정");
    return QString();
}

// Returns two statements: one unfiltered and one narrowed by a name prefix bound as ITEM_NAME.
// Both keep only items with USE_YN = 'Y' and take the unit name from ZX010MS under head Z0025.
reference::Lookup itemLookup()
{
    const QString base = QStringLiteral(
        "SELECT A.ITEM_CODE, A.ITEM_NAME, A.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = A.GUMAE_UNIT) GUMAE_UNIT_NM "
        "FROM OX010MS A WHERE A.USE_YN = 'Y'");
    return {base + QStringLiteral(" ORDER BY A.ITEM_NAME"),
            base + QStringLiteral(" AND A.ITEM_NAME LIKE :ITEM_NAME || '%' ORDER BY A.ITEM_NAME"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("규    격"), QStringLiteral("단위")}};
}

namespace {

// The LEFT JOIN keeps orders that have no request, with null warehouse and department. The vendor,
// number and status filters go through PrefixMatch on the bound values from orderParams.
QString orderSql()
{
    return QStringLiteral("SELECT A.ORDE_DATE, A.C_CODE, ") + reference::decodeVendor()
        + QStringLiteral(", A.ORDE_NUM, A.PUT_DATE, A.ORDE_NO, A.ORDE_AMT, A.PURC_NO, A.ORDE_CHAR, A.ORDE_TEL, "
                         "A.INSP_CHAR, A.INSP_TEL, A.DOCUMENT, A.GIVE_TERM, A.PAYM_TERM, A.DELI_TERM, A.REPA_TERM, "
                         "A.APPR_GUBUN, ")
        + statusDecode(QStringLiteral("A.APPR_GUBUN"), QStringLiteral("APPR_GUBUN_NM"))
        + QStringLiteral(", A.APPR_DATE, A.APPR_EMP_NO, ")
        + reference::decodeEmployee(QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_EMP_NO_NM"))
        + QStringLiteral(", B.STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM"), QStringLiteral("B"))
        + QStringLiteral(", ") + reference::decodeDepartment(QStringLiteral("DEPT_CODE"), QStringLiteral("DEPT_CODE_NM"), QStringLiteral("B"))
        + QStringLiteral(", A.REMARK FROM OB010MS A LEFT JOIN OA010MS B ON B.PURC_NO = A.PURC_NO "
                         "WHERE A.ORDE_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ORDE_NO"))
        + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.APPR_GUBUN"))
        + QStringLiteral(" ORDER BY A.ORDE_DATE, A.C_CODE, A.ORDE_NUM");
}

// Fills exactly the five placeholders of orderSql. Each value is a trimmed string, so a key
// missing from the search binds an empty string rather than NULL.
QVariantHash orderParams(const QVariantHash& search)
{
    QVariantHash params;
    for (const char* name : {"ORDE_DATE_S", "ORDE_DATE_E", "C_CODE", "ORDE_NO", "APPR_GUBUN"}) {
        const QString key = QString::fromLatin1(name);
        params.insert(key, search.value(key).toString().trimmed());
    }
    return params;
}

} // namespace

// Same statement and parameters as openList, returned as plain rows instead of filling a data set.
QList<QVariantHash> orderRows(db::Database& db, const QVariantHash& search)
{
    return lineitems::rows(db, orderSql(), orderParams(search));
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    OpenDataSet(cds, db, orderSql(), orderParams(search), kKey);
}

// The LEFT JOIN keeps a line whose item is missing from OX010MS, with a null name. The COALESCE
// defaults (PUT_END 'N', PUT_QTY 0, ORDE_CANCEL 'N') match the ones replaceLines writes.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    const QString sql = QStringLiteral(
        "SELECT A.ORDE_SEQ, A.PURC_NO, A.PURC_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, A.QTY, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.GUMAE_UNIT) GUMAE_UNIT_NM, "
        "A.COST_AMT, A.AMT, A.REMARK, COALESCE(A.PUT_END, 'N') PUT_END, COALESCE(A.PUT_QTY, 0) PUT_QTY, "
        "COALESCE(A.ORDE_CANCEL, 'N') ORDE_CANCEL "
        "FROM OB010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
        "WHERE A.ORDE_DATE = :ORDE_DATE AND A.C_CODE = :C_CODE AND A.ORDE_NUM = :ORDE_NUM ORDER BY A.ORDE_SEQ");
    return lineitems::rows(db, sql, keyOf(key));
}

// Counts the lines that have a nonzero received quantity, have PUT_END 'Y', or have a matching
// OC010DT row by ORDE_NO and ORDE_SEQ. An order with no lines gives 0 and so false.
bool hasReceipts(db::Database& db, const QVariantHash& key)
{
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM OB010DT A WHERE A.ORDE_DATE = :ORDE_DATE AND A.C_CODE = :C_CODE AND A.ORDE_NUM = :ORDE_NUM "
        "AND (COALESCE(A.PUT_QTY, 0) <> 0 OR A.PUT_END = 'Y' "
        "OR EXISTS (SELECT 1 FROM OC010DT C WHERE C.ORDE_NO = A.ORDE_NO AND C.ORDE_SEQ = A.ORDE_SEQ))");
    return db::scalar(db, sql, keyOf(key)).toInt() > 0;
}

// Locks the vendor's VA050MS row before NextNumber. Two transactions numbering the same vendor
// therefore run one after the other, and the lock lasts only as long as the enclosing transaction.
int nextNumber(db::Database& db, const QString& ordeDate, const QString& cCode)
{
    LockRows(db, QStringLiteral("VA050MS"), {{QStringLiteral("C_CODE"), cCode}});
    return NextNumber(db, QStringLiteral("OB010MS"), QStringLiteral("ORDE_NUM"),
                      {{QStringLiteral("ORDE_DATE"), ordeDate}, {QStringLiteral("C_CODE"), cCode}});
}

// Deletes every line and inserts the new ones. ORDE_NO is copied from the header row, so the
// header must already be stored when this runs.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    const QVariantHash key = keyOf(header);
    const QString ordeNo =
        db::scalar(db, QStringLiteral("SELECT ORDE_NO FROM OB010MS WHERE ") + kKeyCondition, key).toString();
    // The request lines the order held before this save.
    QSet<QString> before;
    // Kept alongside the set because releasing a line needs PURC_NO and PURC_SEQ separately for
    // binding, while the set holds only the joined text.
    QList<QPair<QString, int>> beforeLines;
    for (const QVariantHash& r : lineitems::rows(
             db, QStringLiteral("SELECT PURC_NO, PURC_SEQ FROM OB010DT WHERE PURC_NO IS NOT NULL AND ") + kKeyCondition, key)) {
        before.insert(requestLineOf(r.value(QStringLiteral("PURC_NO")), r.value(QStringLiteral("PURC_SEQ"))));
        beforeLines.append({r.value(QStringLiteral("PURC_NO")).toString().trimmed(), r.value(QStringLiteral("PURC_SEQ")).toInt()});
    }
    // The snapshot above must be read before this delete, and the delete must come before the
    // inserts so that the re-inserted keys do not collide.
    db::deleteRows(db, db::table(QStringLiteral("OB010DT")), key);

    const db::Table& table = db::table(QStringLiteral("OB010DT"));
    // Audit columns are read once and copied into every inserted row.
    const QVariantHash audit = AuditValues(db);
    QSet<QString> kept;
    int seq = 0;
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        row.insert(audit);
        for (const QString& c : {QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"), QStringLiteral("COST_AMT"),
                                 QStringLiteral("AMT"), QStringLiteral("REMARK"), QStringLiteral("PUT_QTY")})
            row.insert(c, line.value(c));
        // A blank received or cancelled mark is stored as 'N', matching the defaults that lines()
        // reads.
        const QString putEnd = line.value(QStringLiteral("PUT_END")).toString().trimmed();
        const QString cancel = line.value(QStringLiteral("ORDE_CANCEL")).toString().trimmed();
        row.insert(QStringLiteral("PUT_END"), putEnd.isEmpty() ? QStringLiteral("N") : putEnd);
        row.insert(QStringLiteral("ORDE_CANCEL"), cancel.isEmpty() ? QStringLiteral("N") : cancel);
        row.insert(QStringLiteral("ORDE_SEQ"), ++seq);
        row.insert(QStringLiteral("ORDE_NO"), ordeNo);
        const QString purcNo = line.value(QStringLiteral("PURC_NO")).toString().trimmed();
        const int purcSeq = line.value(QStringLiteral("PURC_SEQ")).toInt();
        row.insert(QStringLiteral("PURC_NO"), purcNo);
        // A line without a request number stores a null PURC_SEQ, so it names no request line.
        row.insert(QStringLiteral("PURC_SEQ"), purcNo.isEmpty() ? QVariant() : QVariant(purcSeq));
        db::insertRow(db, table, row);
        if (purcNo.isEmpty())
            continue;
        const QString ref = requestLineOf(purcNo, purcSeq);
        kept.insert(ref);
        // A request line that was already on this order is marked again without the approval check
        // or the guarded take.
        if (before.contains(ref)) {
            markRequestLine(db, purcNo, purcSeq, QStringLiteral("Y"));
            continue;
        }
        // Taken now: only from a request still approved (its row stays
        // locked, so that a cancel of the approval waits for this order),
        // and only while no other order holds it. On PostgreSQL a clerk
        // saving the same line at once waits here for the first and then
        // finds it ordered.
        const auto request = LockedRow(db, QStringLiteral("OA010MS"), {{QStringLiteral("PURC_NO"), purcNo}}, {QStringLiteral("APPR_GUBUN")});
        // The request must exist and carry APPR_GUBUN '2', the same value that requestLookup and
        // requestLines select on. Otherwise the save is refused.
        if (!request || request->value(QStringLiteral("APPR_GUBUN")).toString().trimmed() != QLatin1String("2"))
            throw EUserExcept(ChangedElsewhereMessage(QStringLiteral("의뢰번호"), purcNo));
        // The update only matches a line not yet marked. Zero affected rows means another order
        // holds it, or the line does not exist, and the exception makes the caller roll back.
        db::Query take(db, QStringLiteral("UPDATE OA010DT SET ORDER_SET_YN = 'Y' WHERE PURC_NO = :PURC_NO "
                                          "AND PURC_SEQ = :PURC_SEQ AND COALESCE(ORDER_SET_YN, 'N') <> 'Y'"));
        take.bind(QStringLiteral("PURC_NO"), purcNo).bind(QStringLiteral("PURC_SEQ"), purcSeq).exec();
        if (take.numRowsAffected() == 0)
            throw EUserExcept(QStringLiteral("[의뢰번호 : %1, 순번 : %2] 방금 다른 발주에 등록된 구매의뢰 내역입니다. "
                                             "구매의뢰 내역을 다시 조회하십시오.")
                                  .arg(purcNo)
                                  .arg(purcSeq));
    }
    // Removed from the order: the request line can be ordered again.
    for (const auto& [purcNo, purcSeq] : beforeLines) {
        // Example: before {R1/1, R1/2}, new lines R1/2 and R2/1. R1/2 is marked again, R2/1 is
        // taken, and R1/1 is released here with 'N'.
        if (!kept.contains(requestLineOf(purcNo, purcSeq)))
            markRequestLine(db, purcNo, purcSeq, QStringLiteral("N"));
    }
}

// Releases first because the EXISTS subquery reads the OB010DT lines that the delete then removes.
// In the reverse order nothing would be released.
void deleteLines(db::Database& db, const QVariantHash& key)
{
    db::Query(db, QStringLiteral("UPDATE OA010DT SET ORDER_SET_YN = 'N' WHERE EXISTS (SELECT 1 FROM OB010DT B "
                                 "WHERE B.ORDE_DATE = :ORDE_DATE AND B.C_CODE = :C_CODE AND B.ORDE_NUM = :ORDE_NUM "
                                 "AND B.PURC_NO = OA010DT.PURC_NO AND B.PURC_SEQ = OA010DT.PURC_SEQ)"))
        .bindAll(keyOf(key))
        .exec();
    db::deleteRows(db, db::table(QStringLiteral("OB010DT")), keyOf(key));
}

// Groups by the request's date, warehouse and number, so each request with at least one open line
// appears once, whatever its line count. The second statement narrows by the first seven
// characters of PURC_DATE, matched with LIKE against the bound value.
reference::Lookup requestLookup()
{
    const QString select = QStringLiteral(
        "SELECT MAX(A.PURC_NO) PURC_NO, A.PURC_DATE, "
        "(SELECT AFF_DEPT_NAME FROM QA160MS WHERE AFF_DEPT_CODE = A.DEPT_CODE) DEPT_NAME, "
        "(SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = A.STRG_CODE) STRG_NAME "
        "FROM OA010MS A JOIN OA010DT B ON B.PURC_DATE = A.PURC_DATE AND B.STRG_CODE = A.STRG_CODE "
        "AND B.PURC_NUM = A.PURC_NUM WHERE A.APPR_GUBUN = '2' AND COALESCE(B.ORDER_SET_YN, 'N') <> 'Y'");
    const QString group = QStringLiteral(" GROUP BY A.PURC_DATE, A.STRG_CODE, A.PURC_NUM, A.DEPT_CODE ORDER BY A.PURC_DATE, A.STRG_CODE, A.PURC_NUM");
    return {select + group,
            select + QStringLiteral(" AND SUBSTR(A.PURC_DATE, 1, 7) LIKE :PURC_DATE") + group,
            {QStringLiteral("의뢰번호"), QStringLiteral("의뢰일자"), QStringLiteral("의뢰부서"), QStringLiteral("의뢰창고")}};
}

// Has no approval filter, unlike requestLines. Several matching rows yield the first; none yields
// an empty hash.
QVariantHash requestHeader(db::Database& db, const QString& purcNo)
{
    const QList<QVariantHash> rows = lineitems::rows(
        db,
        QStringLiteral("SELECT A.PURC_DATE, A.PURC_NO, A.STRG_CODE, ") + reference::decodeWarehouse()
            + QStringLiteral(", A.DEPT_CODE, ") + reference::decodeDepartment()
            + QStringLiteral(", A.CHAR_NAME, A.CHAR_TEL, A.PLAN_DATE, A.REMARK FROM OA010MS A WHERE A.PURC_NO = :PURC_NO"),
        {{QStringLiteral("PURC_NO"), purcNo}});
    return rows.isEmpty() ? QVariantHash() : rows.first();
}

// C_CODE falls back to A_ESTI_CODE when the line has no vendor, and null prices read as 0.
QList<QVariantHash> requestLines(db::Database& db, const QString& purcNo)
{
    const QString sql = QStringLiteral(
        "SELECT B.PURC_SEQ, B.EMER_CHK, B.ITEM_CODE, C.ITEM_NAME, C.ITEM_STANDARD1, B.QTY, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = C.GUMAE_UNIT) GUMAE_UNIT_NM, "
        "COALESCE(B.ESTI_AMT, 0) ESTI_AMT, COALESCE(B.COST_AMT, 0) COST_AMT, B.REMARK, "
        "COALESCE(B.C_CODE, B.A_ESTI_CODE) C_CODE, "
        "(SELECT C_NAME FROM VA050MS WHERE C_CODE = COALESCE(B.C_CODE, B.A_ESTI_CODE)) C_CODE_NM, C.TAX_GUBUN, "
        "A.STRG_CODE, A.PURC_DATE "
        "FROM OA010MS A JOIN OA010DT B ON B.PURC_DATE = A.PURC_DATE AND B.STRG_CODE = A.STRG_CODE "
        "AND B.PURC_NUM = A.PURC_NUM LEFT JOIN OX010MS C ON C.ITEM_CODE = B.ITEM_CODE "
        "WHERE A.PURC_NO = :PURC_NO AND A.APPR_GUBUN = '2' AND COALESCE(B.ORDER_SET_YN, 'N') <> 'Y' ORDER BY B.PURC_SEQ");
    QList<QVariantHash> rows = lineitems::rows(db, sql, {{QStringLiteral("PURC_NO"), purcNo}});
    for (QVariantHash& r : rows) {
        // Calls GetStockQty once per line with the request's warehouse, the item and the request
        // date.
        r.insert(QStringLiteral("STOCK_QTY"),
                 GetStockQty(db, r.value(QStringLiteral("STRG_CODE")).toString(), r.value(QStringLiteral("ITEM_CODE")).toString(),
                             r.value(QStringLiteral("PURC_DATE")).toString()));
        // The amount is recomputed here rather than read, for example QTY 3 × COST_AMT 1500 =
        // 4500.
        r.insert(QStringLiteral("AMT"), r.value(QStringLiteral("QTY")).toDouble() * r.value(QStringLiteral("COST_AMT")).toDouble());
    }
    return rows;
}

// Overwrites the status, employee and date without checking the previous status. The employee
// number is trimmed and the key is normalised through keyOf.
void setConfirmation(db::Database& db, const QVariantHash& key, const QString& status, const QString& empNo,
                     const QString& date)
{
    db::Query(db, QStringLiteral("UPDATE OB010MS SET APPR_GUBUN = :APPR_GUBUN, APPR_EMP_NO = :APPR_EMP_NO, "
                                 "APPR_DATE = :APPR_DATE WHERE ") + kKeyCondition)
        .bindAll(keyOf(key))
        .bind(QStringLiteral("APPR_GUBUN"), status)
        .bind(QStringLiteral("APPR_EMP_NO"), empNo.trimmed())
        .bind(QStringLiteral("APPR_DATE"), date)
        .exec();
}

} // namespace orders
