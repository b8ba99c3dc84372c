// Document numbers, calling by name, and the stock postings.

#include "tst_procedures_fixture.h"

#include "database/DbError.h"

#include <QRandomGenerator>
#include <functional>

using namespace testsupport;
using namespace fixture;

namespace {

// Item codes shared by all cases; both are 8 characters long.
const QString A = "A0000001";
const QString B = "B0000002";

// One row of postingEffects: documents writes the source rows, and post calls one procedure with
// "INS" or "DEL" and returns its answer. The expected rows never include kOther, the warehouse
// someStock filled.
struct PostingCase {
    const char* name;
    std::function<void(db::Database&)> documents;
    std::function<QString(db::Database&, const QString& flag)> post;
    QStringList expected; // ledger rows with a figure, after "INS"
    int unposted = 0;     // differences the check finds: rows left for other calls
};

// Built once as a function-local static, so postingEffects_data and postingEffects index the same
// vector.
const std::vector<PostingCase>& postingCases()
{
    static const std::vector<PostingCase> cases = {
        {"receipt: lines of one item summed, lines without item skipped",
         [](db::Database& d) {
             // A sums 10 + 2.5 = 12.5, the item-less line of 5 is skipped, and B gets 4.
             receipt(d, "IN1", "310", "2024-03-05", {{A, 10, 1000}, {A, 2.5, 250}, {QString(), 5, 50}, {B, 4, 100}});
         },
         [](db::Database& d, const QString& f) { return put(d, "IN1", f); },
         {"202403 310 " + A + ": CURR_PUT_QTY=12.5 STOC_QTY=12.5", "202403 310 " + B + ": CURR_PUT_QTY=4 STOC_QTY=4"}},
        {"receipt not confirmed holds no stock",
         [](db::Database& d) { receipt(d, "IN1", "310", QString(), {{A, 10, 1000}}); },
         [](db::Database& d, const QString& f) { return put(d, "IN1", f); },
         {}},
        {"normal issue posts on its confirmation date",
         [](db::Database& d) { issue(d, "DE1", "310", "2024-03-30", "1", {{A, 3}}, "2", "2024-04-02"); },
         [](db::Database& d, const QString& f) { return deli(d, "DE1", f); },
         {"202404 310 " + A + ": CURR_DELI_QTY=3 STOC_QTY=-3"}},
        {"normal issue not confirmed holds no stock",
         [](db::Database& d) { issue(d, "DE1", "310", "2024-03-30", "1", {{A, 3}}, "3"); },
         [](db::Database& d, const QString& f) { return deli(d, "DE1", f); },
         {}},
        {"disposal is also an issue to other accounts",
         [](db::Database& d) { issue(d, "DE1", "310", "2024-03-10", "4", {{A, 2}}, QString()); },
         [](db::Database& d, const QString& f) { return deli(d, "DE1", f); },
         {"202403 310 " + A + ": CURR_DELI_QTY=2 TAGE_DELI_QTY=2 STOC_QTY=-2"}},
        {"loss is also an issue as loss",
         [](db::Database& d) { issue(d, "DE1", "310", "2024-03-10", "5", {{A, 1.5}}, QString()); },
         [](db::Database& d, const QString& f) { return deli(d, "DE1", f); },
         {"202403 310 " + A + ": CURR_DELI_QTY=1.5 LOSS_DELI_QTY=1.5 STOC_QTY=-1.5"}},
        {"return of issued goods raises stock",
         [](db::Database& d) { issue(d, "DE1", "310", "2024-03-10", "3", {{A, -2.5}, {QString(), -1}}, QString()); },
         [](db::Database& d, const QString& f) {
             return call(d, "PR_O_STOCK_DELI_UPDATE", {{"I_DELI_NO", "DE1"}, {"I_FLAG", f}});
         },
         {"202403 310 " + A + ": CURR_DELI_QTY=-2.5 STOC_QTY=2.5"}},
        {"warehouse transfer",
         [](db::Database& d) { transfer(d, "MO1", "310", "320", "2024-03-10", "1", {{A, 4}, {B, 1}}); },
         [](db::Database& d, const QString& f) { return move(d, "MO1", f); },
         {"202403 310 " + A + ": MOVE_DELI_QTY=4 STOC_QTY=-4", "202403 310 " + B + ": MOVE_DELI_QTY=1 STOC_QTY=-1",
          "202403 320 " + A + ": MOVE_PUT_QTY=4 STOC_QTY=4", "202403 320 " + B + ": MOVE_PUT_QTY=1 STOC_QTY=1"}},
        {"transfer-and-issue books the issue at the receiving warehouse",
         [](db::Database& d) { transfer(d, "MO1", "310", "320", "2024-03-10", "2", {{A, 4}}); },
         [](db::Database& d, const QString& f) { return move(d, "MO1", f); },
         {"202403 310 " + A + ": MOVE_DELI_QTY=4 STOC_QTY=-4", "202403 320 " + A + ": CURR_DELI_QTY=4 MOVE_PUT_QTY=4"}},
        {"transfer within one warehouse",
         [](db::Database& d) { transfer(d, "MO1", "310", "310", "2024-03-10", "1", {{A, 4}}); },
         [](db::Database& d, const QString& f) { return move(d, "MO1", f); },
         {"202403 310 " + A + ": MOVE_PUT_QTY=4 MOVE_DELI_QTY=4"}},
        {"transfer not confirmed holds no stock",
         [](db::Database& d) { transfer(d, "MO1", "310", "320", "2024-03-10", "1", {{A, 4}}, "1"); },
         [](db::Database& d, const QString& f) { return move(d, "MO1", f); },
         {}},
        {"vendor return, exchange and plain alike",
         [](db::Database& d) { vendorReturn(d, "2024-03-12", "V001", 1, "310", {{A, 1}, {A, 2}}, {"1", "2"}); },
         [](db::Database& d, const QString& f) {
             return call(d, "PR_O_DATE_STOCK_RETU_UPDATE",
                         {{"I_RETU_DATE", "2024-03-12"}, {"I_C_CODE", "V001"}, {"I_RETU_NUM", "1"}, {"I_FLAG", f}});
         },
         {"202403 310 " + A + ": CURR_RETU_QTY=3 STOC_QTY=-3"}},
        {"stock-taking of a day and warehouse, both kinds",
         [](db::Database& d) {
             // Only warehouse 310 of that day is posted. A gives OVER_AMT 10 * 100 = 1000; for B
             // the 3 is the gap between 7 and 10. Warehouse 320's opening row stays unposted and
             // shows up among the 3 differences.
             opening(d, "2024-03-01", "310", A, 10, 100);
             counted(d, "2024-03-01", "310", B, 7, 10);
             opening(d, "2024-03-01", "320", A, 99, 1);
         },
         [](db::Database& d, const QString& f) { return sil(d, "2024-03-01", "310", f); },
         {"202403 310 " + A + ": OVER_QTY=10 OVER_AMT=1000 STOC_QTY=10",
          "202403 310 " + B + ": CURR_DELI_QTY=3 STOC_ACTU_QTY=3 STOC_QTY=-3"},
         3},
        {"opening stock batch: every warehouse, opening rows only",
         [](db::Database& d) {
             // The batch takes opening rows of every warehouse on 2024-03-01 (2 * 50 = 100 for
             // 320) and skips the counted row and the 03-02 row.
             opening(d, "2024-03-01", "310", A, 10, 100);
             opening(d, "2024-03-01", "320", A, 2, 50);
             counted(d, "2024-03-01", "310", B, 7, 10);
             opening(d, "2024-03-02", "310", B, 5, 5);
         },
         [](db::Database& d, const QString& f) {
             return call(d, "PR_O_DATE_STOCK_SIL_BATCH", {{"I_SILS_DATE", "2024-03-01"}, {"I_FLAG", f}});
         },
         {"202403 310 " + A + ": OVER_QTY=10 OVER_AMT=1000 STOC_QTY=10",
          "202403 320 " + A + ": OVER_QTY=2 OVER_AMT=100 STOC_QTY=2"},
         5},
    };
    return cases;
}

// Stock of another warehouse that is there before a case posts, so that
// reversals are seen to leave existing rows exactly as they were.
const QString kOther = "390";

// Posts existing stock in kOther first, so that "DEL" can be shown to leave those rows untouched;
// a failing QCOMPARE here returns only from this helper.
void someStock(db::Database& d)
{
    opening(d, "2024-03-03", kOther, A, 20, 10);
    opening(d, "2024-03-03", kOther, B, 30, 10);
    QCOMPARE(sil(d, "2024-03-03", kOther), QString("Y"));
}

} // namespace

