/*
 * Tests the quotation dialog that opens for one purchase request. Each test writes a request
 * header and its lines straight into the database, opens TfrmOAI015 for that request number, and
 * edits the grid and term fields as a user would. It then saves with F2 and reads the stored rows
 * back through the query helpers below. RecordingMessages captures every question and error, and
 * its queued answers reply to the save question. popups() cancels every lookup unless a test
 * replaces it. init builds the client, recorder and item codes before each test, and cleanup
 * destroys the dialog first and the client last.
 */
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "requests/OAI010.h"
#include "requests/OAI015.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/RealGrid.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace testsupport;

namespace {

// The editor of the grid's current cell, opened as a click or a key would.
QLineEdit* cellEditor(TRealGrid* grid)
{
    QTableView* view = grid->view();
    // An editor already sitting on the current cell is reused. Otherwise edit() opens one as a
    // child of the viewport, and the first visible line edit found there is taken. The result is
    // null when no editor opens, and type() fails the test in that case.
    if (auto* shown = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex())))
        return shown;
    view->edit(view->currentIndex());
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// These are grid column indexes of the A, B and C price columns, which type() addresses by
// position. They only hold while the dialog keeps this column order.
enum { A_COST = 11, B_COST = 12, C_COST = 13 };

// Returns up to count item codes in use, in code order. It returns fewer when the table has fewer,
// and the tests that index m_items[2] need at least three.
QStringList items(int count)
{
    QStringList codes;
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE FROM OX010MS WHERE USE_YN = 'Y' ORDER BY ITEM_CODE");
    q.exec();
    // The size check stops reading once count codes are collected, so later rows are never
    // fetched.
    while (q.next() && codes.size() < count)
        codes << q.value(0).toString();
    return codes;
}

// A request of the day with a line per item, the terms and vendors given.
QString request(const QString& date, const QStringList& itemCodes)
{
    // The request number is "PU", the first six digits of the dashless date (year and month), then
    // the fixed suffix 90001.
    const QString no = "PU" + QString(date).remove('-').left(6) + "90001";
    // The header uses warehouse '110', PURC_NUM 901 and APPR_GUBUN '3', plus the delivery date,
    // delivery term and pay term the dialog shows on opening.
    db::Query(db::dbsDB(), "INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO, APPR_GUBUN, DELI_DATE, "
                           "DELI_CONDITION, PAY_CONDITION) VALUES (:D, '110', 901, :N, '3', '발주 후 5일', '창고 도착', '익월 말')")
        .bind("D", date)
        .bind("N", no)
        .exec();
    int seq = 0;
    for (const QString& item : itemCodes) {
        ++seq;
        db::Query(db::dbsDB(), "INSERT INTO OA010DT (PURC_DATE, STRG_CODE, PURC_NUM, PURC_SEQ, PURC_NO, ITEM_CODE, QTY, "
                               "ESTI_AMT, ORDER_SET_YN, A_ESTI_NAME, A_ESTI_CODE, B_ESTI_NAME, A_COST_AMT) "
                               "VALUES (:D, '110', 901, :S, :N, :I, 2, 100, 'N', :AN, :AC, '나상회', :AP)")
            .bind("D", date)
            .bind("S", seq)
            .bind("N", no)
            .bind("I", item)
            .bind("AN", seq == 1 ? QString("가상사") : QString())
            .bind("AC", seq == 1 ? QString("V0001") : QString())
            .bind("AP", 10 * seq)
            .exec();
    }
    // The number is the key for open() and for the prices() and terms() readers.
    return no;
}

// seq: A/B/C prices, "-" for NULL.
QStringList prices(const QString& no)
{
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT PURC_SEQ, A_COST_AMT, B_COST_AMT, C_COST_AMT FROM OA010DT WHERE PURC_NO = :N ORDER BY PURC_SEQ");
    q.bind("N", no).exec();
    // NULL is shown as "-" so that an unset price stays distinct from 0.
    const auto num = [&](const char* f) { return q.isNull(f) ? QString("-") : QString::number(q.number(f)); };
    while (q.next())
        out << q.text("PURC_SEQ") + ":" + num("A_COST_AMT") + "/" + num("B_COST_AMT") + "/" + num("C_COST_AMT");
    return out;
}

// Conditions, then each line's vendor names and vendor A's code.
QString terms(const QString& no)
{
    // The three header conditions are joined by "|", with NULL read as empty. Each line then
    // appends " A name/A code/B name/C name" in sequence order.
    QString out = scalar("SELECT COALESCE(DELI_DATE, '') || '|' || COALESCE(DELI_CONDITION, '') || '|' || "
                         "COALESCE(PAY_CONDITION, '') FROM OA010MS WHERE PURC_NO = :N",
                         {{"N", no}})
                      .toString();
    db::Query q(db::dbsDB(), "SELECT A_ESTI_NAME, A_ESTI_CODE, B_ESTI_NAME, C_ESTI_NAME FROM OA010DT WHERE PURC_NO = :N ORDER BY PURC_SEQ");
    q.bind("N", no).exec();
    while (q.next())
        out += " " + q.text("A_ESTI_NAME") + "/" + q.text("A_ESTI_CODE") + "/" + q.text("B_ESTI_NAME") + "/"
            + q.text("C_ESTI_NAME");
    return out;
}

} // namespace

