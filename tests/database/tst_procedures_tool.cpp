// The procedure commands of purchasing-db: call, check, close-day,
// close-month, roll-forward.

#include "tst_procedures_fixture.h"

#include "database/DbError.h"
#include "database/procedures/DocumentCheck.h"

#include <QFile>
#include <QProcess>

#include <atomic>
#include <thread>

using namespace testsupport;
using namespace fixture;

namespace {

// Two item codes used by the fixture helpers that enter receipts and issues in these tests.
const QString A = "A0000001";
const QString B = "B0000002";

// The result of one run of the tool: its exit code, or -1 if the process did not end normally, and
// its decoded standard output and error.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Runs the tool with the test database's name placed right after the command, so {"check"} becomes
// "check <name>", and adds --user on PostgreSQL. It waits up to two minutes for the process to
// finish.
Run tool(TestDatabase& t, const QStringList& args)
{
    QStringList all = args;
    // insert(1, ...) needs the command to be present; every call here passes one as the first
    // argument.
    all.insert(1, t.name());
    if (usingPostgres())
        all << "--user" << t.user();
    QProcess p;
    p.start(PURCHASING_DB_EXE, all);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestProcedureTool : public QObject {
    Q_OBJECT

private slots:
    void callPrintsOutputs_data();
    void callPrintsOutputs();
    void checkListsDifferences();
    void checkListsDocumentsOutsideTheWindow_data();
    void checkListsDocumentsOutsideTheWindow();
    void checkIsCleanWhilePosting();
    void checkLeavesSqliteFileAsItIs();
    void checkNamesStaleClosedDays();
    void closesDaysAndMonths();
    void rollsForward();
    void callGivesUpBehindAHeldLock();
};

void TestProcedureTool::callPrintsOutputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("ledger");

    // Posting receipt IN1 of 3 units prints the procedure's one output and leaves 3 received and 3
    // in stock in that month's ledger row.
    QTest::newRow("posting") << QStringList{"call", "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN1", "I_FLAG=INS"} << 0
                             << "O_CHK=Y\n" << "CURR_PUT_QTY=3 STOC_QTY=3";
    // The procedure is found under its lower-case name as well. An unknown receipt number exits
    // with 1, prints the refusal as O_CHK and writes no ledger row ("-").
    QTest::newRow("refusal") << QStringList{"call", "pr_o_date_stock_put_update", "I_PUT_NO=IN9", "I_FLAG=INS"} << 1
                             << "O_CHK=[입고번호 : IN9] 입고 자료가 없습니다.\n" << "-";
    // A numbering call prints the number it hands out for the given kind and month.
    QTest::newRow("number") << QStringList{"call", "PR_GETADMINNO", "I_GUBUN=DE", "I_DATE=202405"} << 0
                            << "O_NO=DE20240500001\n" << "-";
    // Usage errors exit with 2, print nothing on standard output and print the usage text on
    // standard error, which is checked below.
    QTest::newRow("unknown procedure") << QStringList{"call", "PR_NOTHING"} << 2 << "" << "-";
    QTest::newRow("input without value") << QStringList{"call", "PR_GETADMINNO", "I_GUBUN"} << 2 << "" << "-";
}

void TestProcedureTool::callPrintsOutputs()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, ledger);
    TestDatabase t;
    // Each row starts with receipt IN1 entered but not posted, so only the posting row writes the
    // ledger.
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    const Run r = tool(t, args);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    QCOMPARE(r.out, out);
    if (exitCode == 2)
        QVERIFY(r.err.contains("Usage:"));
    // The fixture's ledger() gives "-" when no row exists for that month, store and item.
    QCOMPARE(fixture::ledger(t.db(), "202403", "310", A), ledger);
}

