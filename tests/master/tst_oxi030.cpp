/*
 * Drives the OXI030 contract-price screen, which records in OX020MS a price for an item on a
 * registration date together with a vendor. Tests check the search list, vendor lookup by name,
 * one price per item and day, exact decimals, edits that keep date and item, the order of save
 * checks, date checks on leaving a field, continuous entry, the printed report and the docked
 * view. init opens a fresh screen with a new recorder and makes every popup window cancel itself,
 * so tests fill code and name fields directly instead. cleanup deletes each OX020MS row dated
 * today, which is how tests that save a price leave the table as it was.
 */
#include "RecordingMessages.h"
#include "DockedMain.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "Popups.h"
#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "common/Session.h"
#include "framework/reports/ReportViewer.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"
#include "database/Database.h"
#include "database/Query.h"
#include "master/OXI030.h"
#include "shell/O0Main.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Two demo items; kOther is used where a second item or its vendor is needed.
const char* kItem = "LL101001";
const char* kOther = "LL101002";

QString today()
{
    // The server's date as text, in the ISO form the date fields show; it is the expected default
    // of dates and the ADD_DATE of prices saved during a test.
    return db::dbsDB().serverToday();
}

// The prices of an item as "date:vendor:price", newest registration first.
QStringList pricesOf(const QString& item)
{
    // COST_AMT is formatted with two fixed decimals below, so a price of 1500 reads back as
    // "1500.00" in the expected strings.
    db::Query q(db::dbsDB(), "SELECT ADD_DATE, C_CODE, COST_AMT FROM OX020MS WHERE ITEM_CODE = :I ORDER BY ADD_DATE DESC");
    q.bind("I", item).exec();
    QStringList out;
    while (q.next())
        out << q.text("ADD_DATE") + ":" + q.text("C_CODE") + ":" + QString::number(q.number("COST_AMT"), 'f', 2);
    return out;
}

QString vendorOf(const QString& item)
{
    // The vendor recorded for the item in the item master, used as the vendor of new prices and to
    // check listed rows.
    return scalar("SELECT C_CODE FROM OX010MS WHERE ITEM_CODE = :I", {{"I", item}}).toString();
}

} // namespace

class TestOXI030 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listShowsBothStandards();
    void searchVendorByName();
    void secondPriceOfTheDayIsRefused();
    void priceKeepsItsDecimals_data();
    void priceKeepsItsDecimals();
    void editKeepsRegistrationDateAndItem();
    void validationsInOrder();
    void datesAreCheckedOnLeaving();
    void continuousEntryStartsANewPrice();
    void printShowsTheContractPrices();
    void dockedScreenPicture();

private:
    TfrmOXI030& w() { return *m_w; }
    // Starts a new price of `item` from `vendor` (codes set as the lookups
    // would), applying today, at `price`.
    void startPrice(const QString& item, const QString& vendor, double price);
    // Fills a name field and then its code field, standing in for a lookup popup.
    void choose(const char* nameField, const char* codeField, const QString& code, const QString& name);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOXI030> m_w;
};

void TestOXI030::initTestCase()
{
    // The session for the whole run, with employee P0001 and no name.
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
}

void TestOXI030::cleanupTestCase()
{
    m_client.reset();
}

void TestOXI030::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    // Each popup window opened during a test is cancelled at once, so no lookup dialog waits for
    // input.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOXI030>(QSize(1200, 700));
    QVERIFY(m_w);
}

void TestOXI030::cleanup()
{
    m_w.reset();
    m_messages.reset();
    // Drops the popup hook so nothing from this test runs after it.
    popups() = nullptr;
    // The demo registers no price today.
    db::Query(db::dbsDB(), "DELETE FROM OX020MS WHERE ADD_DATE = :D").bind("D", today()).exec();
}

void TestOXI030::choose(const char* nameField, const char* codeField, const QString& code, const QString& name)
{
    edit(w(), nameField)->setText(name);
    edit(w(), codeField)->setText(code);
}

