#pragma once

// The statements of the receiving reports: open order lines, received
// quantities and amounts by vendor and item or by item, the receiving
// statement line by line and per receipt, purchases by vendor and by
// warehouse, and the monthly receiving prices of a year. Everything here
// only reads.
//
// Search values, as the report screens hand them over (any may be absent,
// an empty prefix matches everything):
//   ORDE_DATE_S, ORDE_DATE_E  the period, "yyyy-mm-dd"
//   C_CODE, STRG_CODE, ITEM_CODE  prefixes of the vendor, warehouse, item
//   DIVIDE_CODE  the chosen item class ("" for all), its descendants match
//   PUT_MONTH  "YYYYMM" (purchases by warehouse); YEAR "YYYY" (prices)

#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace receiving {

// Lines of confirmed orders in the period still waiting for goods (not
// fully received, not closed, not cancelled), of orders made from a
// request; by the request's warehouse and the vendor. Rows: ORDE_DATE,
// C_CODE, C_CODE_NM, ORDE_NUM, ORDE_SEQ, ORDE_NO, STRG_CODE, STRG_CODE_NM,
// ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, QTY, PUT_QTY, MI_QTY (QTY - PUT_QTY),
// GUMAE_UNIT_NM, REMARK (empty: the print's blank column). By date,
// vendor, order and line.
void openOpenOrderLines(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// Receiving lines inspected in the period summed per vendor and item:
// C_CODE, C_CODE_NM, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT_NM,
// ORDE_QTY (the ordered quantity of the order lines received from, each
// line once), PUT_QTY, NORM_QTY, BAD_QTY, AMT, TAX_AMT. By vendor, item.
void openVendorItemTotals(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// Receiving lines inspected in the period (confirmed or not), by vendor,
// warehouse, item and class: INSP_DATE, C_CODE, C_CODE_NM, INSP_NUM,
// INSP_NO, INSP_SEQ, STRG_CODE, STRG_CODE_NM, ITEM_CODE, ITEM_NAME,
// ITEM_STANDARD1, ORDE_QTY (the order line's quantity; empty without an
// order line), PUT_QTY (received, purchase unit), NORM_QTY, BAD_QTY,
// GUMAE_UNIT_NM, COST_AMT, AMT, TAX_AMT, SUM_AMT. By date, vendor, receipt,
// line.
void openStatementLines(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// One row per receipt inspected in the period (its header's amounts, its
// first line's item) and one per vendor return of the period (the
// returned-goods lines only, amounts negated, '반    품' as its number), by
// vendor and warehouse only: INSP_DATE, C_CODE, C_CODE_NM, INSP_NUM,
// INSP_NO, ITEM_CODE, ITEM_NAME (the item's name + ' 외종'), STRG_CODE,
// STRG_CODE_NM, PUT_AMT, TAX_AMT, SUM_AMT. By date and number.
void openStatementSummary(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// Per vendor with receipts confirmed in the period: the number of receipts
// and their PUT_AMT, less the number of vendor return lines and their AMT
// of the same period. C_CODE, C_CODE_NM, LOCAL_NM (region), CNT, PUT_AMT.
// By amount, largest first.
void openVendorPurchases(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// Per warehouse the PUT_AMT of receipts confirmed in the month PUT_MONTH:
// STRG_CODE, STRG_CODE_NM, PUT_AMT, REMARK (empty). By amount, largest
// first.
void openWarehousePurchases(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// Receiving lines inspected in the period summed per item, by class:
// ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, SOOBUL_UNIT_NM, PUT_QTY, NORM_QTY,
// BAD_QTY, AMT, TAX_AMT. By item name.
void openItemTotals(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// For the year YEAR, per item and vendor, the month's receiving price
// round(sum AMT / sum PUT_QTY) of the lines with a stock quantity, by
// class: ITEM_CODE, ITEM_NAME, C_CODE, C_CODE_NM, AMT_01 .. AMT_12 (empty
// for a month without receipts). By item and vendor.
void openMonthlyPrices(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// Food ingredients (item type '02') received in the period, by vendor,
// item and warehouse prefixes:
//   by warehouse and vendor: STRG_CODE, STRG_CODE_NM, C_CODE, C_CODE_NM,
//     CNT (receiving lines), AMT, TAX_AMT, SUM_AMT
//   by item: ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT_NM, PUT_QTY,
//     AMT, TAX_AMT, SUM_AMT
void openFoodByWarehouse(TClientDataSet& cds, db::Database& db, const QVariantHash& search);
void openFoodByItem(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

} // namespace receiving
