#pragma once

// Statements of the purchase orders (OB010MS headers, OB010DT lines) as the
// order entry and confirmation screens read and write them, and of the
// approved request lines an order takes over.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace orders {

// The confirmation status of an order (APPR_GUBUN).
inline const QString Cancelled = QStringLiteral("1"); // confirmation cancelled
inline const QString Confirmed = QStringLiteral("2");
inline const QString Pending = QStringLiteral("3");   // every new order
// "확정취소", "확    정", "미 확 정"; any other code an empty text.
QString statusName(const QString& code);

// Items in use: code, name, standard, purchase unit name.
reference::Lookup itemLookup();

// The orders of a period (ORDE_DATE_S..ORDE_DATE_E) by vendor and number
// prefix (C_CODE, ORDE_NO), optionally by status (APPR_GUBUN, a prefix),
// with the vendor, status, confirming employee and the request's warehouse
// and department names; by date, vendor and number.
QList<QVariantHash> orderRows(db::Database& db, const QVariantHash& search);
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// The lines of an order (ORDE_DATE, C_CODE, ORDE_NUM) by ORDE_SEQ, with
// item name, standard and purchase unit name (GUMAE_UNIT_NM).
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// Whether anything was received against the order: a line with a
// received quantity or marked fully received, or a receiving line that
// names the order.
bool hasReceipts(db::Database& db, const QVariantHash& key);

// The next order number of a day and vendor, inside the saving
// transaction; two clerks saving at once take turns on the vendor.
int nextNumber(db::Database& db, const QString& ordeDate, const QString& cCode);

// Inside the saving transaction: the order's lines become `lines` (in
// order, ORDE_SEQ 1..n), each keeping the received quantity, the received
// and cancelled marks it holds. Request lines taken over are marked
// ordered; one another order took meanwhile is refused (EUserExcept) so
// the save rolls back. Request lines no longer on the order are released.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines);
// Inside the deleting transaction: releases the order's request lines and
// deletes its lines.
void deleteLines(db::Database& db, const QVariantHash& key);

// ---- The request lookup dialog
// Approved requests with a line not yet ordered: PURC_NO, PURC_DATE,
// department name, warehouse name; narrowed by the month PURC_DATE
// ("yyyy-mm").
reference::Lookup requestLookup();
// The request's header: PURC_DATE, PURC_NO, STRG_CODE, STRG_CODE_NM,
// DEPT_CODE, DEPT_CODE_NM, CHAR_NAME, CHAR_TEL, PLAN_DATE, REMARK; empty
// when there is none.
QVariantHash requestHeader(db::Database& db, const QString& purcNo);
// Its approved lines not yet ordered, by PURC_SEQ: PURC_SEQ, EMER_CHK,
// ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, QTY, STOCK_QTY (the warehouse's
// stock in the request month), GUMAE_UNIT_NM, ESTI_AMT, COST_AMT, AMT,
// REMARK, C_CODE (the vendor, else the first quotation's), C_CODE_NM,
// TAX_GUBUN.
QList<QVariantHash> requestLines(db::Database& db, const QString& purcNo);

// ---- Confirmation
// Sets APPR_GUBUN, APPR_EMP_NO and APPR_DATE of the order.
void setConfirmation(db::Database& db, const QVariantHash& key, const QString& status, const QString& empNo,
                     const QString& date);

} // namespace orders
