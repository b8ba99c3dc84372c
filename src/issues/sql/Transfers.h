#pragma once

// Statements of the transfers between warehouses (OD020MS headers, OD020DT
// lines): warehouse transfers (MOVE_GUBUN "1") and transfers-and-issues
// ("2"), whose accompanying issue of kind "2" lives in OD010MS/OD010DT.

#include <QList>
#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace transfers {

inline const QString Transfer = QStringLiteral("1");
inline const QString TransferAndIssue = QStringLiteral("2");

QString kindName(const QString& code);

// The transfers of a kind in a period (MOVE_DATE_S..MOVE_DATE_E), of the
// From and To warehouses when given (FROM_STRG_CODE, TO_STRG_CODE), with
// both warehouse names, the kind and status names and the accompanying
// issue's DELI_NUM; by date, From, To and number.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search, const QString& kind);

// The lines of a transfer (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE,
// MOVE_NUM) by MOVE_SEQ, with item name, standard, stock unit name and, as
// STOCK_QTY, the From warehouse's stock of the latest month on file.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// The next transfer number of a day, From and To, inside the saving
// transaction; two clerks take turns on the From warehouse.
int nextNumber(db::Database& db, const QString& moveDate, const QString& from, const QString& to);

// Inside the saving transaction: the transfer's lines become `lines`
// (ITEM_CODE, QTY, REMARK), MOVE_SEQ 1..n.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines);
void deleteLines(db::Database& db, const QVariantHash& key);

// The issue that goes with a transfer-and-issue: written (new: its
// DELI_NUM drawn for the date and To warehouse) or rewritten with the
// transfer's lines, confirmed by `empNo` on the transfer date.
void writeIssue(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines, const QString& deliNo,
                bool inserting, const QString& empNo);
// Its header and lines removed.
void deleteIssue(db::Database& db, const QString& deliNo);

// ---- Confirmation
// Rows of a kind for the confirmation list: MOVE_DATE_S, MOVE_DATE_E,
// MOVE_NO (prefix), APPR_GUBUN (code, "" all), FROM_STRG_CODE (exact when
// given).
QList<QVariantHash> confirmRows(db::Database& db, const QVariantHash& search, const QString& kind);
// The confirmation columns of the transfer with this number, and of its
// accompanying issue when it has one.
void setConfirmation(db::Database& db, const QString& moveNo, const QString& status, const QString& empNo,
                     const QString& apprDate);

// ---- The transfer sheet
// MOVE_NO, MOVE_DATE, MOVE_GUBUN, FROM_STRG_CODE, FROM_STRG_NAME,
// TO_STRG_CODE, TO_STRG_NAME of the transfer; empty when there is none.
QVariantHash sheetHeader(db::Database& db, const QString& moveNo);
// Its lines priced at the unit cost of the transfer date: ITEM_NAME,
// ITEM_STANDARD1, QTY, UNIT_NAME, COST, AMT (QTY x COST in whole won).
void openSheetLines(TClientDataSet& cds, db::Database& db, const QString& moveNo);

} // namespace transfers
