#include "DockedMain.h"
#include "LineEntry.h"
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "inventory/OEI010.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kStrg = "110";

// An item in use that the warehouse has never had in its ledger.
QString freshItem(const char* pick)
{
    return scalar(QString("SELECT %1(ITEM_CODE) FROM OX010MS WHERE SOOBUL_YN = 'Y' AND USE_YN = 'Y' AND ITEM_CODE NOT IN "
                          "(SELECT ITEM_CODE FROM OZ010MS WHERE STRG_CODE = :S)")
                      .arg(pick),
                  {{"S", kStrg}})
        .toString();
}

// Issues, adjustments and stock of the item's ledger row: "deli/actu/stoc".
QString ledger(const QString& yymm, const QString& item)
{
    db::Query q(db::dbsDB(), "SELECT CURR_DELI_QTY, STOC_ACTU_QTY, STOC_QTY FROM OZ010MS WHERE STOC_YYMM = :M "
                             "AND STRG_CODE = :S AND ITEM_CODE = :I");
    q.bind("M", yymm).bind("S", kStrg).bind("I", item).exec();
    if (!q.next())
        return "-";
    return QString("%1/%2/%3").arg(q.number("CURR_DELI_QTY")).arg(q.number("STOC_ACTU_QTY")).arg(q.number("STOC_QTY"));
}

// SILS_QTY/SILS_COST/SILS_AMT of the rows of a kind, by item.
QStringList rows(const QString& date, const QString& kind)
{
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, SILS_QTY, SILS_COST, SILS_AMT FROM OZ020MS WHERE SILS_DATE = :D "
                             "AND STRG_CODE = :S AND SILS_GUBUN = :K ORDER BY ITEM_CODE");
    q.bind("D", date).bind("S", kStrg).bind("K", kind).exec();
    QStringList out;
    while (q.next())
        out << QString("%1 %2/%3/%4").arg(q.text("ITEM_CODE")).arg(q.number("SILS_QTY")).arg(q.number("SILS_COST"))
                   .arg(q.number("SILS_AMT"));
    return out;
}

void setDayClosed(const QString& date, bool closed)
{
    db::dbsDB().exec("DELETE FROM OZ060MS WHERE CLOS_DATE = '" + date + "'");
    if (closed)
        db::dbsDB().exec("INSERT INTO OZ060MS (CLOS_DATE, CLOS_CHK) VALUES ('" + date + "', 'Y')");
}

} // namespace

class TestOEI010 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void adjustmentPostsAndIsReplacedAndDeleted();
    void adjustmentKeepsTheStoredScale();
    void keyIsGivenFirstAndLockedAndNeverSavedTwice();
    void takeOverSkipsLinesAndItemsOutOfStock();
    void openedFromTheProgramTable();

private:
    TfrmOEI010& w() { return *m_w; }
    TRealGrid* lines() { return w().Lines(); }
    void startNew();
    void count(const QString& item, double counted);
    // An opening stock of `qty` for the item on the day, posted.
    void opening(const QString& item, double qty);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOEI010> m_w;
    QString m_date;
    QString m_yymm;
};

void TestOEI010::init()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOEI010>(QSize(1280, 760));
    QVERIFY(m_w);
    m_date = w().GetSystemDate();
    m_yymm = m_date.left(4) + m_date.mid(5, 2);
    QCOMPARE(edit(w(), "medSILS_DATE_S")->property("text").toString(), m_date);
    // The day's counts of the warehouse are this test's own.
    QCOMPARE(rows(m_date, "2"), QStringList());
}

void TestOEI010::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

void TestOEI010::startNew()
{
    edit(w(), "edtSTRG_CODE_S")->setText(kStrg);
    QTest::keyClick(&w(), Qt::Key_F4);
    QCOMPARE(w().EditState, int(TfrmZOI010::esInsert));
}

void TestOEI010::count(const QString& item, double counted)
{
    appendLine(w(), item, {{"edtSils_Qty", counted}}, "rgdOX050MS");
}

void TestOEI010::opening(const QString& item, double qty)
{
    db::Query(db::dbsDB(), "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, SILS_AMT) "
                           "VALUES (:D, :S, :I, '1', :Q, 100, :A)")
        .bind("D", m_date)
        .bind("S", kStrg)
        .bind("I", item)
        .bind("Q", qty)
        .bind("A", qty * 100)
        .exec();
    QCOMPARE(db::procedures::postStockTaking(db::dbsDB(), m_date, kStrg, "INS"), QString("Y"));
}

