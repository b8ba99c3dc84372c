/*
 * Builds and runs the SELECT statements of the order prints, binding named parameters through
 * OpenDataSet or db::scalar. Every statement keeps only orders whose header has APPR_GUBUN '2';
 * where lines are read, lines OB010DT join their header OB010MS on ORDE_DATE, C_CODE and ORDE_NUM.
 * keyOf turns a caller's key into those three values, so the line and header queries for one order
 * bind them the same way. Item particulars come through a left join to OX010MS, so a line whose
 * item is missing from it still appears, with null item columns.
 */
#include "orders/sql/OrderForms.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Query.h"

namespace orderforms {

namespace {

QString text(const QVariantHash& values, const char* name)
{
    // A missing name gives an empty string.
    return values.value(QString::fromLatin1(name)).toString().trimmed();
}

QVariantHash keyOf(const QVariantHash& key)
{
    // Only these three values are kept; ORDE_NUM is converted to a number, so a missing or
    // non-numeric value binds as 0.
    return {{QStringLiteral("ORDE_DATE"), text(key, "ORDE_DATE")},
            {QStringLiteral("C_CODE"), text(key, "C_CODE")},
            {QStringLiteral("ORDE_NUM"), key.value(QStringLiteral("ORDE_NUM")).toLongLong()}};
}

// Expects the item table under alias B; both statements that use it alias OX010MS as B. The name
// is null when no Z0025 detail matches the unit.
const QString kUnitName = QStringLiteral(
    "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.GUMAE_UNIT) GUMAE_UNIT_NM");

} // namespace

void openOrders(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The date bounds are inclusive; the vendor and order number filters go through PrefixMatch
    // and are bound below as C_CODE and ORDE_NO.
    const QString sql = QStringLiteral("SELECT A.ORDE_DATE, A.C_CODE, ") + reference::decodeVendor()
        + QStringLiteral(", A.ORDE_NUM, A.ORDE_NO, A.PUT_DATE, A.ORDE_AMT, A.PURC_NO, A.ORDE_CHAR, A.ORDE_TEL, "
                         "A.INSP_CHAR, A.INSP_TEL, A.DOCUMENT, A.GIVE_TERM, A.PAYM_TERM, A.DELI_TERM, A.REPA_TERM, "
                         "A.REMARK FROM OB010MS A "
                         "WHERE A.ORDE_DATE BETWEEN :ORDE_DATE_S AND :ORDE_DATE_E AND ")
        + PrefixMatch(QStringLiteral("A.C_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ORDE_NO"))
        + QStringLiteral(" AND A.APPR_GUBUN = '2' ORDER BY A.ORDE_NO, A.ORDE_DATE, A.C_CODE, A.ORDE_NUM");
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("ORDE_DATE_S"), text(search, "ORDE_DATE_S")},
                 {QStringLiteral("ORDE_DATE_E"), text(search, "ORDE_DATE_E")},
                 {QStringLiteral("C_CODE"), text(search, "C_CODE")},
                 {QStringLiteral("ORDE_NO"), text(search, "ORDE_NO")}});
}

void openOrderLines(TClientDataSet& cds, db::Database& db, const QVariantHash& key)
{
    // The join to the header OB010MS serves only its APPR_GUBUN filter, so lines of an unconfirmed
    // order return nothing.
    const QString sql = QStringLiteral("SELECT A.ORDE_SEQ, A.ORDE_NO, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, ")
        + kUnitName
        + QStringLiteral(", A.TAX_GUBUN, CASE A.TAX_GUBUN WHEN '1' THEN '1: 과  세' WHEN '2' THEN '2: 비과세' END "
                         "TAX_GUBUN_NM, A.QTY, A.COST_AMT, A.AMT, A.TAX_AMT, A.SUM_AMT, A.REMARK, A.PUT_END, "
                         "A.PUT_QTY, A.ORDE_CANCEL FROM OB010DT A "
                         "JOIN OB010MS C ON C.ORDE_DATE = A.ORDE_DATE AND C.C_CODE = A.C_CODE "
                         "AND C.ORDE_NUM = A.ORDE_NUM "
                         "LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE A.ORDE_DATE = :ORDE_DATE AND A.C_CODE = :C_CODE AND A.ORDE_NUM = :ORDE_NUM "
                         "AND C.APPR_GUBUN = '2' ORDER BY A.ORDE_NO, A.ORDE_SEQ");
    OpenDataSet(cds, db, sql, keyOf(key));
}

