/*
 * Builds and runs the SQL for warehouse transfers: header lists, line reads, numbering, line
 * rewrites, the issue that goes with a transfer-and-issue, confirmation and the printed sheet.
 * Headers in OD020MS and lines in OD020DT share the four-column key in kKey. keyOf cuts any hash
 * down to that key, so callers can pass a whole header row to the line, delete and rewrite
 * statements. None of these functions opens or commits a transaction; each runs on the caller's
 * db, so keeping a save atomic is left to the caller. Confirmation writes the same values to the
 * accompanying OD010MS issue and to the transfer header.
 */
#include "issues/sql/Transfers.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/LineItems.h"
#include "issues/sql/Issues.h"

namespace transfers {

namespace {

// Key columns shared by OD020MS and OD020DT. OpenDataSet in openList receives them as the list's
// key, and replaceLines copies all four onto every line it inserts.
const QStringList kKey{QStringLiteral("MOVE_DATE"), QStringLiteral("FROM_STRG_CODE"), QStringLiteral("TO_STRG_CODE"),
                       QStringLiteral("MOVE_NUM")};

// Every kKey column is inserted even when values lacks it; a missing one becomes an invalid
// QVariant. The result therefore always has exactly four entries, and a statement binding all four
// parameters gets each one.
QVariantHash keyOf(const QVariantHash& values)
{
    QVariantHash key;
    for (const QString& c : kKey)
        key.insert(c, values.value(c));
    return key;
}

// The CASE has no ELSE, so any MOVE_GUBUN other than '1' or '2' gives NULL for MOVE_GUBUN_NM.
QString kindNameSql()
{
    return QStringLiteral("CASE A.MOVE_GUBUN WHEN '1' THEN '창고이동' WHEN '2' THEN '이동불출' END MOVE_GUBUN_NM");
}

// Select list shared by openList and confirmRows, so both show the same header columns. It assumes
// the FROM clause aliases OD020MS as A.
QString headerColumns()
{
    return QStringLiteral("A.MOVE_DATE, A.FROM_STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("FROM_STRG_CODE"), QStringLiteral("FROM_STRG_CODE_NM"))
        + QStringLiteral(", A.TO_STRG_CODE, ") + reference::decodeWarehouse(QStringLiteral("TO_STRG_CODE"), QStringLiteral("TO_STRG_CODE_NM"))
        + QStringLiteral(", A.MOVE_NUM, A.MOVE_NO, A.DELI_NO, A.MOVE_GUBUN, ") + kindNameSql()
        + QStringLiteral(", A.APPR_GUBUN, ") + issues::statusNameSql(QStringLiteral("A.APPR_GUBUN"), QStringLiteral("APPR_GUBUN_NM"))
        + QStringLiteral(", A.APPR_DATE, A.APPR_EMP_NO");
}

// The issue lines are written under the issue's key (DELI_DATE, STRG_CODE, DELI_NUM), not under
// the transfer key.
void insertIssueLines(db::Database& db, const QVariantHash& issueKey, const QList<QVariantHash>& newLines)
{
    issues::replaceLines(db, issueKey, newLines);
}

} // namespace

// Plain-text counterpart of kindNameSql; an unknown code gives an empty string.
QString kindName(const QString& code)
{
    if (code == Transfer)
        return QStringLiteral("창고이동");
    if (code == TransferAndIssue)
        return QStringLiteral("이동불출");
    return {};
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search, const QString& kind)
{
    // The correlated subquery fetches the accompanying issue's DELI_NUM. When DELI_NO matches no
    // OD010MS row, DELI_NUM is NULL and the transfer is still listed.
    QString sql = QStringLiteral("SELECT ") + headerColumns()
        + QStringLiteral(", (SELECT DELI_NUM FROM OD010MS WHERE DELI_NO = A.DELI_NO) DELI_NUM FROM OD020MS A "
                         "WHERE A.MOVE_DATE BETWEEN :MOVE_DATE_S AND :MOVE_DATE_E AND A.MOVE_GUBUN = :MOVE_GUBUN");
    // The date range and the kind are always bound, even when the search leaves them out.
    QVariantHash params{{QStringLiteral("MOVE_DATE_S"), search.value(QStringLiteral("MOVE_DATE_S"))},
                        {QStringLiteral("MOVE_DATE_E"), search.value(QStringLiteral("MOVE_DATE_E"))},
                        {QStringLiteral("MOVE_GUBUN"), kind}};
    // A warehouse condition is added only when its trimmed value is non-empty, so a blank or
    // all-space field means every warehouse. For example, FROM_STRG_CODE " A1 " appends " AND
    // A.FROM_STRG_CODE = :FROM_STRG_CODE" and binds "A1".
    for (const QString& c : {QStringLiteral("FROM_STRG_CODE"), QStringLiteral("TO_STRG_CODE")}) {
        const QString v = search.value(c).toString().trimmed();
        if (v.isEmpty())
            continue;
        sql += QStringLiteral(" AND A.%1 = :%1").arg(c);
        params.insert(c, v);
    }
    // The sort runs over the same columns as kKey, so rows come out in key order.
    sql += QStringLiteral(" ORDER BY A.MOVE_DATE, A.FROM_STRG_CODE, A.TO_STRG_CODE, A.MOVE_NUM");
    OpenDataSet(cds, db, sql, params, kKey);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    // STOCK_QTY is computed per row at read time by stock::currentQtySql for the line's From
    // warehouse; it is not stored on the line. The unit name comes from code group 'Z0025' in
    // ZX010MS, matched on the item's SOOBUL_UNIT. The LEFT JOIN keeps lines whose item no longer
    // exists in OX010MS, with a NULL name and standard.
    const QString sql = QStringLiteral(
        "SELECT A.MOVE_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, A.QTY, A.REMARK, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM, ")
        + stock::currentQtySql(QStringLiteral("A.FROM_STRG_CODE"), QStringLiteral("A.ITEM_CODE"))
        + QStringLiteral(" STOCK_QTY FROM OD020DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE A.MOVE_DATE = :MOVE_DATE AND A.FROM_STRG_CODE = :FROM_STRG_CODE "
                         "AND A.TO_STRG_CODE = :TO_STRG_CODE AND A.MOVE_NUM = :MOVE_NUM ORDER BY A.MOVE_SEQ");
    // keyOf drops any extra columns in key, so only the four bound parameters are passed.
    return lineitems::rows(db, sql, keyOf(key));
}

int nextNumber(db::Database& db, const QString& moveDate, const QString& from, const QString& to)
{
    // Locking the From warehouse's OX060MS row makes two concurrent saves wait on each other
    // before reading the highest number. That way, two saves cannot draw the same MOVE_NUM while
    // the caller's transaction holds the lock.
    LockRows(db, QStringLiteral("OX060MS"), {{QStringLiteral("STRG_CODE"), from}});
    // The number is counted separately for each date, From and To combination.
    return NextNumber(db, QStringLiteral("OD020MS"), QStringLiteral("MOVE_NUM"),
                      {{QStringLiteral("MOVE_DATE"), moveDate}, {QStringLiteral("FROM_STRG_CODE"), from},
                       {QStringLiteral("TO_STRG_CODE"), to}});
}

// The rewrite is delete-then-insert: every existing line under the key is removed and newLines is
// written in order, with MOVE_SEQ renumbered from 1. Three lines become MOVE_SEQ 1, 2 and 3
// whatever sequence values they carried, and an empty list leaves the transfer with no lines.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    const QVariantHash key = keyOf(header);
    deleteLines(db, key);
    const db::Table& table = db::table(QStringLiteral("OD020DT"));
    // The audit values are read once and shared by every inserted row.
    const QVariantHash audit = AuditValues(db);
    int seq = 0;
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        // The audit values are merged over the key hash; the line columns are inserted after both.
        row.insert(audit);
        // Only ITEM_CODE, QTY and REMARK are taken from each line, so display columns such as
        // ITEM_NAME or STOCK_QTY from lines() never reach the insert.
        for (const QString& c : {QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"), QStringLiteral("REMARK")})
            row.insert(c, line.value(c));
        row.insert(QStringLiteral("MOVE_SEQ"), ++seq);
        db::insertRow(db, table, row);
    }
}

void deleteLines(db::Database& db, const QVariantHash& key)
{
    // keyOf makes sure the delete is always limited by all four key columns.
    db::deleteRows(db, db::table(QStringLiteral("OD020DT")), keyOf(key));
}

// The issue is keyed by the transfer date and the To warehouse. When inserting, a new DELI_NUM is
// drawn and a confirmed issue header of kind issues::OfTransfer is written, carrying deliNo. When
// updating, the existing issue is looked up by deliNo and its approval and audit columns are
// rewritten. In both cases its lines are then replaced with newLines.
void writeIssue(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines, const QString& deliNo,
                bool inserting, const QString& empNo)
{
    const QString date = header.value(QStringLiteral("MOVE_DATE")).toString();
    const QString to = header.value(QStringLiteral("TO_STRG_CODE")).toString();
    QVariantHash issueKey{{QStringLiteral("DELI_DATE"), date}, {QStringLiteral("STRG_CODE"), to}};
    const QVariantHash audit = AuditValues(db);
    if (inserting) {
        // issues::nextNumber draws the number for this date and To warehouse.
        issueKey.insert(QStringLiteral("DELI_NUM"), issues::nextNumber(db, date, to));
        QVariantHash row = issueKey;
        row.insert(audit);
        row.insert(QStringLiteral("DELI_NO"), deliNo);
        row.insert(QStringLiteral("DELI_GUBUN"), issues::OfTransfer);
        row.insert(QStringLiteral("APPR_GUBUN"), issues::Confirmed);
        row.insert(QStringLiteral("APPR_EMP_NO"), empNo);
        row.insert(QStringLiteral("APPR_DATE"), date);
        db::insertRow(db, db::table(QStringLiteral("OD010MS")), row);
    } else {
        db::Query q(db, QStringLiteral("SELECT DELI_DATE, STRG_CODE, DELI_NUM FROM OD010MS WHERE DELI_NO = :DELI_NO"));
        q.bind(QStringLiteral("DELI_NO"), deliNo).exec();
        // If no issue has this DELI_NO, nothing is updated and the issue lines are not rewritten
        // either.
        if (!q.next())
            return;
        // The key is taken from the stored row rather than from the header, so changing the
        // transfer date or To warehouse does not move an existing issue to a new key.
        issueKey = {{QStringLiteral("DELI_DATE"), q.value(0)}, {QStringLiteral("STRG_CODE"), q.value(1)},
                    {QStringLiteral("DELI_NUM"), q.value(2)}};
        // The update's audit parameters are bound from AuditValues through bindAll. The approver
        // and date are the caller's empNo and the transfer date.
        db::Query(db, QStringLiteral("UPDATE OD010MS SET U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP, "
                                     "APPR_GUBUN = '2', APPR_EMP_NO = :APPR_EMP_NO, APPR_DATE = :APPR_DATE "
                                     "WHERE DELI_NO = :DELI_NO"))
            .bindAll(audit)
            .bind(QStringLiteral("APPR_EMP_NO"), empNo)
            .bind(QStringLiteral("APPR_DATE"), date)
            .bind(QStringLiteral("DELI_NO"), deliNo)
            .exec();
    }
    insertIssueLines(db, issueKey, newLines);
}

void deleteIssue(db::Database& db, const QString& deliNo)
{
    // A blank or all-space deliNo returns before any DELETE runs.
    if (deliNo.trimmed().isEmpty())
        return;
    // The lines are deleted first, matched to their header through the three key columns in the
    // EXISTS. Once the OD010MS row is gone, the lines could no longer be found by DELI_NO.
    db::Query(db, QStringLiteral("DELETE FROM OD010DT WHERE EXISTS (SELECT 1 FROM OD010MS H WHERE H.DELI_NO = :DELI_NO "
                                 "AND H.DELI_DATE = OD010DT.DELI_DATE AND H.STRG_CODE = OD010DT.STRG_CODE "
                                 "AND H.DELI_NUM = OD010DT.DELI_NUM)"))
        .bind(QStringLiteral("DELI_NO"), deliNo)
        .exec();
    db::Query(db, QStringLiteral("DELETE FROM OD010MS WHERE DELI_NO = :DELI_NO")).bind(QStringLiteral("DELI_NO"), deliNo).exec();
}

QList<QVariantHash> confirmRows(db::Database& db, const QVariantHash& search, const QString& kind)
{
    // MOVE_NO and APPR_GUBUN are always bound and go through PrefixMatch. Unlike openList, the To
    // warehouse is never a filter here, and the approver's name is added to the columns.
    QString sql = QStringLiteral("SELECT ") + headerColumns() + QStringLiteral(", ")
        + reference::decodeEmployee(QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_EMP_NO_NM"))
        + QStringLiteral(" FROM OD020MS A WHERE A.MOVE_GUBUN = :MOVE_GUBUN AND A.MOVE_DATE BETWEEN :MOVE_DATE_S AND :MOVE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.MOVE_NO")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.APPR_GUBUN"));
    QVariantHash params{{QStringLiteral("MOVE_GUBUN"), kind},
                        {QStringLiteral("MOVE_DATE_S"), search.value(QStringLiteral("MOVE_DATE_S"))},
                        {QStringLiteral("MOVE_DATE_E"), search.value(QStringLiteral("MOVE_DATE_E"))},
                        {QStringLiteral("MOVE_NO"), search.value(QStringLiteral("MOVE_NO"))},
                        {QStringLiteral("APPR_GUBUN"), search.value(QStringLiteral("APPR_GUBUN"))}};
    // The From warehouse is filtered only when its trimmed value is non-empty.
    const QString from = search.value(QStringLiteral("FROM_STRG_CODE")).toString().trimmed();
    if (!from.isEmpty()) {
        sql += QStringLiteral(" AND A.FROM_STRG_CODE = :FROM_STRG_CODE");
        params.insert(QStringLiteral("FROM_STRG_CODE"), from);
    }
    sql += QStringLiteral(" ORDER BY A.MOVE_DATE, A.FROM_STRG_CODE, A.TO_STRG_CODE, A.MOVE_NUM");
    return lineitems::rows(db, sql, params);
}

void setConfirmation(db::Database& db, const QString& moveNo, const QString& status, const QString& empNo,
                     const QString& apprDate)
{
    // An empty apprDate binds a null QVariant, so clearing a confirmation stores NULL in APPR_DATE
    // instead of an empty string.
    const QVariant date = apprDate.isEmpty() ? QVariant() : QVariant(apprDate);
    // The issue is found through the transfer's DELI_NO. When that is NULL or matches no issue,
    // this UPDATE changes no rows and only the transfer header below is updated.
    db::Query(db, QStringLiteral("UPDATE OD010MS SET APPR_GUBUN = :APPR_GUBUN, APPR_EMP_NO = :APPR_EMP_NO, APPR_DATE = :APPR_DATE "
                                 "WHERE DELI_NO = (SELECT DELI_NO FROM OD020MS WHERE MOVE_NO = :MOVE_NO)"))
        .bind(QStringLiteral("APPR_GUBUN"), status)
        .bind(QStringLiteral("APPR_EMP_NO"), empNo)
        .bind(QStringLiteral("APPR_DATE"), date)
        .bind(QStringLiteral("MOVE_NO"), moveNo)
        .exec();
    // The same status, approver and date are bound as above, so the transfer and its issue carry
    // identical confirmation columns.
    db::Query(db, QStringLiteral("UPDATE OD020MS SET APPR_GUBUN = :APPR_GUBUN, APPR_EMP_NO = :APPR_EMP_NO, APPR_DATE = :APPR_DATE "
                                 "WHERE MOVE_NO = :MOVE_NO"))
        .bind(QStringLiteral("APPR_GUBUN"), status)
        .bind(QStringLiteral("APPR_EMP_NO"), empNo)
        .bind(QStringLiteral("APPR_DATE"), date)
        .bind(QStringLiteral("MOVE_NO"), moveNo)
        .exec();
}

QVariantHash sheetHeader(db::Database& db, const QString& moveNo)
{
    // When no transfer has this number, rows returns an empty list and value(0) gives a
    // default-constructed, empty hash.
    return lineitems::rows(db,
                           QStringLiteral("SELECT A.MOVE_NO, A.MOVE_DATE, A.MOVE_GUBUN, A.FROM_STRG_CODE, ")
                               + reference::decodeWarehouse(QStringLiteral("FROM_STRG_CODE"), QStringLiteral("FROM_STRG_NAME"))
                               + QStringLiteral(", A.TO_STRG_CODE, ")
                               + reference::decodeWarehouse(QStringLiteral("TO_STRG_CODE"), QStringLiteral("TO_STRG_NAME"))
                               + QStringLiteral(" FROM OD020MS A WHERE A.MOVE_NO = :MOVE_NO"),
                           {{QStringLiteral("MOVE_NO"), moveNo}})
        .value(0);
}

void openSheetLines(TClientDataSet& cds, db::Database& db, const QString& moveNo)
{
    // The unit-cost expression is taken at the transfer's H.MOVE_DATE and pasted into the query
    // twice.
    const QString cost = stock::unitCostOnDaySql(QStringLiteral("A.ITEM_CODE"), QStringLiteral("H.MOVE_DATE"));
    // COST is the cost itself, and AMT rounds QTY times that cost to 0 decimals. For example, QTY
    // 3 at cost 1250.4 gives ROUND(3751.2, 0) = 3751. Joining the header H is what lets the lines
    // be picked by MOVE_NO, which is not a line column.
    const QString sql = QStringLiteral(
        "SELECT A.MOVE_SEQ, B.ITEM_NAME, B.ITEM_STANDARD1, A.QTY, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) UNIT_NAME, ")
        + cost + QStringLiteral(" COST, ROUND(A.QTY * ") + cost
        + QStringLiteral(", 0) AMT FROM OD020MS H JOIN OD020DT A ON A.MOVE_DATE = H.MOVE_DATE "
                         "AND A.FROM_STRG_CODE = H.FROM_STRG_CODE AND A.TO_STRG_CODE = H.TO_STRG_CODE "
                         "AND A.MOVE_NUM = H.MOVE_NUM LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE H.MOVE_NO = :MOVE_NO ORDER BY A.MOVE_SEQ");
    OpenDataSet(cds, db, sql, {{QStringLiteral("MOVE_NO"), moveNo}});
}

} // namespace transfers