class TestProcedures : public QObject {
    Q_OBJECT

private slots:
    void numbersRunPerKindAndMonth();
    void numberRefusals_data();
    void numberRefusals();
    void numbersContinueAfterExistingDocuments();
    void callByName();

    void postingEffects_data();
    void postingEffects();
    void valuesAreRoundedToScale();
    void insReplacesEarlierPosting();
    void delTakesBackWhateverTheHeaderSaysNow();
    void backDatedPostingPropagates();
    void postingInNewMonthRollsLedgerForward();
    void closedDayAndMonthAreRefused();
    void refusalsAreTexts_data();
    void refusalsAreTexts();
    void outletIssueLinesGoWithCancelledReceipt();
    void randomPostingsKeepLedgerTrue();
};

void TestProcedures::numbersRunPerKindAndMonth()
{
    TestDatabase t;
    auto no = [&](const QString& kind, const QString& month) {
        return call(t.db(), "PR_GETADMINNO", {{"I_GUBUN", kind}, {"I_DATE", month}});
    };
    // Numbers are kind + YYYYMM + a 5-digit serial, counted separately per kind and month: PU
    // 202612 reaches 00003 although other kinds and months were numbered in between.
    QCOMPARE(no("PU", "202612"), QString("PU20261200001"));
    QCOMPARE(no("PU", "202612"), QString("PU20261200002"));
    QCOMPARE(no("OR", "202612"), QString("OR20261200001"));
    QCOMPARE(no("PU", "202701"), QString("PU20270100001"));
    for (const char* kind : {"IN", "DE", "MO", "JO"})
        QCOMPARE(no(kind, "202612"), QString(kind) + "20261200001");
    QCOMPARE(no("PU", "202612"), QString("PU20261200003"));
}

void TestProcedures::numberRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("month");
    QTest::newRow("unknown kind") << "XX" << "202612";
    QTest::newRow("no kind") << "" << "202612";
    QTest::newRow("month with separator") << "PU" << "2026-12";
    QTest::newRow("month 13") << "PU" << "202613";
    QTest::newRow("five digits") << "PU" << "20261";
    QTest::newRow("no month") << "PU" << "";
    // Months no document may be posted in.
    QTest::newRow("far ahead") << "DE" << "999912";
    QTest::newRow("long ago") << "IN" << "190001";
}

