#include "ReceiptFixture.h"

#include "LineEntry.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "framework/support/ClassFilter.h"
#include "receiving/OCS010.h"
#include "receiving/OCS020.h"
#include "receiving/OCS030.h"
#include "receiving/OCS040.h"
#include "receiving/OCS050.h"
#include "receiving/OCS060.h"
#include "receiving/OCS070.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>

using namespace testsupport;

namespace {

// A number in hundredths, so that sums read on either engine compare exactly.
qint64 cents(const QVariant& v)
{
    return v.isNull() ? -1 : qRound64(v.toDouble() * 100);
}

// The fields of each listed row joined by "/", numbers in hundredths (-1:
// empty); only rows whose first field starts with `keep`.
QStringList listed(TReportScreen& w, const QStringList& fields, const QString& keep = {})
{
    QStringList out;
    TClientDataSet* d = w.ListData();
    for (int r = 0; r < d->RecordCount(); ++r) {
        if (!d->ValueAt(r, fields.first()).toString().startsWith(keep))
            continue;
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = d->ValueAt(r, f);
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                || v.typeId() == QMetaType::Int;
            cells << (v.isNull() ? QStringLiteral("-1") : number ? QString::number(cents(v)) : v.toString());
        }
        out << cells.join('/');
    }
    return out;
}

// Hundredths as the layouts print whole won ("#,##0", half away from zero).
QString won(qint64 hundredths)
{
    const qint64 whole = hundredths >= 0 ? (hundredths + 50) / 100 : -((-hundredths + 50) / 100);
    return QLocale(QLocale::English).toString(whole);
}

QStringList printed(const TPreparedReport& rpt, const QString& name)
{
    QStringList out;
    for (const TReportPage& page : rpt.pages)
        for (const TReportPrimitive* p : page.FindAll(name))
            if (p->kind == TReportPrimitive::Text)
                out << p->text;
    return out;
}

template <class Screen>
std::unique_ptr<Screen> open()
{
    return showActive<Screen>(QSize(1280, 760));
}

void chooseMajor(TReportScreen& w, const QString& major)
{
    QComboBox* box = w.ClassFilter()->ComboBox1;
    box->setCurrentIndex(box->findData(major));
    QCOMPARE(w.ClassFilter()->chosenClass(), major);
}

void search(QWidget& w)
{
    QTest::keyClick(&w, Qt::Key_F3);
}

} // namespace

class TestReceivingReports : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fixturePostsCleanly();
    void openOrderLines();
    void vendorItemTotalsCountEachOrderLineOnce();
    void statementLines_data();
    void statementLines();
    void vendorPurchasesOnScreenAndPrintAgree();
    void warehousePurchasesOfAMonth();
    void itemTotals();
    void monthlyPrices();
    void invalidDateIsClearedOnLeaving();
    void incompletePeriodIsRefused_data();
    void incompletePeriodIsRefused();

private:
    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    ReceiptFixture m_f;
};

void TestReceivingReports::init()
{
    m_client = std::make_unique<DemoClient>();
    m_messages = std::make_unique<RecordingMessages>();
    m_f = insertReceiptFixture();
}

void TestReceivingReports::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TReportPreviewWindow*>(w))
            delete w;
    m_messages.reset();
    m_client.reset();
}

void TestReceivingReports::fixturePostsCleanly()
{
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Only the open lines of the confirmed, requested order: neither the fully
// received, the closed nor the cancelled line, nor the order without a
// request or the unconfirmed one. The print totals the three quantities.
void TestReceivingReports::openOrderLines()
{
    auto w = open<TfrmOCS010>();
    QVERIFY(w);
    search(*w);
    const QStringList fields{"ORDE_NO", "ORDE_SEQ", "QTY", "PUT_QTY", "MI_QTY"};
    QCOMPARE(listed(*w, fields), (QStringList{"OT0001/200/500/300/200", "OT0001/500/250/0/250"}));
    QCOMPARE(w->ListData()->ValueAt(0, "STRG_CODE_NM").toString(), m_f.w1Name);

    w->bbtPreviewClick();
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrtQTY"), QStringList{"7.5"});
    QCOMPARE(printed(*rpt, "qrtPUT_QTY"), QStringList{"3.0"});
    QCOMPARE(printed(*rpt, "qrtMI_QTY"), QStringList{"4.5"});
    QCOMPARE(printed(*rpt, "qrlCondition2"), QStringList{"◆거 래 처 : 전  체"});

    edit(*w, "edtSTRG_CODE_S")->setText(m_f.w2);
    search(*w);
    QCOMPARE(w->RecordCount, 0);
}

// The receipt of OT0001's two I1 lines (10 and 5 ordered) gives I1 an
// ordered quantity of 15: each order line once, by its number and line,
// although the order holds I1 on a third line too.
void TestReceivingReports::vendorItemTotalsCountEachOrderLineOnce()
{
    auto w = open<TfrmOCS020>();
    QVERIFY(w);
    edit(*w, "edtC_CODE_S")->setText("VT"); // both vendors of the fixture
    search(*w);
    const QStringList fields{"C_CODE", "ITEM_CODE", "ORDE_QTY", "PUT_QTY", "NORM_QTY", "BAD_QTY", "AMT", "TAX_AMT"};
    QStringList rows = listed(*w, fields);
    rows.sort();
    QStringList expected{m_f.v1 + "/" + m_f.i1 + "/1500/1300/1200/100/130025/13000",
                         m_f.v1 + "/" + m_f.i2 + "/400/400/400/0/40000/4000",
                         m_f.v2 + "/" + m_f.i2 + "/-1/200/200/0/35/4"};
    expected.sort();
    QCOMPARE(rows, expected);

    w->bbtPreviewClick();
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrtAMT"), QStringList{"1,701"});
    QVERIFY(printed(*rpt, "qrgAMT").isEmpty()); // a rule under each vendor, no subtotal
}

void TestReceivingReports::statementLines_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("major"); // 0 all, 1 I1's, 2 I2's
    QTest::addColumn<QStringList>("rows");

    // Receipt / line / ordered quantity, numbers in hundredths (-1: empty).
    const QString r1 = "RT0001/100/1000", r1b = "RT0001/200/500", r2 = "RT0002/100/-1", r3 = "RT0003/100/400";
    QTest::newRow("all") << "" << "" << 0 << QStringList{r1, r1b, r3, r2}; // by date, vendor, receipt
    QTest::newRow("vendor") << "v1" << "" << 0 << QStringList{r1, r1b, r3};
    QTest::newRow("item") << "" << "i1" << 0 << QStringList{r1, r1b};
    QTest::newRow("class") << "" << "" << 2 << QStringList{r3, r2};
}

