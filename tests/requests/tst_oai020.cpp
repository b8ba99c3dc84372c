/*
 * Tests the purchase-request approval screen TfrmOAI020. Before each test four requests and three
 * lines are inserted, and the screen is shown with lookups cancelled by default. Tests set the
 * filter fields and press F3, tick rows in the request grid, press the approval button, and
 * compare grid text, colours and the stored APPR_GUBUN/APPR_EMP_NO/APPR_DATE columns. In this data
 * APPR_GUBUN '3' is pending, '2' approved and '1' cancelled, as the grid's state names show. One
 * DemoClient lives through the whole test case, while the screen and recorder are rebuilt for each
 * test. Concurrency is tested with an OpenTransaction on the client's database, and the last test
 * opens the screen docked in the main window.
 */
#include "RecordingMessages.h"
#include "DockedMain.h"
#include "Popups.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "requests/OAI020.h"
#include "requests/sql/Approval.h"
#include "shell/O0Main.h"
#include "toolkit/RealGrid.h"

#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Four requests of March 2026: pending, approved, cancelled, pending.
struct Request {
    // These are the date, warehouse, number and APPR_GUBUN of a request, then its approving
    // employee and approval date, which are null for a request never decided.
    const char* date;
    const char* strg;
    const char* no;
    const char* status;
    const char* emp;
    const char* apprDate;
};
const Request kRequests[] = {
    {"2026-03-02", "220", "PU26030001", "3", nullptr, nullptr},
    {"2026-03-02", "230", "PU26030002", "2", "P2001", "2026-03-01"},
    {"2026-03-03", "220", "PU26030003", "1", "P2002", "2026-03-02"},
    {"2026-03-05", "450", "PU26030004", "3", nullptr, nullptr},
};
// This is what approvals() returns for kRequests as inserted, with null columns read as empty.
// Tests compare against it to prove that nothing was stored.
const QStringList kAsInserted{"3//", "2/P2001/2026-03-01", "1/P2002/2026-03-02", "3//"};

