#pragma once

// The confirmed order lines of a period as the order status reports list
// them, by receiving warehouse (the request's) or by vendor, optionally of
// some item types only, from the live order tables or their archive.

#include <QString>
#include <QStringList>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace orderstatus {

enum class Grouping { Warehouse, Vendor };

struct Selection {
    Grouping grouping = Grouping::Warehouse;
    QStringList itemTypes; // the program's own codes; empty: every type
};

// Search values: ORDE_DATE_S, ORDE_DATE_E ("yyyy-mm-dd"); by warehouse
// STRG_CODE (a prefix) and STAT_YN ('Y': also every warehouse below the
// chosen one); by vendor C_CODE (a prefix); OLD_YN ('Y': the archived
// orders BK_OB010MS / BK_OB010DT).
//
// Each row: ORDE_DATE, C_CODE, C_CODE_NM, ORDE_NUM, ORDE_SEQ, ORDE_NO,
// PURC_NO, PURC_SEQ, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT_NM,
// QTY, COST_AMT, AMT, TAX_AMT, SUM_AMT, TAX_GUBUN, REMARK, STRG_CODE,
// STRG_CODE_NM, PUT_END, PUT_QTY, ORDE_CANCEL. By warehouse the orders
// without a request come too (with an empty warehouse); by vendor only
// orders with one. Ordered by the grouping, the order number and the line.
void openLines(TClientDataSet& cds, db::Database& db, const Selection& selection, const QVariantHash& search);

} // namespace orderstatus