void TestProcedures::numberRefusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, month);
    TestDatabase t;
    const QString no = call(t.db(), "PR_GETADMINNO", {{"I_GUBUN", kind}, {"I_DATE", month}});
    // A refusal is "ERR" followed by a reason, not an exception.
    QVERIFY2(no.startsWith("ERR") && no.size() > 4, qPrintable(no));
    // A refused number writes no row to OZ091MS.
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM OZ091MS").toInt(), 0);
    // For the far-ahead row, the month is shown as 9999-12 at the start of the text.
    if (QTest::currentDataTag() == QLatin1String("far ahead"))
        QVERIFY2(no.startsWith("ERR 9999-12 : ") && no.endsWith(" 이후의 월에는 문서 번호를 만들 수 없습니다."), qPrintable(no));
}

// Documents numbered before the counter existed are never collided with.
void TestProcedures::numbersContinueAfterExistingDocuments()
{
    TestDatabase t;
    // Existing serials 7 in January and 999 in February: January continues at 8, unaffected by
    // February's higher serial.
    issue(t.db(), "DE20240100007", "310", "2024-01-05", "4", {});
    issue(t.db(), "DE20240200999", "310", "2024-02-05", "4", {});
    QCOMPARE(db::procedures::getAdminNo(t.db(), "DE", "202401"), QString("DE20240100008"));
    QCOMPARE(db::procedures::getAdminNo(t.db(), "DE", "202401"), QString("DE20240100009"));
}

void TestProcedures::callByName()
{
    TestDatabase t;
    // An unknown procedure name throws, unlike refusals by a known procedure, which come back as
    // text.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::procedures::call(t.db(), "PR_NO_SUCH_THING", {}));

    // Names of the procedure and of its inputs in any letter case.
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 10, 1000}});
    // Lower-case procedure name and mixed-case input names still resolve.
    const auto out = db::procedures::call(t.db(), "pr_o_date_stock_put_update", {{"i_put_no", "IN1"}, {"I_Flag", "INS"}});
    QCOMPARE(out, (db::procedures::Outputs{{"O_CHK", "Y"}}));

    // Called outside a transaction, the work stands on its own.
    auto other = t.openAnother("other");
    // A second connection already sees the posting, so it was committed by the call itself.
    QCOMPARE(ledger(*other, "202403", "310", A), "CURR_PUT_QTY=10 STOC_QTY=10");

    // Inside the caller's transaction it goes with the caller's rollback.
    QVERIFY(t.db().startTransaction());
    // "DEL" inside the open transaction empties the row, and the rollback restores the earlier
    // posting.
    QCOMPARE(put(t.db(), "IN1", "DEL"), QString("Y"));
    QCOMPARE(ledger(t.db(), "202403", "310", A), "0");
    t.db().rollback();
    QCOMPARE(ledger(t.db(), "202403", "310", A), "CURR_PUT_QTY=10 STOC_QTY=10");
    QVERIFY(differences(t.db()).isEmpty());
}

void TestProcedures::postingEffects_data()
{
    QTest::addColumn<int>("index");
    // One row per case, tagged with the case's name so failures name the scenario.
    for (size_t i = 0; i < postingCases().size(); ++i)
        QTest::newRow(postingCases()[i].name) << int(i);
}

// Each procedure's ledger effect; "INS" twice equals "INS" once; "DEL"
// returns every row to what it was; the check agrees throughout.
void TestProcedures::postingEffects()
{
    QFETCH(int, index);
    const PostingCase& c = postingCases()[size_t(index)];
    TestDatabase t;
    db::Database& d = t.db();
    // Filled before the snapshot, so "before" already holds ledger and journal rows that must
    // survive.
    someStock(d);
    const QStringList before = snapshot(d);
    c.documents(d);

    QCOMPARE(c.post(d, "INS"), QString("Y"));
    QCOMPARE(ledgerFigures(d, kOther), c.expected);
    // Some cases post only part of their documents; unposted is how many differences the check
    // still reports.
    QCOMPARE(differences(d).size(), c.unposted);

    // A second "INS" must change neither the ledger nor the OZ090MS rows.
    const QStringList once = snapshot(d);
    const QStringList journal = snapshot(d, "OZ090MS");
    QCOMPARE(c.post(d, "INS"), QString("Y"));
    QCOMPARE(snapshot(d), once);
    QCOMPARE(snapshot(d, "OZ090MS"), journal);

    QCOMPARE(c.post(d, "DEL"), QString("Y"));
    const QStringList after = snapshot(d);
    // Every earlier row must still be present after "DEL"; rows added by the case must be gone
    // from the figures.
    for (const QString& row : before)
        QVERIFY2(after.contains(row), qPrintable(row));
    QCOMPARE(ledgerFigures(d, kOther), QStringList());
    // Only someStock's two opening rows remain in OZ090MS.
    QCOMPARE(snapshot(d, "OZ090MS").size(), 2); // the other warehouse's opening stock only
    // A second "DEL" with nothing posted changes nothing.
    QCOMPARE(c.post(d, "DEL"), QString("Y"));
    QCOMPARE(snapshot(d), after);
}

