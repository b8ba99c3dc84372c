/*
 * Builds the SQL for the prints of one purchase request and opens it into a TClientDataSet through
 * OpenDataSet. Every statement is filtered by :PURC_NO. openHeader serves all prints. openLines
 * and totalAmount price the lines by the rounded expected price, so they agree.
 * openResolutionLines uses the confirmed price where there is one. The rounding SQL comes from the
 * database dialect.
 */
#include "requests/sql/RequestPrint.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"

namespace requestprint {

namespace {

const QString kPurcNo = QStringLiteral("PURC_NO");

// The request form's price of a line: the expected price in whole won.
QString roundedEstimate(db::Database& db, const QString& table)
{
    // The table parameter lets one expression serve both alias A and the bare table name OA010DT.
    return db.dialect().roundExpr(table + QStringLiteral(".ESTI_AMT"), 0);
}

// The resolutions' price: the confirmed price when there is one.
QString resolutionPrice(db::Database& db)
{
    // COST_AMT 1100 gives 1100; COST_AMT 0 or null with ESTI_AMT 1200 gives 1200; both missing
    // gives 0.
    return db.dialect().roundExpr(
        QStringLiteral("CASE WHEN COALESCE(A.COST_AMT, 0) <> 0 THEN A.COST_AMT ELSE COALESCE(A.ESTI_AMT, 0) END"), 0);
}

QString itemColumns()
{
    // The aliases ITEM_STANDARD and UNIT_NAME are the names the print columns read.
    return QStringLiteral("A.PURC_SEQ, A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1 ITEM_STANDARD, ")
        + reference::decodeCommonCode(QStringLiteral("Z0025"), QStringLiteral("GUMAE_UNIT"), QStringLiteral("UNIT_NAME"),
                                      QStringLiteral("B"));
}

} // namespace

void openHeader(TClientDataSet& cds, db::Database& db, const QString& purcNo)
{
    // Each column becomes a correlated subquery with the same alias; e.g. quoted("A_ESTI_NAME")
    // yields the highest A_ESTI_NAME over the request's lines, or null without lines.
    const auto quoted = [](const char* column) {
        return QStringLiteral("(SELECT MAX(D.%1) FROM OA010DT D WHERE D.PURC_NO = A.PURC_NO) %1")
            .arg(QString::fromLatin1(column));
    };
    const QString sql = QStringLiteral("SELECT A.PURC_NO, A.PURC_DATE, A.PLAN_DATE, A.STRG_CODE, ")
        + reference::decodeWarehouse(QStringLiteral("STRG_CODE"), QStringLiteral("STRG_NAME"))
        + QStringLiteral(", A.DEPT_CODE, ")
        + reference::decodeDepartment(QStringLiteral("DEPT_CODE"), QStringLiteral("DEPT_NAME"))
        + QStringLiteral(", A.CHAR_NAME, A.CHAR_TEL, A.REMARK, A.DELI_DATE, A.DELI_CONDITION, A.PAY_CONDITION, ")
        + quoted("A_ESTI_NAME") + QStringLiteral(", ") + quoted("B_ESTI_NAME") + QStringLiteral(", ")
        + quoted("C_ESTI_NAME") + QStringLiteral(" FROM OA010MS A WHERE A.PURC_NO = :PURC_NO");
    OpenDataSet(cds, db, sql, {{kPurcNo, purcNo}});
}

void openLines(TClientDataSet& cds, db::Database& db, const QString& purcNo)
{
    // The expression appears twice: as ESTI_AMT, which stays null without a price, and inside AMT,
    // where COALESCE counts a missing price as 0.
    const QString price = roundedEstimate(db, QStringLiteral("A"));
    const QString sql = QStringLiteral("SELECT ") + itemColumns()
        + QStringLiteral(", A.QTY, A.NEED_QTY, A.STOCK_QTY, A.C_CODE, ")
        + reference::decodeVendor(QStringLiteral("C_CODE"), QStringLiteral("C_NAME")) + QStringLiteral(", ") + price
        + QStringLiteral(" ESTI_AMT, A.QTY * COALESCE(") + price
        + QStringLiteral(", 0) AMT, A.REMARK, COALESCE(C.LIMI_STOCK, 0) LIMI_STOCK, ")
        + stock::currentQtySql(QStringLiteral("A.STRG_CODE"), QStringLiteral("A.ITEM_CODE"))
        + QStringLiteral(" STOC_QTY FROM OA010DT A LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "LEFT JOIN OX050MS C ON C.STRG_CODE = A.STRG_CODE AND C.ITEM_CODE = A.ITEM_CODE "
                         "WHERE A.PURC_NO = :PURC_NO ORDER BY A.PURC_SEQ");
    OpenDataSet(cds, db, sql, {{kPurcNo, purcNo}});
}

double totalAmount(db::Database& db, const QString& purcNo)
{
    // The same rounded price as openLines, written against the table name, so the sum equals the
    // total of its AMT column; a null sum with no lines reads as 0.
    const QString sql = QStringLiteral("SELECT SUM(QTY * COALESCE(") + roundedEstimate(db, QStringLiteral("OA010DT"))
        + QStringLiteral(", 0)) S_AMT FROM OA010DT WHERE PURC_NO = :PURC_NO");
    return db::scalar(db, sql, {{kPurcNo, purcNo}}).toDouble();
}

void openResolutionLines(TClientDataSet& cds, db::Database& db, const QString& purcNo)
{
    const QString price = resolutionPrice(db);
    // The price is never null here, so AMT is QTY times PRICE. VENDOR_NAME falls back to
    // A_ESTI_NAME when the line's vendor code finds no vendor name.
    const QString sql = QStringLiteral("SELECT ") + itemColumns() + QStringLiteral(", A.QTY, ") + price
        + QStringLiteral(" PRICE, A.QTY * ") + price + QStringLiteral(" AMT, COALESCE((SELECT V.C_NAME FROM VA050MS V WHERE V.C_CODE = A.C_CODE), "
                         "A.A_ESTI_NAME) VENDOR_NAME, A.REMARK FROM OA010DT A "
                         "LEFT JOIN OX010MS B ON B.ITEM_CODE = A.ITEM_CODE "
                         "WHERE A.PURC_NO = :PURC_NO ORDER BY A.PURC_SEQ");
    OpenDataSet(cds, db, sql, {{kPurcNo, purcNo}});
}

} // namespace requestprint
