/*
 * Runs the quotation statements of purchase requests through db::Query. Reads turn each result row
 * into a hash keyed by the query's field names. Writes get their bind values from writeValues,
 * which starts from the audit values and parses the numeric fields. Rows of OA020MS are numbered
 * per date by nextQuotationSeq, which runs in the saving transaction before insertQuotation.
 * storedQuotation reads a row back, and applyQuotation copies its item, vendor and price onto the
 * request lines not yet ordered.
 */
#include "requests/sql/Quotations.h"

#include "common/ScreenSql.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"

namespace requests {

namespace {

// %1 is the alias of the item table, so kUnitName.arg("B") compares DETAIL with B.GUMAE_UNIT; each
// statement fills it in before its own arg().
const QString kUnitName = QStringLiteral("(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = %1.GUMAE_UNIT)");

// Every field of the current row by its upper-case name.
QVariantHash rowOf(const db::Query& q, const QStringList& fields)
{
    QVariantHash row;
    // Values are taken by position, so fields must be in the query's column order.
    for (int k = 0; k < fields.size(); ++k)
        row.insert(fields.at(k), q.value(k));
    return row;
}

QList<QVariantHash> allRows(db::Query& q)
{
    QList<QVariantHash> rows;
    // Field names are read once, and every row is keyed with them; no rows gives an empty list.
    const QStringList fields = q.fieldNames();
    while (q.next())
        rows << rowOf(q, fields);
    return rows;
}

double numberOr0(const QVariant& v)
{
    // Blanks and thousands separators are removed, so "1,250" parses as 1250; empty or non-numeric
    // text gives 0.
    QString text = v.toString().trimmed();
    text.remove(QLatin1Char(','));
    return text.toDouble();
}

} // namespace

QVariantHash quotationTerms(db::Database& db, const QString& purcNo)
{
    // The LEFT JOIN with MAX per column folds all lines into one row per request, so a request
    // without lines still yields a row with null vendor names.
    db::Query q(db, QStringLiteral("SELECT A.PURC_NO,DELI_DATE, DELI_CONDITION, PAY_CONDITION, "
                                   "MAX(B.A_ESTI_NAME) A_ESTI_NAME, MAX(B.A_ESTI_CODE) A_ESTI_CODE, "
                                   "MAX(B.B_ESTI_NAME) B_ESTI_NAME, MAX(B.C_ESTI_NAME) C_ESTI_NAME, "
                                   "A.PURC_DATE, A.STRG_CODE, A.PURC_NUM "
                                   "FROM OA010MS A LEFT JOIN OA010DT B ON B.PURC_NO = A.PURC_NO "
                                   "WHERE A.PURC_NO = :PURC_NO "
                                   "GROUP BY A.PURC_NO, A.DELI_DATE, A.DELI_CONDITION, A.PAY_CONDITION, "
                                   "A.PURC_DATE, A.STRG_CODE, A.PURC_NUM"));
    q.bind(QStringLiteral("PURC_NO"), purcNo).exec();
    const QList<QVariantHash> rows = allRows(q);
    // At most one row per PURC_NO reaches the caller; none gives an empty hash.
    return rows.isEmpty() ? QVariantHash() : rows.first();
}

QString quotationLinesSql()
{
    // Only the text is returned; the caller binds :PURC_NO.
    return QStringLiteral("  SELECT   A.PURC_DATE,A.PURC_NUM, A.PURC_NO, A.STRG_CODE, A.PURC_SEQ, A.ITEM_CODE, "
                          "B.ITEM_NAME, B.ITEM_STANDARD1, %1 GUMAE_UNIT_NM, A.QTY, A.REMARK, "
                          "A.A_COST_AMT,A.B_COST_AMT,A.C_COST_AMT "
                          "FROM OA010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                          "WHERE A.PURC_NO = :PURC_NO ORDER BY A.PURC_SEQ")
        .arg(kUnitName.arg(QStringLiteral("B")));
}

reference::Lookup quotationItemLookup()
{
    const QString base = QStringLiteral("SELECT A.ITEM_CODE, A.ITEM_NAME, A.ITEM_STANDARD1, %1 GUMAE_UNIT_NM "
                                        "FROM OX010MS A WHERE A.USE_YN = 'Y'")
                             .arg(kUnitName.arg(QStringLiteral("A")));
    // The full list, the search by name prefix (:ITEM_NAME), and the column captions, in that
    // order.
    return {base + QStringLiteral(" ORDER BY A.ITEM_CODE"),
            base + QStringLiteral(" AND A.ITEM_NAME LIKE :ITEM_NAME || '%' ORDER BY A.ITEM_CODE"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("규    격"), QStringLiteral("단위")}};
}

QList<QVariantHash> quotations(db::Database& db, const QString& from, const QString& to, const QString& itemCode)
{
    // %2 is the prefix match on A.ITEM_CODE, bound below as ITEM_CODE.
    db::Query q(db, QStringLiteral("SELECT A.ESTI_DATE, A.APPL_DATE, A.ESTI_SEQ, A.ITEM_CODE, B.ITEM_NAME, "
                                   "B.ITEM_STANDARD1, A.QTY, %1 GUMAE_UNIT_NM, A.MIN_AMT, A.MAX_AMT, "
                                   "A.A_C_CODE, A.A_COST, A.A_AMT, A.B_C_CODE, A.B_COST, A.B_AMT, "
                                   "A.C_C_CODE, A.C_COST, A.C_AMT, A.FIXE_C_CODE, "
                                   "(SELECT C_NAME FROM VA050MS WHERE C_CODE = A.FIXE_C_CODE) FIXE_C_NAME, A.FIXE_COST "
                                   "FROM OA020MS A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                                   "WHERE A.ESTI_DATE BETWEEN :ESTI_DATE_S AND :ESTI_DATE_E AND %2 "
                                   "ORDER BY A.ESTI_DATE, A.ESTI_SEQ")
                                .arg(kUnitName.arg(QStringLiteral("B")), PrefixMatch(QStringLiteral("A.ITEM_CODE"))));
    q.bind(QStringLiteral("ESTI_DATE_S"), from)
        .bind(QStringLiteral("ESTI_DATE_E"), to)
        .bind(QStringLiteral("ITEM_CODE"), itemCode)
        .exec();
    return allRows(q);
}

QList<QVariantHash> itemsToPrice(db::Database& db)
{
    // COALESCE counts a null ORDER_SET_YN as not ordered and a null COST_AMT as 0. GROUP BY
    // includes X.GUMAE_UNIT so the unit subquery has one value per group.
    db::Query q(db, QStringLiteral("SELECT B.ITEM_CODE, X.ITEM_NAME, X.ITEM_STANDARD1, SUM(B.QTY) QTY, "
                                   "%1 GUMAE_UNIT_NM, MAX(B.ESTI_AMT) MAX_AMT, MIN(B.ESTI_AMT) MIN_AMT "
                                   "FROM OA010DT B LEFT JOIN OX010MS X ON X.ITEM_CODE = B.ITEM_CODE "
                                   "WHERE COALESCE(B.ORDER_SET_YN, 'N') <> 'Y' AND COALESCE(B.COST_AMT, 0) = 0 "
                                   "GROUP BY B.ITEM_CODE, X.ITEM_NAME, X.ITEM_STANDARD1, X.GUMAE_UNIT "
                                   "ORDER BY B.ITEM_CODE")
                                .arg(kUnitName.arg(QStringLiteral("X"))));
    q.exec();
    return allRows(q);
}

int nextQuotationSeq(db::Database& db, const QString& estiDate)
{
    // The lock is taken before MAX is read, so two savers of one date cannot both read the same
    // maximum.
    LockNumbering(db, QStringLiteral("OA020MS"), {{QStringLiteral("ESTI_DATE"), estiDate}});
    // No rows makes MAX null, giving 0; rows 0, 1, 2 give 3.
    return db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(ESTI_SEQ) + 1, 0) MAXSQE FROM OA020MS WHERE ESTI_DATE = :ESTI_DATE"),
                      {{QStringLiteral("ESTI_DATE"), estiDate}})
        .toInt();
}

