/*
 * Confirms and cancels receipts held in OC010MS and OC010DT. confirm stamps the confirming date
 * and employee, marks the referenced order lines finished where they are received in full, and
 * posts the receipt through a stored procedure. For outlet receipts with items whose DIVIDE_CODE
 * starts with "LL", it also creates and posts an issue of the whole receipt. cancel checks the day
 * close, reverses the posting, clears the stamp, reopens the order lines and, for outlets,
 * reverses and deletes those issues. Failures come back as message text and success as an empty
 * string. Nothing here commits or rolls back, so earlier statements stay on db and the caller
 * decides their fate.
 */
#include "receiving/sql/ReceiptPosting.h"

#include "common/ScreenSql.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "framework/support/LineItems.h"

namespace receipts {

namespace {

// Receipt key of date, vendor code and number; keyOf supplies exactly these three binds.
const QString kKeyCondition = QStringLiteral("INSP_DATE = :INSP_DATE AND C_CODE = :C_CODE AND INSP_NUM = :INSP_NUM");
const QString kRemark = QStringLiteral("영업장입고즉시출고");

// Trims the vendor code and turns the number into an int, so non-numeric text becomes 0.
QVariantHash keyOf(const QVariantHash& values)
{
    return {{QStringLiteral("INSP_DATE"), values.value(QStringLiteral("INSP_DATE")).toString()},
            {QStringLiteral("C_CODE"), values.value(QStringLiteral("C_CODE")).toString().trimmed()},
            {QStringLiteral("INSP_NUM"), values.value(QStringLiteral("INSP_NUM")).toInt()}};
}

// The order lines the receipt's lines name: finished once received in
// full (confirming), or open again (cancelling).
void markOrderLines(db::Database& db, const QString& inspNo, bool confirming)
{
    // When confirming, a line becomes 'Y' once received ≥ ordered, with nulls as zero: QTY 10 with
    // PUT_QTY 7 stays 'N', and 10 gives 'Y'. Cancelling sets 'N' unconditionally.
    const QString mark = confirming ? QStringLiteral("CASE WHEN COALESCE(PUT_QTY, 0) >= COALESCE(QTY, 0) THEN 'Y' ELSE 'N' END")
                                    : QStringLiteral("'N'");
    // Only order lines that a detail line of this receipt names by ORDE_NO and ORDE_SEQ are
    // updated.
    db::Query(db, QStringLiteral("UPDATE OB010DT SET PUT_END = ") + mark
                      + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM OC010DT D WHERE D.INSP_NO = :INSP_NO "
                                       "AND D.ORDE_NO = OB010DT.ORDE_NO AND D.ORDE_SEQ = OB010DT.ORDE_SEQ)"))
        .bind(QStringLiteral("INSP_NO"), inspNo)
        .exec();
}

bool hasFood(db::Database& db, const QString& inspNo)
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM OC010DT A JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                                         "WHERE A.INSP_NO = :INSP_NO AND SUBSTR(B.DIVIDE_CODE, 1, 2) = 'LL'"),
                      {{QStringLiteral("INSP_NO"), inspNo}})
               .toInt()
        > 0;
}