// Binary fractions never leave residue in the ledger: 0.1 + 0.2 is 0.3.
void TestProcedures::valuesAreRoundedToScale()
{
    TestDatabase t;
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004, so SQL equality with 0.3 only finds the
    // row if postings are rounded.
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 0.1, 0.1}});
    receipt(t.db(), "IN2", "310", "2024-03-05", {{A, 0.2, 0.2}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    QCOMPARE(put(t.db(), "IN2"), QString("Y"));
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM OZ010MS WHERE STOC_QTY = 0.3 AND CURR_PUT_QTY = 0.3").toInt(), 1);
}

// "INS" of a changed document replaces its earlier posting.
void TestProcedures::insReplacesEarlierPosting()
{
    TestDatabase t;
    db::Database& d = t.db();
    // Posted first as 3 of A and 1 of B on 03-10.
    issue(d, "DE1", "310", "2024-03-10", "1", {{A, 3}, {B, 1}}, "2", "2024-03-10");
    QCOMPARE(deli(d, "DE1"), QString("Y"));

    // The screen rewrites the lines and posts again.
    exec(d, "DELETE FROM OD010DT WHERE STRG_CODE = '310'");
    const int num = db::scalar(d, "SELECT DELI_NUM FROM OD010MS WHERE DELI_NO = 'DE1'").toInt();
    exec(d, "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
            "VALUES ('2024-03-10', '310', :N, 1, :I, 5)",
         {{"N", num}, {"I", A}});
    // Replacing, not adding: A becomes 5 rather than 8, and B's row disappears.
    QCOMPARE(deli(d, "DE1"), QString("Y"));
    QCOMPARE(ledgerFigures(d), QStringList({"202403 310 " + A + ": CURR_DELI_QTY=5 STOC_QTY=-5"}));

    // Confirmed again on another day, in the next month.
    exec(d, "UPDATE OD010MS SET APPR_DATE = '2024-04-01' WHERE DELI_NO = 'DE1'");
    QCOMPARE(deli(d, "DE1"), QString("Y"));
    QCOMPARE(ledgerFigures(d), QStringList({"202404 310 " + A + ": CURR_DELI_QTY=5 STOC_QTY=-5"}));
    QCOMPARE(differences(d), QStringList());
}

// "DEL" reverses what was posted, not what the document says at that time.
void TestProcedures::delTakesBackWhateverTheHeaderSaysNow()
{
    TestDatabase t;
    db::Database& d = t.db();
    vendorReturn(d, "2024-03-12", "V001", 1, "310", {{A, 2}});
    QCOMPARE(call(d, "PR_O_DATE_STOCK_RETU_UPDATE",
                  {{"I_RETU_DATE", "2024-03-12"}, {"I_C_CODE", "V001"}, {"I_RETU_NUM", "1"}, {"I_FLAG", "INS"}}),
             QString("Y"));
    // The return is moved to 320 after posting; "DEL" must still reverse the 310 posting it made.
    exec(d, "UPDATE OD030MS SET STRG_CODE = '320'");
    QCOMPARE(call(d, "PR_O_DATE_STOCK_RETU_UPDATE",
                  {{"I_RETU_DATE", "2024-03-12"}, {"I_C_CODE", "V001"}, {"I_RETU_NUM", "1"}, {"I_FLAG", "DEL"}}),
             QString("Y"));

    receipt(d, "IN1", "310", "2024-03-05", {{A, 10, 1000}});
    QCOMPARE(put(d, "IN1"), QString("Y"));
    // The receipt's lines and confirmation change before "DEL", which must still take back the 10
    // it posted.
    exec(d, "UPDATE OC010DT SET PUT_QTY = 99, ITEM_CODE = :B", {{"B", B}});
    exec(d, "UPDATE OC010MS SET PUT_DATE = NULL");
    QCOMPARE(put(d, "IN1", "DEL"), QString("Y"));

    // Nothing remains in the ledger or in OZ090MS and OZ092MS.
    QCOMPARE(ledgerFigures(d), QStringList());
    QCOMPARE(snapshot(d, "OZ090MS"), QStringList());
    QCOMPARE(snapshot(d, "OZ092MS"), QStringList());
}

// A posting into a past month reaches every later month of its warehouse
// and item, creating the rows that were missing.
void TestProcedures::backDatedPostingPropagates()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-01-10", {{A, 10, 100}});
    issue(d, "DE1", "310", "2024-03-10", "4", {{A, 3}}, QString());
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));

    // February 20 lies between the January receipt and the March issue. A then carries 10 + 5 = 15
    // into March, and 15 - 3 = 12. B gets a March row with OVER_QTY 2 that no March document
    // created.
    receipt(d, "IN2", "310", "2024-02-20", {{A, 5, 50}, {B, 2, 20}});
    QCOMPARE(put(d, "IN2"), QString("Y"));
    QCOMPARE(ledgerFigures(d),
             QStringList({"202401 310 " + A + ": CURR_PUT_QTY=10 STOC_QTY=10",
                          "202402 310 " + A + ": OVER_QTY=10 CURR_PUT_QTY=5 STOC_QTY=15",
                          "202402 310 " + B + ": CURR_PUT_QTY=2 STOC_QTY=2",
                          "202403 310 " + A + ": OVER_QTY=15 CURR_DELI_QTY=3 TAGE_DELI_QTY=3 STOC_QTY=12",
                          "202403 310 " + B + ": OVER_QTY=2 STOC_QTY=2"}));
    QCOMPARE(differences(d), QStringList());

    // The January receipt's confirmation cancelled.
    QCOMPARE(put(d, "IN1", "DEL"), QString("Y"));
    exec(d, "UPDATE OC010MS SET PUT_DATE = NULL WHERE INSP_NO = 'IN1'");
    QCOMPARE(ledger(d, "202403", "310", A), "OVER_QTY=5 CURR_DELI_QTY=3 TAGE_DELI_QTY=3 STOC_QTY=2");
    QCOMPARE(differences(d), QStringList());
}

