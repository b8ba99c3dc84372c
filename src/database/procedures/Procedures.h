#pragma once

// The database procedures: document numbers, stock postings, day and month
// closings. Each is called by name with text inputs and answers text
// outputs (O_CHK, or O_NO for the numbering). A trimmed "Y" in O_CHK is
// success; any other text is a message for the user.
//
// They run on the caller's connection inside the caller's transaction and
// never commit or roll back it. Called with no transaction active, a
// procedure wraps its own work in one, so that it stands alone. Business
// refusals come back as texts; driver errors are thrown as db::DbError.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>

namespace db {
class Database;
}

namespace db::procedures {

using Outputs = QHash<QString, QString>;

// Calls the procedure `name` (for example "PR_O_DATE_STOCK_PUT_UPDATE")
// with its inputs by name ("I_PUT_NO" -> "IN202401000001", ...; names are
// matched without regard to letter case, a missing input reads as empty).
// Throws db::DbError for a name that is not a procedure.
Outputs call(Database& db, const QString& name, const QVariantHash& inputs);

// The names call() knows, and whether it knows one.
QStringList names();
bool exists(const QString& name);

// The inputs the procedure reads ("I_PUT_NO", "I_FLAG"), in order; empty
// for a name that is not a procedure.
QStringList inputNames(const QString& name);

// The output that carries a procedure's answer ("O_CHK" or "O_NO"; empty
// for a procedure without output, which throws db::DbError instead).
QString outputName(const QString& name);

// Whether an O_CHK answer means success (trimmed "Y").
bool succeeded(const QString& oChk);

// ---- The same procedures as functions ----------------------------------------------
// Each answers the procedure's O_CHK (O_NO for the numbering) and behaves
// exactly as call() with the same inputs. `flag` is "INS" or "DEL".

// PR_GETADMINNO: kind ("PU", "OR", "IN", "DE", "MO", "JO") + month + a
// five-digit serial per kind and month; "ERR..." with the reason otherwise
// (a month outside the posting window among them).
QString getAdminNo(Database& db, const QString& kind, const QString& yymm);

// PR_O_DATE_STOCK_PUT_UPDATE: a receiving document (INSP_NO).
QString postReceipt(Database& db, const QString& putNo, const QString& flag);
// PR_O_DATE_STOCK_DELI_UPDATE and PR_O_STOCK_DELI_UPDATE: an issue
// document (DELI_NO) of kind "1", "3", "4" or "5".
QString postIssue(Database& db, const QString& deliNo, const QString& flag);
// PR_O_DATE_STOCK_MOVE_UPDATE: a transfer (MOVE_NO), both warehouses.
QString postTransfer(Database& db, const QString& moveNo, const QString& flag);
// PR_O_DATE_STOCK_RETU_UPDATE: a vendor return by its key.
QString postVendorReturn(Database& db, const QString& retuDate, const QString& cCode, const QString& retuNum,
                         const QString& flag);
// PR_O_DATE_STOCK_SIL_UPDATE: the stock-taking rows (both kinds) of a day
// and warehouse.
QString postStockTaking(Database& db, const QString& silsDate, const QString& strgCode, const QString& flag);
// PR_O_DATE_STOCK_SIL_BATCH: the opening stock rows of a day, every warehouse.
QString postOpeningStock(Database& db, const QString& silsDate, const QString& flag);

// PR_O_OZ010MS_RESET: the month ("YYYYMM") complete and consistent.
QString resetMonth(Database& db, const QString& yymm);
// PR_O_DAY_END: the day's ("YYYY-MM-DD") costs and its closing.
QString closeDay(Database& db, const QString& day);
// PR_O_STOCK_TOTAL_AVERAGE: the month's average costs and its purchasing closing.
QString closeMonth(Database& db, const QString& yymm, const QString& empNo);
// PR_O_STOCK_END: the month's computing closing.
QString endMonth(Database& db, const QString& yymm);

// PR_OAI015_01: the three-vendor quotation of a purchase request, one line's
// prices (APURC_SEQ given) or the request's terms and vendors (APURC_SEQ
// empty); see Quotations.cpp. Throws db::DbError for what it cannot store.
void storeQuotation(Database& db, const QHash<QString, QString>& inputs);

// Rolls the ledger forward to `yymm` (empty: the server's month): every
// month up to it gets a row for each warehouse and item with stock. Stands
// alone like a procedure. Returns the months created; throws db::DbError
// with the reason for a month it refuses.
QStringList rollForward(Database& db, const QString& yymm = {});

} // namespace db::procedures
