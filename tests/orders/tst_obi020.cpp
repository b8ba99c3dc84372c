#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/support/Errors.h"
#include "orders/OBI020.h"
#include "receiving/sql/Receipts.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Three orders of today: unconfirmed, confirmed, unconfirmed.
const char* const kStatuses[] = {"3", "2", "3"};

QString vendor()
{
    return scalar("SELECT MIN(C_CODE) FROM VA050MS WHERE USE_YN = 'Y'").toString();
}

void insertOrders(const QString& date)
{
    db::Database& db = db::dbsDB();
    const QString item = scalar("SELECT MIN(ITEM_CODE) FROM OX010MS").toString();
    int num = 0;
    for (const char* status : kStatuses) {
        ++num;
        const QString no = QString("OR9912%1").arg(num, 4, 10, QChar('0'));
        db::insertRow(db, db::table("OB010MS"),
                      {{"ORDE_DATE", date}, {"C_CODE", vendor()}, {"ORDE_NUM", num}, {"ORDE_NO", no},
                       {"APPR_GUBUN", QString::fromLatin1(status)}, {"ORDE_AMT", 1000 * num}});
        db::insertRow(db, db::table("OB010DT"),
                      {{"ORDE_DATE", date}, {"C_CODE", vendor()}, {"ORDE_NUM", num}, {"ORDE_SEQ", 1}, {"ORDE_NO", no},
                       {"ITEM_CODE", item}, {"QTY", num}, {"COST_AMT", 1000}, {"AMT", 1000 * num}});
    }
}

// "APPR_GUBUN/APPR_EMP_NO/APPR_DATE" of every order, by number.
QStringList stored()
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT APPR_GUBUN, APPR_EMP_NO, APPR_DATE FROM OB010MS ORDER BY ORDE_NUM");
    q.exec();
    while (q.next())
        out << q.text("APPR_GUBUN") + "/" + q.text("APPR_EMP_NO") + "/" + q.text("APPR_DATE");
    return out;
}

const QStringList kAsInserted{"3//", "2//", "3//"};

} // namespace

class TestOBI020 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void confirmsAndCancelsTickedOrders();
    void refusals_data();
    void refusals();
    void changedOrderIsSkipped();
    void receiptAndCancelTakeTurns();
    void failedBatchSearchesAgain();

private:
    TfrmOBI020& w() { return *m_w; }
    TRealGrid* orderGrid() { return w().rgdOB010MS; }
    void search();
    void tick(const QList<int>& rows);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOBI020> m_w;
    QString m_today;
};

void TestOBI020::init()
{
    m_client = std::make_unique<DemoClient>("P1001");
    m_messages = std::make_unique<RecordingMessages>();
    m_w = showActive<TfrmOBI020>(QSize(1280, 800));
    QVERIFY(m_w);
    m_today = w().GetSystemDate();
    insertOrders(m_today);
}

void TestOBI020::cleanup()
{
    m_w.reset();
    m_messages.reset();
    m_client.reset();
}

void TestOBI020::search()
{
    QTest::keyClick(&w(), Qt::Key_F3);
    QCOMPARE(orderGrid()->RowCount(), 3);
}

void TestOBI020::tick(const QList<int>& rows)
{
    for (int row : rows)
        orderGrid()->setChecked(0, row, true);
}

// One press confirms the unconfirmed and cancels the confirmed ticked
// orders, with the signed-in user as the confirming employee; the
// unticked order stays as it was, and the rows show the new states.
void TestOBI020::confirmsAndCancelsTickedOrders()
{
    TfrmOBI020& s = w();
    QCOMPARE(edit(s, "edtAPPR_EMP_NO")->text(), QString("P1001"));
    search();
    QCOMPARE(s.bbtAppr->text(), QString("발주확정"));
    orderGrid()->setRow(1);
    QCOMPARE(s.bbtAppr->text(), QString("발주취소"));
    QCOMPARE(s.rgdOB010DT->RowCount(), 1);
    QCOMPARE(s.rgdOB010DT->Number("QTY", 0), 2.0);
    s.bbtAppr->click();
    QCOMPARE(stored(), kAsInserted); // nothing ticked
    tick({0, 1});
    s.bbtAppr->click();
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(stored(), (QStringList{"2/P1001/" + m_today, "1/P1001/" + m_today, "3//"}));
    QCOMPARE(orderGrid()->Cells("APPR_GUBUN_NM", 0), QString("확    정"));
    QCOMPARE(orderGrid()->Cells("APPR_GUBUN_NM", 1), QString("확정취소"));
    QCOMPARE(orderGrid()->Cells("APPR_EMP_NO", 0), QString("P1001"));
}

void TestOBI020::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("info");
    QTest::newRow("no date") << "no date" << "의뢰일자는 반드시 입력하세요";
    QTest::newRow("no employee") << "no employee" << "사원번호는 반드시 입력하세요";
    QTest::newRow("received") << "received" << "[발주번호 : OR99120002] 입고 처리된 발주는 확정취소할 수 없습니다.";
}

// A refusal changes no order of the press, the unconfirmed one ticked
// with the received one included.
void TestOBI020::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, info);
    TfrmOBI020& s = w();
    search();
    if (situation == "no date")
        child<TDateEdit>(s, "medAPPR_DATE")->clear();
    if (situation == "no employee")
        edit(s, "edtAPPR_EMP_NO")->clear();
    if (situation == "received")
        db::dbsDB().exec("UPDATE OB010DT SET PUT_QTY = 1 WHERE ORDE_NUM = 2");
    tick({0, 1});
    s.bbtAppr->click();
    QCOMPARE(m_messages->infos, QStringList{info});
    QCOMPARE(stored(), kAsInserted);
}