// The first posting dated in a new month carries every stock into it, and
// an explicit roll-forward does the same; both are idempotent.
void TestProcedures::postingInNewMonthRollsLedgerForward()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-01-10", {{A, 10, 100}, {B, 5, 50}});
    issue(d, "DE1", "310", "2024-01-20", "4", {{B, 5}}, QString());
    QCOMPARE(put(d, "IN1"), QString("Y"));
    QCOMPARE(deli(d, "DE1"), QString("Y"));

    // Returns the months it created, 202402 and 202403, counting from January's postings.
    QCOMPARE(db::procedures::rollForward(d, "202403"), QStringList({"202402", "202403"}));
    QCOMPARE(ledger(d, "202403", "310", A), "OVER_QTY=10 STOC_QTY=10");
    // B was issued in full, 5 - 5 = 0, so no row is carried for it.
    QCOMPARE(ledger(d, "202403", "310", B), "-"); // no stock, no row
    const QStringList rolled = snapshot(d);
    // Repeating the roll-forward, or asking for an earlier month, creates nothing.
    QCOMPARE(db::procedures::rollForward(d, "202403"), QStringList());
    QCOMPARE(db::procedures::rollForward(d, "202402"), QStringList());
    QCOMPARE(snapshot(d), rolled);

    // A May posting in 320 also carries 310's stock through April and May.
    receipt(d, "IN2", "320", "2024-05-02", {{B, 1, 10}});
    QCOMPARE(put(d, "IN2"), QString("Y"));
    QCOMPARE(ledger(d, "202404", "310", A), "OVER_QTY=10 STOC_QTY=10");
    QCOMPARE(ledger(d, "202405", "310", A), "OVER_QTY=10 STOC_QTY=10");
    QCOMPARE(differences(d), QStringList());
}

// Closed days and purchasing-closed months keep their figures: postings
// that would change them are refused with the closing's own text, and
// nothing is written.
void TestProcedures::closedDayAndMonthAreRefused()
{
    TestDatabase t;
    db::Database& d = t.db();
    receipt(d, "IN1", "310", "2024-03-05", {{A, 10, 100}});
    receipt(d, "IN2", "310", "2024-03-06", {{A, 1, 10}});
    receipt(d, "IN3", "310", "2024-02-06", {{A, 1, 10}});
    QCOMPARE(put(d, "IN2"), QString("Y"));
    // 03-05 and 03-06 are closed, and 03-07 is listed but open with 'N'.
    exec(d, "INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES ('2024-03-05', 'Y'), ('2024-03-06', 'Y'), "
            "('2024-03-07', 'N')");
    const QStringList ledgerBefore = snapshot(d);
    const QStringList journalBefore = snapshot(d, "OZ090MS");

    // Each refusal is the closing's text for the affected date, returned instead of "Y".
    QCOMPARE(put(d, "IN1"), QString("2024-03-05 해당 일자는 마감 완료 되었습니다."));
    QCOMPARE(put(d, "IN2", "DEL"), QString("2024-03-06 해당 일자는 마감 완료 되었습니다."));
    // Moving a posted receipt off a closed day is a change of that day too.
    exec(d, "UPDATE OC010MS SET PUT_DATE = '2024-03-07' WHERE INSP_NO = 'IN2'");
    // The target day 03-07 is open, but reposting would remove IN2's figures from closed 03-06, so
    // 03-06 is the day named.
    QCOMPARE(put(d, "IN2"), QString("2024-03-06 해당 일자는 마감 완료 되었습니다."));
    QCOMPARE(snapshot(d), ledgerBefore);
    QCOMPARE(snapshot(d, "OZ090MS"), journalBefore);
    // Nothing was posted: nothing to take back.
    QCOMPARE(put(d, "IN1", "DEL"), QString("Y"));

    // A cancelled closing ('N') is open again.
    exec(d, "UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = '2024-03-06'");
    // With 03-06 reopened, IN2 can move to 03-07.
    QCOMPARE(put(d, "IN2"), QString("Y"));

    // Purchasing closing of March: March and every month before it that
    // would carry into March are refused; the computing closing alone is not
    // a purchasing closing.
    exec(d, "INSERT INTO OZ030MS (CLOS_YYMM, ORDE_CLOSE, COMP_CLOSE) VALUES ('202403', 'Y', NULL), ('202404', 'N', 'Y')");
    exec(d, "UPDATE OC010MS SET PUT_DATE = '2024-03-08' WHERE INSP_NO = 'IN1'");
    QCOMPARE(put(d, "IN1"), QString("2024-03 해당 월이 구매마감 되었습니다."));
    // A February posting would carry into March, so it is refused with March's text.
    QCOMPARE(put(d, "IN3"), QString("2024-03 해당 월이 구매마감 되었습니다."));
    exec(d, "UPDATE OC010MS SET PUT_DATE = '2024-04-02' WHERE INSP_NO = 'IN1'");
    QCOMPARE(put(d, "IN1"), QString("Y"));
    // IN3 is confirmed but could not be posted; the check says so, from
    // February on.
    QCOMPARE(differences(d).value(0), "202402 310 " + A + " CURR_PUT_QTY: ledger (no row), documents 1");
}

