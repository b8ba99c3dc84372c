// The procedure commands of purchasing-db: call, check, close-day,
// close-month, roll-forward.

#include "tst_procedures_fixture.h"

#include <QProcess>

using namespace testsupport;
using namespace fixture;

namespace {

const QString A = "A0000001";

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
    void checkNamesStaleClosedDays();
    void closesDaysAndMonths();
    void rollsForward();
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

QTEST_GUILESS_MAIN(TestProcedureTool)
#include "tst_procedures_tool.moc"