// An order another user confirmed after the search is reported with its
// number and left alone; the others of the press are still done.
void TestOBI020::changedOrderIsSkipped()
{
    TfrmOBI020& s = w();
    search();
    db::dbsDB().exec("UPDATE OB010MS SET APPR_GUBUN = '2', APPR_EMP_NO = 'P2001' WHERE ORDE_NUM = 1");
    tick({0, 2});
    s.bbtAppr->click();
    QCOMPARE(m_messages->infos, QStringList{"[발주번호 : OR99120001] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(stored(), (QStringList{"2/P2001/", "2//", "2/P1001/" + m_today}));
    // Read again: the rows show what is stored, none ticked.
    QCOMPARE(orderGrid()->Cells("APPR_GUBUN", 0), QString("2"));
    QCOMPARE(orderGrid()->Cells("APPR_GUBUN", 2), QString("2"));
    QVERIFY(!orderGrid()->Checked(0, 0) && !orderGrid()->Checked(0, 2));
}

// A receipt against an order and the cancel of its confirmation take
// turns: a cancel pressed while another user's receipt is being saved
// waits for it and is then refused; a receipt saved after the cancel is
// refused in turn, and the order's lines keep their received quantities.
void TestOBI020::receiptAndCancelTakeTurns()
{
    TfrmOBI020& s = w();
    const QString item = scalar("SELECT MIN(ITEM_CODE) FROM OX010MS").toString();
    const auto saveReceipt = [&](db::Database& db, int num) {
        const QVariantHash header{{"INSP_DATE", m_today}, {"C_CODE", vendor()}, {"INSP_NUM", 900 + num},
                                  {"INSP_NO", QString("IN99129%1").arg(num, 3, 10, QChar('0'))}, {"STRG_CODE", "110"}};
        db::insertRow(db, db::table("OC010MS"), header);
        receipts::replaceLines(db, header, {{{"ITEM_CODE", item}, {"ORDE_QTY", 1}, {"NORM_QTY", 1}, {"PUT_QTY", 1},
                                             {"COST_AMT", 1000}, {"AMT", 1000}, {"TAX_GUBUN", "1"},
                                             {"ORDE_NO", "OR99120002"}, {"ORDE_SEQ", 1}}});
    };
    search();
    {
        OpenTransaction other(m_client->database(), [&](db::Database& db) { saveReceipt(db, 1); });
        QCOMPARE(other.failure, QString());
        tick({1});
        s.bbtAppr->click();
        other.finish();
        QCOMPARE(other.failure, QString());
    }
    QCOMPARE(m_messages->errors, QStringList{"[발주번호 : OR99120002] 입고 처리된 발주는 확정취소할 수 없습니다."});
    QCOMPARE(stored(), kAsInserted);
    QCOMPARE(scalar("SELECT PUT_QTY FROM OB010DT WHERE ORDE_NUM = 2").toDouble(), 1.0);

    // Received quantity given back: the cancel goes through, and a receipt
    // against the order is refused from then on.
    db::dbsDB().exec("DELETE FROM OC010DT WHERE ORDE_NO = 'OR99120002'");
    db::dbsDB().exec("UPDATE OB010DT SET PUT_QTY = 0 WHERE ORDE_NUM = 2");
    m_messages->clear();
    search();
    tick({1});
    s.bbtAppr->click();
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(stored().value(1), "1/P1001/" + m_today);
    try {
        anotherUser(m_client->database(), [&](db::Database& db) { saveReceipt(db, 2); });
        QFAIL("a receipt against a cancelled order was saved");
    } catch (const EUserExcept& e) {
        QCOMPARE(e.message(), QString("[발주번호 : OR99120002] 현재내용과 다릅니다. 확인하시고 처리하십시오."));
    }
    QCOMPARE(scalar("SELECT COUNT(*) FROM OC010MS WHERE INSP_NUM = 902").toInt(), 0);
    QCOMPARE(scalar("SELECT PUT_QTY FROM OB010DT WHERE ORDE_NUM = 2").toDouble(), 0.0);
}

// The database refusing the second order of a press rolls back the first
// too; the error is shown and the orders are read again.
void TestOBI020::failedBatchSearchesAgain()
{
    TfrmOBI020& s = w();
    db::Database& db = db::dbsDB();
    if (db.dialect().isSQLite()) {
        db.exec("CREATE TRIGGER OB010MS_STOP BEFORE UPDATE ON OB010MS WHEN NEW.ORDE_NUM = 3 "
                "BEGIN SELECT RAISE(ABORT, 'stopped'); END");
    } else {
        db.exec("CREATE FUNCTION OB010MS_STOP() RETURNS trigger AS $$ BEGIN "
                "IF NEW.ORDE_NUM = 3 THEN RAISE EXCEPTION 'stopped'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db.exec("CREATE TRIGGER OB010MS_STOP BEFORE UPDATE ON OB010MS FOR EACH ROW EXECUTE FUNCTION OB010MS_STOP()");
    }
    search();
    tick({0, 2});
    s.bbtAppr->click();
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY2(m_messages->errors.first().contains("stopped"), qPrintable(m_messages->errors.first()));
    QCOMPARE(stored(), kAsInserted);
    QCOMPARE(orderGrid()->RowCount(), 3);
    QCOMPARE(orderGrid()->Cells("APPR_GUBUN", 0), QString("3"));
    QVERIFY(!orderGrid()->Checked(0, 0));
}

QTEST_MAIN(TestOBI020)
#include "tst_obi020.moc"
