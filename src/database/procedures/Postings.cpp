// Stock postings: receipts, issues, returns of issued goods, transfers,
// vendor returns, stock-taking and opening stock.
//
// Every document's posting is kept in the journal OZ090MS. "INS" reads the
// document as it is now, compares that with what the journal says it posted
// and carries only the difference into the ledger; "DEL" takes back exactly
// the journal's rows. Whatever the document's header says at "DEL" time
// (another warehouse, another date, lines rewritten), the ledger returns to
// what it was before the document was posted.

#include "database/procedures/Procedures.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/DocumentRules.h"
#include "database/procedures/Engine.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace db::procedures {

using namespace detail;

namespace {

// DOC_KIND values that key both the journal OZ090MS and the register OZ092MS. Opening stock and
// stock-taking share the key format date|warehouse, so their two kinds are what keep one day's
// opening rows and adjustment rows as separate documents.
const QString kPut = QStringLiteral("PUT");
const QString kDeli = QStringLiteral("DELI");
const QString kMove = QStringLiteral("MOVE");
const QString kRetu = QStringLiteral("RETU");
const QString kOpening = QStringLiteral("SIL1");
const QString kTaking = QStringLiteral("SIL2");

// Identifies one document by kind and key. The ordering by kind, then key, gives runPosting its
// sort and so the order in which lockDocuments takes register rows; equality lets std::unique drop
// repeated documents.
struct DocId {
    QString kind;
    QString key;
    bool operator<(const DocId& o) const { return std::tie(kind, key) < std::tie(o.kind, o.key); }
    bool operator==(const DocId& o) const { return kind == o.kind && key == o.key; }
};

// One posted total. The equality is exact on doubles, but both sides are rounded first (in
// JournalBuilder::finish and in readJournal), so a document whose lines are unchanged compares
// equal.
struct JournalEntry {
    QString date;
    double qty = 0;
    double amt = 0;
    bool operator==(const JournalEntry& o) const { return date == o.date && qty == o.qty && amt == o.amt; }
};

// Month, warehouse, item, ledger column.
using JournalKey = std::tuple<QString, QString, QString, int>;
using Journal = std::map<JournalKey, JournalEntry>;

// What a document posts in its present state.
struct DocState {
    // Non-empty means nothing of this document may be posted, and runPosting returns this text as
    // its result.
    QString refusal; // why it cannot be posted
    Journal rows;
    QString label;   // how messages name the document
    // Taken from the document's first row, so each journal row's date is checked against the
    // window read in the same statement.
    PostingWindow window; // read with the document
};

// The other fields stay empty; callers look only at refusal once it is set.
DocState refuse(const QString& text)
{
    DocState s;
    s.refusal = text;
    return s;
}

// Sums a document's lines per month, warehouse, item and column.
class JournalBuilder {
public:
    // Lines with the same month, warehouse, item and column merge into one entry. The quantities
    // and amounts add up, and the date is overwritten, so the entry keeps the date of the last
    // line added.
    void add(const QString& date, const QString& strg, const QString& item, int col, double qty, double amt = 0)
    {
        JournalEntry& e = m_rows[{monthOfDay(date), strg, item, col}];
        e.date = date;
        e.qty += qty;
        e.amt += amt;
    }