QVariant orNull(const char* text)
{
    // A null pointer becomes a null QVariant rather than empty text, so undecided requests get no
    // employee or date.
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

void insertRequests()
{
    db::Database& db = db::dbsDB();
    // Every request is in department '2000' with PURC_NUM 1 and a remark made from its number,
    // which the list test reads back.
    for (const Request& r : kRequests)
        db::insertRow(db, db::table("OA010MS"),
                      {{"PURC_DATE", r.date}, {"STRG_CODE", r.strg}, {"PURC_NUM", 1}, {"PURC_NO", r.no},
                       {"APPR_GUBUN", r.status}, {"APPR_EMP_NO", orNull(r.emp)}, {"APPR_DATE", orNull(r.apprDate)},
                       {"DEPT_CODE", "2000"}, {"REMARK", QString("비고 ") + r.no}});
    // The first request has an urgent priced line and a plain one; the
    // last one line.
    const QString item1 = scalar("SELECT MIN(ITEM_CODE) FROM OX010MS").toString();
    // The lowest and highest item codes give two distinct items without fixing any code in the
    // test.
    const QString item2 = scalar("SELECT MAX(ITEM_CODE) FROM OX010MS").toString();
    const QString vendor = scalar("SELECT MIN(C_CODE) FROM VA050MS").toString();
    // This is the key of the first request, copied into each of its lines before the line's own
    // columns are added.
    const QVariantHash first{{"PURC_DATE", "2026-03-02"}, {"STRG_CODE", "220"}, {"PURC_NUM", 1}};
    QVariantHash line = first;
    line.insert({{"PURC_SEQ", 1}, {"ITEM_CODE", item1}, {"QTY", 12.5}, {"NEED_QTY", 30}, {"ESTI_AMT", 1234.5},
                 {"COST_AMT", 1200.25}, {"C_CODE", vendor}, {"EMER_CHK", "Y"}, {"REMARK", "재고 부족"}});
    db::insertRow(db, db::table("OA010DT"), line);
    line = first;
    line.insert({{"PURC_SEQ", 2}, {"ITEM_CODE", item2}, {"QTY", 3}, {"NEED_QTY", 3}, {"EMER_CHK", "N"}});
    db::insertRow(db, db::table("OA010DT"), line);
    // The last request gets a single line. The second and third requests get none, which the tests
    // use to see an empty line grid.
    db::insertRow(db, db::table("OA010DT"),
                  {{"PURC_DATE", "2026-03-05"}, {"STRG_CODE", "450"}, {"PURC_NUM", 1}, {"PURC_SEQ", 1},
                   {"ITEM_CODE", item2}, {"QTY", 1}, {"NEED_QTY", 1}});
}

// "APPR_GUBUN/APPR_EMP_NO/APPR_DATE" of every request, in number order.
QStringList approvals()
{
    // Ordering by number follows the order of kRequests, so the result lines up with kAsInserted.
    db::Query q(db::dbsDB(), "SELECT APPR_GUBUN, APPR_EMP_NO, APPR_DATE FROM OA010MS ORDER BY PURC_NO");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("APPR_GUBUN") + "/" + q.text("APPR_EMP_NO") + "/" + q.text("APPR_DATE");
    return out;
}

QStringList column(const TRealGrid* grid, const QString& field)
{
    QStringList out;
    // DisplayText gives the text as shown, so number formats and looked-up names are compared as
    // the user sees them.
    for (int r = 0; r < grid->RowCount(); ++r)
        out << grid->DisplayText(grid->ColumnIndex(field), r);
    return out;
}

// Types into a field key by key, as the user does, and leaves it with Enter.
void typeThenLeave(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // Clearing first makes the typed keys replace the old value, and Return then triggers the
    // screen's check or lookup on leaving.
    field->clear();
    typeKeys(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QColor background(const TRealGrid* grid, int col, int row)
{
    // This reads the colour the grid's model gives a cell, not the pixels painted.
    return grid->view()->model()->index(row, col).data(Qt::BackgroundRole).value<QBrush>().color();
}

void clickCell(TRealGrid* grid, int col, int row)
{
    QTableView* view = grid->view();
    // The click lands in the middle of the cell's visible rectangle. On column 0 it toggles the
    // tick, as a user's click does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, col)).center());
}

void clickTitle(TRealGrid* grid, int col)
{
    QHeaderView* header = grid->view()->horizontalHeader();
    // The point is centred on the column's section, 5 pixels above the header's bottom edge.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestOAI020 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void searchFilters_data();
    void searchFilters();
    void listShowsNamesLinesAndColours();
    void onePressApprovesAndCancelsTheTicked();
    void refusals_data();
    void refusals();
    void failureInTheMiddleLeavesEveryRequest();
    void approvedByAnotherAtTheSameMoment();
    void codesAreLookedUpAtFullLength_data();
    void codesAreLookedUpAtFullLength();
    void lookupsOpenWithF1();
    void impossibleDateIsRefusedOnLeaving();
    void sortNavigationAndCaption();
    void dockedScreenPicture();

private:
    TfrmOAI020& w() { return *m_w; }
    TRealGrid* requests() { return w().rgdOA010MS; }
    TRealGrid* lines() { return w().rgdOA010DT; }
    // A status of -1 leaves no item chosen in the status combo, which searches every state.
    void search(const QString& from = "2026-03-01", const QString& to = "2026-03-31", const QString& strg = {},
                const QString& no = {}, int status = -1);
    // By default the employee number is typed and looked up.
    void setApprover(const QString& date, const QString& empNo, bool typed = true);

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOAI020> m_w;
};

void TestOAI020::initTestCase()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
}

void TestOAI020::cleanupTestCase()
{
    m_client.reset();
}

void TestOAI020::init()
{
    insertRequests();
    m_messages = std::make_unique<RecordingMessages>();
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOAI020>(QSize(1280, 760));
    QVERIFY(m_w);
}

void TestOAI020::cleanup()
{
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    db::dbsDB().exec("DROP INDEX IF EXISTS UX_TEST_ONE_APPROVAL");
    withoutDemoRequests();
}

void TestOAI020::search(const QString& from, const QString& to, const QString& strg, const QString& no, int status)
{
    edit(w(), "medPURC_DATE_S")->setText(from);
    edit(w(), "medPURC_DATE_E")->setText(to);
    edit(w(), "edtSTRG_CODE_S")->setText(strg);
    edit(w(), "edtPURC_NO_S")->setText(no);
    child<QComboBox>(w(), "cobAPPR_GUBUN")->setCurrentIndex(status);
    // F3 runs the search with the filters just set.
    QTest::keyClick(&w(), Qt::Key_F3);
}

// The confirmation date as given; the employee number typed and looked up
// as the user does it, or (`typed` false) put into the field as it is.
void TestOAI020::setApprover(const QString& date, const QString& empNo, bool typed)
{
    edit(w(), "medAPPR_DATE")->setText(date);
    QLineEdit* emp = edit(w(), "edtAPPR_EMP_NO");
    // Refusals need values that the lookup would otherwise clear or replace, such as a blank or
    // unknown employee, so those are put in as they are.
    if (!typed) {
        emp->setText(empNo);
        return;
    }
    typeThenLeave(emp, empNo);
    // A successful lookup keeps the typed number.
    QCOMPARE(emp->text(), empNo);
}

void TestOAI020::searchFilters_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("strg");
    QTest::addColumn<QString>("no");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("found");

    // The status combo's indexes are 0 for all, 1 for cancelled, 2 for approved and 3 for pending,
    // going by the row names below.
    const QStringList all{"PU26030001", "PU26030002", "PU26030003", "PU26030004"};
    QTest::newRow("no status chosen") << "2026-03-01" << "2026-03-31" << "" << "" << -1 << all;
    QTest::newRow("전    체") << "2026-03-01" << "2026-03-31" << "" << "" << 0 << all;
    QTest::newRow("승인취소") << "2026-03-01" << "2026-03-31" << "" << "" << 1 << QStringList{"PU26030003"};
    QTest::newRow("승    인") << "2026-03-01" << "2026-03-31" << "" << "" << 2 << QStringList{"PU26030002"};
    QTest::newRow("미 결 재") << "2026-03-01" << "2026-03-31" << "" << "" << 3
                              << QStringList{"PU26030001", "PU26030004"};
    // Warehouse and number filters match by prefix: "2" finds 220 and 230 but not 450. The two
    // dates are included as whole days.
    QTest::newRow("warehouse prefix") << "2026-03-01" << "2026-03-31" << "2" << "" << -1
                                      << QStringList{"PU26030001", "PU26030002", "PU26030003"};
    QTest::newRow("warehouse") << "2026-03-01" << "2026-03-31" << "220" << "" << -1
                               << QStringList{"PU26030001", "PU26030003"};
    QTest::newRow("number prefix") << "2026-03-01" << "2026-03-31" << "" << "PU2603000" << -1 << all;
    QTest::newRow("number") << "2026-03-01" << "2026-03-31" << "" << "PU26030004" << -1 << QStringList{"PU26030004"};
    QTest::newRow("period, both ends included") << "2026-03-02" << "2026-03-03" << "" << "" << -1
                                                << QStringList{"PU26030001", "PU26030002", "PU26030003"};
    QTest::newRow("one day") << "2026-03-05" << "2026-03-05" << "" << "" << -1 << QStringList{"PU26030004"};
    // Together, the prefix "22", the prefix "PU" and the cancelled state leave only the third
    // request.
    QTest::newRow("all filters") << "2026-03-01" << "2026-03-31" << "22" << "PU" << 1 << QStringList{"PU26030003"};
    QTest::newRow("nothing") << "2026-04-01" << "2026-04-30" << "" << "" << -1 << QStringList();
}

void TestOAI020::searchFilters()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, strg);
    QFETCH(QString, no);
    QFETCH(int, status);
    QFETCH(QStringList, found);

    search(from, to, strg, no, status);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(column(requests(), "PURC_NO"), found);
    // The record count and the first column's footer must both equal the number of rows found.
    QCOMPARE(w().RecordCount, found.size());
    QCOMPARE(requests()->FooterText(0), QString::number(found.size()));
    for (int r = 0; r < requests()->RowCount(); ++r)
        QVERIFY(!requests()->Checked(0, r));
    // The lines are those of the first request found.
    QCOMPARE(lines()->RowCount(), found.value(0) == "PU26030001" ? 2 : found.value(0) == "PU26030004" ? 1 : 0);
}

