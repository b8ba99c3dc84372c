#pragma once

// Statements of the quotations: the three-vendor quotation of one request
// (OA010MS terms, OA010DT prices) and the quotation table OA020MS with the
// application of its confirmed prices to the open request lines.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace requests {

// ---- Three-vendor quotation of a request

// The request's terms and vendors: PURC_NO, DELI_DATE, DELI_CONDITION,
// PAY_CONDITION and the highest A_ESTI_NAME, A_ESTI_CODE, B_ESTI_NAME,
// C_ESTI_NAME over its lines, and its key PURC_DATE, STRG_CODE, PURC_NUM.
// Empty when there is no such request.
QVariantHash quotationTerms(db::Database& db, const QString& purcNo);

// The lines of a request (:PURC_NO) by PURC_SEQ: PURC_DATE, PURC_NUM,
// PURC_NO, STRG_CODE, PURC_SEQ, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1,
// GUMAE_UNIT_NM, QTY, REMARK, A_COST_AMT, B_COST_AMT, C_COST_AMT.
QString quotationLinesSql();

// ---- Quotation table

// Items in use (code, name, standard, unit name), by a prefix of the name.
reference::Lookup quotationItemLookup();

// The quotation rows of a period ("yyyy-mm-dd") and item code prefix (empty
// matches all), by date and sequence: ESTI_DATE, APPL_DATE, ESTI_SEQ,
// ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, QTY, GUMAE_UNIT_NM, MIN_AMT,
// MAX_AMT, the three quotations, FIXE_C_CODE, FIXE_C_NAME, FIXE_COST.
QList<QVariantHash> quotations(db::Database& db, const QString& from, const QString& to, const QString& itemCode);

// One row per item of the open request lines still without a confirmed
// price (not ordered, COST_AMT 0), whatever the request's approval:
// ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, QTY (summed), GUMAE_UNIT_NM,
// MAX_AMT and MIN_AMT (of the expected prices); by item code.
QList<QVariantHash> itemsToPrice(db::Database& db);

// The first free sequence number of a quotation date (0 for a new date).
// Run it inside the saving transaction: it takes the date's numbering
// lock, so a second clerk saving the same date reads after the first.
int nextQuotationSeq(db::Database& db, const QString& estiDate);

// Inside the caller's transaction. `row` holds ESTI_DATE, ESTI_SEQ,
// ITEM_CODE, QTY, MIN_AMT, MAX_AMT, FIXE_C_CODE, FIXE_COST (empty = 0) and
// the audit values U_EMP_NO, U_IP.
void insertQuotation(db::Database& db, const QVariantHash& row);
// The same row by its ESTI_DATE and ESTI_SEQ; false when there is none.
bool updateQuotation(db::Database& db, const QVariantHash& row);
// One quotation row; false when there is none.
bool deleteQuotation(db::Database& db, const QString& estiDate, int estiSeq);

// What a stored quotation row offers for applying: its item, vendor and price.
struct StoredQuotation {
    bool found = false;
    QString itemCode;
    QString vendor;
    double cost = 0;
};
StoredQuotation storedQuotation(db::Database& db, const QString& estiDate, int estiSeq);

// Inside the caller's transaction: every request line of the quotation's
// item that is not ordered takes its vendor and price, and the quotation row
// its APPL_DATE (the server's day). Answers the lines changed.
int applyQuotation(db::Database& db, const QString& estiDate, int estiSeq, const StoredQuotation& quotation);

} // namespace requests
