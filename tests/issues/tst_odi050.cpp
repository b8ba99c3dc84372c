/*
 * Drives the disposal-and-loss issue screen TfrmODI050 by keys and checks what each save, edit and
 * delete leaves in OD010MS and in the stock ledger of store 110. Each test starts from a new
 * window and an item from freshItems(1) with an opening stock of 10 on the screen's system date,
 * so every ledger figure below is measured against that 10. The breakdown helper reads the month's
 * disposal and loss columns straight from OZ010MS, beside the shared ledger and ledgerDifferences
 * checks.
 */
#include "IssueFixture.h"
#include "LineEntry.h"
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "issues/ODI050.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;
using namespace issuefixture;

namespace {

// TAGE_DELI_QTY and LOSS_DELI_QTY of the month's ledger row, "disposed/lost".
QString breakdown(const QString& item, const QString& date)
{
    db::Query q(db::dbsDB(), "SELECT TAGE_DELI_QTY, LOSS_DELI_QTY FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE = '110' "
                             "AND ITEM_CODE = :I");
    // The month key is the date with its dashes removed and cut to six characters, so a YYYY-MM-DD
    // date selects the YYYYMM row.
    q.bind("M", QString(date).remove('-').left(6)).bind("I", item).exec();
    // With no ledger row for that month and item the result is "-", which matches none of the
    // expected breakdowns.
    if (!q.next())
        return "-";
    return QString::number(q.number("TAGE_DELI_QTY")) + "/" + QString::number(q.number("LOSS_DELI_QTY"));
}

} // namespace

// Each slot gets its own window through init and cleanup; m_items holds the one item every
// document line uses, and m_today the date its stock and postings fall on.
class TestODI050 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kindsPostWithTheirBreakdown_data();
    void kindsPostWithTheirBreakdown();
    void editRepostsAndDeleteReverses();
    void closedDayRefuses_data();
    void closedDayRefuses();

private:
    TfrmODI050& w() { return *m_w; }
    QString newDocument(int kindIndex, double qty);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmODI050> m_w;
    QString m_today;
    QStringList m_items;
};

void TestODI050::init()
{
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    // Any lookup popup the screen opens is cancelled at once, so no test waits on one.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmODI050>(QSize(1280, 800));
    QVERIFY(m_w);
    // Taken from the screen rather than the clock, so the ledger and closing checks use the date
    // the screen posts with.
    m_today = w().GetSystemDate();
    m_items = freshItems(1);
    // With this opening stock of 10, the checks expect "3/7" after issuing 3, "8/2" after 8 and
    // "10/0" after 10; in every case the second figure is 10 minus the first.
    openingStock("110", m_items[0], 10, m_today);
}

void TestODI050::cleanup()
{
    // Torn down in the reverse order of init, so the window is destroyed while the message
    // recorder and the client it was opened with still exist.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

// F4 starts a new document, then the store, kind and one line of the test item are filled and F2
// saves it. The number is read from the list's current row, so it only names the new document when
// the save succeeded and left that document current.
QString TestODI050::newDocument(int kindIndex, double qty)
{
    QTest::keyClick(&w(), Qt::Key_F4);
    edit(w(), "edtSTRG_CODE")->setText("110");
    edit(w(), "edtSTRG_NM")->setText("식자재 창고");
    child<QComboBox>(w(), "cbDELI_GUBUN")->setCurrentIndex(kindIndex);
    appendLine(w(), m_items[0], {{"edtQTY", qty}}, "edtREMARK");
    QTest::keyClick(&w(), Qt::Key_F2);
    return w().List()->Value("DELI_NO").toString();
}

void TestODI050::kindsPostWithTheirBreakdown_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ledgerBreakdown");
    // The kind index picks the combo entry. Kind is the code stored in DELI_GUBUN, and name is the
    // text the list shows, with its spacing kept.
    QTest::newRow("disposal") << 0 << "4" << "폐    기" << "3/0";
    QTest::newRow("loss") << 1 << "5" << "손 망 실" << "0/3";
}

