/*
 * Seeds three items and five orders of its own, then tests the item order screen TfrmOBS040 and
 * the "ItemSection.mrd" report definition it opens. initTestCase writes the shared data once. The
 * screen tests type a period and an item, search, and read the prepared report from the screen's
 * viewer. The argument tests feed argument text straight to the registered definition. printed()
 * gathers named texts over all pages of a report.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "common/PopupBtn.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/reports/ReportViewer.h"
#include "orders/OBS040.h"
#include "toolkit/DateEdit.h"
#include "toolkit/ReportPreview.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Item codes created for these tests. kUnused is stored as not in use, so the lookup must not
// offer it.
const QString kItem = "LZ900001";
const QString kOther = "LZ900002";
const QString kUnused = "LZ900003";

// Returns the texts named name over every page, page by page, so rows and totals are found on
// whichever page they land.
QStringList printed(const TPreparedReport& rpt, const QString& name)
{
    QStringList out;
    for (const TReportPage& page : rpt.pages)
        for (const TReportPrimitive* p : page.FindAll(name))
            if (p->kind == TReportPrimitive::Text)
                out << p->text;
    return out;
}

void insertOrder(const QString& date, const QString& vendor, int num, const QString& status,
                 const QList<QPair<QString, double>>& lines)
{
    db::Database& db = db::dbsDB();
    // "OI" plus num zero-padded to four digits; for example, 5 gives OI0005.
    const QString no = QString("OI%1").arg(num, 4, 10, QChar('0'));
    db::insertRow(db, db::table("OB010MS"),
                  {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", num}, {"ORDE_NO", no}, {"APPR_GUBUN", status}});
    int seq = 0;
    // Line numbers follow list order from 1. Each line is quantity 2 at half the amount, so AMT
    // equals QTY times COST_AMT.
    for (const auto& [item, amt] : lines) {
        ++seq;
        db::insertRow(db, db::table("OB010DT"),
                      {{"ORDE_DATE", date}, {"C_CODE", vendor}, {"ORDE_NUM", num}, {"ORDE_SEQ", seq}, {"ORDE_NO", no},
                       {"ITEM_CODE", item}, {"QTY", 2}, {"COST_AMT", amt / 2}, {"AMT", amt}});
    }
}

} // namespace

class TestOBS040 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void itemOrdersOfThePeriod();
    void lookupOffersItemsInUseFromL();
    void argumentsAsTheScreenWritesThem_data();
    void argumentsAsTheScreenWritesThem();
    void badDateIsRefused();

private:
    std::unique_ptr<DemoClient> m_client;
    QString m_today, m_before, m_vendor1, m_vendor2;
};

// Items LZ900001 and LZ900002 in use, LZ900003 not. Orders of LZ900001:
//   OI0001 three days ago, vendor 2, confirmed: 0.7 and (LZ900002) 50
//   OI0002 today, vendor 2, confirmed: 0.35
//   OI0003 today, vendor 1, confirmed: 0.45
//   OI0004 today, vendor 1, not confirmed: 9999
//   OI0005 40 days ago, vendor 1, confirmed: 80
void TestOBS040::initTestCase()
{
    m_client = std::make_unique<DemoClient>();
    db::Database& db = db::dbsDB();
    m_today = db.serverToday();
    const QDate today = QDate::fromString(m_today, "yyyy-MM-dd");
    m_before = today.addDays(-3).toString("yyyy-MM-dd");
    const QString longAgo = today.addDays(-40).toString("yyyy-MM-dd");
    // Lowest and highest vendor codes. The expected row order in itemOrdersOfThePeriod depends on
    // how these two compare.
    m_vendor1 = scalar("SELECT MIN(C_CODE) FROM VA050MS").toString();
    m_vendor2 = scalar("SELECT MAX(C_CODE) FROM VA050MS").toString();
    // Each item takes the smallest purchase unit already stored, so it carries a unit that exists.
    for (const auto& [code, use] : QList<QPair<QString, QString>>{{kItem, "Y"}, {kOther, "Y"}, {kUnused, "N"}})
        db::insertRow(db, db::table("OX010MS"),
                      {{"ITEM_CODE", code}, {"ITEM_NAME", "품목" + code}, {"ITEM_STANDARD1", "1kg"},
                       {"GUMAE_UNIT", scalar("SELECT MIN(GUMAE_UNIT) FROM OX010MS").toString()}, {"USE_YN", use},
                       {"ITEM_TYPE", "01"}});
    // OI0001's second line is LZ900002, so its 50 must stay out of LZ900001's total.
    insertOrder(m_before, m_vendor2, 1, "2", {{kItem, 0.7}, {kOther, 50}});
    insertOrder(m_today, m_vendor2, 2, "2", {{kItem, 0.35}});
    insertOrder(m_today, m_vendor1, 3, "2", {{kItem, 0.45}});
    // Status "3" is not confirmed, so the 9999 must never be listed.
    insertOrder(m_today, m_vendor1, 4, "3", {{kItem, 9999}});
    // Dated 40 days back, which is outside every period the tests use.
    insertOrder(longAgo, m_vendor1, 5, "2", {{kItem, 80}});
}

void TestOBS040::cleanupTestCase()
{
    m_client.reset();
}

// Both days start on the server's date; the search looks the typed item up
// and opens "ItemSection.mrd" with "/rp  [from] [to] [item]": the item's
// confirmed orders of the period by date and vendor, the amounts added
// exactly (0.7 + 0.35 + 0.45 = 1.5, shown as 2).
void TestOBS040::itemOrdersOfThePeriod()
{
    auto w = showActive<TfrmOBS040>(QSize(1100, 700));
    QVERIFY(w);
    QCOMPARE(w->medtSTART->Text(), m_today);
    QCOMPARE(w->medtEND->Text(), m_today);
    // The screen hides its print and preview buttons, because the viewer shows the report itself.
    QVERIFY(w->bbtPrint->isHidden() && w->bbtPreview->isHidden());

    // Moving the start three days back reaches OI0001. OI0005 stays outside the period, and OI0004
    // is not confirmed.
    w->medtSTART->setText(m_before);
    w->edtMENU_CODE->setFocus();
    typeKeys(w->edtMENU_CODE, kItem);
    QTest::keyClick(w->edtMENU_CODE, Qt::Key_Return); // leaving the field looks the code up
    QCOMPARE(w->edtMENU_NAME->text(), "품목" + kItem);
    QTest::keyClick(w.get(), Qt::Key_F3);
    TReportViewer* viewer = w->Rdviewer401;
    QCOMPARE(viewer->Message(), QString());
    QCOMPARE(viewer->FileName(), QString("ItemSection.mrd"));
    // The address tooltip shows the argument text: "/rp", two spaces, then the dates and the item
    // in brackets, separated by single spaces.
    QCOMPARE(viewer->findChild<QLabel*>("stbAddress")->toolTip(),
             "/rp  [" + m_before + "] [" + m_today + "] [" + kItem + "]");
    QCOMPARE(viewer->Arguments(), (QStringList{m_before, m_today, kItem}));
    const auto report = viewer->Preview()->Report();
    QVERIFY(report);
    // Same-day orders come by vendor code, so OI0002 and OI0003 swap places depending on how the
    // codes compare.
    const bool v1First = m_vendor1 < m_vendor2;
    QCOMPARE(printed(*report, "qrdORDE_NO"),
             (QStringList{"OI0001", v1First ? "OI0003" : "OI0002", v1First ? "OI0002" : "OI0003"}));
    // 0.7 + 0.35 + 0.45 = 1.5, printed as 2. The 50 of LZ900002 and the unconfirmed 9999 are not
    // part of it.
    QCOMPARE(printed(*report, "qrtAMT"), QStringList{"2"});
    QCOMPARE(printed(*report, "qrlCondition"),
             QStringList{"◆조회기간 : " + m_before + " ~ " + m_today + "     ◆품    목 : " + kItem + " 품목" + kItem});
}

// F1 in the item field opens the lookup: items in use whose code begins
// with "L".
void TestOBS040::lookupOffersItemsInUseFromL()
{
    auto w = showActive<TfrmOBS040>(QSize(1100, 700));
    QVERIFY(w);
    QStringList offered;
    // The queued answer picks row 0 and records every code the lookup offered.
    answerModals({pickRow(0, &offered)});
    w->edtMENU_CODE->setFocus();
    QTest::keyClick(w->edtMENU_CODE, Qt::Key_F1);
    // Waits until the lookup has opened and used the answer.
    QTRY_COMPARE(pendingModalAnswers(), 0);
    QVERIFY(offered.contains(kItem) && offered.contains(kOther));
    QVERIFY(!offered.contains(kUnused));
    for (const QString& code : offered)
        QVERIFY2(code.startsWith('L'), qPrintable(code));
    // The code in row 0 is written back into the field.
    QCOMPARE(w->edtMENU_CODE->text(), offered.first());
}

void TestOBS040::argumentsAsTheScreenWritesThem_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("orders");
    QTest::newRow("as the screen writes them")
        << TfrmOBS040::ArgumentText(m_today, m_today, kItem) << QStringList{"OI0002", "OI0003"};
    QTest::newRow("dates as digits") << "/rp  [" + QString(m_today).remove('-') + "] ["
            + QString(m_today).remove('-') + "] [" + kOther + "]" << QStringList{};
    // LZ900002 appears only in OI0001, three days back.
    QTest::newRow("other item") << TfrmOBS040::ArgumentText(m_before, m_today, kOther) << QStringList{"OI0001"};
    // With an empty item, nothing is listed.
    QTest::newRow("no item") << TfrmOBS040::ArgumentText(m_before, m_today, "") << QStringList{};
}

// The definition reads the dates and item from the argument text.
void TestOBS040::argumentsAsTheScreenWritesThem()
{
    QFETCH(QString, arguments);
    QFETCH(QStringList, orders);
    // Registers the definition so that FindReportDefinition can find it without the screen.
    obs040::registerReport();
    const TReportDefinition definition = FindReportDefinition("ItemSection.mrd");
    QVERIFY(definition);
    auto report = definition(ParseReportArguments(arguments));
    QVERIFY(report);
    QStringList listed = printed(*report, "qrdORDE_NO");
    // The list is sorted because the report orders rows by date and vendor, and that order depends
    // on the vendor codes.
    listed.sort();
    QCOMPARE(listed, orders);
}

void TestOBS040::badDateIsRefused()
{
    RecordingMessages messages;
    auto w = showActive<TfrmOBS040>(QSize(1100, 700));
    QVERIFY(w);
    // February 30 does not exist. F3 must stop with the info message and leave the viewer without
    // a report.
    w->medtEND->setText("2026-02-30");
    w->edtMENU_CODE->setText(kItem);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(messages.infos, QStringList{"일자를 정확히 입력하여 주십시오."});
    QVERIFY(!w->Rdviewer401->Preview()->Report());
}

QTEST_MAIN(TestOBS040)
#include "tst_obs040.moc"
