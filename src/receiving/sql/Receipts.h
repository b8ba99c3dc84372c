#pragma once

// Statements of the receiving documents (OC010MS headers, OC010DT lines) as
// the receiving entry screen and its order lookup read and write them.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace receipts {

// "1: 과  세" and "2: 비과세": the tax class as the lines show it.
inline const QString Taxable = QStringLiteral("1: 과  세");
inline const QString TaxFree = QStringLiteral("2: 비과세");
QString taxText(const QString& code);

// The VAT of an amount: a tenth, cut to a whole number, when the amount is
// above 0 and the tax class (code or text) starts with "1"; else 0.
double vatOf(double amount, const QString& taxClass);

// Items in use by name: code, name, standard, purchase and stock unit
// names, conversion factor, stock-managed flag.
reference::Lookup itemLookup();
// Warehouses of the classes that receive, by code: code, name, business kind.
reference::Lookup warehouseLookup();

// "Y" when the warehouse is an outlet (business kind "03"), whose receipts
// are issued out at once on confirmation; "N" otherwise.
QString outletMark(db::Database& db, const QString& strgCode);

// The receipts of a period (INSP_DATE_S..INSP_DATE_E) by vendor and
// receiving-number prefix (C_CODE, INSP_NO), and by confirmation when
// PUT_GUBUN is "Y" (confirmed) or "N" (not confirmed), with the vendor,
// warehouse, inspector and confirming employee's names and PUT_GUBUN; by
// date, vendor and number.
QList<QVariantHash> receiptRows(db::Database& db, const QVariantHash& search);
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// The lines of a receipt (INSP_DATE, C_CODE, INSP_NUM) by INSP_SEQ with the
// item's name, standard, unit names, conversion factor and stock-managed
// flag, the inspection status name and the tax class as text.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// The stored confirmation date of a receipt; empty while unconfirmed or
// when the receipt is gone.
QString confirmationDate(db::Database& db, const QVariantHash& key);

// The unit price of the item's newest receiving line; 0 when there is none.
double lastCost(db::Database& db, const QString& itemCode);

// The next INSP_NUM of a day and vendor, inside the saving transaction;
// two clerks saving at once take turns on the vendor.
int nextNumber(db::Database& db, const QString& inspDate, const QString& cCode);

// Inside the saving transaction: the receipt's lines become `lines` (in
// order, INSP_SEQ 1..n). The order lines they name take back what the old
// lines received and add what the new ones receive (purchase unit).
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines);
// Inside the deleting transaction: the order lines give back what the
// receipt's lines received, and the lines go.
void deleteLines(db::Database& db, const QVariantHash& key);

// ---- The order lookup
// Approved, open order lines of orders dated ORDE_DATE_S..ORDE_DATE_E, by
// vendor and order-number prefix (C_CODE, ORDE_NO), with the vendor, the
// request's warehouse, the item's names, units, conversion factor and
// stock-managed flag; by date, vendor, order and line.
QList<QVariantHash> openOrderLines(db::Database& db, const QVariantHash& search);

} // namespace receipts