void TestProcedures::refusalsAreTexts_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QVariantHash>("inputs");
    QTest::addColumn<QString>("answer");

    // Each row is a procedure, its inputs, and the exact text it must return; all are refusals
    // except the two "Y" rows.
    QTest::newRow("flag") << "PR_O_DATE_STOCK_PUT_UPDATE" << QVariantHash{{"I_PUT_NO", "IN1"}, {"I_FLAG", "UPD"}}
                          << "I_FLAG 값이 올바르지 않습니다: 'UPD' (INS 또는 DEL)";
    QTest::newRow("no number") << "PR_O_DATE_STOCK_PUT_UPDATE" << QVariantHash{{"I_FLAG", "INS"}}
                               << "I_PUT_NO 값이 없습니다.";
    QTest::newRow("unknown receipt") << "PR_O_DATE_STOCK_PUT_UPDATE"
                                     << QVariantHash{{"I_PUT_NO", "IN9"}, {"I_FLAG", "INS"}}
                                     << "[입고번호 : IN9] 입고 자료가 없습니다.";
    // Taking back a receipt that does not exist has nothing to undo and answers "Y".
    QTest::newRow("unknown receipt taken back") << "PR_O_DATE_STOCK_PUT_UPDATE"
                                                << QVariantHash{{"I_PUT_NO", "IN9"}, {"I_FLAG", "DEL"}} << "Y";
    QTest::newRow("receipt without warehouse") << "PR_O_DATE_STOCK_PUT_UPDATE"
                                               << QVariantHash{{"I_PUT_NO", "IN2"}, {"I_FLAG", "INS"}}
                                               << "[입고번호 : IN2] 입고창고가 없습니다.";
    QTest::newRow("unknown issue") << "PR_O_DATE_STOCK_DELI_UPDATE"
                                   << QVariantHash{{"I_DELI_NO", "DE9"}, {"I_FLAG", "INS"}}
                                   << "[출고번호 : DE9] 출고 자료가 없습니다.";
    QTest::newRow("issue of a transfer-and-issue") << "PR_O_DATE_STOCK_DELI_UPDATE"
                                                   << QVariantHash{{"I_DELI_NO", "DE2"}, {"I_FLAG", "INS"}}
                                                   << "[출고번호 : DE2] 이동불출 출고는 이동 자료로 재고에 반영됩니다.";
    QTest::newRow("unknown transfer") << "PR_O_DATE_STOCK_MOVE_UPDATE"
                                      << QVariantHash{{"I_MOVE_NO", "MO9"}, {"I_FLAG", "INS"}}
                                      << "[이동번호 : MO9] 이동 자료가 없습니다.";
    QTest::newRow("unknown return") << "PR_O_DATE_STOCK_RETU_UPDATE"
                                    << QVariantHash{{"I_RETU_DATE", "2024-03-01"}, {"I_C_CODE", "V9"},
                                                    {"I_RETU_NUM", "1"}, {"I_FLAG", "INS"}}
                                    << "[반품 : 2024-03-01 V9 1] 반품 자료가 없습니다.";
    QTest::newRow("return number") << "PR_O_DATE_STOCK_RETU_UPDATE"
                                   << QVariantHash{{"I_RETU_DATE", "2024-03-01"}, {"I_C_CODE", "V9"},
                                                   {"I_RETU_NUM", "x"}, {"I_FLAG", "INS"}}
                                   << "I_RETU_NUM 값이 올바르지 않습니다: 'x'";
    QTest::newRow("stock-taking date") << "PR_O_DATE_STOCK_SIL_UPDATE"
                                       << QVariantHash{{"I_SILS_DATE", "20240301"}, {"I_STRG_CODE", "310"},
                                                       {"I_FLAG", "INS"}}
                                       << "I_SILS_DATE 값이 올바르지 않습니다: '20240301'";
    // A stock-taking day with no rows posts nothing and answers "Y".
    QTest::newRow("stock-taking of a day without rows")
        << "PR_O_DATE_STOCK_SIL_UPDATE"
        << QVariantHash{{"I_SILS_DATE", "2024-03-01"}, {"I_STRG_CODE", "310"}, {"I_FLAG", "INS"}} << "Y";
    // The middle of this text is not fixed by the test, so only its start and end are compared.
    QTest::newRow("far future") << "PR_O_DATE_STOCK_DELI_UPDATE"
                                << QVariantHash{{"I_DELI_NO", "DE3"}, {"I_FLAG", "INS"}} << "[출고번호 : DE3] 2999-01-05 : ";
}

void TestProcedures::refusalsAreTexts()
{
    QFETCH(QString, proc);
    QFETCH(QVariantHash, inputs);
    QFETCH(QString, answer);
    TestDatabase t;
    // Setup for the rows above: IN2 has no warehouse, DE2 is a kind-2 issue, and DE3 is dated in
    // 2999.
    receipt(t.db(), "IN2", QString(), "2024-03-05", {{A, 1, 1}});
    transfer(t.db(), "MO2", "310", "320", "2024-03-05", "2", {{A, 1}});
    issue(t.db(), "DE2", "320", "2024-03-05", "2", {{A, 1}});
    issue(t.db(), "DE3", "320", "2999-01-05", "4", {{A, 1}});
    const QString got = call(t.db(), proc, inputs);
    if (answer.endsWith(" : "))
        QVERIFY2(got.startsWith(answer) && got.endsWith("이후의 월에는 재고를 반영할 수 없습니다."), qPrintable(got));
    else
        QCOMPARE(got, answer);
    // No refusal may leave rows in the ledger or in OZ090MS and OZ092MS.
    QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM OZ010MS").toInt(), 0);
    QCOMPARE(snapshot(t.db(), "OZ090MS"), QStringList());
    QCOMPARE(snapshot(t.db(), "OZ092MS"), QStringList());
}