class TestOAI015 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsAndSavesTheQuotation();
    void termsAloneAreSavedOnlyOnYes();
    void failingLineRollsEverythingBack();
    void vendorAIsFoundByName();
    void requestScreenOpensTheDialog();

private:
    // Opening fails the test if the window never becomes active, since the key clicks that follow
    // go to the active window.
    void open(const QString& no);
    // Types a price into a cell as the user does; leaving the row posts it.
    void type(int col, int row, const QString& text);
    // The single queued answer replies to the save question that F2 raises.
    void save(bool answer)
    {
        m_messages->answers = {answer};
        QTest::keyClick(m_d.get(), Qt::Key_F2);
    }

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOAI015> m_d;
    QString m_today;
    QStringList m_items;
};

void TestOAI015::init()
{
    // The client's IP is what the save writes to U_IP, which showsAndSavesTheQuotation checks.
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    withoutDemoRequests();
    m_messages = std::make_unique<RecordingMessages>();
    // By default every lookup popup is cancelled, so no test picks a value by accident.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    // The server date is used so the request's date matches the one the dialog and database use.
    m_today = db::dbsDB().serverToday();
    m_items = items(3);
}

void TestOAI015::cleanup()
{
    // The dialog is released before the recorder and client, and popups and modal answers are
    // reset so the next test starts without them.
    m_d.reset();
    m_messages.reset();
    popups() = nullptr;
    forgetModalAnswers();
    m_client.reset();
}

void TestOAI015::open(const QString& no)
{
    m_d = std::make_unique<TfrmOAI015>(no);
    m_d->show();
    m_d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_d.get()));
}

void TestOAI015::type(int col, int row, const QString& text)
{
    TRealGrid* grid = m_d->rgrGrid;
    grid->setFocus();
    grid->setRow(row);
    grid->setCol(col);
    QLineEdit* editor = cellEditor(grid);
    QVERIFY2(editor, "the current cell shows its editor");
    editor->selectAll();
    editor->insert(text);
    // Row 0 moves to row 1 and any other row moves to row 0, so the row always changes and the
    // typed value is posted.
    grid->setRow(row == 0 ? 1 : 0);
}

// The request's terms and lines come up; the changed lines and the terms
// (vendor names to every line) are saved and read again.
void TestOAI015::showsAndSavesTheQuotation()
{
    const QString no = request(m_today, m_items);
    open(no);
    TfrmOAI015& d = *m_d;
    QCOMPARE(d.edt_deli_date->text(), QString("발주 후 5일"));
    QCOMPARE(d.edt_pay_con->text(), QString("익월 말"));
    QCOMPARE(d.edt_a_esti_name->text(), QString("가상사"));
    QCOMPARE(d.edt_a_esti_CODE->text(), QString("V0001"));
    QCOMPARE(d.edt_b_esti_name->text(), QString("나상회"));
    // Three lines come from the three items, in sequence order.
    QCOMPARE(d.rgrGrid->RowCount(), 3);
    QCOMPARE(d.rgrGrid->Cells("ITEM_CODE", 2), m_items[2]);
    QVERIFY(d.rgrGrid->Column("ITEM_CODE").ReadOnly() && d.rgrGrid->Column("REMARK").ReadOnly());
    QVERIFY(!d.rgrGrid->Column("A_COST_AMT").ReadOnly());
    QVERIFY(!d.bbtAdd->isVisible() && !d.bbtDelete->isVisible());

    type(B_COST, 0, "1200");
    type(C_COST, 2, "990.5");
    d.edt_c_esti_name->setText("다물산");
    save(true);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(m_messages->questions, QStringList{"저장 하시겠습니까?"});
    QCOMPARE(prices(no), (QStringList{"1:10/1200/-", "2:20/-/-", "3:30/-/990.5"}));
    QCOMPARE(terms(no), QString("발주 후 5일|창고 도착|익월 말 가상사/V0001/나상회/다물산 가상사/V0001/나상회/다물산 "
                                "가상사/V0001/나상회/다물산"));
    QCOMPARE(scalar("SELECT U_IP FROM OA010DT WHERE PURC_NO = :N AND PURC_SEQ = 1", {{"N", no}}).toString(),
             QString("10.1.2.4"));
    // Read again: the grid shows what was stored, nothing left to save.
    QCOMPARE(d.rgrGrid->Number("C_COST_AMT", 2), 990.5);
    QCOMPARE(d.edt_c_esti_name->text(), QString("다물산"));
    QVERIFY(savePicture(d, "oai015.png"));
    // The recorder is cleared so the next check sees only the second save's message, which reports
    // that nothing has changed.
    m_messages->clear();
    save(true);
    QCOMPARE(m_messages->errors, QStringList{"변경된 데이타가 존재하지 않습니다."});
}

