/*
 * Qt Test suite for the quotation form TfrmOAI030. Each test seeds purchase-request and quotation
 * rows through small SQL helpers, then drives the form with function keys, buttons and typed
 * cells. It checks the results in the tables through stored() and requestLines(), and in the
 * messages recorded by RecordingMessages. init builds the client, the message recorder, a popup
 * handler that cancels, and the shown form; cleanup tears them down in reverse. Tests that need a
 * lookup pick from a popup by swapping the shared popups() handler.
 */
#include "Popups.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"
#include "TwoClerks.h"

#include "common/PopupWnd.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/reports/GridExport.h"
#include "requests/OAI030.h"
#include "requests/sql/Quotations.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QBuffer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The editor of the grid's current cell, opened as a click or a key would.
QLineEdit* cellEditor(TRealGrid* grid)
{
    // An editor already placed on the current cell is used as is. Otherwise the view is asked to
    // edit the current index, and the first visible line edit under the viewport is taken; nullptr
    // when none appears.
    QTableView* view = grid->view();
    if (auto* shown = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex())))
        return shown;
    view->edit(view->currentIndex());
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Gives up to count in-use item codes in code order, fewer if the table holds fewer; tests index
// up to m_items[3].
QStringList items(int count)
{
    QStringList codes;
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE FROM OX010MS WHERE USE_YN = 'Y' ORDER BY ITEM_CODE");
    q.exec();
    while (q.next() && codes.size() < count)
        codes << q.value(0).toString();
    return codes;
}

// One request line; a line with ordered "Y" or with a cost above zero is not listed for quotation.
struct Line {
    QString item;
    double qty;
    double esti;
    QString ordered = "N";
    double cost = 0;
};

// A request (number `num` of warehouse 110 on the day) with its lines;
// approval pending unless given.
void request(const QString& date, int num, const QList<Line>& lines, const QString& appr = "3")
{
    // The request number is zero-padded to four digits, e.g. num 1 gives "PU90001".
    const QString no = QString("PU9%1").arg(num, 4, 10, QChar('0'));
    db::Query(db::dbsDB(), "INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO, APPR_GUBUN) VALUES (:D, '110', :M, :N, :A)")
        .bind("D", date)
        .bind("M", num)
        .bind("N", no)
        .bind("A", appr)
        .exec();
    // Line sequences start at 1 within each request, since seq is incremented before it is bound.
    int seq = 0;
    // A priced line also gets vendor "OLD", so requestLines() shows unpriced lines as "item::0".
    for (const Line& l : lines)
        db::Query(db::dbsDB(), "INSERT INTO OA010DT (PURC_DATE, STRG_CODE, PURC_NUM, PURC_SEQ, PURC_NO, ITEM_CODE, QTY, "
                               "ESTI_AMT, ORDER_SET_YN, COST_AMT, C_CODE) VALUES (:D, '110', :M, :S, :N, :I, :Q, :E, :O, :C, :V)")
            .bind("D", date)
            .bind("M", num)
            .bind("S", ++seq)
            .bind("N", no)
            .bind("I", l.item)
            .bind("Q", l.qty)
            .bind("E", l.esti)
            .bind("O", l.ordered)
            .bind("C", l.cost)
            .bind("V", l.cost > 0 ? QString("OLD") : QString())
            .exec();
}

// Stores a quotation row with quantity 1 and no minimum or maximum amount, which stored() then
// shows as 0.
void quotation(const QString& date, int seq, const QString& item, const QString& vendor = {}, double cost = 0)
{
    db::Query(db::dbsDB(), "INSERT INTO OA020MS (ESTI_DATE, ESTI_SEQ, ITEM_CODE, QTY, FIXE_C_CODE, FIXE_COST) "
                           "VALUES (:D, :S, :I, 1, :V, :C)")
        .bind("D", date)
        .bind("S", seq)
        .bind("I", item)
        .bind("V", vendor)
        .bind("C", cost)
        .exec();
}