void TestProcedureTool::checkListsDifferences()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    Run r = tool(t, {"check"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains("agrees with the documents (1 rows)"));

    // A ledger row outside the posting window, which no posting writes,
    // shows what it holds against nothing.
    exec(t.db(), "INSERT INTO OZ010MS (STOC_YYMM, STRG_CODE, ITEM_CODE, OVER_QTY, OVER_AMT, CURR_PUT_QTY, "
                 "CURR_DELI_QTY, CURR_RETU_QTY, TAGE_DELI_QTY, LOSS_DELI_QTY, MOVE_PUT_QTY, MOVE_DELI_QTY, "
                 "STOC_ACTU_QTY, STOC_QTY, STOC_COST, STOC_AMT) "
                 "VALUES ('999912', '310', :I, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0)",
         {{"I", A}});
    // The in-process comparison reports both nonzero fields of that row against zero from the
    // documents. The row is deleted afterwards so the tool's check below sees only the altered
    // document.
    QCOMPARE(differences(t.db()), QStringList({"999912 310 " + A + " CURR_PUT_QTY: ledger 2, documents 0",
                                               "999912 310 " + A + " STOC_QTY: ledger 2, documents 0"}));
    exec(t.db(), "DELETE FROM OZ010MS WHERE STOC_YYMM = '999912'");

    // Raising the document's quantity from 3 to 4 after posting leaves the ledger one short in
    // both received and stock quantity. The check exits with 1 and lists those two lines first.
    exec(t.db(), "UPDATE OC010DT SET PUT_QTY = 4");
    r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.split('\n').mid(0, 2),
             QStringList({"202403 310 " + A + " CURR_PUT_QTY: ledger 3, documents 4",
                          "202403 310 " + A + " STOC_QTY: ledger 3, documents 4"}));
    QVERIFY(r.out.contains("2 difference(s) in 1 ledger rows"));

    // Document rows the postings refuse are listed as well.
    exec(t.db(), "UPDATE OC010DT SET PUT_QTY = 3");
    // With OX010MS emptied, the receipt row's item code is reported as missing from it. That
    // counts as a row the postings refuse, while the quantities, set back to 3, agree again.
    exec(t.db(), "DELETE FROM OX010MS");
    r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.split('\n').first(),
             "bad document row: [입고번호 : IN1] 순번 1 품목코드가 품목 마스터에 없습니다: '" + A + "'");
    QVERIFY(r.out.contains("1 document row(s) the postings refuse"));
}

void TestProcedureTool::checkListsDocumentsOutsideTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    // The fixture labels each kind of document differently: by number for receipts, issues and
    // transfers, and by date and key fields for vendor returns and opening stock.
    QTest::addColumn<QString>("label"); // how the bad row starts
    QTest::newRow("receipt 2099") << "receipt" << "2099-12-31" << "[입고번호 : IN9]";
    QTest::newRow("receipt 9999") << "receipt" << "9999-12-31" << "[입고번호 : IN9]";
    // The same far date written as eight digits, without dashes.
    QTest::newRow("receipt digits") << "receipt" << "99999999" << "[입고번호 : IN9]";
    QTest::newRow("issue 9999") << "issue" << "9999-12-31" << "[출고번호 : DE9]";
    QTest::newRow("transfer 9999") << "transfer" << "9999-12-31" << "[이동번호 : MO9]";
    QTest::newRow("vendor return 9999") << "return" << "9999-12-31" << "[반품 : 9999-12-31 V001 1]";
    QTest::newRow("opening 9999") << "opening" << "9999-12-31" << "[기초재고 : 9999-12-31 310]";
    // A date far before the window rather than after it.
    QTest::newRow("receipt 1900") << "receipt" << "1900-01-01" << "[입고번호 : IN9]";
}

// A document dated outside the posting window (which the postings refuse)
// is listed as a refused row and counts for nothing in the ledger
// comparison, which stays within the window: no false differences, and the
// check ends as quickly as it does without such a row.
void TestProcedureTool::checkListsDocumentsOutsideTheWindow()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(QString, label);
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    // Enters one document of the chosen kind at the chosen date, without posting it.
    if (kind == "receipt")
        receipt(t.db(), "IN9", "310", date, {{A, 5, 50}});
    else if (kind == "issue")
        issue(t.db(), "DE9", "310", date, "4", {{A, 1}});
    else if (kind == "transfer")
        transfer(t.db(), "MO9", "310", "320", date, "1", {{A, 1}});
    else if (kind == "return")
        vendorReturn(t.db(), date, "V001", 1, "310", {{A, 1}});
    else
        opening(t.db(), date, "310", A, 7, 10);
    const Run r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    // Exactly three non-empty lines are expected: the refused row, the count of refused rows, and
    // the ledger verdict, which still finds only IN1's row.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QString bad = lines.at(0);
    QVERIFY2(bad.startsWith("bad document row: " + label) && bad.contains(date + " : ")
                 && bad.endsWith(date.startsWith("1900") ? " 이전의 월에는 재고를 반영할 수 없습니다."
                                                         : " 이후의 월에는 재고를 반영할 수 없습니다."),
             qPrintable(r.out));
    QCOMPARE(lines.at(1), t.name() + ": 1 document row(s) the postings refuse");
    QCOMPARE(lines.at(2), t.name() + ": the stock ledger agrees with the documents (1 rows)");
}

