#pragma once

// Statements of the returns to vendors (OD030MS headers, OD030DT lines).

#include <QList>
#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace vendorreturns {

// RETU_GUBUN: "1" exchange return, "2" return.
inline const QString Exchange = QStringLiteral("1");
inline const QString Return = QStringLiteral("2");
QString kindName(const QString& code);

// The returns of a period (RETU_DATE_S..RETU_DATE_E), of the vendor and the
// warehouse when given (C_CODE, STRG_CODE), with their names; by date,
// vendor and number.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// The lines of a return (RETU_DATE, C_CODE, RETU_NUM) by RETU_SEQ, with the
// item name, stock unit name (SOOBUL_UNIT_NM) and kind name.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// The next return number of a day and vendor, inside the saving
// transaction; two clerks take turns on the vendor.
int nextNumber(db::Database& db, const QString& retuDate, const QString& cCode);

void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines);
void deleteLines(db::Database& db, const QVariantHash& key);

// The posting procedure for the return's key, flag "INS" or "DEL".
QString post(db::Database& db, const QVariantHash& key, const QString& flag);

// ---- The return statement
// RETU_DATE, C_CODE, C_NAME, STRG_CODE, STRG_NAME, PLAN_DATE of the return;
// empty when there is none.
QVariantHash sheetHeader(db::Database& db, const QVariantHash& key);
// Lines of the returns of a period (RETU_DATE_S..RETU_DATE_E), of a vendor
// and warehouse when given, or of one return (RETU_NUM given too): RETU_KEY
// (date, vendor and number of the return), C_NAME, ITEM_NAME,
// ITEM_STANDARD, QTY, UNIT_NAME, COST_AMT, AMT, REMARK, RETU_GUBUN_NM,
// TAX_AMT, TOT_AMT (AMT + TAX_AMT); by return and line.
void openSheetLines(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

} // namespace vendorreturns