    // Rounding happens after summing, and entries that round to zero in both quantity and amount
    // are dropped. For example, lines of +3 and -3 for one item and warehouse in one month leave
    // no journal row at all.
    Journal finish()
    {
        Journal out;
        for (auto& [key, e] : m_rows) {
            e.qty = qtyRound(e.qty);
            e.amt = amtRound(e.amt);
            if (e.qty != 0.0 || e.amt != 0.0)
                out.emplace(key, e);
        }
        return out;
    }

private:
    // A std::map, so finish() returns the rows in key order.
    Journal m_rows;
};

// ---- Documents -----------------------------------------------------------------------
// Each document is read with one statement that also looks its codes up in
// the item (OX010MS) and warehouse (OX060MS) masters.

DocState readReceipt(Database& db, const QString& putNo)
{
    // statementText is given a key that joins the statement name with the dialect's month
    // expression, so each dialect has its own text; the lambda builds that text and appends the
    // window columns read with every row.
    Query q(db, statementText(db, QStringLiteral("readReceipt/") + db.dialect().monthExpr(), [&] {
                    // The LEFT JOIN to the lines returns one row even for a header without lines,
                    // which sets found. KNOWN_ITEM and KNOWN_STRG are null when a code is missing
                    // from its master.
                    return QStringLiteral("SELECT H.PUT_DATE, H.STRG_CODE, D.INSP_SEQ, D.ITEM_CODE, D.PUT_QTY, D.AMT, "
                               "I.ITEM_CODE AS KNOWN_ITEM, W.STRG_CODE AS KNOWN_STRG, %1 "
                               "FROM OC010MS H LEFT JOIN OC010DT D ON D.INSP_DATE = H.INSP_DATE "
                               "AND D.C_CODE = H.C_CODE AND D.INSP_NUM = H.INSP_NUM "
                               "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE "
                               "LEFT JOIN OX060MS W ON W.STRG_CODE = H.STRG_CODE "
                               "WHERE H.INSP_NO = :INSP_NO")
                        .arg(windowColumns(db));
                }));
    // The receipt is looked up by INSP_NO, using the number passed in as the put number.
    q.bind(QStringLiteral("INSP_NO"), putNo).exec();
    const QString label = receiptLabel(putNo);
    bool found = false;
    JournalBuilder b;
    // Filled by LineCheck::problem with the checked values, in the order of check.numbers.
    std::vector<double> v;
    PostingWindow window;
    while (q.next()) {
        // Only the first row's window is kept; every row repeats the same header columns.
        if (!found)
            window = windowFromRow(q);
        found = true;
        // An unconfirmed receipt holds no stock.
        const QString date = q.text(QStringLiteral("PUT_DATE")).trimmed();
        const QString item = q.text(QStringLiteral("ITEM_CODE")).trimmed();
        // An empty item is the row a header without lines yields through the LEFT JOIN, so it adds
        // nothing.
        if (date.isEmpty() || item.isEmpty())
            continue;
        if (!parseDay(date).isValid())
            return refuse(QStringLiteral("%1 입고일자가 올바르지 않습니다: '%2'").arg(label, date));
        const QString strg = q.text(QStringLiteral("STRG_CODE")).trimmed();
        if (strg.isEmpty())
            return refuse(label + QStringLiteral(" 입고창고가 없습니다."));
        // The item, the warehouse and whether each is known, plus quantity and amount with their
        // rules; on success v[0] is the quantity and v[1] the amount.
        const LineCheck check{item, !q.isNull(QStringLiteral("KNOWN_ITEM")), {strg}, {!q.isNull(QStringLiteral("KNOWN_STRG"))},
                              {{q.value(QStringLiteral("PUT_QTY")), &kReceiptQty}, {q.value(QStringLiteral("AMT")), &kReceiptAmt}}};
        const QString p = check.problem(lineLabel(q.text(QStringLiteral("INSP_SEQ"))), v);
        if (!p.isEmpty())
            return refuse(label + QLatin1Char(' ') + p);
        b.add(date, strg, item, Put, v[0], v[1]);
    }
    // No row at all means no header with this number.
    if (!found)
        return refuse(label + QStringLiteral(" 입고 자료가 없습니다."));
    // Aggregate order: no refusal, the summed rows, the label, the window.
    return {{}, b.finish(), label, window};
}

DocState readIssue(Database& db, const QString& deliNo)
{
    Query q(db, statementText(db, QStringLiteral("readIssue/") + db.dialect().monthExpr(), [&] {
                    return QStringLiteral("SELECT H.DELI_DATE, H.STRG_CODE, H.DELI_GUBUN, H.APPR_GUBUN, H.APPR_DATE, "
                               "D.DELI_SEQ, D.ITEM_CODE, D.QTY, I.ITEM_CODE AS KNOWN_ITEM, W.STRG_CODE AS KNOWN_STRG, %1 "
                               "FROM OD010MS H LEFT JOIN OD010DT D "
                               "ON D.DELI_DATE = H.DELI_DATE AND D.STRG_CODE = H.STRG_CODE AND D.DELI_NUM = H.DELI_NUM "
                               "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE "
                               "LEFT JOIN OX060MS W ON W.STRG_CODE = H.STRG_CODE "
                               "WHERE H.DELI_NO = :DELI_NO")
                        .arg(windowColumns(db));
                }));
    q.bind(QStringLiteral("DELI_NO"), deliNo).exec();
    const QString label = issueLabel(deliNo);
    bool found = false;
    JournalBuilder b;
    std::vector<double> v;
    PostingWindow window;
    while (q.next()) {
        if (!found)
            window = windowFromRow(q);
        found = true;
        // Kind "1" posts once confirmed, "2" is always refused, and "3", "4" and "5" post as they
        // stand; any other value refuses the document.
        const QString kind = q.text(QStringLiteral("DELI_GUBUN")).trimmed();
        QString date = q.text(QStringLiteral("DELI_DATE")).trimmed();
        // Unconfirmed lines of a normal issue are skipped. Confirmed ones post on the approval
        // date when it is set, otherwise on the issue date.
        if (kind == QLatin1String("1")) {
            // A normal issue holds stock from its confirmation on.
            if (q.text(QStringLiteral("APPR_GUBUN")).trimmed() != QLatin1String("2"))
                continue;
            const QString appr = q.text(QStringLiteral("APPR_DATE")).trimmed();
            if (!appr.isEmpty())
                date = appr;
        } else if (kind == QLatin1String("2")) {
            // Refused rather than skipped, so neither INS nor DEL runs for this number.
            return refuse(label + QStringLiteral(" 이동불출 출고는 이동 자료로 재고에 반영됩니다."));
        } else if (kind != QLatin1String("3") && kind != QLatin1String("4") && kind != QLatin1String("5")) {
            return refuse(QStringLiteral("%1 출고구분이 올바르지 않습니다: '%2'").arg(label, kind));
        }
        const QString item = q.text(QStringLiteral("ITEM_CODE")).trimmed();
        if (item.isEmpty())
            continue;
        if (!parseDay(date).isValid())
            return refuse(QStringLiteral("%1 출고일자가 올바르지 않습니다: '%2'").arg(label, date));
        const QString strg = q.text(QStringLiteral("STRG_CODE")).trimmed();
        // Returns of issued goods are stored as negative issues.
        const LineCheck check{item, !q.isNull(QStringLiteral("KNOWN_ITEM")), {strg}, {!q.isNull(QStringLiteral("KNOWN_STRG"))},
                              {{q.value(QStringLiteral("QTY")), kind == QLatin1String("3") ? &kReturnInQty : &kIssueQty}}};
        const QString p = check.problem(lineLabel(q.text(QStringLiteral("DELI_SEQ"))), v);
        if (!p.isEmpty())
            return refuse(label + QLatin1Char(' ') + p);
        const double qty = v[0];
        // Every line counts in Deli. Kind "4" also adds the same quantity to Tage, and kind "5" to
        // Loss.
        b.add(date, strg, item, Deli, qty);
        if (kind == QLatin1String("4"))
            b.add(date, strg, item, Tage, qty);
        else if (kind == QLatin1String("5"))
            b.add(date, strg, item, Loss, qty);
    }
    if (!found)
        return refuse(label + QStringLiteral(" 출고 자료가 없습니다."));
    return {{}, b.finish(), label, window};
}

DocState readTransfer(Database& db, const QString& moveNo)
{
    Query q(db, statementText(db, QStringLiteral("readTransfer/") + db.dialect().monthExpr(), [&] {
                    return QStringLiteral("SELECT H.MOVE_DATE, H.FROM_STRG_CODE, H.TO_STRG_CODE, H.MOVE_GUBUN, H.APPR_GUBUN, "
                               "H.APPR_DATE, D.MOVE_SEQ, D.ITEM_CODE, D.QTY, I.ITEM_CODE AS KNOWN_ITEM, "
                               "F.STRG_CODE AS KNOWN_FROM, T.STRG_CODE AS KNOWN_TO, %1 "
                               "FROM OD020MS H LEFT JOIN OD020DT D "
                               "ON D.MOVE_DATE = H.MOVE_DATE AND D.FROM_STRG_CODE = H.FROM_STRG_CODE "
                               "AND D.TO_STRG_CODE = H.TO_STRG_CODE AND D.MOVE_NUM = H.MOVE_NUM "
                               "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE "
                               "LEFT JOIN OX060MS F ON F.STRG_CODE = H.FROM_STRG_CODE "
                               "LEFT JOIN OX060MS T ON T.STRG_CODE = H.TO_STRG_CODE "
                               "WHERE H.MOVE_NO = :MOVE_NO")
                        .arg(windowColumns(db));
                }));
    q.bind(QStringLiteral("MOVE_NO"), moveNo).exec();
    const QString label = transferLabel(moveNo);
    bool found = false;
    JournalBuilder b;
    std::vector<double> v;
    PostingWindow window;
    while (q.next()) {
        if (!found)
            window = windowFromRow(q);
        found = true;
        const QString kind = q.text(QStringLiteral("MOVE_GUBUN")).trimmed();
        // The kind is checked before confirmation, so a bad kind refuses even an unconfirmed
        // transfer.
        if (kind != QLatin1String("1") && kind != QLatin1String("2"))
            return refuse(QStringLiteral("%1 이동구분이 올바르지 않습니다: '%2'").arg(label, kind));
        // A transfer holds stock from its confirmation on.
        if (q.text(QStringLiteral("APPR_GUBUN")).trimmed() != QLatin1String("2"))
            continue;
        const QString item = q.text(QStringLiteral("ITEM_CODE")).trimmed();
        if (item.isEmpty())
            continue;
        // Posts on the approval date, falling back to the move date when it is empty.
        QString date = q.text(QStringLiteral("APPR_DATE")).trimmed();
        if (date.isEmpty())
            date = q.text(QStringLiteral("MOVE_DATE")).trimmed();
        if (!parseDay(date).isValid())
            return refuse(QStringLiteral("%1 이동일자가 올바르지 않습니다: '%2'").arg(label, date));
        const QString from = q.text(QStringLiteral("FROM_STRG_CODE")).trimmed();
        const QString to = q.text(QStringLiteral("TO_STRG_CODE")).trimmed();
        const LineCheck check{item, !q.isNull(QStringLiteral("KNOWN_ITEM")), {from, to},
                              {!q.isNull(QStringLiteral("KNOWN_FROM")), !q.isNull(QStringLiteral("KNOWN_TO"))},
                              {{q.value(QStringLiteral("QTY")), &kTransferQty}}};
        const QString p = check.problem(lineLabel(q.text(QStringLiteral("MOVE_SEQ"))), v);
        if (!p.isEmpty())
            return refuse(label + QLatin1Char(' ') + p);
        const double qty = v[0];
        // The source warehouse gets MoveDeli and the target MovePut, so the stock moves between
        // them in one posting.
        b.add(date, from, item, MoveDeli, qty);
        b.add(date, to, item, MovePut, qty);
        // The issue that goes with a transfer-and-issue is booked here.
        if (kind == QLatin1String("2"))
            b.add(date, to, item, Deli, qty);
    }
    if (!found)
        return refuse(label + QStringLiteral(" 이동 자료가 없습니다."));
    return {{}, b.finish(), label, window};
}

// Found by return date, vendor and serial, and every line posts on the given date, since no date
// column is read.
DocState readVendorReturn(Database& db, const QString& date, const QString& cCode, int num)
{
    Query q(db, statementText(db, QStringLiteral("readVendorReturn/") + db.dialect().monthExpr(), [&] {
                    return QStringLiteral("SELECT H.STRG_CODE, D.RETU_SEQ, D.ITEM_CODE, D.QTY, I.ITEM_CODE AS KNOWN_ITEM, "
                               "W.STRG_CODE AS KNOWN_STRG, %1 FROM OD030MS H LEFT JOIN OD030DT D "
                               "ON D.RETU_DATE = H.RETU_DATE AND D.C_CODE = H.C_CODE AND D.RETU_NUM = H.RETU_NUM "
                               "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE "
                               "LEFT JOIN OX060MS W ON W.STRG_CODE = H.STRG_CODE "
                               "WHERE H.RETU_DATE = :RETU_DATE AND H.C_CODE = :C_CODE AND H.RETU_NUM = :RETU_NUM")
                        .arg(windowColumns(db));
                }));
    q.bind(QStringLiteral("RETU_DATE"), date).bind(QStringLiteral("C_CODE"), cCode).bind(QStringLiteral("RETU_NUM"), num);
    q.exec();
    const QString label = vendorReturnLabel(date, cCode, QString::number(num));
    bool found = false;
    JournalBuilder b;
    std::vector<double> v;
    PostingWindow window;
    while (q.next()) {
        if (!found)
            window = windowFromRow(q);
        found = true;
        const QString item = q.text(QStringLiteral("ITEM_CODE")).trimmed();
        if (item.isEmpty())
            continue;
        const QString strg = q.text(QStringLiteral("STRG_CODE")).trimmed();
        if (strg.isEmpty())
            return refuse(label + QStringLiteral(" 반품창고가 없습니다."));
        const LineCheck check{item, !q.isNull(QStringLiteral("KNOWN_ITEM")), {strg}, {!q.isNull(QStringLiteral("KNOWN_STRG"))},
                              {{q.value(QStringLiteral("QTY")), &kVendorReturnQty}}};
        const QString p = check.problem(lineLabel(q.text(QStringLiteral("RETU_SEQ"))), v);
        if (!p.isEmpty())
            return refuse(label + QLatin1Char(' ') + p);
        // Quantity only, in the Retu column.
        b.add(date, strg, item, Retu, v[0]);
    }
    if (!found)
        return refuse(label + QStringLiteral(" 반품 자료가 없습니다."));
    return {{}, b.finish(), label, window};
}

// Opening stock ("1") or stock-taking adjustments ("2") of a day and warehouse.
DocState readStockTaking(Database& db, const QString& date, const QString& strg, const QString& kind)
{
    // There is no found flag here: a day and warehouse with no rows yields an empty journal, not a
    // refusal.
    Query q(db, statementText(db, QStringLiteral("readStockTaking/") + db.dialect().monthExpr(), [&] {
                    return QStringLiteral("SELECT Z.ITEM_CODE, Z.SILS_QTY, Z.SILS_COST, Z.SILS_AMT, I.ITEM_CODE AS KNOWN_ITEM, "
                               "W.STRG_CODE AS KNOWN_STRG, %1 FROM OZ020MS Z "
                               "LEFT JOIN OX010MS I ON I.ITEM_CODE = Z.ITEM_CODE "
                               "LEFT JOIN OX060MS W ON W.STRG_CODE = Z.STRG_CODE "
                               "WHERE Z.SILS_DATE = :SILS_DATE AND Z.STRG_CODE = :STRG_CODE AND Z.SILS_GUBUN = :SILS_GUBUN")
                        .arg(windowColumns(db));
                }));
    q.bind(QStringLiteral("SILS_DATE"), date).bind(QStringLiteral("STRG_CODE"), strg).bind(QStringLiteral("SILS_GUBUN"), kind);
    q.exec();
    const bool opening = kind == QLatin1String("1");
    const QString label = stockTakingLabel(date, strg, opening);
    JournalBuilder b;
    std::vector<double> v;
    PostingWindow window;
    // first is true only on the first row, which supplies the window.
    for (bool first = true; q.next(); first = false) {
        if (first)
            window = windowFromRow(q);
        const QString item = q.text(QStringLiteral("ITEM_CODE")).trimmed();
        // The numbers to check depend on the kind: quantity and amount for opening stock, the
        // single SILS_COST value for adjustments.
        LineCheck check{item, !q.isNull(QStringLiteral("KNOWN_ITEM")), {strg}, {!q.isNull(QStringLiteral("KNOWN_STRG"))}, {}};
        if (opening)
            check.numbers = {{q.value(QStringLiteral("SILS_QTY")), &kOpeningQty}, {q.value(QStringLiteral("SILS_AMT")), &kOpeningAmt}};
        else
            check.numbers = {{q.value(QStringLiteral("SILS_COST")), &kAdjustmentQty}};
        const QString p = check.problem(itemLineLabel(item), v);
        if (!p.isEmpty())
            return refuse(label + QLatin1Char(' ') + p);
        if (opening) {
            // Opening stock goes to Over with both quantity and amount.
            b.add(date, strg, item, Over, v[0], v[1]);
        } else {
            // SILS_COST holds counted minus book: an issue of its negation.
            const double issue = -v[0];
            b.add(date, strg, item, Deli, issue);
            b.add(date, strg, item, Actu, issue);
        }
    }
    return {{}, b.finish(), label, window};
}

// ---- Journal ------------------------------------------------------------------------

// Takes each document's register row (creating it), in key order, so that
// two postings of one document never interleave.
void lockDocuments(Database& db, const std::vector<DocId>& docs)
{
    // The update sets the key to itself, so an existing row is still written. A second transaction
    // posting the same document therefore waits at this row until this one ends. Callers pass the
    // documents sorted, so overlapping sets are locked in the same order.
    Query q(db, QStringLiteral("INSERT INTO OZ092MS (DOC_KIND, DOC_KEY) VALUES (:DOC_KIND, :DOC_KEY) "
                               "ON CONFLICT (DOC_KIND, DOC_KEY) DO UPDATE SET DOC_KEY = excluded.DOC_KEY"));
    for (const DocId& d : docs)
        q.bind(QStringLiteral("DOC_KIND"), d.kind).bind(QStringLiteral("DOC_KEY"), d.key).exec();
}

// A document keeps its register row while it has a posting.
void dropRegistration(Database& db, const DocId& d)
{
    // Used when a document no longer has journal rows, and for register rows left from a refused
    // posting.
    Query(db, QStringLiteral("DELETE FROM OZ092MS WHERE DOC_KIND = :DOC_KIND AND DOC_KEY = :DOC_KEY"))
        .bind(QStringLiteral("DOC_KIND"), d.kind)
        .bind(QStringLiteral("DOC_KEY"), d.key)
        .exec();
}

Journal readJournal(Database& db, const DocId& doc)
{
    // forUpdate(db) supplies the dialect's row-lock clause for the journal rows read here.
    Query q(db, QStringLiteral("SELECT STOC_YYMM, STRG_CODE, ITEM_CODE, COL_NAME, POST_DATE, QTY, AMT FROM OZ090MS "
                               "WHERE DOC_KIND = :DOC_KIND AND DOC_KEY = :DOC_KEY")
                    + forUpdate(db));
    q.bind(QStringLiteral("DOC_KIND"), doc.kind).bind(QStringLiteral("DOC_KEY"), doc.key).exec();
    Journal j;
    while (q.next()) {
        // An unknown column name throws instead of returning a refusal, because the journal is no
        // longer readable.
        const int col = colFromName(q.text(QStringLiteral("COL_NAME")));
        if (col < 0)
            throw DbError(QStringLiteral("재고 반영 내역에 알 수 없는 항목이 있습니다: %1").arg(q.text(QStringLiteral("COL_NAME"))));
        // Rounded the same way as JournalBuilder::finish, so comparing it with a freshly built
        // journal compares like with like.
        j[{q.text(QStringLiteral("STOC_YYMM")), q.text(QStringLiteral("STRG_CODE")), q.text(QStringLiteral("ITEM_CODE")),
           col}] = {q.text(QStringLiteral("POST_DATE")), qtyRound(q.number(QStringLiteral("QTY"))),
                    amtRound(q.number(QStringLiteral("AMT")))};
    }
    return j;
}

void writeJournal(Database& db, const DocId& doc, const Journal& before, const Journal& after)
{
    // The whole journal of the document is replaced. The delete is skipped when nothing was posted
    // before.
    if (!before.empty())
        Query(db, QStringLiteral("DELETE FROM OZ090MS WHERE DOC_KIND = :DOC_KIND AND DOC_KEY = :DOC_KEY"))
            .bind(QStringLiteral("DOC_KIND"), doc.kind)
            .bind(QStringLiteral("DOC_KEY"), doc.key)
            .exec();
    std::vector<QVariantList> rows;
    for (const auto& [key, e] : after) {
        const auto& [m, s, item, col] = key;
        rows.push_back({doc.kind, doc.key, m, s, item, QString::fromLatin1(colName(col)), e.date, e.qty, e.amt});
    }
    // Nine columns in the order of each row: two keys, month, warehouse, item, column name, date,
    // and then the two numbers.
    insertChunked(db,
                  QStringLiteral("INSERT INTO OZ090MS (DOC_KIND, DOC_KEY, STOC_YYMM, STRG_CODE, ITEM_CODE, COL_NAME, "
                                 "POST_DATE, QTY, AMT)"),
                  {}, {BulkType::Text, BulkType::Text, BulkType::Text, BulkType::Text, BulkType::Text,
                       BulkType::Text, BulkType::Text, BulkType::Number, BulkType::Number},
                  rows);
}

// ---- Posting ------------------------------------------------------------------------

using Reader = std::function<DocState(const DocId&)>;

// Posts ("INS") or takes back ("DEL") the documents.
QString runPosting(Database& db, bool insert, std::vector<DocId> docs, const Reader& read)
{
    // Sorting fixes the lock order, and removing duplicates keeps a document from being read and
    // counted twice.
    std::sort(docs.begin(), docs.end());
    docs.erase(std::unique(docs.begin(), docs.end()), docs.end());

    // Locked before the journal is read, so what is read cannot change under this posting.
    lockDocuments(db, docs);
    std::map<DocId, Journal> before, after;
    for (const DocId& d : docs)
        before[d] = readJournal(db, d);
    // A refusal leaves no register row behind that was made for it.
    auto refuse = [&](const QString& text) {
        for (const DocId& d : docs)
            if (before[d].empty())
                dropRegistration(db, d);
        return text;
    };
    // On DEL, after stays empty for every document, so the deltas below are exactly the negated
    // journal.
    if (insert) {
        for (const DocId& d : docs) {
            DocState s = read(d);
            if (!s.refusal.isEmpty())
                return refuse(s.refusal);
            for (const auto& [key, e] : s.rows) {
                // Each summed row must fall inside the document's posting window.
                const QString p = s.window.problem(e.date);
                if (!p.isEmpty())
                    return refuse(s.label + QLatin1Char(' ') + p);
            }
            after[d] = std::move(s.rows);
        }
    }

    // The difference between what is posted and what should be.
    QSet<QString> days, newDays;
    // Keyed by chain (warehouse, item) and then month. Delta.qty is indexed by ledger column, and
    // overAmt carries amounts of the Over column only.
    std::map<Chain, std::map<QString, Delta>> deltas;
    bool journalChanges = false;
    for (const DocId& d : docs) {
        const Journal& was = before[d];
        const Journal& now = after[d];
        if (!(was == now))
            journalChanges = true;
        // Old rows are subtracted and new ones added. For example, Put posted 10 and the document
        // now says 12 gives +2; an unchanged row gives 0.
        for (const auto& [key, e] : was) {
            const auto& [m, s, item, col] = key;
            // days gathers the dates of both old and new rows; newDays only the new ones, which
            // are checked against the future limit.
            days << e.date;
            Delta& delta = deltas[{s, item}][m];
            delta.qty[col] -= e.qty;
            if (col == Over)
                delta.overAmt -= e.amt;
        }
        for (const auto& [key, e] : now) {
            const auto& [m, s, item, col] = key;
            days << e.date;
            newDays << e.date;
            Delta& delta = deltas[{s, item}][m];
            delta.qty[col] += e.qty;
            if (col == Over)
                delta.overAmt += e.amt;
        }
    }
    QString fromMonth, maxMonth;
    for (auto chain = deltas.begin(); chain != deltas.end();) {
        auto& months = chain->second;
        for (auto it = months.begin(); it != months.end();) {
            for (double& v : it->second.qty)
                v = qtyRound(v);
            it->second.overAmt = amtRound(it->second.overAmt);
            // Months whose delta rounds to zero are dropped, and so are chains left with no month.
            // fromMonth and maxMonth cover only the months that remain.
            if (it->second.isZero()) {
                it = months.erase(it);
                continue;
            }
            if (fromMonth.isEmpty() || it->first < fromMonth)
                fromMonth = it->first;
            if (it->first > maxMonth)
                maxMonth = it->first;
            ++it;
        }
        chain = months.empty() ? deltas.erase(chain) : std::next(chain);
    }
    // Built from every date, including those whose deltas cancelled, for the closed-period check.
    QSet<QString> months;
    for (const QString& day : std::as_const(days))
        months << monthOfDay(day);

    // Held shared for any change (a receipt's amount alone moves the day's
    // cost), exclusive when the ledger must first reach a new month.
    QString last;
    // The journal can change while no delta remains. For example, a line's date moves from the 3rd
    // to the 20th of one month: the month's delta is 0 but the journal rows differ.
    if (journalChanges && deltas.empty())
        last = ledgerLastMonth(db, LedgerLock::Shared);
    if (!deltas.empty()) {
        // Returns the ledger's last month. If it is empty or before maxMonth, the ledger has to be
        // rolled forward.
        last = lockLedgerFor(db, maxMonth);
        if (last.isEmpty() || maxMonth > last) {
            // The latest new date, compared as a string. Only new dates are checked, so taking
            // back a posting is never refused as a future one.
            QString latestNew;
            for (const QString& day : std::as_const(newDays))
                latestNew = qMax(latestNew, day);
            if (!latestNew.isEmpty()) {
                const QString refusal = futureRefusal(db, monthOfDay(latestNew), latestNew);
                if (!refusal.isEmpty())
                    return refuse(refusal);
            }
        }
    }
    // Checked with the ledger state held, so that a closing running at the
    // same time is either seen here or waits for this posting.
    const QString refusal = closedRefusal(db, days, months, fromMonth);
    if (!refusal.isEmpty())
        return refuse(refusal);

    if (!deltas.empty()) {
        if (last.isEmpty() || maxMonth > last) {
            // last follows the roll, so walkChains starts from the month the ledger now reaches.
            rollTo(db, maxMonth);
            last = maxMonth;
        }
        // Closed days on or after the earliest day touched no longer hold
        // the stock at their end for certain.
        const QString firstDay = *std::min_element(days.cbegin(), days.cend());
        // When fromMonth is earlier than the first day's month, the first day of fromMonth is used
        // instead, so whichever is earlier is passed.
        forgetSoundDaysFrom(db, monthOfDay(firstDay) > fromMonth ? monthLabel(fromMonth) + QStringLiteral("-01") : firstDay);
        std::vector<ChainChange> changes;
        for (auto& [chain, byMonth] : deltas) {
            // byMonth is ordered, so its first key is the earliest month this chain changes.
            ChainChange c;
            c.strg = chain.first;
            c.item = chain.second;
            c.fromMonth = byMonth.begin()->first;
            c.deltas = std::move(byMonth);
            changes.push_back(std::move(c));
        }
        // Recomputes each chain forward from its first changed month, with rows locked, and writes
        // the resulting ledger rows.
        writeLedgerRows(db, walkChains(db, last, changes, /*lock=*/true).writes);
    }

    for (const DocId& d : docs) {
        const Journal& now = after[d];
        // Only documents whose journal differs are rewritten.
        if (journalChanges && !(before[d] == now))
            writeJournal(db, d, before[d], now);
        // On DEL this drops every document's register row; on INS it drops those with nothing to
        // post.
        if (now.empty())
            dropRegistration(db, d);
    }
    // "Y" is the success result that postIssue checks for.
    return QStringLiteral("Y");
}

// "INS" -> true, "DEL" -> false; anything else is refused.
std::optional<bool> parseFlag(const QString& flag)
{
    // Surrounding spaces are ignored, but case is not: "ins" is refused.
    const QString f = flag.trimmed();
    if (f == QLatin1String("INS"))
        return true;
    if (f == QLatin1String("DEL"))
        return false;
    return std::nullopt;
}

// Names the bad value and lists the two accepted flags.
QString flagRefusal(const QString& flag)
{
    return badInput(QStringLiteral("I_FLAG"), flag) + QStringLiteral(" (INS 또는 DEL)");
}

// An issue made from an outlet receipt goes away when its receipt is
// cancelled: the receipt confirmation takes the issue back and deletes its
// header, and leaves the lines to this procedure. Without them gone, the
// next issue of the same day and warehouse would get the same serial and
// collide with the lines left behind.
void dropLinesOfCancelledOutletIssue(Database& db, const QString& deliNo)
{
    // CONFIRMED counts the receipts with this issue's INSP_NO that have a put date.
    Query q(db, QStringLiteral("SELECT H.DELI_DATE, H.STRG_CODE, H.DELI_NUM, H.INSP_NO, "
                               "(SELECT COUNT(*) FROM OC010MS R WHERE R.INSP_NO = H.INSP_NO "
                               "AND R.PUT_DATE IS NOT NULL) AS CONFIRMED "
                               "FROM OD010MS H WHERE H.DELI_NO = :DELI_NO"));
    q.bind(QStringLiteral("DELI_NO"), deliNo).exec();
    // Nothing is deleted unless the issue header exists, carries a receipt number, and no receipt
    // of that number is confirmed.
    if (!q.next() || q.text(QStringLiteral("INSP_NO")).trimmed().isEmpty() || q.number(QStringLiteral("CONFIRMED")) > 0)
        return;
    // The lines are matched by the header's date, warehouse and serial, which are the join columns
    // of OD010DT.
    Query(db, QStringLiteral("DELETE FROM OD010DT WHERE DELI_DATE = :DELI_DATE AND STRG_CODE = :STRG_CODE "
                             "AND DELI_NUM = :DELI_NUM"))
        .bind(QStringLiteral("DELI_DATE"), q.value(QStringLiteral("DELI_DATE")))
        .bind(QStringLiteral("STRG_CODE"), q.value(QStringLiteral("STRG_CODE")))
        .bind(QStringLiteral("DELI_NUM"), q.value(QStringLiteral("DELI_NUM")))
        .exec();
}

} // namespace

