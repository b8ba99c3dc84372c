#pragma once

// Statements of the purchase requests (OA010MS headers, OA010DT lines) as
// the request entry screen reads and writes them.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace requests {

// Warehouses in use of this client's classes, with their department:
// code, name, department code ("관할부서"), department name.
reference::Lookup warehouseLookup();
// Items in use: code, name, standard, purchase unit name.
reference::Lookup itemLookup();

// The requests of a period (PURC_DATE_S..PURC_DATE_E, "yyyy-mm-dd"), by
// warehouse and number prefix (STRG_CODE, PURC_NO), with the warehouse,
// department and status names; by date, warehouse and number.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// The lines of a request (PURC_DATE, STRG_CODE, PURC_NUM) by PURC_SEQ, with
// item name, standard, purchase unit name (GUMAE_UNIT_NM), vendor name
// (C_CODE_NM) and AMT = QTY x ESTI_AMT.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);
// Whether a line of the request is on a purchase order.
bool hasOrderedLine(db::Database& db, const QVariantHash& key);

// The five latest receipts of an item, newest receiving number first:
// INSP_DATE, C_CODE, C_NAME, COST_AMT.
QList<QVariantHash> recentPrices(db::Database& db, const QString& itemCode);

// The price of the item's last receipt on or before a date: of the latest
// receiving day, the receipt with the highest receiving number. No receipt:
// empty vendor and 0.
struct LastPrice {
    QString cCode;
    QString cName;
    double cost = 0;
};
LastPrice lastPrice(db::Database& db, const QString& itemCode, const QString& date);

// The next request number of a day and warehouse, inside the saving
// transaction; two clerks saving at once take turns on the warehouse.
int nextNumber(db::Database& db, const QString& purcDate, const QString& strgCode);

// Inside the saving transaction: the request's lines become `lines` (in
// order, PURC_SEQ 1..n, ORDER_SET_YN 'N'). A line whose item was a line of
// the request before keeps that line's quotation columns.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines);
// Inside the deleting transaction: every line of the request.
void deleteLines(db::Database& db, const QVariantHash& key);

} // namespace requests
