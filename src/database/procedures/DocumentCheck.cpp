// The document check: rows the postings would refuse, found with one
// statement per document table. The statements pick out the candidate rows
// in the database; the rules of DocumentRules then say what is wrong with
// each, in the same words as the posting's refusal.

#include "database/procedures/DocumentCheck.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/DocumentRules.h"
#include "database/procedures/Engine.h"

namespace db::procedures {

using namespace detail;

namespace {

// Gathers problem texts over five document kinds into m_problems. Each kind's method runs one
// statement whose WHERE keeps only rows that might fail, then report() applies the LineCheck and
// window rules to each kept row, so the text is the posting's own. The SQL filters and the C++
// rules must stay in step: a row the SQL drops is never reported, and a kept row the rules accept
// adds nothing.
class DocumentCheck {
public:
    // The window is read once here and bound into every statement by run(), so all five document
    // kinds are judged against the same months.
    explicit DocumentCheck(Database& db) : m_db(db), m_window(postingWindow(db)) {}

    void receipts()
    {
        // Only lines whose header has a put date and a warehouse, and whose item is set, are
        // candidates. The LEFT JOINs to the item master OX010MS and the warehouse master OX060MS
        // leave KNOWN_ITEM or KNOWN_STRG NULL when a code is missing; %1 to %3 are filled by bad()
        // and outside().
        Query q(m_db, QStringLiteral(
            "SELECT H.INSP_NO, H.PUT_DATE AS P, H.STRG_CODE, D.INSP_SEQ AS SEQ, D.ITEM_CODE, D.PUT_QTY, D.AMT, "
            "I.ITEM_CODE AS KNOWN_ITEM, W.STRG_CODE AS KNOWN_STRG "
            "FROM OC010MS H JOIN OC010DT D ON D.INSP_DATE = H.INSP_DATE AND D.C_CODE = H.C_CODE "
            "AND D.INSP_NUM = H.INSP_NUM "
            "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE LEFT JOIN OX060MS W ON W.STRG_CODE = H.STRG_CODE "
            "WHERE H.PUT_DATE IS NOT NULL AND H.STRG_CODE IS NOT NULL AND D.ITEM_CODE IS NOT NULL "
            "AND (I.ITEM_CODE IS NULL OR W.STRG_CODE IS NULL OR %1 OR %2 OR %3) ORDER BY H.INSP_NO, D.INSP_SEQ")
                              .arg(bad(QStringLiteral("D.PUT_QTY"), kReceiptQty), bad(QStringLiteral("D.AMT"), kReceiptAmt),
                                   outside(QStringLiteral("H.PUT_DATE"))));
        run(q);
        // Each kept line is reported with its one warehouse and two numbers, quantity and amount,
        // each judged by its own rule.
        while (q.next())
            report(receiptLabel(q.text(QStringLiteral("INSP_NO"))), q, lineLabel(q.text(QStringLiteral("SEQ"))),
                   {field(q, "STRG_CODE")}, {known(q, "KNOWN_STRG")},
                   {{q.value(QStringLiteral("PUT_QTY")), &kReceiptQty}, {q.value(QStringLiteral("AMT")), &kReceiptAmt}});
    }