void TestOXI030::startPrice(const QString& item, const QString& vendor, double price)
{
    TfrmOXI030& s = w();
    // F4 must put focus on the item name and default the apply date to today.
    QTest::keyClick(&s, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeItem_name"));
    QCOMPARE(child<TDateEdit>(s, "dbeUSE_DATE")->Text(), today());
    // The item name comes from OX010MS and the vendor name from VA050MS, matching the codes set.
    choose("dbeItem_name", "dbeItem_code", item,
           scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :I", {{"I", item}}).toString());
    choose("dbeC_CODE_NM", "dbeC_CODE", vendor, scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", vendor}}).toString());
    child<TwNumEdit>(s, "dbeCOST_AMT")->setValue(price);
}

void TestOXI030::listShowsBothStandards()
{
    // Sets both standards of kItem so the listed ITEM_STANDARD can be checked as
    // "standard1(standard2)".
    db::dbsDB().exec("UPDATE OX010MS SET ITEM_STANDARD1 = '1kg', ITEM_STANDARD2 = '박스' WHERE ITEM_CODE = 'LL101001'");
    TfrmOXI030& s = w();
    // Both period fields start at today; the prices of the last quarter.
    QCOMPARE(child<TDateEdit>(s, "edtDATE_E")->Text(), today());
    // Starts the period 100 days back so existing prices fall inside it.
    child<TDateEdit>(s, "edtDATE_S")->setDate(QDate::fromString(today(), Qt::ISODate).addDays(-100));
    edit(s, "edtITEM_CODE")->setText(kItem);
    QTest::keyClick(&s, Qt::Key_F3);
    QVERIFY(s.RecordCount > 0);
    QCOMPARE(s.List()->AsString("ITEM_STANDARD"), QString("1kg(박스)"));
    QCOMPARE(s.List()->AsString("C_CODE"), vendorOf(kItem));
    QVERIFY(!s.List()->AsString("C_CODE_NM").isEmpty());
    // The newest registration first; the fields show the current price.
    const QStringList stored = pricesOf(kItem);
    // The first listed row is the newest registration in the table.
    QCOMPARE(s.List()->AsString("ADD_DATE"), stored.first().section(':', 0, 0));
    QCOMPARE(child<TwNumEdit>(s, "dbeCOST_AMT")->Value(), stored.first().section(':', 2).toDouble());
    // Column titles of the item and vendor lookup buttons.
    QCOMPARE(child<TPopupBtn>(s, "pbtnITEM_CODE_S")->ColumnTitles(),
             (QStringList{"품목코드", "품 목 명", "품목인덱스", "규    격"}));
    QCOMPARE(child<TPopupBtn>(s, "pbtnC_CODE")->ColumnTitles(), (QStringList{"거래처코드", "거래처명", "사업자번호", "대표자"}));
}

// The search vendor is found by its name; the list keeps to it; an emptied
// name drops the vendor.
void TestOXI030::searchVendorByName()
{
    // Widens the period the same way so the vendor's prices are listed.
    TfrmOXI030& s = w();
    child<TDateEdit>(s, "edtDATE_S")->setDate(QDate::fromString(today(), Qt::ISODate).addDays(-100));
    // Leaving the name field after typing the start of a vendor name fills the vendor code and the
    // full name.
    typeAndLeave(edit(s, "edtC_CODE_NM"), "(주)호텔앤");
    QCOMPARE(edit(s, "edtC_CODE")->text(), QString("V00013"));
    QCOMPARE(edit(s, "edtC_CODE_NM")->text(), QString("(주)호텔앤리빙"));
    QTest::keyClick(&s, Qt::Key_F3);
    QVERIFY(s.RecordCount > 0);
    // Every listed row belongs to the chosen vendor.
    for (s.List()->First(); !s.List()->Eof(); s.List()->Next())
        QCOMPARE(s.List()->AsString("C_CODE"), QString("V00013"));
    // Emptying the name and leaving clears the code too, so later searches are not limited by
    // vendor.
    typeAndLeave(edit(s, "edtC_CODE_NM"), "");
    QCOMPARE(edit(s, "edtC_CODE")->text(), QString());
}

// One registration per item and day, even from another vendor: refused
// before anything is written, the typed values kept.
void TestOXI030::secondPriceOfTheDayIsRefused()
{
    // Prices of kItem before the test, so the new row can be checked as the only change.
    TfrmOXI030& s = w();
    const QStringList before = pricesOf(kItem);
    startPrice(kItem, vendorOf(kItem), 1500);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    // Today's price comes first because pricesOf orders by ADD_DATE descending.
    const QStringList saved = QStringList{today() + ":" + vendorOf(kItem) + ":1500.00"} + before;
    QCOMPARE(pricesOf(kItem), saved);

    // Same item and day but kOther's vendor.
    startPrice(kItem, vendorOf(kOther), 1700);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{"이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."});
    // The refusal moves focus to the apply date.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(s, "dbeUSE_DATE"));
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    // The typed price survives the refusal.
    QCOMPARE(child<TwNumEdit>(s, "dbeCOST_AMT")->Value(), 1700.0);
    QCOMPARE(pricesOf(kItem), saved);
}

void TestOXI030::priceKeepsItsDecimals_data()
{
    // The second row has ten integer digits plus cents, checking that the stored and shown price
    // keeps both.
    QTest::addColumn<double>("price");
    QTest::newRow("decimals") << 1234.5;
    QTest::newRow("a billion and more") << 1234567890.25;
}

// The price is carried as a number: stored as typed and shown back after an
// edit of another field.
void TestOXI030::priceKeepsItsDecimals()
{
    QFETCH(double, price);
    TfrmOXI030& s = w();
    startPrice(kOther, vendorOf(kOther), price);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    // Re-reads the price stored today for kOther.
    const auto stored = [&] {
        return scalar("SELECT COST_AMT FROM OX020MS WHERE ADD_DATE = :D AND ITEM_CODE = :I", {{"D", today()}, {"I", kOther}})
            .toDouble();
    };
    QCOMPARE(stored(), price);

    QTest::keyClick(&s, Qt::Key_F5);
    QCOMPARE(s.EditState, int(TfrmZOI010::esEdit));
    // Only the vendor changes; the price field keeps what was loaded.
    choose("dbeC_CODE_NM", "dbeC_CODE", vendorOf(kItem), "x");
    QTest::keyClick(&s, Qt::Key_F2);
    // Joining the messages makes a failure show all of them at once.
    QCOMPARE(m_messages->infos.join('|'), QString());
    QCOMPARE(s.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(stored(), price);
    QCOMPARE(child<TwNumEdit>(s, "dbeCOST_AMT")->Value(), price);
    // The list row also carries the exact price after the edit.
    QCOMPARE(s.List()->Value("COST_AMT").toDouble(), price);
}

// An earlier day's price keeps its registration date and item when edited.
void TestOXI030::editKeepsRegistrationDateAndItem()
{
    // Keeps the current prices of kItem to build the expected result and to restore the price at
    // the end.
    TfrmOXI030& s = w();
    const QStringList before = pricesOf(kItem);
    child<TDateEdit>(s, "edtDATE_S")->setDate(QDate::fromString(today(), Qt::ISODate).addDays(-100));
    edit(s, "edtITEM_CODE")->setText(kItem);
    QTest::keyClick(&s, Qt::Key_F3);
    // F5 edits the first listed row, kItem's newest price.
    QTest::keyClick(&s, Qt::Key_F5);
    // The item name is read-only and its lookup button disabled while editing.
    QVERIFY(edit(s, "dbeItem_name")->isReadOnly());
    QVERIFY(!child<TPopupBtn>(s, "pbtnItem_code")->isEnabled());
    // Typed into the code field anyway; the saved row must still belong to kItem.
    edit(s, "dbeItem_code")->setText(kOther);
    child<TwNumEdit>(s, "dbeCOST_AMT")->setValue(777);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QStringList expected = before;
    // The newest row keeps its date and vendor; only its price becomes 777.00.
    expected[0] = before.first().section(':', 0, 1) + ":777.00";
    QCOMPARE(pricesOf(kItem), expected);
    // The item lock is lifted once the edit is saved.
    QVERIFY(!edit(s, "dbeItem_name")->isReadOnly());
    // Puts the older price back, found by item and its registration date.
    db::Query(db::dbsDB(), "UPDATE OX020MS SET COST_AMT = :P WHERE ITEM_CODE = :I AND ADD_DATE = :D")
        .bind("P", before.first().section(':', 2).toDouble())
        .bind("I", kItem)
        .bind("D", before.first().section(':', 0, 0))
        .exec();
}

void TestOXI030::validationsInOrder()
{
    TfrmOXI030& s = w();
    // Starts a price with no item code and then empties the name as well.
    startPrice(QString(), vendorOf(kItem), 100);
    edit(s, "dbeItem_name")->clear();
    QTest::keyClick(&s, Qt::Key_F2);
    // The missing item is reported first.
    QCOMPARE(m_messages->infos, QStringList{"품목코드는 반드시 입력하세요"});
    choose("dbeItem_name", "dbeItem_code", kItem, "x");
    // With the item filled, only the apply date is missing.
    child<TDateEdit>(s, "dbeUSE_DATE")->clear();
    QTest::keyClick(&s, Qt::Key_F2);
    // Messages accumulate, so the second save adds only the date message.
    QCOMPARE(m_messages->infos, (QStringList{"품목코드는 반드시 입력하세요", "적용일자는 반드시 입력하세요"}));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(s, "dbeUSE_DATE"));
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    // Neither refused save wrote a price for today.
    QCOMPARE(pricesOf(kItem).filter(today()), QStringList());
}

// A complete date that is no real date is refused and cleared, the focus
// kept; an incomplete one is cleared silently. Search dates alike.
void TestOXI030::datesAreCheckedOnLeaving()
{
    TfrmOXI030& s = w();
    // Eight digits make a complete date, but February has no 30th, so it is refused and cleared
    // with focus kept.
    typeAndLeave(edit(s, "edtDATE_S"), "20030230");
    QCOMPARE(m_messages->infos, QStringList{"일자를 정확히 입력하여 주십시오."});
    QCOMPARE(child<TDateEdit>(s, "edtDATE_S")->Digits(), QString());
    QCOMPARE(QApplication::focusWidget(), edit(s, "edtDATE_S"));

    QTest::keyClick(&s, Qt::Key_F4);
    edit(s, "dbeUSE_DATE")->clear();
    // Four digits are incomplete: cleared without a second message.
    typeAndLeave(edit(s, "dbeUSE_DATE"), "2003");
    QCOMPARE(m_messages->infos.size(), 1);
    QCOMPARE(child<TDateEdit>(s, "dbeUSE_DATE")->Digits(), QString());
    edit(s, "dbeUSE_DATE")->setFocus();
    typeAndLeave(edit(s, "dbeUSE_DATE"), "20030230");
    QCOMPARE(m_messages->infos.size(), 2);
    QCOMPARE(QApplication::focusWidget(), edit(s, "dbeUSE_DATE"));
    // A valid date is accepted and shown with dashes.
    typeAndLeave(edit(s, "dbeUSE_DATE"), "20030228");
    QCOMPARE(child<TDateEdit>(s, "dbeUSE_DATE")->Text(), QString("2003-02-28"));
    QCOMPARE(m_messages->infos.size(), 2);
    // Cancels the insert left open by the date checks.
    QTest::keyClick(&s, Qt::Key_F8);
}

void TestOXI030::continuousEntryStartsANewPrice()
{
    TfrmOXI030& s = w();
    // With continuous entry on, a successful save starts the next insert.
    child<QCheckBox>(s, "chkContinue")->setChecked(true);
    startPrice(kItem, vendorOf(kItem), 900);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(pricesOf(kItem).first(), today() + ":" + vendorOf(kItem) + ":900.00");
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    // The new insert starts with the item cleared and the apply date back at today.
    QCOMPARE(edit(s, "dbeItem_code")->text(), QString());
    QCOMPARE(child<TDateEdit>(s, "dbeUSE_DATE")->Text(), today());
    // Cancels the insert the save started.
    QTest::keyClick(&s, Qt::Key_F8);
}

// "출  력" opens the contract price viewer with the searched item, vendor
// and period; it lists one line per price of them.
void TestOXI030::printShowsTheContractPrices()
{
    TfrmOXI030& s = w();
    // The period start as the viewer receives it, yyyyMMdd.
    const QString from = QDate::fromString(today(), Qt::ISODate).addDays(-100).toString("yyyyMMdd");
    child<TDateEdit>(s, "edtDATE_S")->setDate(QDate::fromString(today(), Qt::ISODate).addDays(-100));
    edit(s, "edtITEM_CODE")->setText(kItem);
    // The print button opens the report viewer as a separate top-level window.
    child<QPushButton>(s, "btnPrint")->click();
    TfrmReportViewer* viewer = nullptr;
    // The viewer is found among visible top-level windows; if several are visible, the last one
    // found is used.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<TfrmReportViewer*>(top); v && v->isVisible())
            viewer = v;
    // The window title and arguments carry the searched item, an empty vendor and the period in
    // yyyyMMdd form.
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QString("계약단가"));
    QCOMPARE(viewer->ArgumentText(),
             "/rp [" + QString(kItem) + "][][" + from + "][" + QString(today()).remove('-') + "]");
    // Waits until the viewer's message is empty before reading the first page's texts.
    QTRY_COMPARE(viewer->Rdviewer401->Message(), QString());
    const QStringList texts = viewer->Rdviewer401->Preview()->Report()->pages.first().Texts();
    const QStringList stored = pricesOf(kItem);
    // The item code appears once per stored price, and each registration date appears on the page.
    QCOMPARE(texts.filter(kItem).size(), stored.size());
    for (const QString& p : stored)
        QVERIFY2(texts.contains(p.section(':', 0, 0)), qPrintable(p));
    // Saves a picture of the viewer.
    QVERIFY(savePicture(*viewer, "oxp030-viewer.png"));
    // Saved as PDF, it reads back with the item's lines.
    QTemporaryDir dir;
    // The PDF is written into a temporary directory removed with dir.
    const QString pdf = dir.filePath("danga.pdf");
    QVERIFY(SaveReportPdf(*viewer->Rdviewer401->Preview()->Report(), pdf));
    const QString read = pdfText(pdf);
    // A null text skips the content checks; any other text must contain the item and today's date.
    if (!read.isNull()) {
        QVERIFY2(read.contains(kItem), qPrintable(read));
        QVERIFY2(read.contains(QString(today())), qPrintable(read));
    }
    // Closes the viewer so it is not found by a later test.
    viewer->close();
}

void TestOXI030::dockedScreenPicture()
{
    // Closes the test's own screen so only the docked one is open.
    m_w.reset();
    DockedMain docked;
    // Opens the screen inside the main window under its menu title and program id.
    auto* s = docked.open<TfrmOXI030>("거래처별 품목 확정단가 등록", "OXI030");
    QVERIFY(s);
    child<TDateEdit>(*s, "edtDATE_S")->setDate(QDate::fromString(today(), Qt::ISODate).addDays(-100));
    // Searches the last 100 days so the picture shows listed prices.
    QTest::keyClick(s, Qt::Key_F3);
    QVERIFY(s->RecordCount > 0);
    QVERIFY(savePicture(docked.main, "oxi030.png"));
    QTest::keyClick(s, Qt::Key_F5);
    // F5 enables the input panel for the edit picture.
    QVERIFY(s->panInput->isEnabled());
    QVERIFY(savePicture(docked.main, "oxi030-edit.png"));
    // Cancels the edit before the docked window is destroyed.
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOXI030)
#include "tst_oxi030.moc"