// The lines of the day, confirmed or not, with the ordered quantity of
// their order line (empty without one), by vendor, item and class.
void TestReceivingReports::statementLines()
{
    QFETCH(QString, vendor);
    QFETCH(QString, item);
    QFETCH(int, major);
    QFETCH(QStringList, rows);
    auto w = open<TfrmOCS030>();
    QVERIFY(w);
    edit(*w, "edtC_CODE_S")->setText(vendor == "v1" ? m_f.v1 : QString("VT"));
    if (!item.isEmpty())
        edit(*w, "edtITEM_CODE")->setText(m_f.i1);
    if (major)
        chooseMajor(*w, major == 1 ? m_f.i1Major : m_f.i2Major);
    search(*w);
    QCOMPARE(listed(*w, {"INSP_NO", "INSP_SEQ", "ORDE_QTY"}), rows);
}

// Receipts confirmed in the period less the vendor returns of the period,
// on the screen and on its print alike; V2, with a return but no confirmed
// receipt, is not listed.
void TestReceivingReports::vendorPurchasesOnScreenAndPrintAgree()
{
    auto w = open<TfrmOCS040>();
    QVERIFY(w);
    search(*w);
    QCOMPARE(listed(*w, {"C_CODE", "CNT", "PUT_AMT"}, "VT"), QStringList{m_f.v1 + "/0/155025"});

    // The print lists the screen's vendors with the screen's figures, and
    // totals them exactly.
    QStringList names, amounts;
    qint64 total = 0, count = 0;
    TClientDataSet* d = w->ListData();
    for (int r = 0; r < d->RecordCount(); ++r) {
        names << d->ValueAt(r, "C_CODE_NM").toString();
        amounts << won(cents(d->ValueAt(r, "PUT_AMT")));
        total += cents(d->ValueAt(r, "PUT_AMT"));
        count += d->ValueAt(r, "CNT").toLongLong();
    }
    QVERIFY(names.contains(m_f.v1Name));
    w->bbtPreviewClick();
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrdC_CODE_NM"), names);
    QCOMPARE(printed(*rpt, "qrdPUT_AMT"), amounts);
    QCOMPARE(printed(*rpt, "qrtPUT_AMT"), QStringList{won(total)});
    QCOMPARE(printed(*rpt, "qrtCNT"), QStringList{QLocale(QLocale::English).toString(count)});
    // A second run starts its counters anew.
    w->bbtPreviewClick();
    QCOMPARE(printed(*w->LastReport(), "qrtPUT_AMT"), QStringList{won(total)});
}

// The confirmed receipts of the month per warehouse; the unconfirmed one
// of W2 is left out, as is another month.
void TestReceivingReports::warehousePurchasesOfAMonth()
{
    auto w = open<TfrmOCS050>();
    QVERIFY(w);
    auto* month = child<TDateEdit>(*w, "medINSP_DATE");
    QCOMPARE(month->Digits(), QString(m_f.today.left(4) + m_f.today.mid(5, 2)));
    search(*w);
    QCOMPARE(listed(*w, {"STRG_CODE", "PUT_AMT"}, "Z9"), QStringList{m_f.w1 + "/170025"});
    w->bbtPreviewClick();
    QVERIFY(w->LastReport());
    QVERIFY(printed(*w->LastReport(), "qrdSTRG_CODE_NM").contains(m_f.w1Name));
    QCOMPARE(printed(*w->LastReport(), "qrlCondition"), QStringList{"◆기준년월 : " + m_f.today.left(7)});

    month->setText(m_f.year + m_f.otherMonth);
    search(*w);
    QCOMPARE(listed(*w, {"STRG_CODE"}, "Z9"), QStringList());
}