    void issues()
    {
        // The inner select names the posting day P (the approval date for a kind '1' issue that
        // has one, otherwise the delivery date) so the outer WHERE can test it by alias. Kind '3'
        // is judged by kReturnInQty, which allows negatives, and every other kind by kIssueQty: a
        // QTY of -2 passes on kind '3' but is kept on kind '4'.
        Query q(m_db, QStringLiteral(
            "SELECT DELI_NO, P, STRG_CODE, SEQ, ITEM_CODE, KIND, QTY, KNOWN_ITEM, KNOWN_STRG FROM ("
            "SELECT H.DELI_NO, CASE WHEN H.DELI_GUBUN = '1' AND H.APPR_DATE IS NOT NULL THEN H.APPR_DATE "
            "ELSE H.DELI_DATE END AS P, H.STRG_CODE, D.DELI_SEQ AS SEQ, D.ITEM_CODE, H.DELI_GUBUN AS KIND, D.QTY, "
            "I.ITEM_CODE AS KNOWN_ITEM, W.STRG_CODE AS KNOWN_STRG "
            "FROM OD010MS H JOIN OD010DT D ON D.DELI_DATE = H.DELI_DATE AND D.STRG_CODE = H.STRG_CODE "
            "AND D.DELI_NUM = H.DELI_NUM "
            "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE LEFT JOIN OX060MS W ON W.STRG_CODE = H.STRG_CODE "
            "WHERE ((H.DELI_GUBUN = '1' AND H.APPR_GUBUN = '2') OR H.DELI_GUBUN IN ('3', '4', '5')) "
            "AND D.ITEM_CODE IS NOT NULL) X "
            "WHERE KNOWN_ITEM IS NULL OR KNOWN_STRG IS NULL OR (KIND = '3' AND %1) OR (KIND <> '3' AND %2) OR %3 "
            "ORDER BY DELI_NO, SEQ")
                              .arg(bad(QStringLiteral("QTY"), kReturnInQty), bad(QStringLiteral("QTY"), kIssueQty),
                                   outside(QStringLiteral("P"))));
        run(q);
        while (q.next()) {
            // The same kind split as in the SQL, so the refusal names the rule that kept the row.
            const bool returnIn = q.text(QStringLiteral("KIND")) == QLatin1String("3");
            report(issueLabel(q.text(QStringLiteral("DELI_NO"))), q, lineLabel(q.text(QStringLiteral("SEQ"))),
                   {field(q, "STRG_CODE")}, {known(q, "KNOWN_STRG")},
                   {{q.value(QStringLiteral("QTY")), returnIn ? &kReturnInQty : &kIssueQty}});
        }
    }

    void transfers()
    {
        // P is the approval date, or the move date when that is NULL. The warehouse master is
        // joined twice, once per side, and a missing code on either side keeps the row.
        Query q(m_db, QStringLiteral(
            "SELECT MOVE_NO, P, FROM_STRG_CODE, TO_STRG_CODE, SEQ, ITEM_CODE, QTY, KNOWN_ITEM, KNOWN_FROM, KNOWN_TO "
            "FROM (SELECT H.MOVE_NO, COALESCE(H.APPR_DATE, H.MOVE_DATE) AS P, H.FROM_STRG_CODE, H.TO_STRG_CODE, "
            "D.MOVE_SEQ AS SEQ, D.ITEM_CODE, D.QTY, I.ITEM_CODE AS KNOWN_ITEM, F.STRG_CODE AS KNOWN_FROM, "
            "T.STRG_CODE AS KNOWN_TO "
            "FROM OD020MS H JOIN OD020DT D ON D.MOVE_DATE = H.MOVE_DATE AND D.FROM_STRG_CODE = H.FROM_STRG_CODE "
            "AND D.TO_STRG_CODE = H.TO_STRG_CODE AND D.MOVE_NUM = H.MOVE_NUM "
            "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE "
            "LEFT JOIN OX060MS F ON F.STRG_CODE = H.FROM_STRG_CODE LEFT JOIN OX060MS T ON T.STRG_CODE = H.TO_STRG_CODE "
            "WHERE H.APPR_GUBUN = '2' AND H.MOVE_GUBUN IN ('1', '2') AND D.ITEM_CODE IS NOT NULL) X "
            "WHERE KNOWN_ITEM IS NULL OR KNOWN_FROM IS NULL OR KNOWN_TO IS NULL OR %1 OR %2 ORDER BY MOVE_NO, SEQ")
                              .arg(bad(QStringLiteral("QTY"), kTransferQty), outside(QStringLiteral("P"))));
        run(q);
        // From comes before to in both lists, so LineCheck names the sending warehouse when both
        // are missing.
        while (q.next())
            report(transferLabel(q.text(QStringLiteral("MOVE_NO"))), q, lineLabel(q.text(QStringLiteral("SEQ"))),
                   {field(q, "FROM_STRG_CODE"), field(q, "TO_STRG_CODE")}, {known(q, "KNOWN_FROM"), known(q, "KNOWN_TO")},
                   {{q.value(QStringLiteral("QTY")), &kTransferQty}});
    }

