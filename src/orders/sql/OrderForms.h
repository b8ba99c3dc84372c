#pragma once

// Statements of the order prints: the confirmed orders of a period with
// their lines (the order printing screen), one order with everything its
// form shows, and the confirmed orders of one item (the item viewer
// report). Only confirmed orders (APPR_GUBUN '2') are ever read.

#include "common/Reference.h"

#include <QString>
#include <QVariantHash>

#include <optional>

class TClientDataSet;
namespace db {
class Database;
}

namespace orderforms {

// Search values ORDE_DATE_S, ORDE_DATE_E ("yyyy-mm-dd"), C_CODE and
// ORDE_NO (prefixes; empty matches all). Each row: ORDE_DATE, C_CODE,
// C_CODE_NM, ORDE_NUM, ORDE_NO, PUT_DATE, ORDE_AMT, PURC_NO, ORDE_CHAR,
// ORDE_TEL, INSP_CHAR, INSP_TEL, DOCUMENT, GIVE_TERM, PAYM_TERM,
// DELI_TERM, REPA_TERM, REMARK; by order number.
void openOrders(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// The lines of the order ORDE_DATE, C_CODE, ORDE_NUM (read from `key`), by
// order number and line: ORDE_SEQ, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1,
// GUMAE_UNIT_NM, TAX_GUBUN, TAX_GUBUN_NM ("1: 과  세", "2: 비과세"), QTY,
// COST_AMT, AMT, TAX_AMT, SUM_AMT, REMARK, PUT_END, PUT_QTY, ORDE_CANCEL.
// None unless the order is confirmed.
void openOrderLines(TClientDataSet& cds, db::Database& db, const QVariantHash& key);

// The confirmed order ORDE_DATE, C_CODE, ORDE_NUM with every column of its
// own, the vendor's C_NAME, REP_PHONE and FAX_NO, and from its request (if
// any) STRG_CODE, STRG_NAME, DEPT_CODE, DEPT_NAME, CHAR_NAME, CHAR_TEL.
// No row when there is no such confirmed order.
void openFormHeader(TClientDataSet& cds, db::Database& db, const QVariantHash& key);

// The number within its day and vendor (ORDE_NUM) of the confirmed order
// with this date, vendor and order number; none when there is none.
std::optional<int> confirmedOrderNum(db::Database& db, const QString& ordeDate, const QString& cCode,
                                     const QString& ordeNo);

// Items in use whose code begins with "L": ITEM_CODE, ITEM_NAME,
// ITEM_STANDARD1; by typed text a prefix of the code.
reference::Lookup sectionItemLookup();

// The confirmed order lines of one item ordered between two days, by date,
// vendor, order number and line: ORDE_DATE, C_CODE, C_CODE_NM, ORDE_NO,
// ORDE_SEQ, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT_NM, QTY,
// COST_AMT, AMT, REMARK.
void openItemSection(TClientDataSet& cds, db::Database& db, const QString& from, const QString& to,
                     const QString& itemCode);

} // namespace orderforms
