#include "LineEntry.h"
#include "ReceivingFixture.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "receiving/OCI020.h"
#include "receiving/sql/ReceiptPosting.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <thread>

using namespace testsupport;
using namespace receivingtest;

namespace {

const QString kStore = "110";  // a warehouse that keeps what it receives
const QString kOutlet = "410"; // an outlet: its food receipts are issued at once
const QString kItemA = "RC000001";
const QString kItemB = "RC000002";
const QString kFood = "RC000003";

QString no(int n)
{
    return QString("IN9912%1").arg(n, 4, 10, QChar('0'));
}

// "INSP_NO:PUT_DATE/PUT_EMP_NO" of the test's receipts.
QStringList confirmations()
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT INSP_NO, PUT_DATE, PUT_EMP_NO FROM OC010MS WHERE INSP_NO LIKE 'IN9912%' ORDER BY INSP_NO");
    q.exec();
    while (q.next())
        out << q.text("INSP_NO") + ":" + q.text("PUT_DATE") + "/" + q.text("PUT_EMP_NO");
    return out;
}

// The issues made from a receipt: "DELI_NO prefix/DELI_GUBUN/APPR_GUBUN/
// APPR_DATE/line count", and every line "ITEM_CODE QTY REMARK".
QStringList issuesOf(const QString& inspNo)
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT H.DELI_NO, H.DELI_GUBUN, H.APPR_GUBUN, H.APPR_DATE, D.ITEM_CODE, D.QTY, D.REMARK "
                             "FROM OD010MS H LEFT JOIN OD010DT D ON D.DELI_DATE = H.DELI_DATE AND D.STRG_CODE = H.STRG_CODE "
                             "AND D.DELI_NUM = H.DELI_NUM WHERE H.INSP_NO = :N ORDER BY D.DELI_SEQ");
    q.bind("N", inspNo).exec();
    while (q.next())
        out << q.text("DELI_NO").left(2) + "/" + q.text("DELI_GUBUN") + "/" + q.text("APPR_GUBUN") + "/" + q.text("APPR_DATE")
                + " " + q.text("ITEM_CODE") + " " + QString::number(q.number("QTY")) + " " + q.text("REMARK");
    return out;
}

// Issue lines of the outlet today (the demo's included).
int issueLineCount()
{
    return scalar("SELECT COUNT(*) FROM OD010DT WHERE STRG_CODE = '410' AND DELI_DATE = "
                  "(SELECT MAX(INSP_DATE) FROM OC010MS WHERE INSP_NO LIKE 'IN9912%')")
        .toInt();
}

} // namespace

class TestOCI020 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void confirmsAndCancelsByEachRowsState();
    void refusalOfOneRollsBackThePress();
    void rowChangedElsewhereIsSkipped();
    void outletReceiptConfirmedByTwoAtOnce();
    void outletFoodReceiptIsIssuedAtOnce();
    void closedDaysRefuseAndTheDayCostFollowsTheReceipts();
    void refusals_data();
    void refusals();
    void twoStorekeepersIssueAtOnce();

private:
    TfrmOCI020& w() { return *m_w; }
    void search(int expected);
    void press(const QList<int>& rows);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOCI020> m_w;
    QString m_today;
    int m_issueLinesBefore = 0;
};

void TestOCI020::init()
{
    m_client = std::make_unique<DemoClient>("P1001");
    m_messages = std::make_unique<RecordingMessages>();
    m_w = showActive<TfrmOCI020>(QSize(1280, 800));
    QVERIFY(m_w);
    m_today = w().GetSystemDate();
    // The status list opens on "전  체".
    QVERIFY(child<QComboBox>(w(), "cobAPPR_GUBUN")->currentText().startsWith("전  체"));
    newItem(kItemA, otherClass());
    newItem(kItemB, otherClass(), 2);
    newItem(kFood, foodClass());
    m_issueLinesBefore = scalar("SELECT COUNT(*) FROM OD010DT WHERE STRG_CODE = '410' AND DELI_DATE = :D", {{"D", m_today}}).toInt();
}

void TestOCI020::cleanup()
{
    m_w.reset();
    m_messages.reset();
    m_client.reset();
}

void TestOCI020::search(int expected)
{
    edit(w(), "edtINSP_NO_S")->setText("IN9912");
    QTest::keyClick(&w(), Qt::Key_F3);
    QCOMPARE(w().rgdOC010MS->RowCount(), expected);
}