    void vendorReturns()
    {
        // A vendor return has no single number; its date, customer code and number name it in the
        // label. The WHERE needs no date test, since the header-to-line join on RETU_DATE never
        // matches a NULL date.
        Query q(m_db, QStringLiteral(
            "SELECT H.RETU_DATE AS P, H.C_CODE, H.RETU_NUM, H.STRG_CODE, D.RETU_SEQ AS SEQ, D.ITEM_CODE, D.QTY, "
            "I.ITEM_CODE AS KNOWN_ITEM, W.STRG_CODE AS KNOWN_STRG "
            "FROM OD030MS H JOIN OD030DT D ON D.RETU_DATE = H.RETU_DATE AND D.C_CODE = H.C_CODE "
            "AND D.RETU_NUM = H.RETU_NUM "
            "LEFT JOIN OX010MS I ON I.ITEM_CODE = D.ITEM_CODE LEFT JOIN OX060MS W ON W.STRG_CODE = H.STRG_CODE "
            "WHERE H.STRG_CODE IS NOT NULL AND D.ITEM_CODE IS NOT NULL "
            "AND (I.ITEM_CODE IS NULL OR W.STRG_CODE IS NULL OR %1 OR %2) "
            "ORDER BY H.RETU_DATE, H.C_CODE, H.RETU_NUM, D.RETU_SEQ")
                              .arg(bad(QStringLiteral("D.QTY"), kVendorReturnQty), outside(QStringLiteral("H.RETU_DATE"))));
        run(q);
        while (q.next())
            report(vendorReturnLabel(q.text(QStringLiteral("P")), q.text(QStringLiteral("C_CODE")),
                                     q.text(QStringLiteral("RETU_NUM"))),
                   q, lineLabel(q.text(QStringLiteral("SEQ"))), {field(q, "STRG_CODE")}, {known(q, "KNOWN_STRG")},
                   {{q.value(QStringLiteral("QTY")), &kVendorReturnQty}});
    }

    void stockTaking()
    {
        // Stock-taking rows have no line table. Kind '1' has its quantity and amount checked, kind
        // '2' its SILS_COST under kAdjustmentQty, which allows negatives; other kinds are not
        // read.
        Query q(m_db, QStringLiteral(
            "SELECT Z.SILS_DATE AS P, Z.STRG_CODE, Z.ITEM_CODE, Z.SILS_GUBUN, Z.SILS_QTY, Z.SILS_COST, Z.SILS_AMT, "
            "I.ITEM_CODE AS KNOWN_ITEM, W.STRG_CODE AS KNOWN_STRG FROM OZ020MS Z "
            "LEFT JOIN OX010MS I ON I.ITEM_CODE = Z.ITEM_CODE LEFT JOIN OX060MS W ON W.STRG_CODE = Z.STRG_CODE "
            "WHERE Z.SILS_GUBUN IN ('1', '2') AND (I.ITEM_CODE IS NULL OR W.STRG_CODE IS NULL "
            "OR (Z.SILS_GUBUN = '1' AND (%1 OR %2)) OR (Z.SILS_GUBUN = '2' AND %3) OR %4) "
            "ORDER BY Z.SILS_DATE, Z.STRG_CODE, Z.SILS_GUBUN, Z.ITEM_CODE")
                              .arg(bad(QStringLiteral("Z.SILS_QTY"), kOpeningQty),
                                   bad(QStringLiteral("Z.SILS_AMT"), kOpeningAmt),
                                   bad(QStringLiteral("Z.SILS_COST"), kAdjustmentQty), outside(QStringLiteral("Z.SILS_DATE"))));
        run(q);
        while (q.next()) {
            const bool opening = q.text(QStringLiteral("SILS_GUBUN")) == QLatin1String("1");
            // Built per kind to mirror the SQL: two values for kind '1', one for kind '2'.
            QList<std::pair<QVariant, const NumberRule*>> numbers;
            if (opening)
                numbers = {{q.value(QStringLiteral("SILS_QTY")), &kOpeningQty},
                           {q.value(QStringLiteral("SILS_AMT")), &kOpeningAmt}};
            else
                numbers = {{q.value(QStringLiteral("SILS_COST")), &kAdjustmentQty}};
            // These rows have no sequence, so the line is named by its item and the label carries
            // date, warehouse and kind.
            report(stockTakingLabel(q.text(QStringLiteral("P")), field(q, "STRG_CODE"), opening), q,
                   itemLineLabel(field(q, "ITEM_CODE")), {field(q, "STRG_CODE")}, {known(q, "KNOWN_STRG")}, numbers);
        }
    }

