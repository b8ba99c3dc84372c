#pragma once

// The statements of the prints of one purchase request, found by its
// document number PURC_NO: the request form and the two resolutions.

#include <QString>

class TClientDataSet;
namespace db {
class Database;
}

namespace requestprint {

// The request's header, one row (none for an unknown number): PURC_NO,
// PURC_DATE, PLAN_DATE, STRG_CODE, STRG_NAME, DEPT_CODE, DEPT_NAME,
// CHAR_NAME, CHAR_TEL, REMARK, DELI_DATE, DELI_CONDITION, PAY_CONDITION,
// and the names of the three quoting vendors over its lines (A_ESTI_NAME,
// B_ESTI_NAME, C_ESTI_NAME; the highest where lines differ).
void openHeader(TClientDataSet& cds, db::Database& db, const QString& purcNo);

// The lines of the request form, by PURC_SEQ: PURC_SEQ, ITEM_CODE,
// ITEM_NAME, ITEM_STANDARD, UNIT_NAME, QTY, NEED_QTY, STOCK_QTY, C_CODE,
// C_NAME, ESTI_AMT rounded to whole won (half away from zero), AMT =
// QTY x that price (a missing price counts 0), REMARK, the proper stock
// LIMI_STOCK of the request's warehouse (0 without one) and STOC_QTY, the
// current stock there (the latest month of the ledger).
void openLines(TClientDataSet& cds, db::Database& db, const QString& purcNo);

// S_AMT: the sum of the lines' AMT as above; 0 without lines.
double totalAmount(db::Database& db, const QString& purcNo);

// The lines of the resolutions, by PURC_SEQ: PURC_SEQ, ITEM_CODE, ITEM_NAME,
// ITEM_STANDARD, UNIT_NAME, QTY, PRICE, AMT, VENDOR_NAME, REMARK.
// PRICE is the confirmed price where the line has one (COST_AMT not 0),
// else the expected price, rounded to whole won; AMT = QTY x PRICE.
// VENDOR_NAME is the line's vendor, else vendor A of the quotations.
void openResolutionLines(TClientDataSet& cds, db::Database& db, const QString& purcNo);

} // namespace requestprint