namespace {

QVariantHash writeValues(db::Database& db, const QVariantHash& row)
{
    // Audit values come first; the keys and vendor are then copied unchanged.
    QVariantHash v = AuditValues(db);
    for (const char* key : {"ESTI_DATE", "ESTI_SEQ", "ITEM_CODE", "FIXE_C_CODE"})
        v.insert(QString::fromLatin1(key), row.value(QString::fromLatin1(key)));
    // Each number is parsed by numberOr0 and rounded to scale 5, so "1,250" is stored as 1250 and
    // an empty entry as 0.
    v.insert(QStringLiteral("QTY"), db::roundScale(numberOr0(row.value(QStringLiteral("QTY"))), 5));
    v.insert(QStringLiteral("MIN_AMT"), db::roundScale(numberOr0(row.value(QStringLiteral("MIN_AMT"))), 5));
    v.insert(QStringLiteral("MAX_AMT"), db::roundScale(numberOr0(row.value(QStringLiteral("MAX_AMT"))), 5));
    v.insert(QStringLiteral("FIXE_COST"), db::roundScale(numberOr0(row.value(QStringLiteral("FIXE_COST"))), 5));
    return v;
}

} // namespace

void insertQuotation(db::Database& db, const QVariantHash& row)
{
    // ESTI_SEQ is taken from the row, so the caller must set it from nextQuotationSeq first.
    db::Query(db, QStringLiteral("INSERT INTO OA020MS (ESTI_DATE, ESTI_SEQ, ITEM_CODE, QTY, MIN_AMT, MAX_AMT, "
                                 "FIXE_C_CODE, FIXE_COST, U_EMP_NO, U_DATE, U_IP) "
                                 "VALUES (:ESTI_DATE, :ESTI_SEQ, :ITEM_CODE, :QTY, :MIN_AMT, :MAX_AMT, "
                                 ":FIXE_C_CODE, :FIXE_COST, :U_EMP_NO, :U_DATE, :U_IP)"))
        .bindAll(writeValues(db, row))
        .exec();
}