// A change of the terms alone counts; answering No sends nothing at all.
void TestOAI015::termsAloneAreSavedOnlyOnYes()
{
    // This request has only two lines.
    const QString no = request(m_today, m_items.mid(0, 2));
    const QString before = terms(no);
    open(no);
    m_d->edt_deli_con->setText("현장 설치 포함");
    // Answering No must leave the stored terms exactly as read before.
    save(false);
    QCOMPARE(m_messages->questions, QStringList{"저장 하시겠습니까?"});
    QCOMPARE(terms(no), before);
    save(true);
    QCOMPARE(m_messages->errors, QStringList());
    // The C name stays empty on both lines because only the delivery condition changed.
    QCOMPARE(terms(no), QString("발주 후 5일|현장 설치 포함|익월 말 가상사/V0001/나상회/ 가상사/V0001/나상회/"));
    QCOMPARE(prices(no), (QStringList{"1:10/-/-", "2:20/-/-"}));
}

// The request was renumbered after the dialog read it: the line call of the
// moved line is refused, and nothing of the save stays, neither the other
// line nor the terms; the dialog keeps what was typed.
void TestOAI015::failingLineRollsEverythingBack()
{
    const QString no = request(m_today, m_items);
    open(no);
    type(A_COST, 0, "555");
    type(A_COST, 1, "666");
    m_d->edt_deli_date->setText("즉시");
    db::dbsDB().exec("UPDATE OA010DT SET ITEM_CODE = '" + m_items[0] + "' WHERE PURC_NO = '" + no + "' AND PURC_SEQ = 2");
    const QString before = terms(no);
    save(true);
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY2(m_messages->errors[0].startsWith("자료를 저장하지 못했습니다."), qPrintable(m_messages->errors[0]));
    QCOMPARE(prices(no), (QStringList{"1:10/-/-", "2:20/-/-", "3:30/-/-"}));
    QCOMPARE(terms(no), before);
    // The grid still holds the typed 555 after the failure.
    QCOMPARE(m_d->rgrGrid->Number("A_COST_AMT", 0), 555.0);
    QCOMPARE(m_d->edt_deli_date->text(), QString("즉시"));
}

// Entering vendor A's name stands for no code until its lookup finds one;
// leaving it blank clears both.
void TestOAI015::vendorAIsFoundByName()
{
    open(request(m_today, m_items.mid(0, 1)));
    // The first vendor by code is the one the lookup must find.
    const QString code = scalar("SELECT C_CODE FROM VA050MS ORDER BY C_CODE").toString();
    const QString name = scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", code}}).toString();
    // The popup picks the row whose first column equals the code, and cancels when none does.
    popups() = [code](TfrmPopupWnd& popup) {
        for (int r = 0; r < popup.RowCount(); ++r) {
            if (popup.Value(r, 0).toString().trimmed() == code) {
                popup.SetCurrentRow(r);
                popup.Pick();
                return;
            }
        }
        popup.Cancel();
    };
    QLineEdit* vendor = m_d->edt_a_esti_name;
    vendor->setFocus();
    QCOMPARE(m_d->edt_a_esti_CODE->text(), QString());
    vendor->setText(name);
    // Return on the name field starts the lookup and fills the code from the picked row.
    QTest::keyClick(vendor, Qt::Key_Return);
    QCOMPARE(m_d->edt_a_esti_CODE->text(), code);
    QCOMPARE(vendor->text(), name);
    vendor->setFocus();
    vendor->clear();
    // Return on a blank field clears the code without a lookup result.
    QTest::keyClick(vendor, Qt::Key_Return);
    QCOMPARE(m_d->edt_a_esti_CODE->text(), QString());
}

// "결의서 등록" opens the dialog modally for the chosen request, never while
// the request is being edited.
void TestOAI015::requestScreenOpensTheDialog()
{
    const QString no = request(m_today, m_items.mid(0, 1));
    auto screen = showActive<TfrmOAI010>(QSize(1280, 800));
    QVERIFY(screen);
    // F3 searches, and the request just written must be the current one in the list.
    QTest::keyClick(screen.get(), Qt::Key_F3);
    QCOMPARE(screen->List()->Value("PURC_NO").toString(), no);
    QString shownFor;
    bool modal = false;
    // The handler records which request the modal dialog was opened for and whether it was modal.
    // It then closes the dialog so that the button click returns.
    answerModals({[&](QWidget* m) {
        if (auto* dialog = qobject_cast<TfrmOAI015*>(m)) {
            shownFor = dialog->PurcNo();
            modal = dialog->isModal();
        }
        m->close();
    }});
    child<QPushButton>(*screen, "BitBtn1")->click();
    QCOMPARE(shownFor, no);
    QVERIFY(modal);
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));

    // Reading the lines again afterwards would drop what is being typed.
    QTest::keyClick(screen.get(), Qt::Key_F5);
    QCOMPARE(screen->EditState, int(TfrmOAI010::esEdit));
    QVERIFY(!child<QPushButton>(*screen, "BitBtn1")->isEnabled());
}

QTEST_MAIN(TestOAI015)
#include "tst_oai015.moc"