// Receipt confirmation of an outlet warehouse issues the receipt out at
// once; cancelling the receipt takes that issue back, deletes its header
// and leaves its lines to the issue procedure.
void TestProcedures::outletIssueLinesGoWithCancelledReceipt()
{
    TestDatabase t;
    db::Database& d = t.db();
    // Confirms IN1 on 03-05 and writes its outlet issue. The header takes the next DELI_NUM for
    // that day and warehouse 330, which is 1 when none exist. The receipt's lines are copied as
    // issue lines under DELI_NUM 1, and then the issue is posted.
    auto confirm = [&](const QString& deliNo) {
        exec(d, "UPDATE OC010MS SET PUT_DATE = '2024-03-05' WHERE INSP_NO = 'IN1'");
        QCOMPARE(put(d, "IN1"), QString("Y"));
        exec(d, "INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN, APPR_DATE, INSP_NO) "
                "SELECT '2024-03-05', '330', COALESCE(MAX(DELI_NUM), 0) + 1, :NO, '1', '2', '2024-03-05', 'IN1' "
                "FROM OD010MS WHERE DELI_DATE = '2024-03-05' AND STRG_CODE = '330'",
             {{"NO", deliNo}});
        exec(d, "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
                "SELECT '2024-03-05', '330', 1, INSP_SEQ, ITEM_CODE, PUT_QTY FROM OC010DT WHERE INSP_NO = 'IN1'");
        QCOMPARE(deli(d, deliNo), QString("Y"));
    };
    receipt(d, "IN1", "330", QString(), {{A, 4, 40}, {B, 2, 20}});
    confirm("DE1");
    // Received 4 and issued 4 in the same month leaves STOC_QTY 0, so no stock figure is shown.
    QCOMPARE(ledger(d, "202403", "330", A), "CURR_PUT_QTY=4 CURR_DELI_QTY=4");

    // Cancelling the issue alone (issue confirmation) keeps its lines.
    QCOMPARE(deli(d, "DE1", "DEL"), QString("Y"));
    QCOMPARE(db::scalar(d, "SELECT COUNT(*) FROM OD010DT").toInt(), 2);
    QCOMPARE(deli(d, "DE1"), QString("Y"));

    // Cancelling the receipt: receipt taken back, unconfirmed, issue taken
    // back and its header deleted.
    QCOMPARE(put(d, "IN1", "DEL"), QString("Y"));
    exec(d, "UPDATE OC010MS SET PUT_DATE = NULL WHERE INSP_NO = 'IN1'");
    QCOMPARE(deli(d, "DE1", "DEL"), QString("Y"));
    exec(d, "DELETE FROM OD010MS WHERE DELI_NO = 'DE1'");
    // After this sequence no issue lines remain, so confirm("DE2") inserts its DELI_NUM 1 lines
    // into an empty OD010DT.
    QCOMPARE(db::scalar(d, "SELECT COUNT(*) FROM OD010DT").toInt(), 0);

    // Confirmed again the same day: the new issue takes serial 1 again.
    confirm("DE2");
    QCOMPARE(ledger(d, "202403", "330", A), "CURR_PUT_QTY=4 CURR_DELI_QTY=4");
    QCOMPARE(differences(d), QStringList());
}