// Counted 7 against a book of 10 posts -3 beside the day's opening stock,
// which stays as it was; a second save replaces the posting; a closed day
// is neither saved nor deleted; a delete takes the adjustment back.
void TestOEI010::adjustmentPostsAndIsReplacedAndDeleted()
{
    TfrmOEI010& s = w();
    const QString a = freshItem("MIN");
    QVERIFY(!a.isEmpty());
    opening(a, 10);
    const QStringList openings = rows(m_date, "1");
    QCOMPARE(ledger(m_yymm, a), QString("0/0/10"));

    startNew();
    pickItem(s, a);
    QCOMPARE(edit(s, "edtStoc_Qty")->text().toDouble(), 10.0);
    count(a, 7);
    QCOMPARE(lines()->Number("GG_QTY", 0), -3.0);
    QCOMPARE(lines()->Number("STOC_QTY", 0), 10.0);
    QCOMPARE(lines()->Cells("STRG_CODE", 0), kStrg);

    m_messages->answers = {false};
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->questions, QStringList{"해당일 [" + QString(m_date).remove('-') + "] 실사 조정일이 맞는지 확인하세요?"});
    QCOMPARE(m_messages->infos, QStringList{"실자조정 작업을 취소합니다"});
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(rows(m_date, "2"), QStringList());

    m_messages->clear();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(s.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(rows(m_date, "2"), QStringList{a + " 7/-3/10"});
    QCOMPARE(ledger(m_yymm, a), QString("3/3/7"));
    QCOMPARE(rows(m_date, "1"), openings);
    QCOMPARE(ledgerDifferences(), QStringList());

    // Edit: the loaded line counted again, 12 against 10.
    QTest::keyClick(&s, Qt::Key_F3);
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Cells("LOADED", 0), QString("1"));
    QTest::keyClick(&s, Qt::Key_F5);
    lines()->setRow(0);
    child<TwNumEdit>(s, "edtSils_Qty")->setValue(12);
    child<QPushButton>(s, "btnLineAppend")->click();
    QCOMPARE(lines()->Number("GG_QTY", 0), 2.0);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(rows(m_date, "2"), QStringList{a + " 12/2/10"});
    QCOMPARE(ledger(m_yymm, a), QString("-2/-2/12"));
    QCOMPARE(rows(m_date, "1"), openings);
    QCOMPARE(ledgerDifferences(), QStringList());

    // A closed day: no save, no delete, nothing asked or written.
    setDayClosed(m_date, true);
    const QString closed = m_date + " 해당 일자는 마감 완료 되었습니다.";
    QTest::keyClick(&s, Qt::Key_F5);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{closed});
    QTest::keyClick(&s, Qt::Key_F8);
    m_messages->clear();
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->infos, QStringList{closed});
    QCOMPARE(m_messages->questions, QStringList());
    QCOMPARE(rows(m_date, "2"), QStringList{a + " 12/2/10"});

    setDayClosed(m_date, false);
    m_messages->clear();
    QTest::keyClick(&s, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(rows(m_date, "2"), QStringList());
    QCOMPARE(ledger(m_yymm, a), QString("0/0/10"));
    QCOMPARE(rows(m_date, "1"), openings);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Counted 2 against a book of 2.25: the adjustment is -0.25 on the line,
// in the row and in the ledger, which then holds the 2 counted; only the
// grid shows it rounded to its one decimal.
void TestOEI010::adjustmentKeepsTheStoredScale()
{
    TfrmOEI010& s = w();
    const QString a = freshItem("MIN");
    opening(a, 2.25);
    startNew();
    count(a, 2);
    QCOMPARE(lines()->Number("GG_QTY", 0), -0.25);
    QCOMPARE(lines()->DisplayText(lines()->ColumnIndex("GG_QTY"), 0), QString("-0.3"));
    m_messages->answers = {true};
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(rows(m_date, "2"), QStringList{a + " 2/-0.25/2.25"});
    QCOMPARE(ledger(m_yymm, a), QString("0.25/0.25/2"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestOEI010::keyIsGivenFirstAndLockedAndNeverSavedTwice()
{
    TfrmOEI010& s = w();
    QTest::keyClick(&s, Qt::Key_F4);
    QCOMPARE(m_messages->infos, QStringList{"창고를 선택하고 조회하세요."});
    QCOMPARE(s.EditState, int(TfrmZOI010::esBrowse));

    const QString a = freshItem("MIN");
    const QString b = freshItem("MAX");
    startNew();
    QVERIFY(edit(s, "edtSTRG_CODE_S")->isReadOnly());
    QVERIFY(edit(s, "medSILS_DATE_S")->isReadOnly());
    // The same item twice on new lines is one line.
    count(a, 1.5);
    count(a, 2.5);
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Number("SILS_QTY", 0), 2.5);
    m_messages->clear();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QVERIFY(!edit(s, "edtSTRG_CODE_S")->isReadOnly());
    QCOMPARE(rows(m_date, "2"), QStringList{a + " 2.5/2.5/0"});

    // A second set of lines for the same day and warehouse is refused whole.
    startNew();
    count(b, 4);
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{"이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."});
    QCOMPARE(s.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(rows(m_date, "2"), QStringList{a + " 2.5/2.5/0"});
    QTest::keyClick(&s, Qt::Key_F8);

    // Only empty lines: nothing to save.
    edit(s, "medSILS_DATE_S")->setText(QDate::fromString(m_date, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
    startNew();
    m_messages->clear();
    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{"품목을 입력하세요"});
    QTest::keyClick(&s, Qt::Key_F8);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// The picker needs the warehouse; it offers items with stock or issues in
// the month; the take-over skips items already on a line and items not
// kept in stock, and brings the book stock and the issues along.
void TestOEI010::takeOverSkipsLinesAndItemsOutOfStock()
{
    TfrmOEI010& s = w();
    child<QPushButton>(s, "bbtItemSelect")->click();
    QCOMPARE(m_messages->infos, QStringList{"창고를 선택하고 조회하세요."});

    startNew();
    child<QPushButton>(s, "bbtItemSelect")->click();
    TRealGrid* picker = s.Picker();
    QVERIFY(picker->RowCount() >= 3);
    for (int r = 0; r < picker->RowCount(); ++r)
        QVERIFY(picker->Number("STOC_QTY", r) > 0 || picker->Number("CURR_DELI_QTY", r) > 0);
    const QString first = picker->Cells("ITEM_CODE", 0);
    const QString second = picker->Cells("ITEM_CODE", 1);
    const double book = picker->Number("STOC_QTY", 1);
    const double issues = picker->Number("CURR_DELI_QTY", 1);
    picker->setChecked(0, 0, true);
    child<QPushButton>(s, "bbtMove")->click();
    QCOMPARE(lines()->RowCount(), 2);
    QCOMPARE(lines()->Cells("ITEM_CODE", 0), first);
    // Again with more ticked: the first is on a line already, the last is
    // not kept in stock.
    const int last = picker->RowCount() - 1;
    picker->setCells("SOOBUL_YN", last, "N");
    picker->setChecked(0, 1, true);
    picker->setChecked(0, last, true);
    child<QPushButton>(s, "bbtMove")->click();
    QCOMPARE(lines()->RowCount(), 3);
    QCOMPARE(lines()->Cells("ITEM_CODE", 1), second);
    QCOMPARE(lines()->Number("STOC_QTY", 1), book);
    QCOMPARE(lines()->Number("CURR_DELI_QTY", 1), issues);
    QCOMPARE(lines()->Number("SILS_QTY", 1), 0.0);
    QCOMPARE(lines()->Cells("STRG_CODE", 1), kStrg);

    // A class chosen in the picker goes to the procedure as the division.
    QCOMPARE(s.DivisionCode(), QString());
    auto* major = child<QComboBox>(s, "ComboBox1");
    QVERIFY(major->count() > 1);
    major->setCurrentIndex(1);
    QCOMPARE(s.DivisionCode(), major->currentText().left(1));
    QVERIFY(!s.DivisionCode().isEmpty());

    QTest::keyClick(&s, Qt::Key_F2);
    QCOMPARE(rows(m_date, "2").size(), 2);
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestOEI010::openedFromTheProgramTable()
{
    m_w.reset();
    DockedMain docked;
    auto* s = docked.open<TfrmOEI010>("재고 실사 조정", "OEI010");
    QVERIFY(s);
    edit(*s, "edtSTRG_CODE_S")->setText(kStrg);
    QTest::keyClick(s, Qt::Key_F4);
    child<QPushButton>(*s, "bbtItemSelect")->click();
    child<QPushButton>(*s, "bbtSelectAll")->click();
    child<QPushButton>(*s, "bbtMove")->click();
    QVERIFY(s->Lines()->RowCount() > 1);
    QVERIFY(savePicture(docked.main, "oei010-edit.png"));
    QTest::keyClick(s, Qt::Key_F8);
}

QTEST_MAIN(TestOEI010)
#include "tst_oei010.moc"