// The flag is checked before the number, so a bad flag is reported first. The receipt is a single
// document of kind PUT.
QString postReceipt(Database& db, const QString& putNo, const QString& flag)
{
    const auto ins = parseFlag(flag);
    if (!ins)
        return flagRefusal(flag);
    const QString no = putNo.trimmed();
    if (no.isEmpty())
        return missingInput(QStringLiteral("I_PUT_NO"));
    // The posting runs through standalone with runPosting's result as the procedure's result.
    return standalone(db, [&] {
        return runPosting(db, *ins, {{kPut, no}}, [&](const DocId&) { return readReceipt(db, no); });
    });
}

QString postIssue(Database& db, const QString& deliNo, const QString& flag)
{
    const auto ins = parseFlag(flag);
    if (!ins)
        return flagRefusal(flag);
    const QString no = deliNo.trimmed();
    if (no.isEmpty())
        return missingInput(QStringLiteral("I_DELI_NO"));
    return standalone(db, [&] {
        const QString r = runPosting(db, *ins, {{kDeli, no}}, [&](const DocId&) { return readIssue(db, no); });
        // Lines are removed only after a DEL that succeeded.
        if (!*ins && r == QLatin1String("Y"))
            dropLinesOfCancelledOutletIssue(db, no);
        return r;
    });
}

