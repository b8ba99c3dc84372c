#pragma once

// What a document must hold before the engine posts it, shared by the
// postings (which refuse such a document) and the document check (which
// lists such rows): numbers that are finite and fit their column, signs the
// document kind stores, dates within the posting window, and the texts that
// say what is wrong. Not for use outside src/database/procedures.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace db {
class Database;
class Query;
}

namespace db::procedures::detail {

// A numeric document column that postings read.
struct NumberRule {
    const char* caption; // how messages name it
    int precision;       // NUMERIC(precision, scale) of the column
    int scale;
    bool negative;       // whether the document kind stores negative values

    // Every stored value must lie strictly within plus or minus this.
    double limit() const;
};

// The columns postings read, by document kind.
extern const NumberRule kReceiptQty;     // OC010DT.PUT_QTY
extern const NumberRule kReceiptAmt;     // OC010DT.AMT
extern const NumberRule kIssueQty;       // OD010DT.QTY of issues, disposals, losses
extern const NumberRule kReturnInQty;    // OD010DT.QTY of returns of issued goods: stored negative
extern const NumberRule kTransferQty;    // OD020DT.QTY
extern const NumberRule kVendorReturnQty; // OD030DT.QTY
extern const NumberRule kOpeningQty;     // OZ020MS.SILS_QTY, kind 1
extern const NumberRule kOpeningAmt;     // OZ020MS.SILS_AMT, kind 1
extern const NumberRule kAdjustmentQty;  // OZ020MS.SILS_COST, kind 2: counted minus book

// Reads a document value as stored (NULL reads as 0) into *value. Answers
// why it cannot be posted ("입고수량 값이 올바른 숫자가 아닙니다: 'abc'"), or
// an empty text.
QString numberProblem(const QVariant& raw, const NumberRule& rule, double* value);

// A stored value as messages quote it.
QString storedText(const QVariant& raw);

// The texts for codes missing from the master data.
QString unknownItem(const QString& code);      // "품목코드가 품목 마스터에 없습니다: 'X'"
QString unknownWarehouse(const QString& code); // "창고코드가 창고 마스터에 없습니다: 'X'"

// How a document and one of its lines are named in messages.
QString receiptLabel(const QString& putNo);       // "[입고번호 : IN1]"
QString issueLabel(const QString& deliNo);        // "[출고번호 : DE1]"
QString transferLabel(const QString& moveNo);     // "[이동번호 : MO1]"
QString vendorReturnLabel(const QString& date, const QString& cCode, const QString& num);
QString stockTakingLabel(const QString& date, const QString& strg, bool opening);
QString lineLabel(const QString& seq);            // "순번 2"
QString itemLineLabel(const QString& item);       // "품목 A0000001"

// The checks of one line before it is posted: its item and warehouses are
// in the master data and its numbers are what their columns may hold.
struct LineCheck {
    QString item;      // code read from the line
    bool knownItem;    // found in OX010MS
    QStringList strgs; // warehouse codes the line posts to
    QList<bool> knownStrgs;
    QList<std::pair<QVariant, const NumberRule*>> numbers;

    // The first problem ("창고코드가 ...", or `line` followed by what is
    // wrong with the item or a number), or empty; the numbers, as read, go
    // to `values`.
    QString problem(const QString& line, std::vector<double>& values) const;
};

// The months a document may be posted in, both included ("YYYYMM"). From:
// the ledger's first month, or the server's month when that is earlier (an
// empty ledger has only the server's), less OZ093MS.POST_MONTHS_BACK
// (default 120). To: the server's month plus kMonthsAhead (12).
struct PostingWindow {
    QString from;
    QString to;

    // Why a posting on `day` ("YYYY-MM-DD") is refused, or empty.
    QString problem(const QString& day) const;
    // The same for anything else done in month `yymm`: "<what> : <first or
    // last month> 이전의/이후의 월에는 <action>", or empty.
    QString refusal(const QString& yymm, const QString& what, const QString& action) const;
};

constexpr int kDefaultMonthsBack = 120;

// Reads the window (one statement).
PostingWindow postingWindow(Database& db);

// The same read along with a document: select-list columns for the
// document's statement (the same on every row), and the window from a row.
QString windowColumns(Database& db);
PostingWindow windowFromRow(const db::Query& q);

} // namespace db::procedures::detail