void openFormHeader(TClientDataSet& cds, db::Database& db, const QVariantHash& key)
{
    // The vendor and the request are left-joined, so a confirmed order lacking either still
    // returns its row, with those columns null.
    const QString sql = QStringLiteral(
        "SELECT A.ORDE_DATE, A.C_CODE, A.ORDE_NUM, A.ORDE_NO, A.PUT_DATE, A.ORDE_AMT, A.NEGO_AMT, A.TAX_AMT, "
        "A.SUM_AMT, A.PURC_NO, A.ORDE_CHAR, A.ORDE_TEL, A.INSP_CHAR, A.INSP_TEL, A.DOCUMENT, A.GIVE_TERM, "
        "A.PAYM_TERM, A.DELI_TERM, A.REPA_TERM, A.APPR_GUBUN, A.APPR_EMP_NO, A.APPR_DATE, A.REMARK, "
        "V.C_NAME, V.REP_PHONE, V.FAX_NO, D.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_NAME"), QStringLiteral("D"))
        + QStringLiteral(", D.DEPT_CODE, ")
        + reference::decodeDepartment(QStringLiteral("DEPT_CODE"), QStringLiteral("DEPT_NAME"), QStringLiteral("D"))
        + QStringLiteral(", D.CHAR_NAME, D.CHAR_TEL FROM OB010MS A "
                         "LEFT JOIN VA050MS V ON V.C_CODE = A.C_CODE "
                         "LEFT JOIN OA010MS D ON D.PURC_NO = A.PURC_NO "
                         "WHERE A.ORDE_DATE = :ORDE_DATE AND A.C_CODE = :C_CODE AND A.ORDE_NUM = :ORDE_NUM "
                         "AND A.APPR_GUBUN = '2'");
    OpenDataSet(cds, db, sql, keyOf(key));
}

std::optional<int> confirmedOrderNum(db::Database& db, const QString& ordeDate, const QString& cCode,
                                     const QString& ordeNo)
{
    // MIN picks the lowest ORDE_NUM when several confirmed orders share date, vendor and order
    // number.
    const QVariant num = db::scalar(db,
                                    QStringLiteral("SELECT MIN(ORDE_NUM) FROM OB010MS WHERE ORDE_DATE = :ORDE_DATE "
                                                   "AND C_CODE = :C_CODE AND ORDE_NO = :ORDE_NO AND APPR_GUBUN = '2'"),
                                    {{QStringLiteral("ORDE_DATE"), ordeDate.trimmed()},
                                     {QStringLiteral("C_CODE"), cCode.trimmed()},
                                     {QStringLiteral("ORDE_NO"), ordeNo.trimmed()}});
    // MIN over no rows yields one null value, and a missing row yields an invalid QVariant; both
    // mean no such order.
    if (num.isNull() || !num.isValid())
        return std::nullopt;
    return num.toInt();
}

reference::Lookup sectionItemLookup()
{
    // The first statement lists every such item; the second narrows it with the typed text bound
    // as :ITEM_CODE and followed by '%', so "L00" matches "L001" and "L002".
    const QString base = QStringLiteral(
        "SELECT ITEM_CODE, ITEM_NAME,  ITEM_STANDARD1 FROM OX010MS WHERE USE_YN = 'Y' AND ITEM_CODE LIKE 'L%'");
    return {base + QStringLiteral(" ORDER BY ITEM_CODE"),
            base + QStringLiteral(" AND ITEM_CODE LIKE :ITEM_CODE || '%' ORDER BY ITEM_CODE"),
            {QStringLiteral("품목코드"), QStringLiteral("품 목 명"), QStringLiteral("규    격")}};
}

void openItemSection(TClientDataSet& cds, db::Database& db, const QString& from, const QString& to,
                     const QString& itemCode)
{
    // The item code must match exactly rather than by prefix, so an empty code matches only lines
    // whose code is the empty string.
    const QString sql = QStringLiteral("SELECT C.ORDE_DATE, C.C_CODE, ")
        + reference::decodeVendor(QStringLiteral("C_CODE"), {}, QStringLiteral("C"))
        + QStringLiteral(", A.ORDE_NO, A.ORDE_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, ") + kUnitName
        + QStringLiteral(", A.QTY, A.COST_AMT, A.AMT, A.REMARK FROM OB010DT A "
                         "JOIN OB010MS C ON C.ORDE_DATE = A.ORDE_DATE AND C.C_CODE = A.C_CODE "
                         "AND C.ORDE_NUM = A.ORDE_NUM "
                         "LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE C.ORDE_DATE BETWEEN :DATE_S AND :DATE_E AND A.ITEM_CODE = :ITEM_CODE "
                         "AND C.APPR_GUBUN = '2' ORDER BY C.ORDE_DATE, C.C_CODE, A.ORDE_NO, A.ORDE_SEQ");
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("DATE_S"), from.trimmed()},
                 {QStringLiteral("DATE_E"), to.trimmed()},
                 {QStringLiteral("ITEM_CODE"), itemCode.trimmed()}});
}

} // namespace orderforms