QString postTransfer(Database& db, const QString& moveNo, const QString& flag)
{
    const auto ins = parseFlag(flag);
    if (!ins)
        return flagRefusal(flag);
    const QString no = moveNo.trimmed();
    if (no.isEmpty())
        return missingInput(QStringLiteral("I_MOVE_NO"));
    return standalone(db, [&] {
        return runPosting(db, *ins, {{kMove, no}}, [&](const DocId&) { return readTransfer(db, no); });
    });
}

QString postVendorReturn(Database& db, const QString& retuDate, const QString& cCode, const QString& retuNum,
                         const QString& flag)
{
    const auto ins = parseFlag(flag);
    if (!ins)
        return flagRefusal(flag);
    const QString date = retuDate.trimmed();
    const QString vendor = cCode.trimmed();
    if (!parseDay(date).isValid())
        return badInput(QStringLiteral("I_RETU_DATE"), retuDate);
    if (vendor.isEmpty())
        return missingInput(QStringLiteral("I_C_CODE"));
    bool ok = false;
    const int num = retuNum.trimmed().toInt(&ok);
    if (!ok)
        return badInput(QStringLiteral("I_RETU_NUM"), retuNum);
    // The number is rebuilt by toInt, so for example "007" and "7" give the same key.
    const QString key = date + QLatin1Char('|') + vendor + QLatin1Char('|') + QString::number(num);
    return standalone(db, [&] {
        return runPosting(db, *ins, {{kRetu, key}}, [&](const DocId&) { return readVendorReturn(db, date, vendor, num); });
    });
}