void TestOAI020::listShowsNamesLinesAndColours()
{
    // A freshly opened screen lists nothing, both dates on the server date.
    const QString today = w().GetSystemDate();
    QCOMPARE(requests()->RowCount(), 0);
    // All three date fields open on the server date.
    QCOMPARE(child<QWidget>(w(), "medPURC_DATE_S")->property("text").toString(), today);
    QCOMPARE(child<QWidget>(w(), "medPURC_DATE_E")->property("text").toString(), today);
    QCOMPARE(child<QWidget>(w(), "medAPPR_DATE")->property("text").toString(), today);
    QCOMPARE(child<QComboBox>(w(), "cobAPPR_GUBUN")->currentIndex(), -1);
    // Each combo item is its label padded to 100 characters followed by the state code, so the
    // code sits at the end of the text.
    QCOMPARE(child<QComboBox>(w(), "cobAPPR_GUBUN")->itemText(2), QString("승    인").leftJustified(100) + "2");
    // This screen only approves, so the editing buttons and the input panel stay hidden.
    for (QWidget* hidden : {static_cast<QWidget*>(w().bbtAdd), static_cast<QWidget*>(w().bbtEdit),
                            static_cast<QWidget*>(w().bbtDelete), static_cast<QWidget*>(w().bbtSave),
                            static_cast<QWidget*>(w().panInput)})
        QVERIFY(hidden->isHidden());

    search();
    TRealGrid* g = requests();
    const QString dept = scalar("SELECT AFF_DEPT_NAME FROM QA160MS WHERE AFF_DEPT_CODE = '2000'").toString();
    QVERIFY(!dept.isEmpty());
    QCOMPARE(column(g, "DEPT_CODE_NM"), QStringList(4, dept));
    QCOMPARE(column(g, "STRG_CODE_NM"), (QStringList{"양식당 주방", "중식당 주방", "양식당 주방", "룸서비스"}));
    QCOMPARE(column(g, "APPR_GUBUN_NM"), (QStringList{"미 결 재", "승    인", "승인취소", "미 결 재"}));
    QCOMPARE(column(g, "APPR_EMP_NO_NM"), (QStringList{"", "박지영", "오현석", ""}));
    QCOMPARE(column(g, "APPR_DATE"), (QStringList{"", "2026-03-01", "2026-03-02", ""}));
    QCOMPARE(column(g, "REMARK").first(), QString("비고 PU26030001"));
    // The code columns are hidden, and only their names are shown.
    for (const char* hidden : {"PURC_NUM", "APPR_GUBUN", "APPR_EMP_NO"})
        QVERIFY(!g->Column(QString(hidden)).Visible());
    // Approved requests on the button face, the others white.
    const QColor face = w().palette().color(QPalette::Button);
    // The approved row 1 is drawn in the button colour, while the pending row 0 and cancelled row
    // 2 are white.
    QCOMPARE(background(g, 3, 1), face);
    QCOMPARE(background(g, 3, 0), QColor(Qt::white));
    QCOMPARE(background(g, 3, 2), QColor(Qt::white));

    // The first request's lines, with their formats; the urgent mark in red.
    TRealGrid* l = lines();
    QCOMPARE(l->RowCount(), 2);
    QCOMPARE(l->FooterText(1), QString("2"));
    QCOMPARE(column(l, "EMER_CHK"), (QStringList{"Y", "N"}));
    // QTY shows one decimal and NEED_QTY none, and the amounts show four decimals with grouping.
    // The plain line's unset amounts show empty.
    QCOMPARE(column(l, "QTY"), (QStringList{"12.5", "3.0"}));
    QCOMPARE(column(l, "NEED_QTY"), (QStringList{"30", "3"}));
    QCOMPARE(column(l, "ESTI_AMT"), (QStringList{"1,234.5000", ""}));
    QCOMPARE(column(l, "COST_AMT"), (QStringList{"1,200.2500", ""}));
    QCOMPARE(column(l, "REMARK"), (QStringList{"재고 부족", ""}));
    QCOMPARE(column(l, "C_CODE_NM").first(),
             scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = (SELECT MIN(C_CODE) FROM VA050MS)").toString());
    QCOMPARE(column(l, "ITEM_NAME").first(),
             scalar("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = (SELECT MIN(ITEM_CODE) FROM OX010MS)").toString());
    QCOMPARE(column(l, "GUMAE_UNIT_NM").first(),
             scalar("SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = "
                    "(SELECT GUMAE_UNIT FROM OX010MS WHERE ITEM_CODE = (SELECT MIN(ITEM_CODE) FROM OX010MS))")
                 .toString());
    const int urgent = l->ColumnIndex("EMER_CHK");
    QCOMPARE(background(l, urgent, 0), QColor(Qt::red));
    QVERIFY(background(l, urgent, 1) != QColor(Qt::red));
    QVERIFY(background(l, urgent + 2, 0) != QColor(Qt::red));

    // Another request chosen: its lines.
    g->setRow(3);
    QCOMPARE(l->RowCount(), 1);
    g->setRow(1);
    QCOMPARE(l->RowCount(), 0);
    QCOMPARE(l->FooterText(1), QString("0"));
}

// One press approves the ticked pending and cancelled requests and cancels
// the ticked approved one, with the date and employee written and shown.
void TestOAI020::onePressApprovesAndCancelsTheTicked()
{
    search();
    setApprover("2026-03-10", "20180412");
    // Nothing ticked: nothing happens.
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
    QCOMPARE(approvals(), kAsInserted);
    QCOMPARE(m_messages->infos + m_messages->errors, QStringList());

    TRealGrid* g = requests();
    // Clicking column 0 of rows 0 to 2 ticks the pending, approved and cancelled requests and
    // leaves the fourth request unticked.
    for (int row : {0, 1, 2})
        clickCell(g, 0, row);
    QVERIFY(g->Checked(0, 0) && g->Checked(0, 1) && g->Checked(0, 2) && !g->Checked(0, 3));
    g->setRow(0);
    // The caption names what a press does to the selected row: row 0 is pending, so the press
    // confirms.
    QCOMPARE(w().bbtAppr->text(), QString("의뢰확정"));
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
    QCOMPARE(m_messages->infos + m_messages->errors, QStringList());

    // Pending becomes '2' and approved becomes '1'. Cancelled becomes '2' again, and the unticked
    // request stays '3'. All decided rows take the given date and employee.
    QCOMPARE(approvals(), (QStringList{"2/20180412/2026-03-10", "1/20180412/2026-03-10", "2/20180412/2026-03-10", "3//"}));
    QCOMPARE(column(g, "APPR_GUBUN_NM"), (QStringList{"승    인", "승인취소", "승    인", "미 결 재"}));
    QCOMPARE(column(g, "APPR_GUBUN"), (QStringList{"2", "1", "2", "3"}));
    QCOMPARE(column(g, "APPR_DATE"), (QStringList{"2026-03-10", "2026-03-10", "2026-03-10", ""}));
    QCOMPARE(column(g, "APPR_EMP_NO"), (QStringList{"20180412", "20180412", "20180412", ""}));
    QCOMPARE(column(g, "APPR_EMP_NO_NM"), (QStringList{"송미경", "송미경", "송미경", ""}));
    // The rows done are no longer ticked, so that a second press does not
    // undo them; the colours and the caption follow the new states.
    QVERIFY(!g->Checked(0, 0) && !g->Checked(0, 1) && !g->Checked(0, 2));
    QCOMPARE(background(g, 3, 0), w().palette().color(QPalette::Button));
    QCOMPARE(background(g, 3, 1), QColor(Qt::white));
    // Row 0 is now approved, so the caption offers the cancel.
    QCOMPARE(w().bbtAppr->text(), QString("의뢰취소"));
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
    // Nothing is ticked after the first press, so this press changes nothing.
    QCOMPARE(approvals(), (QStringList{"2/20180412/2026-03-10", "1/20180412/2026-03-10", "2/20180412/2026-03-10", "3//"}));

    // Ticked and pressed again, each switches back the other way.
    for (int row : {0, 1, 2})
        clickCell(g, 0, row);
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
    // Each ticked row toggles once more: approved rows become cancelled and the cancelled row
    // becomes approved.
    QCOMPARE(approvals(), (QStringList{"1/20180412/2026-03-10", "2/20180412/2026-03-10", "1/20180412/2026-03-10", "3//"}));
    // A fresh search shows the stored states, not only the grid's own update.
    search();
    QCOMPARE(column(g, "APPR_GUBUN_NM"), (QStringList{"승인취소", "승    인", "승인취소", "미 결 재"}));
}

// Another user approves the first request while this press is on its way:
// the press waits for the other's transaction, then leaves that request
// with the message and approves the rest; the list is read again.
void TestOAI020::approvedByAnotherAtTheSameMoment()
{
    search();
    TRealGrid* g = requests();
    g->setChecked(0, 0, true);
    g->setChecked(0, 3, true);
    setApprover("2026-03-10", "20180412");
    {
        // Another transaction, on the client's database, approves the first request under a
        // different employee and date and is left open until finish().
        OpenTransaction other(m_client->database(), [](db::Database& db) {
            approval::setApproval(db, {{"PURC_DATE", "2026-03-02"}, {"STRG_CODE", "220"}, {"PURC_NUM", 1}}, "2", "P2001",
                                  "2026-03-09");
        });
        QCOMPARE(other.failure, QString());
        QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
        other.finish();
        QCOMPARE(other.failure, QString());
    }
    QCOMPARE(m_messages->infos, QStringList{"[의뢰번호 : PU26030001] 현재내용과 다릅니다. 확인하시고 처리하십시오."});
    QCOMPARE(m_messages->errors, QStringList());
    // The first request keeps the other user's approval and the fourth is approved by this press.
    // The second and third were not ticked.
    QCOMPARE(approvals(), (QStringList{"2/P2001/2026-03-09", "2/P2001/2026-03-01", "1/P2002/2026-03-02", "2/20180412/2026-03-10"}));
    QCOMPARE(column(g, "APPR_GUBUN"), (QStringList{"2", "2", "1", "2"}));
}

void TestOAI020::refusals_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("empNo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString noDate = "의뢰일자는 반드시 입력하세요";
    const QString noEmp = "사원번호는 반드시 입력하세요";
    // The date is checked before the employee, so missing both reports the date. Six digits count
    // as no date at all.
    QTest::newRow("no date") << "" << "20180412" << noDate << "medAPPR_DATE";
    QTest::newRow("part of a date") << "202603" << "20180412" << noDate << "medAPPR_DATE";
    QTest::newRow("date and employee missing") << "" << "" << noDate << "medAPPR_DATE";
    QTest::newRow("no employee") << "2026-03-10" << "" << noEmp << "edtAPPR_EMP_NO";
    // Spaces alone, and a number with no employee behind it, get the same refusal as an empty
    // field.
    QTest::newRow("blank employee") << "2026-03-10" << "   " << noEmp << "edtAPPR_EMP_NO";
    QTest::newRow("no such employee") << "2026-03-10" << "99999999" << noEmp << "edtAPPR_EMP_NO";
}

void TestOAI020::refusals()
{
    QFETCH(QString, date);
    QFETCH(QString, empNo);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    search();
    requests()->setChecked(0, 0, true);
    // The values are put in untyped so that no lookup clears them before the press.
    setApprover(date, empNo, false);
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
    QCOMPARE(m_messages->infos, QStringList{message});
    // Focus moves to the field named in the refusal.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(approvals(), kAsInserted);
    QCOMPARE(column(requests(), "APPR_GUBUN_NM").first(), QString("미 결 재"));
}

// The third of three updates fails: the first two are rolled back with it,
// the error is shown and the requests are read again, so no row shows a
// state that was never stored.
void TestOAI020::failureInTheMiddleLeavesEveryRequest()
{
    // One approval per employee: the third request's approval collides
    // with the first one's, made a moment before in the same transaction.
    db::dbsDB().exec("CREATE UNIQUE INDEX UX_TEST_ONE_APPROVAL ON OA010MS (APPR_EMP_NO) WHERE APPR_GUBUN = '2'");
    search();
    TRealGrid* g = requests();
    // Rows are ticked through the grid directly rather than by clicking.
    for (int row : {0, 1, 2})
        g->setChecked(0, row, true);
    setApprover("2026-03-10", "20180412");
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);

    QCOMPARE(m_messages->errors.size(), 1);
    QCOMPARE(m_messages->infos, QStringList());
    // The first request's approval, made earlier in the same press, is not kept either.
    QCOMPARE(approvals(), kAsInserted);
    QCOMPARE(column(g, "APPR_GUBUN_NM"), (QStringList{"미 결 재", "승    인", "승인취소", "미 결 재"}));
    QCOMPARE(column(g, "APPR_EMP_NO_NM"), (QStringList{"", "박지영", "오현석", ""}));
    // The ticks are cleared, and the re-read list shows the first request's lines again.
    for (int r = 0; r < g->RowCount(); ++r)
        QVERIFY(!g->Checked(0, r));
    QCOMPARE(lines()->RowCount(), 2);
    // Row 0 is pending again, so the caption offers the confirm.
    QCOMPARE(w().bbtAppr->text(), QString("의뢰확정"));

    // The screen goes on working: without the collision the press succeeds.
    db::dbsDB().exec("DROP INDEX UX_TEST_ONE_APPROVAL");
    // Only the first request is ticked this time. The approver fields are still set from before.
    g->setChecked(0, 0, true);
    QTest::mouseClick(w().bbtAppr, Qt::LeftButton);
    QCOMPARE(approvals().first(), QString("2/20180412/2026-03-10"));
}