// One connection posts receipts and issues in a loop, some of them into the
// month before (carried into the next); every check meanwhile, in process
// and by the tool, finds the ledger equal to the documents.
void TestProcedureTool::checkIsCleanWhilePosting()
{
    TestDatabase t;
    // Opening stock of 1000 of each item in the earlier month, so issues in either month never run
    // short.
    receipt(t.db(), "IN0", "310", "2024-02-01", {{A, 1000, 1000}, {B, 1000, 1000}});
    QCOMPARE(put(t.db(), "IN0"), QString("Y"));
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    QString failure;
    // Each pass posts one receipt and one issue under the same number inside one transaction and
    // commits them together. Any error is kept as text and checked after join().
    std::thread poster([&] {
        try {
            auto con = t.openAnother("poster");
            for (int i = 1; !stop; ++i) {
                db::TransactionGuard tx(*con);
                // i % 3 is nonzero for i = 1 and 2, which post into the later month; i = 3, 6, 9
                // and so on post into the earlier month, and those must be carried into the later
                // one.
                const QString day = i % 3 ? "2024-03-10" : "2024-02-10";
                const QString no = QString("N%1").arg(i);
                receipt(*con, no, "310", day, {{A, 2, 20}, {B, 1, 10}});
                issue(*con, no, "310", day, "4", {{A, 1}, {B, 1}}, QString());
                // put() and deli() each answer "Y" on success, so any other pair stops the loop
                // with that answer as the failure.
                const QString answer = put(*con, no) + deli(*con, no);
                if (answer != "YY")
                    throw std::runtime_error(answer.toStdString());
                tx.commit();
                ++posted;
            }
        } catch (const db::DbError& e) {
            failure = e.driverText();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    // A second connection of its own, so the in-process checks read while the poster writes.
    auto reader = t.openAnother("reader");
    QStringList found;
    // Up to six tool runs, each followed by up to 40 in-process checks. The loop stops at the
    // first difference found or the first poster failure.
    for (int run = 0; run < 6 && found.isEmpty() && failure.isEmpty(); ++run) {
        const Run r = tool(t, {"check"});
        if (r.exitCode != 0)
            found << r.out + r.err;
        for (int i = 0; i < 40 && found.isEmpty(); ++i)
            found << differences(*reader) << db::procedures::checkDocuments(*reader);
    }
    stop = true;
    poster.join();
    QCOMPARE(failure, QString());
    QCOMPARE(found, QStringList());
    // More than 20 committed postings are required, so the checks overlap real posting and do not
    // all run before it starts.
    QVERIFY2(posted > 20, qPrintable(QString::number(posted)));
    QCOMPARE(differences(t.db()), QStringList());
}

// The check opens a SQLite file read-only: its journal mode stays as it is
// and nothing is created beside it.
void TestProcedureTool::checkLeavesSqliteFileAsItIs()
{
    if (usingPostgres())
        QSKIP("a SQLite file only");
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    // Sets the rollback journal explicitly, so a switch by the tool would show both in the mode
    // read back below and as a -wal file beside the database.
    t.db().exec("PRAGMA journal_mode=DELETE");
    const Run r = tool(t, {"check"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QCOMPARE(db::scalar(t.db(), "PRAGMA journal_mode").toString(), QString("delete"));
    QVERIFY(!QFile::exists(t.name() + "-wal"));
}

// A closed day that a back-dated receipt made stale is named with its item,
// and the check fails until the day is closed again.
void TestProcedureTool::checkNamesStaleClosedDays()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    // IN2 is dated the day before IN1 and is posted only after that day is closed.
    receipt(t.db(), "IN2", "310", "2024-03-04", {{A, 1, 10}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    // Closing the day stores 3 units of item A, the stock after IN1.
    QCOMPARE(tool(t, {"close-day", "2024-03-05"}).exitCode, 0);
    // Posting the back-dated IN2 raises the ledger to 3 + 1 = 4 while the closed day still stores
    // 3.
    QCOMPARE(put(t.db(), "IN2"), QString("Y"));
    Run r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    // The ledger itself still agrees with the documents; the check exits with 1 only because of
    // the stale closed day.
    QVERIFY2(r.out.contains("agrees with the documents"), qPrintable(r.out));
    QVERIFY2(r.out.contains("2024-03-05: closed day out of date (close it again): " + A + " stored 3, ledger 4\n"),
             qPrintable(r.out));
    QVERIFY(r.out.contains("1 closed day(s) to close again"));

    // Clearing CLOS_CHK reopens the day. Without it, close-day refuses the day as already closed,
    // as closesDaysAndMonths shows.
    exec(t.db(), "UPDATE OZ060MS SET CLOS_CHK = 'N' WHERE CLOS_DATE = '2024-03-05'");
    QCOMPARE(tool(t, {"close-day", "2024-03-05"}).exitCode, 0);
    r = tool(t, {"check"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestProcedureTool::closesDaysAndMonths()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 4, 500}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));

    Run r = tool(t, {"close-day", "2024-03-05"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QString("2024-03-05: day closed\n"));
    // One receipt of 4 units with an amount of 500 gives a stock cost of 500 / 4 = 125.
    QCOMPARE(db::scalar(t.db(), "SELECT STOCK_COST FROM OZ050MS WHERE STOCK_DATE = '2024-03-05'").toDouble(), 125.0);
    // Closing the same day a second time exits with 1 and prints the refusal on standard error.
    r = tool(t, {"close-day", "2024-03-05"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("2024-03-05 해당 일자는 마감 완료 되었습니다."), qPrintable(r.err));

    // The month close takes the per-day cost of 125 into OZ040MS and sets ORDE_CLOSE to "Y"; a
    // second close of the month is refused with exit code 1.
    r = tool(t, {"close-month", "202403", "--emp", "E0000001"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(db::scalar(t.db(), "SELECT COST FROM OZ040MS WHERE YYMM = '202403'").toDouble(), 125.0);
    QCOMPARE(db::scalar(t.db(), "SELECT ORDE_CLOSE FROM OZ030MS WHERE CLOS_YYMM = '202403'").toString(), QString("Y"));
    r = tool(t, {"close-month", "202403"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("2024-03 해당 월이 구매마감 되었습니다."), qPrintable(r.err));
}

void TestProcedureTool::rollsForward()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 4, 500}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    // The ledger starts in 202403, so carrying it to 202405 goes one month at a time and prints
    // 202404 first, then 202405. The stock of 4 becomes both the opening and the closing quantity.
    Run r = tool(t, {"roll-forward", "202405"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QString("%1: carried the stock ledger forward to 202404\n"
                            "%1: carried the stock ledger forward to 202405\n")
                        .arg(t.name()));
    QCOMPARE(ledger(t.db(), "202405", "310", A), "OVER_QTY=4 STOC_QTY=4");
    // A second run to the same month only reports that it is already done; its exit code is not
    // checked.
    r = tool(t, {"roll-forward", "202405"});
    QVERIFY(r.out.contains("already carried forward"));
    // The target month must be six digits; the dashed form exits with 1.
    r = tool(t, {"roll-forward", "2024-05"});
    QCOMPARE(r.exitCode, 1);
}

// The tool's connection waits --lock-timeout seconds for a ledger row (on
// SQLite the file) that another connection holds, then stops with a
// message that says to try again; nothing is posted.
void TestProcedureTool::callGivesUpBehindAHeldLock()
{
    TestDatabase t;
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    receipt(t.db(), "IN2", "310", "2024-03-06", {{A, 2, 20}});
    // The snapshot is taken after IN2 is entered but before it is posted, so any posting would
    // change it.
    const QStringList before = snapshot(t.db());
    Run r;
    {
        // The transaction is held for the whole tool run and ends at the closing brace without a
        // commit. On PostgreSQL it also locks item A's ledger row with FOR UPDATE.
        db::TransactionGuard hold(t.db());
        if (usingPostgres())
            exec(t.db(), "SELECT STOC_QTY FROM OZ010MS WHERE STOC_YYMM = '202403' AND STRG_CODE = '310' "
                         "AND ITEM_CODE = :I FOR UPDATE",
                 {{"I", A}});
        // --lock-timeout takes seconds, so the tool gives up after 0.3 s of waiting.
        r = tool(t, {"call", "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN2", "I_FLAG=INS", "--lock-timeout", "0.3"});
    }
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString("purchasing-db: 다른 사용자가 같은 자료를 처리하고 있어 기다리다가 중단했습니다. "
                            "저장된 내용은 없습니다.\n잠시 후 다시 시도하십시오.\n"));
    // The failed call leaves every row as it was.
    QCOMPARE(snapshot(t.db()), before);
    // Tried again once the lock is gone, it posts.
    r = tool(t, {"call", "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN2", "I_FLAG=INS"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // 3 units from IN1 plus 2 from IN2 make 5 received and 5 in stock.
    QCOMPARE(ledger(t.db(), "202403", "310", A), "CURR_PUT_QTY=5 STOC_QTY=5");
    QCOMPARE(differences(t.db()), QStringList());
}

QTEST_GUILESS_MAIN(TestProcedureTool)
#include "tst_procedures_tool.moc"