    // A header's problem (its warehouse, its date) once, not once per line.
    QStringList problems() const
    {
        QStringList out = m_problems;
        // Keeps the first of each repeated text, in its place.
        out.removeDuplicates();
        return out;
    }

private:
    void run(Query& q)
    {
        // Binds both bounds under the names that outside() writes into the statements.
        q.bind(QStringLiteral("FROM_YYMM"), m_window.from).bind(QStringLiteral("TO_YYMM"), m_window.to).exec();
    }

    // The value of `col` would be refused under `rule`. The limit is a
    // constant of this program, never outside input.
    QString bad(const QString& col, const NumberRule& rule) const
    {
        // A NULL value is never selected, as numberProblem finds nothing wrong with NULL. The
        // limit is written with no decimals: kReceiptQty's 1e13 becomes 10000000000000, and a
        // value of exactly that is kept, matching the >= in numberProblem.
        QString text = QStringLiteral("(%1 IS NOT NULL AND (%2 OR ABS(%1) >= %3")
                           .arg(col, m_db.dialect().notNumberExpr(col), QString::number(rule.limit(), 'f', 0));
        // kReturnInQty and kAdjustmentQty skip this test, as their kinds store negatives.
        if (!rule.negative)
            text += QStringLiteral(" OR %1 < 0").arg(col);
        return text + QStringLiteral("))");
    }

    // The day in `col` lies outside the posting window.
    static QString outside(const QString& col)
    {
        // Characters 1-4 and 6-7 of a YYYY-MM-DD day form YYYYMM, compared as text with the
        // bounds; six digits on both sides make text order month order. PostingWindow::problem
        // takes the month from the same positions, so both agree on the edge months.
        return QStringLiteral("(SUBSTR(%1, 1, 4) || SUBSTR(%1, 6, 2) < :FROM_YYMM "
                              "OR SUBSTR(%1, 1, 4) || SUBSTR(%1, 6, 2) > :TO_YYMM)")
            .arg(col);
    }

    static QString field(const Query& q, const char* name) { return q.text(QLatin1String(name)).trimmed(); }
    // For a LEFT JOIN column: non-NULL means the master row was found.
    static bool known(const Query& q, const char* name) { return !q.isNull(QLatin1String(name)); }

    // LineCheck comes first (warehouses, item, numbers in that order) and the window is tested
    // only when it finds nothing, so each row adds at most one text.
    void report(const QString& label, const Query& q, const QString& line, const QStringList& strgs,
                const QList<bool>& knownStrgs, const QList<std::pair<QVariant, const NumberRule*>>& numbers)
    {
        const LineCheck check{field(q, "ITEM_CODE"), known(q, "KNOWN_ITEM"), strgs, knownStrgs, numbers};
        std::vector<double> values;
        QString p = check.problem(line, values);
        if (p.isEmpty())
            p = m_window.problem(q.text(QStringLiteral("P")).trimmed());
        // Stored as the document label, a space, then the problem.
        if (!p.isEmpty())
            m_problems << label + QLatin1Char(' ') + p;
    }

    Database& m_db;
    PostingWindow m_window;
    QStringList m_problems;
};

} // namespace

// The order of the five calls sets the order of the returned texts.
QStringList checkDocuments(Database& db)
{
    // Declared first, so it spans the window read in the constructor and all five statements.
    ReadSnapshot snapshot(db);
    DocumentCheck c(db);
    c.receipts();
    c.issues();
    c.transfers();
    c.vendorReturns();
    c.stockTaking();
    return c.problems();
}

} // namespace db::procedures
