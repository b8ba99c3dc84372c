#pragma once

// The confirmation of receipts and its cancel: stock posted and reversed,
// order lines marked received, and the outlets' immediate issue. Each
// function runs inside the caller's transaction and answers a refusal text
// for the user (the caller rolls back the whole transaction), or an empty
// text when done; database errors are thrown.

#include <QString>
#include <QVariantHash>

namespace db {
class Database;
}

namespace receipts {

// A listed receipt: INSP_DATE, C_CODE, INSP_NUM, INSP_NO, STRG_CODE,
// STRG_GUBUN ("Y": an outlet receipt issued out at once).
struct Receipt {
    QVariantHash key;
    QString inspNo;
    QString strgCode;
    bool outlet = false;
};

// PUT_DATE + "/" + PUT_EMP_NO as stored now (trimmed), to compare with
// what was listed; "" for a receipt that is gone.
QString storedConfirmation(db::Database& db, const QVariantHash& key);

// Confirms the receipt on `date` by `empNo`: the confirmation columns, the
// order lines' received mark, the stock posting, and for an outlet receipt
// with a food-ingredient line (item class starting "LL") an issue ("DE"
// number) of all its lines, confirmed and posted.
QString confirm(db::Database& db, const Receipt& receipt, const QString& date, const QString& empNo);

// Cancels the receipt's confirmation: refused when the day it was posted
// on is closed; the stock posting reversed, the confirmation columns
// emptied, the order lines open again, and its immediate issue (if any)
// reversed and deleted with its lines.
QString cancel(db::Database& db, const Receipt& receipt);

} // namespace receipts