void TestOAI020::codesAreLookedUpAtFullLength_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    // A warehouse code is looked up only at three characters and an employee number only at eight.
    // Shorter input is cleared even when it exists as a code.
    QTest::newRow("warehouse") << "edtSTRG_CODE_S" << "edtSTRG_CODE_NM_S" << "220" << "220" << "양식당 주방";
    QTest::newRow("part of a warehouse") << "edtSTRG_CODE_S" << "edtSTRG_CODE_NM_S" << "22" << "" << "";
    QTest::newRow("no such warehouse") << "edtSTRG_CODE_S" << "edtSTRG_CODE_NM_S" << "999" << "" << "";
    QTest::newRow("employee") << "edtAPPR_EMP_NO" << "edtAPPR_EMP_NO_NM" << "20180412" << "20180412" << "송미경";
    QTest::newRow("short employee") << "edtAPPR_EMP_NO" << "edtAPPR_EMP_NO_NM" << "P2001" << "" << "";
    QTest::newRow("no such employee") << "edtAPPR_EMP_NO" << "edtAPPR_EMP_NO_NM" << "99999999" << "" << "";
}

// Leaving a typed code: at its full length it is looked up, otherwise (or
// when the lookup finds nothing) code and name are cleared.
void TestOAI020::codesAreLookedUpAtFullLength()
{
    QFETCH(QString, field);
    QFETCH(QString, nameField);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, name);

    QLineEdit* codeEdit = edit(w(), qPrintable(field));
    QLineEdit* nameEdit = edit(w(), qPrintable(nameField));
    // A name is preset so that its clearing can be seen when the lookup finds nothing.
    nameEdit->setText("앞의 이름");
    typeThenLeave(codeEdit, typed);
    QCOMPARE(codeEdit->text(), code);
    QCOMPARE(nameEdit->text(), code.isEmpty() ? QString() : name);
    QCOMPARE(m_messages->infos + m_messages->errors, QStringList());

    // A code filled by the lookup stays when the field is left untouched.
    if (!code.isEmpty()) {
        // Leaving the field again with Return does not clear a looked-up code or its name.
        codeEdit->setFocus();
        QTest::keyClick(codeEdit, Qt::Key_Return);
        QCOMPARE(codeEdit->text(), code);
        QCOMPARE(nameEdit->text(), name);
    }
}

