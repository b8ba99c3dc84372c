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

const QString A = "A0000001";
const QString B = "B0000002";

struct Run {
    int exitCode;
    QString out;
    QString err;
};

Run tool(TestDatabase& t, const QStringList& args)
{
    QStringList all = args;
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

    QTest::newRow("posting") << QStringList{"call", "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN1", "I_FLAG=INS"} << 0
                             << "O_CHK=Y\n" << "CURR_PUT_QTY=3 STOC_QTY=3";
    QTest::newRow("refusal") << QStringList{"call", "pr_o_date_stock_put_update", "I_PUT_NO=IN9", "I_FLAG=INS"} << 1
                             << "O_CHK=[입고번호 : IN9] 입고 자료가 없습니다.\n" << "-";
    QTest::newRow("number") << QStringList{"call", "PR_GETADMINNO", "I_GUBUN=DE", "I_DATE=202405"} << 0
                            << "O_NO=DE20240500001\n" << "-";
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
    receipt(t.db(), "IN1", "310", "2024-03-05", {{A, 3, 30}});
    const Run r = tool(t, args);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    QCOMPARE(r.out, out);
    if (exitCode == 2)
        QVERIFY(r.err.contains("Usage:"));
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

    exec(t.db(), "UPDATE OC010DT SET PUT_QTY = 4");
    r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.split('\n').mid(0, 2),
             QStringList({"202403 310 " + A + " CURR_PUT_QTY: ledger 3, documents 4",
                          "202403 310 " + A + " STOC_QTY: ledger 3, documents 4"}));
    QVERIFY(r.out.contains("2 difference(s) in 1 ledger rows"));

    // Document rows the postings refuse are listed as well.
    exec(t.db(), "UPDATE OC010DT SET PUT_QTY = 3");
    exec(t.db(), "DELETE FROM OX010MS");
    r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.split('\n').first(),
             "bad document row: [입고번호 : IN1] 순번 1 품목코드가 품목 마스터에 없습니다: '" + A + "'");
    QVERIFY(r.out.contains("1 document row(s) the postings refuse"));
}

// One connection posts receipts and issues in a loop, some of them into the
// month before (carried into the next); every check meanwhile, in process
// and by the tool, finds the ledger equal to the documents.
void TestProcedureTool::checkIsCleanWhilePosting()
{
    TestDatabase t;
    receipt(t.db(), "IN0", "310", "2024-02-01", {{A, 1000, 1000}, {B, 1000, 1000}});
    QCOMPARE(put(t.db(), "IN0"), QString("Y"));
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    QString failure;
    std::thread poster([&] {
        try {
            auto con = t.openAnother("poster");
            for (int i = 1; !stop; ++i) {
                db::TransactionGuard tx(*con);
                const QString day = i % 3 ? "2024-03-10" : "2024-02-10";
                const QString no = QString("N%1").arg(i);
                receipt(*con, no, "310", day, {{A, 2, 20}, {B, 1, 10}});
                issue(*con, no, "310", day, "4", {{A, 1}, {B, 1}}, QString());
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
    auto reader = t.openAnother("reader");
    QStringList found;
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
    receipt(t.db(), "IN2", "310", "2024-03-04", {{A, 1, 10}});
    QCOMPARE(put(t.db(), "IN1"), QString("Y"));
    QCOMPARE(tool(t, {"close-day", "2024-03-05"}).exitCode, 0);
    QCOMPARE(put(t.db(), "IN2"), QString("Y"));
    Run r = tool(t, {"check"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("agrees with the documents"), qPrintable(r.out));
    QVERIFY2(r.out.contains("2024-03-05: closed day out of date (close it again): " + A + " stored 3, ledger 4\n"),
             qPrintable(r.out));
    QVERIFY(r.out.contains("1 closed day(s) to close again"));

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
    QCOMPARE(db::scalar(t.db(), "SELECT STOCK_COST FROM OZ050MS WHERE STOCK_DATE = '2024-03-05'").toDouble(), 125.0);
    r = tool(t, {"close-day", "2024-03-05"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("2024-03-05 해당 일자는 마감 완료 되었습니다."), qPrintable(r.err));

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
    Run r = tool(t, {"roll-forward", "202405"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out, QString("%1: carried the stock ledger forward to 202404\n"
                            "%1: carried the stock ledger forward to 202405\n")
                        .arg(t.name()));
    QCOMPARE(ledger(t.db(), "202405", "310", A), "OVER_QTY=4 STOC_QTY=4");
    r = tool(t, {"roll-forward", "202405"});
    QVERIFY(r.out.contains("already carried forward"));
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
    const QStringList before = snapshot(t.db());
    Run r;
    {
        db::TransactionGuard hold(t.db());
        if (usingPostgres())
            exec(t.db(), "SELECT STOC_QTY FROM OZ010MS WHERE STOC_YYMM = '202403' AND STRG_CODE = '310' "
                         "AND ITEM_CODE = :I FOR UPDATE",
                 {{"I", A}});
        r = tool(t, {"call", "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN2", "I_FLAG=INS", "--lock-timeout", "0.3"});
    }
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QString("purchasing-db: 다른 사용자가 같은 자료를 처리하고 있어 기다리다가 중단했습니다. "
                            "저장된 내용은 없습니다.\n잠시 후 다시 시도하십시오.\n"));
    QCOMPARE(snapshot(t.db()), before);
    // Tried again once the lock is gone, it posts.
    r = tool(t, {"call", "PR_O_DATE_STOCK_PUT_UPDATE", "I_PUT_NO=IN2", "I_FLAG=INS"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(ledger(t.db(), "202403", "310", A), "CURR_PUT_QTY=5 STOC_QTY=5");
    QCOMPARE(differences(t.db()), QStringList());
}

QTEST_GUILESS_MAIN(TestProcedureTool)
#include "tst_procedures_tool.moc"