// Stored with its kind, listed by its name, posted as an issue with the
// disposal or loss column beside.
void TestODI050::kindsPostWithTheirBreakdown()
{
    QFETCH(int, kindIndex);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, ledgerBreakdown);
    const QString no = newDocument(kindIndex, 3);
    QCOMPARE(m_messages->infos, QStringList());
    QVERIFY2(no.startsWith("DE"), qPrintable(no));
    // APPR_GUBUN must still be null: COALESCE turns it into "-", so a disposal expects "4-".
    QCOMPARE(scalar("SELECT DELI_GUBUN || COALESCE(APPR_GUBUN, '-') FROM OD010MS WHERE DELI_NO = :N", {{"N", no}}).toString(),
             kind + "-");
    QCOMPARE(w().List()->Value("DELI_GUBUN_NM").toString(), name);
    // F3 searches again, so the name must come from the stored row and not only from the list
    // entry the save left.
    QTest::keyClick(&w(), Qt::Key_F3);
    QCOMPARE(w().List()->Value("DELI_GUBUN_NM").toString(), name);
    QCOMPARE(ledger("110", m_items[0], m_today), QString("3/7"));
    QCOMPARE(breakdown(m_items[0], m_today), ledgerBreakdown);
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Saved again after an edit, the document is posted as it now stands,
// and while it is edited what it took counts as stock; deleted, its
// posting is gone.
void TestODI050::editRepostsAndDeleteReverses()
{
    const QString no = newDocument(1, 8);
    QCOMPARE(ledger("110", m_items[0], m_today), QString("8/2"));
    // F5 puts the saved loss document of 8 into edit state.
    QTest::keyClick(&w(), Qt::Key_F5);
    QCOMPARE(w().EditState, int(TfrmODI050::esEdit));
    TRealGrid* lines = child<TRealGrid>(w(), "rgdOD010DT");
    // Row 0 is the document's only line. Its quantity goes from 8 to 10 while only 2 are left in
    // stock; then the focus leaves the field and the line button takes the edited values.
    lines->setRow(0);
    child<QWidget>(w(), "edtQTY")->setFocus();
    child<QLineEdit>(w(), "edtQTY")->setText("10");
    edit(w(), "edtREMARK")->setFocus();
    child<QPushButton>(w(), "btnLineAppend")->click();
    QTest::keyClick(&w(), Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(w().StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    // Reposted as it now stands: 10 issued, nothing left, and the whole 10 in the loss column.
    QCOMPARE(ledger("110", m_items[0], m_today), QString("10/0"));
    QCOMPARE(breakdown(m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());

    // The delete confirmation is answered yes.
    m_messages->answers = {true};
    QTest::keyClick(&w(), Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS WHERE DELI_NO = :N", {{"N", no}}).toInt(), 0);
    // The reversal brings the ledger back to the opening 10.
    QCOMPARE(ledger("110", m_items[0], m_today), QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

void TestODI050::closedDayRefuses_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("save") << false;
    QTest::newRow("delete") << true;
}

// A disposal on a closed day is neither saved nor deleted.
void TestODI050::closedDayRefuses()
{
    QFETCH(bool, deleting);
    const int before = scalar("SELECT COUNT(*) FROM OD010MS").toInt();
    // For the delete case the document is saved while the day is still open, so there is a
    // document to delete.
    if (deleting) {
        newDocument(0, 2);
        QCOMPARE(m_messages->infos, QStringList());
    }
    closeDay(m_today);
    if (deleting) {
        m_messages->answers = {true};
        QTest::keyClick(&w(), Qt::Key_F9);
    } else {
        newDocument(0, 2);
        QCOMPARE(w().EditState, int(TfrmODI050::esInsert));
    }
    QCOMPARE(m_messages->infos, QStringList{m_today + " 해당 일자는 마감 완료 되었습니다."});
    // A refused save adds no row; a refused delete keeps the one saved before closing.
    QCOMPARE(scalar("SELECT COUNT(*) FROM OD010MS").toInt(), before + (deleting ? 1 : 0));
    // 2/8 is the document saved before closing, still posted; 0/10 means the refused save posted
    // nothing.
    QCOMPARE(ledger("110", m_items[0], m_today), deleting ? QString("2/8") : QString("0/10"));
    QCOMPARE(ledgerDifferences(), QStringList());
}

QTEST_MAIN(TestODI050)
#include "tst_odi050.moc"