// F1 opens the lookup of the field; the warehouse picked moves on to the
// request number. A number picked stays whatever its length.
void TestOAI020::lookupsOpenWithF1()
{
    QString wanted;
    QStringList offered;
    // The popup records every code it offers and selects the row of the wanted code. It then
    // picks, which takes the current row when the wanted code is absent.
    popups() = [&](TfrmPopupWnd& popup) {
        for (int r = 0; r < popup.RowCount(); ++r) {
            offered << popup.Value(r, 0).toString().trimmed();
            if (offered.last() == wanted)
                popup.SetCurrentRow(r);
        }
        popup.Pick();
    };
    QLineEdit* strg = edit(w(), "edtSTRG_CODE_S");
    strg->setFocus();
    wanted = "230";
    // F1 opens the warehouse lookup, and the pick fills the code and name, then moves focus on.
    QTest::keyClick(strg, Qt::Key_F1);
    QCOMPARE(strg->text(), QString("230"));
    QCOMPARE(edit(w(), "edtSTRG_CODE_NM_S")->text(), QString("중식당 주방"));
    QCOMPARE(QApplication::focusWidget(), edit(w(), "edtPURC_NO_S"));
    // Warehouse 450 is offered and 600 is not, so the lookup lists only some warehouses.
    QVERIFY(offered.contains("450") && !offered.contains("600"));

    QLineEdit* emp = edit(w(), "edtAPPR_EMP_NO");
    emp->setFocus();
    wanted = "P2001";
    offered.clear();
    QTest::keyClick(emp, Qt::Key_F1);
    // The employee lookup offers one row for every row of QA010MS.
    QCOMPARE(offered.size(), scalar("SELECT COUNT(*) FROM QA010MS").toInt());
    // Return after a pick keeps the five-character number, although typing it would have been
    // cleared.
    QTest::keyClick(emp, Qt::Key_Return);
    QCOMPARE(emp->text(), QString("P2001"));
    QCOMPARE(edit(w(), "edtAPPR_EMP_NO_NM")->text(), QString("박지영"));
    QCOMPARE(m_messages->infos + m_messages->errors, QStringList());
}