// date/seq/item/vendor/cost/applied of every quotation row.
QStringList stored()
{
    // Fields are joined with '/', so an unapplied row ends in a slash, e.g.
    // "date/0/item/1/0/0/V1/10/".
    QStringList out;
    db::Query q(db::dbsDB(), "SELECT ESTI_DATE, ESTI_SEQ, ITEM_CODE, QTY, MIN_AMT, MAX_AMT, FIXE_C_CODE, FIXE_COST, APPL_DATE "
                             "FROM OA020MS ORDER BY ESTI_DATE, ESTI_SEQ");
    q.exec();
    while (q.next())
        out << QStringList{q.text("ESTI_DATE"), q.text("ESTI_SEQ"), q.text("ITEM_CODE"),
                           QString::number(q.number("QTY")), QString::number(q.number("MIN_AMT")),
                           QString::number(q.number("MAX_AMT")), q.text("FIXE_C_CODE"),
                           QString::number(q.number("FIXE_COST")), q.text("APPL_DATE")}
                   .join('/');
    return out;
}

// item:vendor:cost of every request line, by request and line.
QStringList requestLines()
{
    QStringList out;
    // Ordering by request number then line keeps the lines of request 1 before those of request 2.
    db::Query q(db::dbsDB(), "SELECT ITEM_CODE, C_CODE, COST_AMT FROM OA010DT ORDER BY PURC_NO, PURC_SEQ");
    q.exec();
    while (q.next())
        out << q.text("ITEM_CODE") + ":" + q.text("C_CODE") + ":" + QString::number(q.number("COST_AMT"));
    return out;
}

} // namespace

class TestOAI030 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listSaveAndApply();
    void refusals_data();
    void refusals();
    void deleteRemovesTheTickedRowsWhateverTheSort();
    void failedSaveIsShownAndRolledBack();
    void exportHasTheTitle();
    void twoClerksNumberTheSameDate();

private:
    TfrmOAI030& w() { return *m_w; }
    TRealGrid* grid() { return m_w->rgdOA020MS; }
    // First row with the item, and with the given sequence when seq is not negative; -1 if none.
    int rowOf(const QString& item, int seq = -1);
    void typeCell(const QString& field, int row, const QString& text);
    // Tab 1 lists open request lines as new quotation rows, whereas F3 lists the stored
    // quotations.
    void listItems()
    {
        w().pgcSearch->setCurrentIndex(1);
        w().btnItemSearch->click();
    }

    // The form is reset first in cleanup; the client goes last.
    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOAI030> m_w;
    QString m_today;
    QStringList m_items;
};

void TestOAI030::init()
{
    m_client = std::make_unique<DemoClient>("P1001", QString(), "10.1.2.4");
    withoutDemoRequests();
    m_messages = std::make_unique<RecordingMessages>();
    // Any popup is cancelled unless a test installs another handler, so an unexpected lookup
    // cannot wait for input.
    popups() = [](TfrmPopupWnd& popup) { popup.Cancel(); };
    m_w = showActive<TfrmOAI030>(QSize(1280, 800));
    QVERIFY(m_w);
    // Seeded rows use the form's own system date, so they fall on the date the form works with.
    m_today = w().GetSystemDate();
    m_items = items(5);
}

void TestOAI030::cleanup()
{
    // Reverse of init: the form goes before the popup handler is cleared and before the client it
    // was built under.
    m_w.reset();
    m_messages.reset();
    popups() = nullptr;
    m_client.reset();
}

int TestOAI030::rowOf(const QString& item, int seq)
{
    for (int r = 0; r < grid()->RowCount(); ++r)
        if (grid()->Cells("ITEM_CODE", r) == item && (seq < 0 || grid()->Cells("ESTI_SEQ", r).toInt() == seq))
            return r;
    return -1;
}

void TestOAI030::typeCell(const QString& field, int row, const QString& text)
{
    // Focus, row and column must be set before asking for the editor, so the editor opens on the
    // intended cell.
    grid()->setFocus();
    grid()->setRow(row);
    grid()->setCol(grid()->ColumnIndex(field));
    QLineEdit* editor = cellEditor(grid());
    QVERIFY2(editor, "the current cell shows its editor");
    // Selecting all before inserting replaces the old cell text; Post commits it to the grid row.
    editor->selectAll();
    editor->insert(text);
    grid()->Post();
}