void TestOCI020::press(const QList<int>& rows)
{
    for (int row : rows)
        w().rgdOC010MS->setChecked(0, row, true);
    w().bbtAppr->click();
}

// One press confirms the unconfirmed and cancels the confirmed ticked
// receipts: stock follows, and an order line is finished once received in
// full or more, open again when a receipt against it is cancelled.
void TestOCI020::confirmsAndCancelsByEachRowsState()
{
    approvedOrder("OR99120001", m_today, 1, QString(), {{kItemA, 10, 1000}, {kItemA, 10, 1000}, {kItemB, 10, 500}});
    db::dbsDB().exec("UPDATE OB010DT SET PUT_QTY = CASE ORDE_SEQ WHEN 1 THEN 10 WHEN 2 THEN 12 ELSE 9 END "
                     "WHERE ORDE_NO = 'OR99120001'");
    receipt(no(1), m_today, 1, kStore,
            {{kItemA, 10, 1000, "OR99120001", 1}, {kItemA, 12, 1000, "OR99120001", 2}, {kItemB, 9, 500, "OR99120001", 3}});
    receipt(no(2), m_today, 2, kStore, {{kItemB, 5, 500}});
    search(2);
    QCOMPARE(w().bbtAppr->text(), QString("입고확정"));
    QCOMPARE(w().rgdOC010DT->RowCount(), 3);

    press({0});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(confirmations(), (QStringList{no(1) + ":" + m_today + "/P1001", no(2) + ":/"}));
    QCOMPARE(orderLineState("OR99120001"), (QStringList{"10/Y", "12/Y", "9/N"}));
    QCOMPARE(stock::currentQty(kStore, kItemA), 22.0);
    QCOMPARE(stock::currentQty(kStore, kItemB), 18.0); // two stock units a purchase unit
    QCOMPARE(ledgerDifferences(), QStringList());
    // The list was read again: nothing ticked, the first row confirmed.
    QVERIFY(!w().rgdOC010MS->Checked(0, 0));
    QCOMPARE(w().rgdOC010MS->Cells("PUT_DATE", 0), m_today);
    QCOMPARE(w().bbtAppr->text(), QString("입고취소"));

    press({0, 1});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(confirmations(), (QStringList{no(1) + ":/", no(2) + ":" + m_today + "/P1001"}));
    QCOMPARE(orderLineState("OR99120001"), (QStringList{"10/N", "12/N", "9/N"}));
    QCOMPARE(stock::currentQty(kStore, kItemA), 0.0);
    QCOMPARE(stock::currentQty(kStore, kItemB), 10.0);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// The engine refusing the third of five ticked receipts (an item the item
// master does not know) shows its text and confirms none of them.
void TestOCI020::refusalOfOneRollsBackThePress()
{
    for (int n = 1; n <= 5; ++n)
        receipt(no(n), m_today, n, n == 3 ? kOutlet : kStore, {{n == 3 ? QString("ZZ999999") : kItemA, 1, 100}, {kFood, 1, 100}});
    search(5);
    w().bbtSelectAll->click();
    w().bbtAppr->click();
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY2(m_messages->errors.first().contains(no(3)) && m_messages->errors.first().contains("ZZ999999"),
             qPrintable(m_messages->errors.first()));
    QCOMPARE(scalar("SELECT COUNT(*) FROM OC010MS WHERE PUT_DATE IS NOT NULL").toInt(),
             scalar("SELECT COUNT(*) FROM OC010MS WHERE PUT_DATE IS NOT NULL AND INSP_NO NOT LIKE 'IN9912%'").toInt());
    QCOMPARE(stock::currentQty(kStore, kItemA), 0.0);
    QCOMPARE(issueLineCount(), m_issueLinesBefore);
    QCOMPARE(ledgerDifferences(), QStringList());
    // Nothing ticked stays ticked on the rows read again.
    QCOMPARE(w().rgdOC010MS->RowCount(), 5);
    QVERIFY(!w().rgdOC010MS->Checked(0, 0));
}

// A receipt another storekeeper confirmed after the search is reported
// with its number and left alone; the others of the press are done.
void TestOCI020::rowChangedElsewhereIsSkipped()
{
    for (int n = 1; n <= 3; ++n)
        receipt(no(n), m_today, n, kStore, {{kItemA, double(n), 100}});
    search(3);
    {
        auto other = m_client->database().openAnother("storekeeper-b");
        db::TransactionGuard tx(*other);
        receipts::Receipt r{{{"INSP_DATE", m_today}, {"C_CODE", vendor()}, {"INSP_NUM", 2}}, no(2), kStore, false};
        QCOMPARE(receipts::confirm(*other, r, m_today, "P2001"), QString());
        tx.commit();
    }
    w().bbtSelectAll->click();
    w().bbtAppr->click();
    QCOMPARE(m_messages->infos, QStringList{"[입고번호 : " + no(2) + "] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(confirmations(), (QStringList{no(1) + ":" + m_today + "/P1001", no(2) + ":" + m_today + "/P2001",
                                           no(3) + ":" + m_today + "/P1001"}));
    QCOMPARE(stock::currentQty(kStore, kItemA), 6.0);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Two storekeepers press for the same outlet food receipt at once: the
// second press waits for the first, then finds it confirmed and leaves it;
// one issue is made, the stock received is issued once.
void TestOCI020::outletReceiptConfirmedByTwoAtOnce()
{
    receipt(no(1), m_today, 1, kOutlet, {{kFood, 5, 100}});
    search(1);
    {
        OpenTransaction other(m_client->database(), [&](db::Database& db) {
            const receipts::Receipt r{{{"INSP_DATE", m_today}, {"C_CODE", vendor()}, {"INSP_NUM", 1}}, no(1), kOutlet, true};
            const QString refusal = receipts::confirm(db, r, m_today, "P2001");
            if (!refusal.isEmpty())
                throw std::runtime_error(refusal.toStdString());
        });
        QCOMPARE(other.failure, QString());
        press({0});
        other.finish();
        QCOMPARE(other.failure, QString());
    }
    QCOMPARE(m_messages->infos, QStringList{"[입고번호 : " + no(1) + "] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(confirmations(), QStringList{no(1) + ":" + m_today + "/P2001"});
    QCOMPARE(issuesOf(no(1)), QStringList{"DE/1/2/" + m_today + " " + kFood + " 5 영업장입고즉시출고"});
    QCOMPARE(stock::currentQty(kOutlet, kFood), 0.0);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// An outlet receipt holding a food ingredient is issued out at once, every
// line of it; one without food is only received. Cancelling takes back the
// issue with its lines, so a later issue of the day and warehouse is free
// to be numbered again.
void TestOCI020::outletFoodReceiptIsIssuedAtOnce()
{
    receipt(no(1), m_today, 1, kOutlet, {{kItemA, 2, 1000}, {kFood, 3, 2000}, {kItemB, 1, 500}});
    receipt(no(2), m_today, 2, kOutlet, {{kItemA, 4, 1000}});
    search(2);
    QCOMPARE(w().rgdOC010MS->Cells("STRG_GUBUN", 0), QString("Y"));
    press({0, 1});
    QCOMPARE(m_messages->errors, QStringList());
    const QString head = "DE/1/2/" + m_today + " ";
    QCOMPARE(issuesOf(no(1)), (QStringList{head + kItemA + " 2 영업장입고즉시출고", head + kFood + " 3 영업장입고즉시출고",
                                           head + kItemB + " 2 영업장입고즉시출고"}));
    QCOMPARE(issuesOf(no(2)), QStringList());
    QCOMPARE(stock::currentQty(kOutlet, kFood), 0.0);
    QCOMPARE(stock::currentQty(kOutlet, kItemA), 4.0);
    QCOMPARE(ledgerDifferences(), QStringList());

    for (int round = 0; round < 2; ++round) {
        press({0, 1}); // cancel
        QCOMPARE(m_messages->errors, QStringList());
        QCOMPARE(confirmations(), (QStringList{no(1) + ":/", no(2) + ":/"}));
        QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS WHERE INSP_NO LIKE 'IN9912%'").toInt(), 0);
        QCOMPARE(issueLineCount(), m_issueLinesBefore);
        QCOMPARE(stock::currentQty(kOutlet, kItemA), 0.0);
        QCOMPARE(ledgerDifferences(), QStringList());
        press({0, 1}); // and again
        QCOMPARE(m_messages->errors, QStringList());
        QCOMPARE(issuesOf(no(1)).size(), 3);
        QCOMPARE(ledgerDifferences(), QStringList());
    }
}

// The day's closing prices the receipts of the day at their average; a
// closed day then takes no confirmation, and a confirmation posted on it
// can no longer be cancelled, whatever date is typed.
void TestOCI020::closedDaysRefuseAndTheDayCostFollowsTheReceipts()
{
    receipt(no(1), m_today, 1, kStore, {{kFood, 10, 1000}});
    receipt(no(2), m_today, 2, kOutlet, {{kFood, 30, 2000}});
    receipt(no(3), m_today, 3, kStore, {{kItemA, 1, 100}});
    search(3);
    press({0, 1});
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(ledgerDifferences(), QStringList());
    QCOMPARE(db::procedures::closeDay(db::dbsDB(), m_today), QString("Y"));
    QCOMPARE(stock::unitCostOnDay(kFood, m_today), 1750.0);
    QCOMPARE(scalar("SELECT STOCK_QTY FROM OZ050MS WHERE STOCK_DATE = :D AND ITEM_CODE = :I", {{"D", m_today}, {"I", kFood}})
                 .toDouble(),
             10.0);

    const QString closed = m_today + " 해당 일자는 마감 완료 되었습니다.";
    // Confirming on the closed day.
    search(3);
    press({2});
    QCOMPARE(m_messages->infos, QStringList{closed});
    // Cancelling on an open day what was posted on the closed one.
    m_messages->infos.clear();
    child<TDateEdit>(w(), "medPUT_DATE")->setText(QDate::fromString(m_today, Qt::ISODate).addDays(1).toString(Qt::ISODate));
    search(3);
    press({0});
    QCOMPARE(m_messages->errors, QStringList{closed});
    QCOMPARE(confirmations(), (QStringList{no(1) + ":" + m_today + "/P1001", no(2) + ":" + m_today + "/P1001", no(3) + ":/"}));
    QCOMPARE(issuesOf(no(2)).size(), 1);
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestOCI020::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("info");
    QTest::newRow("no date") << "no date" << "입고일자는 반드시 입력하세요";
    QTest::newRow("no employee") << "no employee" << "입고확인자는 반드시 입력하세요";
}

void TestOCI020::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, info);
    receipt(no(1), m_today, 1, kStore, {{kItemA, 1, 100}});
    search(1);
    if (situation == "no date")
        child<TDateEdit>(w(), "medPUT_DATE")->clear();
    else
        edit(w(), "edtPUT_EMP_NO")->clear();
    press({0});
    QCOMPARE(m_messages->infos, QStringList{info});
    QCOMPARE(confirmations(), QStringList{no(1) + ":/"});
}

// Two storekeepers confirming outlet receipts of one warehouse and day at
// once: their immediate issues get numbers 1 and 2, the second waiting for
// the first.
void TestOCI020::twoStorekeepersIssueAtOnce()
{
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the row locks are PostgreSQL's");
    receipt(no(1), m_today, 1, kOutlet, {{kFood, 1, 100}});
    receipt(no(2), m_today, 2, kOutlet, {{kFood, 2, 100}});
    const QString v = vendor();
    const auto receiptOf = [&](int n) {
        return receipts::Receipt{{{"INSP_DATE", m_today}, {"C_CODE", v}, {"INSP_NUM", n}}, no(n), kOutlet, true};
    };
    const int before = scalar("SELECT COALESCE(MAX(DELI_NUM), 0) FROM OD010MS WHERE DELI_DATE = :D AND STRG_CODE = :S",
                              {{"D", m_today}, {"S", kOutlet}})
                           .toInt();
    auto a = m_client->database().openAnother("storekeeper-a");
    db::TransactionGuard txA(*a);
    QCOMPARE(receipts::confirm(*a, receiptOf(1), m_today, "P1001"), QString());
    QString answerB = "-";
    std::thread storekeeperB([&] {
        try {
            auto b = m_client->database().openAnother("storekeeper-b");
            db::TransactionGuard txB(*b);
            answerB = receipts::confirm(*b, receiptOf(2), m_today, "P2001");
            txB.commit();
        } catch (const std::exception& e) {
            answerB = QString::fromUtf8(e.what());
        }
    });
    QTest::qWait(400);
    QCOMPARE(answerB, QString("-"));
    txA.commit();
    storekeeperB.join();
    QCOMPARE(answerB, QString());
    QCOMPARE(scalar("SELECT DELI_NUM FROM OD010MS WHERE INSP_NO = :N", {{"N", no(1)}}).toInt(), before + 1);
    QCOMPARE(scalar("SELECT DELI_NUM FROM OD010MS WHERE INSP_NO = :N", {{"N", no(2)}}).toInt(), before + 2);
    QCOMPARE(ledgerDifferences(), QStringList());
}

QTEST_MAIN(TestOCI020)
#include "tst_oci020.moc"