bool updateQuotation(db::Database& db, const QVariantHash& row)
{
    // ESTI_DATE and ESTI_SEQ appear only in the WHERE clause, so an update never moves a row to
    // another key.
    db::Query q(db, QStringLiteral("UPDATE OA020MS SET ITEM_CODE = :ITEM_CODE, QTY = :QTY, MIN_AMT = :MIN_AMT, "
                                   "MAX_AMT = :MAX_AMT, FIXE_C_CODE = :FIXE_C_CODE, FIXE_COST = :FIXE_COST, "
                                   "U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP "
                                   "WHERE ESTI_DATE = :ESTI_DATE AND ESTI_SEQ = :ESTI_SEQ"));
    q.bindAll(writeValues(db, row)).exec();
    return q.numRowsAffected() > 0;
}

bool deleteQuotation(db::Database& db, const QString& estiDate, int estiSeq)
{
    db::Query q(db, QStringLiteral("DELETE FROM OA020MS WHERE ESTI_DATE = :ESTI_DATE AND ESTI_SEQ = :ESTI_SEQ"));
    q.bind(QStringLiteral("ESTI_DATE"), estiDate).bind(QStringLiteral("ESTI_SEQ"), estiSeq).exec();
    // Answers whether a row with that key existed.
    return q.numRowsAffected() > 0;
}

StoredQuotation storedQuotation(db::Database& db, const QString& estiDate, int estiSeq)
{
    db::Query q(db, QStringLiteral("SELECT ITEM_CODE, FIXE_C_CODE, FIXE_COST FROM OA020MS "
                                   "WHERE ESTI_DATE = :ESTI_DATE AND ESTI_SEQ = :ESTI_SEQ"));
    q.bind(QStringLiteral("ESTI_DATE"), estiDate).bind(QStringLiteral("ESTI_SEQ"), estiSeq).exec();
    StoredQuotation s;
    // Only the first row is read; with none, found stays false, the texts empty and the cost 0.
    if (q.next()) {
        s.found = true;
        s.itemCode = q.text(QStringLiteral("ITEM_CODE"));
        s.vendor = q.text(QStringLiteral("FIXE_C_CODE"));
        s.cost = q.number(QStringLiteral("FIXE_COST"));
    }
    return s;
}

int applyQuotation(db::Database& db, const QString& estiDate, int estiSeq, const StoredQuotation& quotation)
{
    QVariantHash values = AuditValues(db);
    values.insert(QStringLiteral("C_CODE"), quotation.vendor);
    values.insert(QStringLiteral("COST_AMT"), db::roundScale(quotation.cost, 5));
    values.insert(QStringLiteral("ITEM_CODE"), quotation.itemCode);
    // Touches every line of the item in any request, approved or not, unless it is marked as
    // ordered.
    db::Query lines(db, QStringLiteral("UPDATE OA010DT SET C_CODE = :C_CODE, COST_AMT = :COST_AMT, "
                                       "U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP "
                                       "WHERE ITEM_CODE = :ITEM_CODE AND COALESCE(ORDER_SET_YN, 'N') <> 'Y'"));
    lines.bindAll(values).exec();
    // Counted before the next statement runs.
    const int changed = lines.numRowsAffected();
    // The date is set even when no line changed.
    db::Query(db, QStringLiteral("UPDATE OA020MS SET APPL_DATE = :APPL_DATE WHERE ESTI_DATE = :ESTI_DATE AND ESTI_SEQ = :ESTI_SEQ"))
        .bind(QStringLiteral("APPL_DATE"), db.serverToday())
        .bind(QStringLiteral("ESTI_DATE"), estiDate)
        .bind(QStringLiteral("ESTI_SEQ"), estiSeq)
        .exec();
    return changed;
}

} // namespace requests