// The issue of the whole receipt, confirmed and posted.
QString issueAtOnce(db::Database& db, const Receipt& receipt, const QString& date, const QString& empNo)
{
    // The number is drawn for "DE" and the month of date: "yyyy-mm-dd" without dashes, cut to six
    // characters, gives "yyyymm". An "ERR" reply is returned before anything is written.
    const QString deliNo = db::procedures::getAdminNo(db, QStringLiteral("DE"), QString(date).remove(QLatin1Char('-')).left(6)).trimmed();
    if (deliNo.startsWith(QStringLiteral("ERR")))
        return deliNo;
    // Two storekeepers confirming for one warehouse take turns here.
    LockRows(db, QStringLiteral("OX060MS"), {{QStringLiteral("STRG_CODE"), receipt.strgCode}});
    // Taken after the lock, so two confirmations for one warehouse cannot pick the same DELI_NUM
    // for a date.
    const int num = NextNumber(db, QStringLiteral("OD010MS"), QStringLiteral("DELI_NUM"),
                               {{QStringLiteral("DELI_DATE"), date}, {QStringLiteral("STRG_CODE"), receipt.strgCode}});
    // The audit values come first and the issue fields are added over them; the header insert
    // binds U_EMP_NO, U_DATE and U_IP from these.
    QVariantHash header = AuditValues(db);
    header.insert(QVariantHash{{QStringLiteral("DELI_DATE"), date},
                   {QStringLiteral("STRG_CODE"), receipt.strgCode},
                   {QStringLiteral("DELI_NUM"), num},
                   {QStringLiteral("DELI_NO"), deliNo},
                   {QStringLiteral("APPR_EMP_NO"), empNo},
                   {QStringLiteral("APPR_DATE"), date},
                   {QStringLiteral("INSP_NO"), receipt.inspNo}});
    // The header is written already approved by empNo on the confirming date, and INSP_NO links it
    // back to the receipt for dropIssues.
    db::Query(db, QStringLiteral("INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN, "
                                 "APPR_EMP_NO, APPR_DATE, INSP_NO, U_EMP_NO, U_DATE, U_IP) VALUES (:DELI_DATE, :STRG_CODE, "
                                 ":DELI_NUM, :DELI_NO, '1', '2', :APPR_EMP_NO, :APPR_DATE, :INSP_NO, :U_EMP_NO, :U_DATE, :U_IP)"))
        .bindAll(header)
        .exec();
    // One issue line per receipt line: DELI_SEQ takes INSP_SEQ, QTY takes PUT_QTY and the audit
    // columns are copied, with kRemark on each.
    db::Query(db, QStringLiteral("INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY, REMARK, "
                                 "U_EMP_NO, U_DATE, U_IP) SELECT :DELI_DATE, :STRG_CODE, :DELI_NUM, INSP_SEQ, ITEM_CODE, "
                                 "PUT_QTY, :REMARK, U_EMP_NO, U_DATE, U_IP FROM OC010DT WHERE INSP_NO = :INSP_NO"))
        .bind(QStringLiteral("DELI_DATE"), date)
        .bind(QStringLiteral("STRG_CODE"), receipt.strgCode)
        .bind(QStringLiteral("DELI_NUM"), num)
        .bind(QStringLiteral("REMARK"), kRemark)
        .bind(QStringLiteral("INSP_NO"), receipt.inspNo)
        .exec();
    const QString posted = db::procedures::postIssue(db, deliNo, QStringLiteral("INS"));
    // Empty on success, otherwise the procedure's trimmed message.
    return db::procedures::succeeded(posted) ? QString() : posted.trimmed();
}

// Takes back and deletes the issues made from the receipt, lines first.
QString dropIssues(db::Database& db, const QString& inspNo)
{
    // Finds the issues by the INSP_NO that issueAtOnce stored. Ordering by DELI_NO keeps the
    // reversal order repeatable.
    const QList<QVariantHash> issues = lineitems::rows(
        db, QStringLiteral("SELECT DELI_NO, DELI_DATE, STRG_CODE, DELI_NUM FROM OD010MS WHERE INSP_NO = :INSP_NO ORDER BY DELI_NO"),
        {{QStringLiteral("INSP_NO"), inspNo}});
    for (const QVariantHash& issue : issues) {
        const QString deliNo = issue.value(QStringLiteral("DELI_NO")).toString().trimmed();
        // An empty DELI_NO skips the stock reversal, but its rows are still deleted.
        if (!deliNo.isEmpty()) {
            const QString reversed = db::procedures::postIssue(db, deliNo, QStringLiteral("DEL"));
            // Stops at the first failure. Issues earlier in the order are already reversed and
            // deleted; this one and later ones are untouched.
            if (!db::procedures::succeeded(reversed))
                return reversed.trimmed();
        }
        // Lines are deleted before their header.
        db::Query(db, QStringLiteral("DELETE FROM OD010DT WHERE DELI_DATE = :DELI_DATE AND STRG_CODE = :STRG_CODE "
                                     "AND DELI_NUM = :DELI_NUM"))
            .bind(QStringLiteral("DELI_DATE"), issue.value(QStringLiteral("DELI_DATE")))
            .bind(QStringLiteral("STRG_CODE"), issue.value(QStringLiteral("STRG_CODE")))
            .bind(QStringLiteral("DELI_NUM"), issue.value(QStringLiteral("DELI_NUM")))
            .exec();
        db::Query(db, QStringLiteral("DELETE FROM OD010MS WHERE DELI_DATE = :DELI_DATE AND STRG_CODE = :STRG_CODE "
                                     "AND DELI_NUM = :DELI_NUM"))
            .bind(QStringLiteral("DELI_DATE"), issue.value(QStringLiteral("DELI_DATE")))
            .bind(QStringLiteral("STRG_CODE"), issue.value(QStringLiteral("STRG_CODE")))
            .bind(QStringLiteral("DELI_NUM"), issue.value(QStringLiteral("DELI_NUM")))
            .exec();
    }
    return QString();
}