// Open unpriced lines give one row per item whatever the approval (ordered
// and priced lines do not count); the ticked rows are stored with gaps in
// their sequence; applying prices the open lines of the item, skips a row
// without vendor and stamps the applied row.
void TestOAI030::listSaveAndApply()
{
    const QString x = m_items[0], y = m_items[1], z = m_items[2], v = m_items[3];
    request(m_today, 1, {{x, 2, 100}, {y, 1, 50}, {v, 1, 70, "N", 65}});
    request(m_today, 2, {{x, 3, 150}, {x, 9, 90, "Y"}, {z, 4, 20}}, "2");
    // The first in-use vendor by code; its name is what gets typed.
    const QString vendor = scalar("SELECT C_CODE FROM VA050MS WHERE USE_YN = 'Y' ORDER BY C_CODE").toString();
    const QString vendorName = scalar("SELECT C_NAME FROM VA050MS WHERE C_CODE = :C", {{"C", vendor}}).toString();
    QVERIFY(!vendor.isEmpty());

    listItems();
    QCOMPARE(m_messages->infos, QStringList());
    QCOMPARE(grid()->RowCount(), 3);
    QCOMPARE(grid()->FooterText(0), QString("3"));
    const int rx = rowOf(x);
    QCOMPARE(grid()->Number("QTY", rx), 5.0);
    QCOMPARE(grid()->Number("MIN_AMT", rx), 100.0);
    QCOMPARE(grid()->Number("MAX_AMT", rx), 150.0);
    QCOMPARE(grid()->Cells("ESTI_DATE", rx), m_today);

    // F4 comes before the edits, the key order the save path is used with here.
    QTest::keyClick(&w(), Qt::Key_F4);
    // The vendor typed by name is found by its lookup.
    popups() = [](TfrmPopupWnd& popup) {
        popup.SetCurrentRow(0);
        popup.Pick();
    };
    typeCell("FIXE_C_NAME", rx, vendorName);
    QTRY_COMPARE(grid()->Cells("FIXE_C_CODE", rx), vendor);
    typeCell("FIXE_COST", rx, "120");
    const int rz = rowOf(z);
    // y stays unticked, so its row is not stored and the stored sequences skip its row index.
    grid()->setChecked(0, rx, true);
    grid()->setChecked(0, rz, true);
    QTest::keyClick(&w(), Qt::Key_F2);
    QCOMPARE(m_messages->errors, QStringList());
    QCOMPARE(w().StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(stored(), (QStringList{QString("%1/%2/%3/5/100/150/%4/120/").arg(m_today).arg(rx).arg(x, vendor),
                                    QString("%1/%2/%3/4/20/20//0/").arg(m_today).arg(rz).arg(z)}));
    QVERIFY(rx == 0 || rz == 0); // sequences count from 0 over every listed row

    // The apply button sits on search tab 2.
    w().pgcSearch->setCurrentIndex(2);
    // The queued true answers the confirmation question.
    m_messages->answers = {true};
    w().btnApply->click();
    QCOMPARE(m_messages->questions, QStringList{"구매의뢰 품목에 확정단가를 적용 하시겠습니까?"});
    // z has no vendor, so it counts as excluded and x as applied.
    QCOMPARE(m_messages->infos, QStringList{"정상적으로 처리 되었습니다.\n적용: 1건, 제외: 1건 (거래처 또는 확정단가 없음)"});
    const QString applied = x + ":" + vendor + ":120";
    // Both open x lines, from requests 1 and 2, take vendor and cost 120. The ordered x line, y, z
    // and v's earlier price are left as they were.
    QCOMPARE(requestLines(), (QStringList{applied, y + "::0", v + ":OLD:65", applied, x + "::0", z + "::0"}));
    // Only the applied row gets today as its applied date.
    QCOMPARE(stored(), (QStringList{QString("%1/%2/%3/5/100/150/%4/120/%1").arg(m_today).arg(rx).arg(x, vendor),
                                    QString("%1/%2/%3/4/20/20//0/").arg(m_today).arg(rz).arg(z)}));
    QCOMPARE(grid()->Cells("APPL_DATE", rx), m_today);
    QCOMPARE(grid()->Cells("APPL_DATE", rz), QString());
}

void TestOAI030::refusals_data()
{
    // Each case names the action, whether row 0 is ticked, and the single info message expected.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("message");
    QTest::newRow("save nothing ticked") << "save" << false << "저장할 자료를 선택하세요.";
    QTest::newRow("delete nothing ticked") << "delete" << false << "삭제할 자료를 선택하세요.";
    QTest::newRow("apply nothing ticked") << "apply" << false << "적용할 자료를 선택하세요.";
    QTest::newRow("apply unsaved row") << "apply" << true << "저장되지 않은 견적 자료입니다. 저장한 후 단가를 적용하세요.";
    // Loads the stored quotation and changes its cost in the grid without saving.
    QTest::newRow("apply changed row") << "apply changed" << true
                                       << "저장되지 않은 견적 자료입니다. 저장한 후 단가를 적용하세요.";
    QTest::newRow("list without base date") << "list" << false << "견적 기준일은 반드시 입력하세요";
}

// Each refusal says why and changes nothing.
void TestOAI030::refusals()
{
    QFETCH(QString, action);
    QFETCH(bool, tick);
    QFETCH(QString, message);
    // One open request line and one stored quotation; both tables are snapshotted to prove the
    // refusal wrote nothing.
    request(m_today, 1, {{m_items[0], 2, 100}});
    quotation(m_today, 0, m_items[1], "V1", 10);
    const QStringList lines = requestLines();
    const QStringList rows = stored();
    // "apply changed" and "delete" work on the stored quotation. The other actions list request
    // items, so "apply unsaved row" ticks a row never stored.
    if (action == "apply changed") {
        QTest::keyClick(&w(), Qt::Key_F3);
        grid()->setCells("FIXE_COST", 0, "11");
    } else if (action != "delete") {
        listItems();
    } else {
        QTest::keyClick(&w(), Qt::Key_F3);
    }
    // With tick false, row 0 is left unticked for the "nothing ticked" cases.
    grid()->setChecked(0, 0, tick);
    if (action == "save") {
        QTest::keyClick(&w(), Qt::Key_F4);
        QTest::keyClick(&w(), Qt::Key_F2);
    } else if (action == "delete") {
        QTest::keyClick(&w(), Qt::Key_F9);
    } else if (action == "list") {
        // Clearing the base date before listing triggers the required-date refusal.
        w().medESTI_DATE->clear();
        listItems();
    } else {
        w().btnApply->click();
    }
    // Exactly one info message and no confirmation question: the refusal happens before anything
    // is asked.
    QCOMPARE(m_messages->infos, QStringList{message});
    QCOMPARE(m_messages->questions, QStringList());
    QCOMPARE(requestLines(), lines);
    QCOMPARE(stored(), rows);
}

// Ticks on rows that are not the first of their date, with the grid sorted
// by another column: exactly the ticked rows go.
void TestOAI030::deleteRemovesTheTickedRowsWhateverTheSort()
{
    // Yesterday in the same ISO form as m_today.
    const QString d1 = QDate::fromString(m_today, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    quotation(d1, 0, m_items[0]);
    quotation(d1, 1, m_items[1]);
    quotation(d1, 2, m_items[2]);
    quotation(m_today, 0, m_items[3]);
    // Starting the search yesterday lists both days' quotations.
    w().medESTI_DATE_S->setText(d1);
    QTest::keyClick(&w(), Qt::Key_F3);
    QCOMPARE(grid()->RowCount(), 4);
    // Sorting by item code descending makes the grid order differ from the stored sequence order.
    grid()->Sort(grid()->ColumnIndex("ITEM_CODE"), Qt::DescendingOrder);
    grid()->setChecked(0, rowOf(m_items[1]), true);
    grid()->setChecked(0, rowOf(m_items[3]), true);
    m_messages->answers = {true};
    QTest::keyClick(&w(), Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"조회된 자료를 삭제하시겠습니까?"});
    // Only sequences 0 and 2 of yesterday remain.
    QCOMPARE(stored(), (QStringList{QString("%1/0/%2/1/0/0//0/").arg(d1, m_items[0]),
                                    QString("%1/2/%2/1/0/0//0/").arg(d1, m_items[2])}));
    QCOMPARE(grid()->RowCount(), 2);
    QVERIFY(rowOf(m_items[0]) >= 0 && rowOf(m_items[2]) >= 0);

    // The search filters by item code prefix; rows come unticked.
    w().edtITEM_CODE->setText(m_items[2]);
    // Searching with the full code of m_items[2] leaves one row, which is listed unticked.
    QTest::keyClick(&w(), Qt::Key_F3);
    QCOMPARE(grid()->RowCount(), 1);
    QVERIFY(!grid()->Checked(0, 0));
}

// A row deleted meanwhile by someone else: the error is shown, the other
// row's change is rolled back, and the screen stays editing what was typed.
void TestOAI030::failedSaveIsShownAndRolledBack()
{
    // Two stored quotations; F3 lists them and F5 puts the form into edit state.
    quotation(m_today, 0, m_items[0], "V1", 10);
    quotation(m_today, 1, m_items[1], "V1", 20);
    QTest::keyClick(&w(), Qt::Key_F3);
    QTest::keyClick(&w(), Qt::Key_F5);
    QCOMPARE(w().EditState, int(TfrmOAI030::esEdit));
    typeCell("FIXE_COST", rowOf(m_items[0]), "15");
    grid()->setChecked(0, 0, true);
    grid()->setChecked(0, 1, true);
    // Sequence 1 is removed directly in the database, so saving its ticked row finds nothing to
    // update.
    db::dbsDB().exec("DELETE FROM OA020MS WHERE ESTI_SEQ = 1");
    QTest::keyClick(&w(), Qt::Key_F2);
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY2(m_messages->errors[0].contains("견적 자료가 없습니다"), qPrintable(m_messages->errors[0]));
    // The item's cost is still 10: the 15 saved for the other row was rolled back with the
    // failure.
    QCOMPARE(stored(), QStringList{QString("%1/0/%2/1/0/0/V1/10/").arg(m_today, m_items[0])});
    QCOMPARE(w().EditState, int(TfrmOAI030::esEdit));
    // The typed 15 stays in the grid, so the edit can be retried.
    QCOMPARE(grid()->Number("FIXE_COST", rowOf(m_items[0])), 15.0);
}

void TestOAI030::exportHasTheTitle()
{
    quotation(m_today, 0, m_items[0], "V1", 10);
    QTest::keyClick(&w(), Qt::Key_F3);
    // After a search, Excel export is offered and preview is hidden.
    QVERIFY(w().bbtExcel->isVisible() && !w().bbtPreview->isVisible());
    QTemporaryDir dir;
    // The queued path answers the save dialog; the file is then read back with ".xls" added.
    m_messages->savePaths = {dir.filePath("quotes")};
    // The queued false declines the question asked after the export.
    m_messages->defaultAnswer = false; // do not open it
    w().bbtExcel->click();
    QFile file(dir.filePath("quotes.xls"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray sheet = file.readAll();
    QBuffer buffer;
    // The title and the first item name are searched as TBiffWriter encodes them, not as plain
    // text.
    TBiffWriter encoder(buffer);
    QVERIFY(sheet.contains(encoder.Encode("견적서 관리 - 견적품목리스트")));
    QVERIFY(sheet.contains(encoder.Encode(grid()->Cells("ITEM_NAME", 0))));
}

// Two clerks saving quotations of the same date take turns for its
// sequence numbers: the second reads what the first wrote.
void TestOAI030::twoClerksNumberTheSameDate()
{
    // The test needs the database's row lock on the date, so it is skipped on SQLite.
    if (db::dbsDB().dialect().isSQLite())
        QSKIP("SQLite queues write transactions; the numbering lock is PostgreSQL's");
    const QString date = "2026-05-04";
    const auto quotation = [&](db::Database& db, int seq, const QString& item) {
        requests::insertQuotation(db, {{"ESTI_DATE", date}, {"ESTI_SEQ", seq}, {"ITEM_CODE", item}, {"QTY", 1}});
    };
    // saveAtOnce runs the lambda once for each clerk, numbered from 1, on its own database
    // connection. Each clerk reads the next sequence for the date and inserts a quotation for its
    // own item.
    const ClerkTurns turns = saveAtOnce(m_client->database(), [&](db::Database& db, int clerk) {
        const int seq = requests::nextQuotationSeq(db, date);
        quotation(db, seq, m_items.at(clerk - 1));
        return seq;
    });
    // B waits for A's lock on the date.
    QVERIFY(turns.secondWaited);
    QCOMPARE(turns.failure, QString());
    // The second clerk reads after the first one's insert, so it gets the next number, never the
    // same one.
    QCOMPARE(turns.second, turns.first + 1);
}

QTEST_MAIN(TestOAI030)
#include "tst_oai030.moc"
