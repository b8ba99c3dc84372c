#pragma once

// Statements of the issue documents (OD010MS headers, OD010DT lines): normal
// issues, the issues of transfers-and-issues, disposals and losses.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace issues {

// Confirmation states (APPR_GUBUN) and issue kinds (DELI_GUBUN).
inline const QString Cancelled = QStringLiteral("1");
inline const QString Confirmed = QStringLiteral("2");
inline const QString Pending = QStringLiteral("3");
inline const QString Normal = QStringLiteral("1");
inline const QString OfTransfer = QStringLiteral("2");
inline const QString Disposal = QStringLiteral("4");
inline const QString Loss = QStringLiteral("5");

QString statusName(const QString& code);
QString kindName(const QString& code);
// The same names as select-list expressions of a column.
QString statusNameSql(const QString& column, const QString& alias);
QString kindNameSql(const QString& column, const QString& alias);

// Warehouses of this client's classes (code, name); items in use (code,
// name, standard, stock unit name).
reference::Lookup warehouseLookup();
reference::Lookup itemLookup();

// The issues of a period (DELI_DATE_S..DELI_DATE_E), of one warehouse when
// STRG_CODE is given, of the kinds given (all when empty), with warehouse,
// kind and status names; by date, warehouse and number.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search, const QStringList& kinds = {});

// The lines of an issue (DELI_DATE, STRG_CODE, DELI_NUM) by DELI_SEQ, with
// item name, standard, stock unit name (SOOBUL_UNIT_NM) and, as STOCK_QTY,
// the stock of the latest month on file of the issue's warehouse.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// The next issue number of a day and warehouse, inside the saving
// transaction; two clerks saving at once take turns on the warehouse.
int nextNumber(db::Database& db, const QString& deliDate, const QString& strgCode);

// Inside the saving transaction: the issue's lines become `lines` (ITEM_CODE,
// QTY, REMARK), DELI_SEQ 1..n.
void replaceLines(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines);
// Inside the deleting transaction: every line of the issue.
void deleteLines(db::Database& db, const QVariantHash& key);

// The business kind (BUSI_GUBUN) of a warehouse; "03" an outlet.
QString warehouseKind(db::Database& db, const QString& strgCode);
// The food items (class "L...") of the stock-count adjustment rows of a
// warehouse and count date (OZ020MS kind "2"), by item name: ITEM_CODE,
// ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM.
QList<QVariantHash> stockCountItems(db::Database& db, const QString& silsDate, const QString& strgCode);

// ---- Confirmation of normal issues
// Rows of kind "1" for the confirmation list: DELI_DATE_S, DELI_DATE_E,
// DELI_NO (prefix), APPR_GUBUN (code, "" all), STRG_CODE (exact when given).
QList<QVariantHash> confirmRows(db::Database& db, const QVariantHash& search);
// The confirmation columns of the issue with this number.
void setConfirmation(db::Database& db, const QString& deliNo, const QString& status, const QString& empNo,
                     const QString& apprDate);

// ---- The issue sheet
// The header of the issue with this number: DELI_NO, DELI_DATE, STRG_CODE,
// STRG_NAME, APPR_DATE; empty when there is none.
QVariantHash sheetHeader(db::Database& db, const QString& deliNo);
// Its lines priced at the unit cost of the confirmation date: ITEM_NAME,
// ITEM_STANDARD1, QTY, UNIT_NAME, COST, AMT (QTY x COST in whole won).
void openSheetLines(TClientDataSet& cds, db::Database& db, const QString& deliNo);

} // namespace issues
