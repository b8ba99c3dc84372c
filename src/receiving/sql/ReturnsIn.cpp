/*
 * Reads and writes returns of issued goods, which are issue documents of kind '3' in OD010MS with
 * their lines in OD010DT. openList and lines feed the list and the line grid, and lines turns the
 * stored negative quantities back into positive ones. nextNumber and replaceLines run inside the
 * saving transaction, and deleteLines runs inside the deleting one. A write first takes back an
 * existing posting through the issue-posting procedure before it touches the lines, and
 * replaceLines posts again afterwards; any refusal is thrown as EUserExcept. keyOf normalizes the
 * three key values that every keyed statement uses.
 */
#include "receiving/sql/ReturnsIn.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "framework/support/LineItems.h"
#include "numeric/Rounding.h"

namespace returnsin {

namespace {

// Key columns of the list data set; they match the three parameters that keyOf produces.
const QStringList kKey{QStringLiteral("DELI_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("DELI_NUM")};
const QString kKeyCondition = QStringLiteral("DELI_DATE = :DELI_DATE AND STRG_CODE = :STRG_CODE AND DELI_NUM = :DELI_NUM");

// Normalizes a header or condition to the key. The warehouse code is trimmed and DELI_NUM becomes
// an integer, so an absent number turns into 0.
QVariantHash keyOf(const QVariantHash& values)
{
    return {{QStringLiteral("DELI_DATE"), values.value(QStringLiteral("DELI_DATE")).toString()},
            {QStringLiteral("STRG_CODE"), values.value(QStringLiteral("STRG_CODE")).toString().trimmed()},
            {QStringLiteral("DELI_NUM"), values.value(QStringLiteral("DELI_NUM")).toInt()}};
}

// Hands DELI_NO and a flag ('INS' to post, 'DEL' to take back) to the issue posting. Any answer
// the procedure check does not count as success is thrown, trimmed, as the user's error text.
void post(db::Database& db, const QString& deliNo, const QString& flag)
{
    const QString answer = db::procedures::postIssue(db, deliNo, flag);
    if (!db::procedures::succeeded(answer))
        throw EUserExcept(answer.trimmed());
}

} // namespace

// The unfiltered query and the item-code-prefix query share one base of items in use; the purchase
// unit name comes from code group Z0025.
reference::Lookup itemLookup()
{
    const QString base = QStringLiteral(
        "SELECT A.ITEM_CODE, A.ITEM_NAME, A.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = A.GUMAE_UNIT) GUMAE_UNIT_NM "
        "FROM OX010MS A WHERE A.USE_YN = 'Y'");
    return {base + QStringLiteral(" ORDER BY A.ITEM_CODE"),
            base + QStringLiteral(" AND A.ITEM_CODE LIKE :ITEM_CODE || '%' ORDER BY A.ITEM_CODE"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("규    격"), QStringLiteral("단위")}};
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // Only kind '3' documents are listed. An empty or absent STRG_CODE makes the COALESCE test
    // true, so every warehouse is included.
    const QString sql = QStringLiteral("SELECT A.DELI_DATE, A.STRG_CODE, ") + reference::decodeWarehouse()
        + QStringLiteral(", A.DELI_NUM, A.DELI_NO, A.DELI_GUBUN, '불출반입' DELI_GUBUN_NM FROM OD010MS A "
                         "WHERE A.DELI_DATE BETWEEN :DELI_DATE_S AND :DELI_DATE_E AND A.DELI_GUBUN = '3' "
                         "AND (COALESCE(:STRG_CODE, '') = '' OR A.STRG_CODE = :STRG_CODE) "
                         "ORDER BY A.DELI_DATE, A.STRG_CODE, A.DELI_NUM");
    QVariantHash params;
    // Absent search values become empty strings, and each value is trimmed.
    for (const char* name : {"DELI_DATE_S", "DELI_DATE_E", "STRG_CODE"})
        params.insert(QString::fromLatin1(name), search.value(QString::fromLatin1(name)).toString().trimmed());
    OpenDataSet(cds, db, sql, params, kKey);
}

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    // QTY * -1 shows the stored negative quantity as it was entered, so -5 shows as 5. The LEFT
    // JOIN keeps a line whose item is missing from OX010MS, with an empty name, standard and unit.
    const QString sql = QStringLiteral(
        "SELECT A.DELI_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, (A.QTY * -1) QTY, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.GUMAE_UNIT) GUMAE_UNIT_NM, A.REMARK "
        "FROM OD010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
        "WHERE A.DELI_DATE = :DELI_DATE AND A.STRG_CODE = :STRG_CODE AND A.DELI_NUM = :DELI_NUM ORDER BY A.DELI_SEQ");
    return lineitems::rows(db, sql, keyOf(key));
}

int nextNumber(db::Database& db, const QString& deliDate, const QString& strgCode)
{
    // Locks the warehouse's OX060MS row before NextNumber runs, so a second saver waits for the
    // first instead of taking the same DELI_NUM.
    LockRows(db, QStringLiteral("OX060MS"), {{QStringLiteral("STRG_CODE"), strgCode}});
    return NextNumber(db, QStringLiteral("OD010MS"), QStringLiteral("DELI_NUM"),
                      {{QStringLiteral("DELI_DATE"), deliDate}, {QStringLiteral("STRG_CODE"), strgCode}});
}

void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& newLines)
{
    const QVariantHash key = keyOf(header);
    // The DELI_NO of the saved header names the posting to take back and to redo.
    const QString deliNo =
        db::scalar(db, QStringLiteral("SELECT DELI_NO FROM OD010MS WHERE ") + kKeyCondition, key).toString().trimmed();
    // Saved lines mean an earlier posting exists. It is taken back while those lines are still in
    // the table, before they are deleted.
    const bool posted = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM OD010DT WHERE ") + kKeyCondition, key).toInt() > 0;
    if (posted)
        post(db, deliNo, QStringLiteral("DEL"));
    db::deleteRows(db, db::table(QStringLiteral("OD010DT")), key);
    const db::Table& table = db::table(QStringLiteral("OD010DT"));
    const QVariantHash audit = AuditValues(db);
    // Lines are renumbered from 1 in list order, whatever DELI_SEQ they had before, and each one
    // carries the audit columns.
    int seq = 0;
    for (const QVariantHash& line : newLines) {
        QVariantHash row = key;
        row.insert(audit);
        row.insert(QStringLiteral("DELI_SEQ"), ++seq);
        row.insert(QStringLiteral("ITEM_CODE"), line.value(QStringLiteral("ITEM_CODE")).toString().trimmed());
        // The quantity is rounded to one decimal and stored negative, so an entered 3 is saved as
        // -3.
        row.insert(QStringLiteral("QTY"), -numeric::roundScale(line.value(QStringLiteral("QTY")).toDouble(), 1));
        row.insert(QStringLiteral("REMARK"), line.value(QStringLiteral("REMARK")));
        db::insertRow(db, table, row);
    }
    // The return is posted even when newLines is empty.
    post(db, deliNo, QStringLiteral("INS"));
}

void deleteLines(db::Database& db, const QVariantHash& condition)
{
    // Without a DELI_NO nothing is taken back; the lines are deleted by key either way.
    const QString deliNo = condition.value(QStringLiteral("DELI_NO")).toString().trimmed();
    if (!deliNo.isEmpty())
        post(db, deliNo, QStringLiteral("DEL"));
    db::deleteRows(db, db::table(QStringLiteral("OD010DT")), keyOf(condition));
}

} // namespace returnsin