QString postStockTaking(Database& db, const QString& silsDate, const QString& strgCode, const QString& flag)
{
    const auto ins = parseFlag(flag);
    if (!ins)
        return flagRefusal(flag);
    const QString date = silsDate.trimmed();
    const QString strg = strgCode.trimmed();
    if (!parseDay(date).isValid())
        return badInput(QStringLiteral("I_SILS_DATE"), silsDate);
    if (strg.isEmpty())
        return missingInput(QStringLiteral("I_STRG_CODE"));
    // Opening rows and adjustments of the day and warehouse are posted or taken back together, and
    // the reader picks the kind from each DocId.
    const QString key = date + QLatin1Char('|') + strg;
    return standalone(db, [&] {
        return runPosting(db, *ins, {{kOpening, key}, {kTaking, key}}, [&](const DocId& d) {
            return readStockTaking(db, date, strg, d.kind == kOpening ? QStringLiteral("1") : QStringLiteral("2"));
        });
    });
}

QString postOpeningStock(Database& db, const QString& silsDate, const QString& flag)
{
    const auto ins = parseFlag(flag);
    if (!ins)
        return flagRefusal(flag);
    const QString date = silsDate.trimmed();
    if (!parseDay(date).isValid())
        return badInput(QStringLiteral("I_SILS_DATE"), silsDate);
    return standalone(db, [&] {
        // Every warehouse with opening rows that day, and every warehouse
        // whose opening stock of that day is posted now.
        QSet<QString> warehouses;
        // Warehouses that have opening rows for the day now.
        Query rows(db, QStringLiteral("SELECT DISTINCT STRG_CODE FROM OZ020MS WHERE SILS_DATE = :SILS_DATE "
                                      "AND SILS_GUBUN = '1'"));
        rows.bind(QStringLiteral("SILS_DATE"), date).exec();
        while (rows.next())
            warehouses << rows.text(QStringLiteral("STRG_CODE")).trimmed();
        Query posted(db, QStringLiteral("SELECT DOC_KEY FROM OZ092MS WHERE DOC_KIND = :DOC_KIND AND DOC_KEY LIKE :PREFIX"));
        // Register keys that start with the date and '|' belong to opening stock already posted
        // for that day.
        posted.bind(QStringLiteral("DOC_KIND"), kOpening).bind(QStringLiteral("PREFIX"), date + QStringLiteral("|%")).exec();
        // mid(11) drops the first eleven characters, which are the date and its '|' when the date
        // is ten characters long.
        while (posted.next())
            warehouses << posted.text(QStringLiteral("DOC_KEY")).mid(11);
        std::vector<DocId> docs;
        for (const QString& w : std::as_const(warehouses))
            docs.push_back({kOpening, date + QLatin1Char('|') + w});
        // A warehouse that is still registered but whose rows are gone reads as an empty journal,
        // so even INS takes its posting back.
        return runPosting(db, *ins, docs, [&](const DocId& d) {
            return readStockTaking(db, date, d.key.mid(11), QStringLiteral("1"));
        });
    });
}

} // namespace db::procedures