// Postings and reversals of every kind in random order, dates spread over
// three months, documents changed between postings: the ledger always
// equals what the documents say.
void TestProcedures::randomPostingsKeepLedgerTrue()
{
    TestDatabase t;
    db::Database& d = t.db();
    // A fixed seed makes every run replay the same 300 steps, so failures reproduce.
    QRandomGenerator rng(20240301);
    const QStringList items = {A, B, "C0000003"};
    const QStringList warehouses = {"310", "320"};
    auto pick = [&](const QStringList& l) { return l.at(int(rng.bounded(l.size()))); };
    // Months 1 to 3 and days 1 to 28 keep every generated date valid.
    auto day = [&] { return QString("2024-%1-%2").arg(1 + rng.bounded(3), 2, 10, QChar('0')).arg(1 + rng.bounded(28), 2, 10, QChar('0')); };
    // Eighths from 0.125 to 49.875 are exact in binary, so sums carry no rounding residue.
    auto qty = [&] { return double(rng.bounded(1, 400)) / 8; };
    auto lines = [&] {
        QList<Line> out;
        for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i)
            out.append({pick(items), qty(), double(rng.bounded(1, 100000)) / 100});
        return out;
    };
    struct Doc {
        QString kind;
        QString no;
    };
    QList<Doc> docs;
    int posted = 0;
    for (int step = 0; step < 300; ++step) {
        const int what = rng.bounded(10);
        // A new document is made on 4 of 10 steps, and always while the list is empty.
        if (what < 4 || docs.isEmpty()) {
            const QString no = QString("N%1").arg(step);
            switch (rng.bounded(6)) {
            case 0: receipt(d, no, pick(warehouses), day(), lines()); docs.append({"PUT", no}); break;
            case 1: issue(d, no, pick(warehouses), day(), "1", lines(), "2", day()); docs.append({"DELI", no}); break;
            // Kinds 3, 4 or 5, posted without a confirmation.
            case 2: issue(d, no, pick(warehouses), day(), QString::number(3 + rng.bounded(3)), lines(), QString());
                    docs.append({"DELI", no}); break;
            // Both warehouses may be the same, which exercises transfers within one warehouse.
            case 3: transfer(d, no, pick(warehouses), pick(warehouses), day(), QString::number(1 + rng.bounded(2)), lines());
                    docs.append({"MOVE", no}); break;
            case 4: {
                const QString date = day();
                const QString w = pick(warehouses);
                // Clears the day and warehouse first, so each SIL document holds exactly one
                // opening row and one counted row.
                exec(d, "DELETE FROM OZ020MS WHERE SILS_DATE = :D AND STRG_CODE = :W", {{"D", date}, {"W", w}});
                opening(d, date, w, pick(items), qty(), 10);
                counted(d, date, w, B, qty(), qty());
                // Date and warehouse joined by '|': left(10) is the date and mid(11) the
                // warehouse.
                docs.append({"SIL", date + "|" + w});
                break;
            }
            default: {
                const QString date = day();
                // The vendor code includes the step, so no two returns share a key.
                vendorReturn(d, date, "V" + QString::number(step), 1, pick(warehouses), lines());
                docs.append({"RETU", date + "|V" + QString::number(step)});
            }
            }
        }
        const Doc doc = docs.at(int(rng.bounded(docs.size())));
        const int action = rng.bounded(10);
        // Between postings a document may change: a receipt's confirmation date is moved or
        // cleared, an issue's quantities rise, or a transfer's approval changes.
        if (action == 0 && doc.kind == "PUT") // confirmation cancelled or moved
            exec(d, "UPDATE OC010MS SET PUT_DATE = :D WHERE INSP_NO = :N",
                 {{"D", rng.bounded(2) ? day() : QString()}, {"N", doc.no}});
        else if (action == 1 && doc.kind == "DELI")
            exec(d, "UPDATE OD010DT SET QTY = QTY + 1 WHERE DELI_NUM = (SELECT DELI_NUM FROM OD010MS WHERE DELI_NO = :N) "
                    "AND DELI_DATE = (SELECT DELI_DATE FROM OD010MS WHERE DELI_NO = :N)",
                 {{"N", doc.no}});
        else if (action == 2 && doc.kind == "MOVE")
            exec(d, "UPDATE OD020MS SET APPR_GUBUN = :G, APPR_DATE = :D WHERE MOVE_NO = :N",
                 {{"G", rng.bounded(2) ? "2" : "1"}, {"D", day()}, {"N", doc.no}});
        // One posting in four is a "DEL".
        const QString flag = rng.bounded(4) == 0 ? "DEL" : "INS";
        QString answer;
        if (doc.kind == "PUT")
            answer = put(d, doc.no, flag);
        else if (doc.kind == "DELI")
            answer = deli(d, doc.no, flag);
        else if (doc.kind == "MOVE")
            answer = move(d, doc.no, flag);
        else if (doc.kind == "SIL")
            answer = sil(d, doc.no.left(10), doc.no.mid(11), flag);
        else
            answer = call(d, "PR_O_DATE_STOCK_RETU_UPDATE",
                          {{"I_RETU_DATE", doc.no.left(10)}, {"I_C_CODE", doc.no.mid(11)}, {"I_RETU_NUM", "1"},
                           {"I_FLAG", flag}});
        // This database has no closings and every date is in early 2024, so each call must answer
        // "Y".
        QCOMPARE(answer, QString("Y"));
        posted += flag == "INS";
    }
    // Guards against a run where too few postings happened to prove anything.
    QVERIFY(posted > 150);

    // Bring every document to its posted state, then nothing may differ.
    for (const Doc& doc : std::as_const(docs)) {
        if (doc.kind == "PUT")
            QCOMPARE(put(d, doc.no), QString("Y"));
        else if (doc.kind == "DELI")
            QCOMPARE(deli(d, doc.no), QString("Y"));
        else if (doc.kind == "MOVE")
            QCOMPARE(move(d, doc.no), QString("Y"));
        else if (doc.kind == "SIL")
            QCOMPARE(sil(d, doc.no.left(10), doc.no.mid(11)), QString("Y"));
        else
            QCOMPARE(call(d, "PR_O_DATE_STOCK_RETU_UPDATE",
                          {{"I_RETU_DATE", doc.no.left(10)}, {"I_C_CODE", doc.no.mid(11)}, {"I_RETU_NUM", "1"},
                           {"I_FLAG", "INS"}}),
                     QString("Y"));
    }
    QCOMPARE(differences(d), QStringList());

    // And the check does see a ledger that drifted from the documents.
    db::Query row(d, "SELECT STOC_YYMM, STRG_CODE, ITEM_CODE FROM OZ010MS ORDER BY STOC_YYMM, STRG_CODE, ITEM_CODE");
    row.exec();
    QVERIFY(row.next());
    const QString key = row.text("STOC_YYMM") + " " + row.text("STRG_CODE") + " " + row.text("ITEM_CODE");
    exec(d, "UPDATE OZ010MS SET CURR_PUT_QTY = CURR_PUT_QTY + 1, STOC_QTY = STOC_QTY + 1 "
            "WHERE STOC_YYMM = :M AND STRG_CODE = :S AND ITEM_CODE = :I",
         {{"M", row.text("STOC_YYMM")}, {"S", row.text("STRG_CODE")}, {"I", row.text("ITEM_CODE")}});
    const QStringList found = differences(d);
    // Exactly two differences are expected, CURR_PUT_QTY then STOC_QTY, both for that key.
    QVERIFY2(found.size() == 2 && found.first().startsWith(key + " CURR_PUT_QTY: ledger ")
                 && found.last().startsWith(key + " STOC_QTY: ledger "),
             qPrintable(found.join('\n')));
}

QTEST_GUILESS_MAIN(TestProcedures)
#include "tst_procedures.moc"