void TestReceivingReports::itemTotals()
{
    auto w = open<TfrmOCS060>();
    QVERIFY(w);
    search(*w);
    QStringList rows = listed(*w, {"ITEM_CODE", "PUT_QTY", "NORM_QTY", "BAD_QTY", "AMT", "TAX_AMT"}, "ZT");
    rows.sort();
    QStringList expected{m_f.i1 + "/1300/1200/100/130025/13000", m_f.i2 + "/600/600/0/40035/4004"};
    expected.sort();
    QCOMPARE(rows, expected);
    chooseMajor(*w, m_f.i1Major);
    search(*w);
    QCOMPARE(listed(*w, {"ITEM_CODE"}), QStringList{m_f.i1});
}

// round(sum AMT / sum stock quantity) per item, vendor and month; lines of
// no stock quantity are left out and their month stays empty.
void TestReceivingReports::monthlyPrices()
{
    auto w = open<TfrmOCS070>();
    QVERIFY(w);
    QCOMPARE(edit(*w, "edtYEAR")->text(), m_f.year);
    search(*w);
    const QString today = "AMT_" + m_f.today.mid(5, 2);
    const QString other = "AMT_" + m_f.otherMonth;
    const QString zero = "AMT_" + m_f.zeroMonth;
    QStringList rows = listed(*w, {"ITEM_CODE", "C_CODE", today, other, zero}, "ZT");
    rows.sort();
    QStringList expected{m_f.i1 + "/" + m_f.v1 + "/5000/25100/-1", m_f.i2 + "/" + m_f.v1 + "/10000/-1/-1",
                         m_f.i2 + "/" + m_f.v2 + "/0/-1/-1"};
    expected.sort();
    QCOMPARE(rows, expected);

    chooseMajor(*w, m_f.i2Major);
    search(*w);
    QCOMPARE(w->RecordCount, 2);
}

// Leaving a period field: a complete date that is no date is refused and
// cleared, the focus kept; an incomplete one is cleared silently.
void TestReceivingReports::invalidDateIsClearedOnLeaving()
{
    auto w = open<TfrmOCS030>();
    QVERIFY(w);
    auto* from = child<TDateEdit>(*w, "medORDE_DATE_S");
    typeAndLeave(from, "20261332");
    QCOMPARE(m_messages->infos, QStringList{"일자를 정확히 입력하여 주십시오."});
    QCOMPARE(from->Digits(), QString());
    QCOMPARE(QApplication::focusWidget(), from);
    typeAndLeave(from, "202612");
    QCOMPARE(m_messages->infos.size(), 1);
    QCOMPARE(from->Digits(), QString());
}

void TestReceivingReports::incompletePeriodIsRefused_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString period = "기간을 정확히 입력하세요";
    QTest::newRow("OCS010") << "OCS010" << "medORDE_DATE_E" << "2026" << period;
    QTest::newRow("OCS020") << "OCS020" << "medORDE_DATE_S" << "202612" << period;
    QTest::newRow("OCS030") << "OCS030" << "medORDE_DATE_E" << "" << period;
    QTest::newRow("OCS040") << "OCS040" << "medORDE_DATE_S" << "2026121" << period;
    QTest::newRow("OCS050") << "OCS050" << "medINSP_DATE" << "20261" << "년월을 정확히 입력하세요";
    QTest::newRow("OCS060") << "OCS060" << "medORDE_DATE_E" << "2026" << "검수기간을 정확히 입력하세요";
    QTest::newRow("OCS070") << "OCS070" << "edtYEAR" << "26" << "조회기간을 정확히 입력하세요";
}

// A period not typed in full reads nothing and keeps the rows listed.
void TestReceivingReports::incompletePeriodIsRefused()
{
    QFETCH(QString, id);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    std::unique_ptr<TReportScreen> w;
    if (id == "OCS010") w = open<TfrmOCS010>();
    else if (id == "OCS020") w = open<TfrmOCS020>();
    else if (id == "OCS030") w = open<TfrmOCS030>();
    else if (id == "OCS040") w = open<TfrmOCS040>();
    else if (id == "OCS050") w = open<TfrmOCS050>();
    else if (id == "OCS060") w = open<TfrmOCS060>();
    else w = open<TfrmOCS070>();
    QVERIFY(w);
    search(*w);
    const int before = w->RecordCount;
    QVERIFY(before > 0);
    w->findChild<QLineEdit*>(field)->setText(text);
    search(*w);
    QCOMPARE(m_messages->infos + m_messages->errors, QStringList{message});
    QCOMPARE(w->RecordCount, before);
    QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(field));
}

QTEST_MAIN(TestReceivingReports)
#include "tst_ocsreports.moc"