void TestOAI020::impossibleDateIsRefusedOnLeaving()
{
    QLineEdit* date = edit(w(), "medAPPR_DATE");
    // A day that does not exist in its month is refused with a message, and the field is emptied
    // and keeps focus.
    typeThenLeave(date, "20260230");
    QCOMPARE(m_messages->infos, QStringList{"일자를 정확히 입력하여 주십시오."});
    QCOMPARE(date->property("text").toString(), QString());
    QCOMPARE(QApplication::focusWidget(), date);

    // An incomplete search date is cleared without a word.
    QLineEdit* from = edit(w(), "medPURC_DATE_S");
    typeThenLeave(from, "202603");
    QCOMPARE(from->property("text").toString(), QString());
    // Only the single message from the approval date has been recorded.
    QCOMPARE(m_messages->infos.size(), 1);
}

// Title clicks sort the requests (ascending first) and the lines follow
// the selected request; the navigation buttons move through the list and
// the action button names what a press does to the selected request.
void TestOAI020::sortNavigationAndCaption()
{
    search();
    TRealGrid* g = requests();
    const int strg = g->ColumnIndex("STRG_CODE");
    // The first title click sorts ascending by warehouse, and ties keep their previous number
    // order.
    clickTitle(g, strg);
    QCOMPARE(column(g, "PURC_NO"), (QStringList{"PU26030001", "PU26030003", "PU26030002", "PU26030004"}));
    clickTitle(g, strg);
    QCOMPARE(column(g, "PURC_NO"), (QStringList{"PU26030004", "PU26030002", "PU26030001", "PU26030003"}));
    // The selected request is still the first one, with its lines.
    QCOMPARE(g->Cells("PURC_NO", g->Row()), QString("PU26030001"));
    QCOMPARE(lines()->RowCount(), 2);

    // After the descending sort, row 0 is the fourth request: one line, pending, so the caption
    // confirms.
    w().sbtFirst->click();
    QCOMPARE(g->Row(), 0);
    QCOMPARE(lines()->RowCount(), 1);
    QCOMPARE(w().bbtAppr->text(), QString("의뢰확정"));
    QVERIFY(!w().sbtPrior->isEnabled());
    w().sbtNext->click();
    // The next request is approved, so it has no lines and the caption cancels.
    QCOMPARE(g->Cells("PURC_NO", g->Row()), QString("PU26030002"));
    QCOMPARE(lines()->RowCount(), 0);
    QCOMPARE(w().bbtAppr->text(), QString("의뢰취소"));
    w().sbtLast->click();
    QCOMPARE(g->Row(), 3);
    QVERIFY(!w().sbtNext->isEnabled());
    // Next at the last row is disabled and leaves the row unchanged.
    w().sbtNext->click();
    QCOMPARE(g->Row(), 3);
    QCOMPARE(w().bbtAppr->text(), QString("의뢰확정"));

    // On an empty list the buttons do nothing.
    search("2026-04-01", "2026-04-30");
    for (QToolButton* b : {w().sbtFirst, w().sbtPrior, w().sbtNext, w().sbtLast}) {
        QVERIFY(!b->isEnabled());
        b->click();
    }
    // An empty list leaves no current row, so Row() is -1.
    QCOMPARE(g->Row(), -1);
}

// Opens the screen from the program table in the main window, lists the
// March requests with one ticked and, when PURCHASING_SCREENSHOTS names a
// folder, saves a picture of it there.
void TestOAI020::dockedScreenPicture()
{
    // The test's own screen is released so that only the docked one exists.
    m_w.reset();
    DockedMain docked;
    // The screen is opened through the main window's program table by its title and id. The same
    // title must appear on the window.
    auto* s = docked.open<TfrmOAI020>("구매의뢰 승인", "OAI020");
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QString("구매의뢰 승인"));
    edit(*s, "medPURC_DATE_S")->setText("2026-03-01");
    edit(*s, "medPURC_DATE_E")->setText("2026-03-31");
    // The employee number and name are set directly, without a lookup.
    edit(*s, "edtAPPR_EMP_NO")->setText("20180412");
    edit(*s, "edtAPPR_EMP_NO_NM")->setText("송미경");
    QTest::keyClick(s, Qt::Key_F3);
    QCOMPARE(s->RecordCount, 4);
    // One request is ticked so the picture shows a tick.
    s->rgdOA010MS->setChecked(0, 1, true);
    QVERIFY(savePicture(docked.main, "oai020.png"));
}

QTEST_MAIN(TestOAI020)
#include "tst_oai020.moc"