void setConfirmation(db::Database& db, const QVariantHash& key, const QString& date, const QString& empNo)
{
    db::Query(db, QStringLiteral("UPDATE OC010MS SET PUT_DATE = :PUT_DATE, PUT_EMP_NO = :PUT_EMP_NO WHERE ") + kKeyCondition)
        .bindAll(keyOf(key))
        .bind(QStringLiteral("PUT_DATE"), date.isEmpty() ? QVariant() : QVariant(date))
        .bind(QStringLiteral("PUT_EMP_NO"), empNo.isEmpty() ? QVariant() : QVariant(empNo.trimmed()))
        .exec();
}

} // namespace

// Returns "date/employee", or empty when no row matches. A row with both fields null gives "/".
QString storedConfirmation(db::Database& db, const QVariantHash& key)
{
    const QList<QVariantHash> rows = lineitems::rows(
        db, QStringLiteral("SELECT PUT_DATE, PUT_EMP_NO FROM OC010MS WHERE ") + kKeyCondition, keyOf(key));
    if (rows.isEmpty())
        return QString();
    return rows.first().value(QStringLiteral("PUT_DATE")).toString().trimmed() + QLatin1Char('/')
        + rows.first().value(QStringLiteral("PUT_EMP_NO")).toString().trimmed();
}

QString confirm(db::Database& db, const Receipt& receipt, const QString& date, const QString& empNo)
{
    // In order: stamp the receipt, mark the order lines, then post the receipt.
    setConfirmation(db, receipt.key, date, empNo);
    markOrderLines(db, receipt.inspNo, true);
    const QString posted = db::procedures::postReceipt(db, receipt.inspNo, QStringLiteral("INS"));
    if (!db::procedures::succeeded(posted))
        return posted.trimmed();
    // The immediate issue runs only for outlet receipts with at least one matching item; otherwise
    // an empty string reports success.
    if (receipt.outlet && hasFood(db, receipt.inspNo))
        return issueAtOnce(db, receipt, date, empNo);
    return QString();
}

QString cancel(db::Database& db, const Receipt& receipt)
{
    // What was posted on a closed day stays posted.
    const QString postedOn = storedConfirmation(db, receipt.key).section(QLatin1Char('/'), 0, 0);
    QString message;
    // When CheckDayClose gives 1, its message is returned and nothing is reversed.
    if (!postedOn.isEmpty() && CheckDayClose(db, postedOn, message) == 1)
        return message;
    // Reversed before the stamp is cleared, so a failed reversal leaves the receipt still
    // confirmed.
    const QString reversed = db::procedures::postReceipt(db, receipt.inspNo, QStringLiteral("DEL"));
    if (!db::procedures::succeeded(reversed))
        return reversed.trimmed();
    setConfirmation(db, receipt.key, QString(), QString());
    markOrderLines(db, receipt.inspNo, false);
    // Non-outlet receipts return success without looking at OD010MS.
    if (receipt.outlet)
        return dropIssues(db, receipt.inspNo);
    return QString();
}

} // namespace receipts
