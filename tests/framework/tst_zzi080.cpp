/*
 * Drives a generic grid screen (TfrmZZI080) with Qt Test against a small table, checking search,
 * editing, insert and delete, save, error handling, sorting, block copy and cancel. TfrmTST080
 * sets up four columns and a query over TST080MS, and overrides the per-row saver to record each
 * parameter hash and write the table directly, unless viaProcedure hands rows to the base saver.
 * Before each test, init() reseeds three rows and builds a fresh window with a fresh message
 * recorder, so every test starts from the same state. The tests press the screen's F-keys and type
 * through the real cell editors, so the screen's own key and posting logic runs. Small helpers
 * read grid columns and database values back to compare with what was sent.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/screens/ZZI080.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;

namespace {

// Column indexes in the order the constructor adds them; the hidden RowID column is appended after
// them at index 4.
enum { CODE, NAME, REMARK, QTY };

// A generic grid over one table. Its row saver writes the table itself and
// records what it was given, as the screens' procedures do.
class TfrmTST080 : public TfrmZZI080 {
public:
    TfrmTST080()
        : TfrmZZI080(QStringLiteral("frmTST080"))
    {
        // The second argument is the field name; the log grid turns these into ACODE, ANAME,
        // AREMARK and AQTY, which are the keys ExecuteRow receives.
        rgrGrid->AddColumn("코드", "CODE", 60);
        rgrGrid->AddColumn("품 목 명", "NAME", 180);
        // Read-only: searchFillsGridAndLog expects it drawn grey, and the Ctrl block copy skips
        // it.
        rgrGrid->AddColumn("비  고", "REMARK", 140).setReadOnly(true);
        // The display format groups thousands and rounds, so 1250.5 shows as "1,251" while the
        // cell text stays "1250.5".
        rgrGrid->AddColumn("수  량", "QTY", 90).setDisplayFormat("#,##0");
        // Footer total of QTY: 1250.5 + 1000 + 1500 = 3750.5, shown as "3,751".
        SetFooterSum(QTY);
        // COALESCE turns a null CODE into '', so LIKE '%' matches every row; with "Z" the pattern
        // 'Z%' matches none of the seeded codes.
        qryQuery.SQL = "SELECT CODE, NAME, REMARK, QTY FROM TST080MS "
                       "WHERE CODE LIKE COALESCE(:CODE, '') || '%' ORDER BY CODE";
        // A null string, so the first search is unfiltered.
        qryQuery.Params["CODE"] = QString();
        // Used only by the base saver, reached when viaProcedure is true; the test database has no
        // such procedure.
        prcProc = "PR_TST080MS_SAVE";
    }

    // One hash per row the screen asked to save, in the order sent; tests clear it between saves
    // when they count again.
    QList<QVariantHash> calls;
    // When true, rows go to the base class saver instead of the direct SQL below.
    bool viaProcedure = false;

protected:
    // Runs once per pending row during a save. Status "3" deletes by CODE, "2" inserts, and
    // anything else updates by CODE. The insert leaves REMARK null and the update leaves REMARK as
    // stored.
    void ExecuteRow(const QVariantHash& in) override
    {
        if (viaProcedure) {
            TfrmZZI080::ExecuteRow(in);
            return;
        }
        // Recorded before the statement runs, so a row whose statement fails still counts, as
        // failingRowRollsBackAndKeepsChanges expects.
        calls << in;
        const QString status = in.value("AEDITSTATUS").toString();
        const char* sql = status == "3"   ? "DELETE FROM TST080MS WHERE CODE = :ACODE"
                        : status == "2" ? "INSERT INTO TST080MS (CODE, NAME, QTY, U_EMP_NO) "
                                          "VALUES (:ACODE, :ANAME, :AQTY, :AU_EMP_NO)"
                                        : "UPDATE TST080MS SET NAME = :ANAME, QTY = :AQTY, U_EMP_NO = :AU_EMP_NO "
                                          "WHERE CODE = :ACODE";
        // Named values come from the hash; a failing statement, such as the duplicate key in
        // failingRowRollsBackAndKeepsChanges, is what the screen reports and rolls back.
        db::Query(db::dbsDB(), sql).bindAll(in).exec();
    }
};

QString dbText(const QString& sql)
{
    // Reads through the screen's own connection, so it sees what a save committed.
    return db::scalar(db::dbsDB(), sql).toString();
}

int rowsIn(const QString& table)
{
    // The table text is pasted into the SQL, so a caller may append a WHERE clause, as
    // ctrlArrowsCopyBlock does.
    return db::scalar(db::dbsDB(), "SELECT COUNT(*) FROM " + table).toInt();
}

QStringList column(TRealGrid* grid, int col)
{
    // Stored cell texts of one column, top to bottom, not the formatted display.
    QStringList out;
    for (int r = 0; r < grid->RowCount(); ++r)
        out << grid->Cells(col, r);
    return out;
}

// Where the keyboard is: the open in-cell editor, else the grid's view.
QWidget* keyTarget(TRealGrid* grid)
{
    QWidget* f = QApplication::focusWidget();
    // A focused widget that belongs to another grid, or to no grid, falls back to this grid's
    // view.
    return f && TRealGrid::fromWidget(f) == grid ? f : grid->view();
}

// A key of the grid with Ctrl held down (QTest would release Ctrl with it).
void sendCtrlKey(TRealGrid* grid, QEvent::Type type, Qt::Key key)
{
    // Only the release of Ctrl itself has no modifier, as a real keyboard reports it; every other
    // press and release keeps Ctrl down, so the block survives between keys.
    QKeyEvent event(type, key, type == QEvent::KeyRelease && key == Qt::Key_Control ? Qt::NoModifier
                                                                                     : Qt::ControlModifier);
    // sendEvent delivers at once, so the block state can be checked right after.
    QApplication::sendEvent(keyTarget(grid), &event);
}

void clickTitle(TRealGrid* grid, int col)
{
    QHeaderView* header = grid->view()->horizontalHeader();
    // The middle of the section, 5 pixels above the header's bottom edge; sectionViewportPosition
    // allows for horizontal scrolling.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// QtTest runs init before and cleanup after every private slot, and initTestCase and
// cleanupTestCase once around them all.
class TestZZI080 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void searchFillsGridAndLog();
    void saveWithoutChange();
    void deletingLoadedRowsSendsDeletes();
    void editingTwiceSendsLatestValues();
    void insertedRowIsSentAsInsert();
    void insertedThenDeletedSendsNothing();
    void emptyNewRowDisappears_data();
    void emptyNewRowDisappears();
    void arrowKeysMoveBetweenCells();
    void failingRowRollsBackAndKeepsChanges();
    void lockWaitAndOverflowSayWhatToDo();
    void procedureIsCalledByName();
    void saveJoinsRunningTransaction();
    void titleClicksSortAscendingFirst();
    void ctrlArrowsCopyBlock();
    void cancelClearsEverything();
    void editFieldHelpers();
    void screenPicture();

private:
    // Types into a cell as the user does: the current cell's editor takes the text.
    void type(int col, int row, const QString& text);
    // Leaves the current row for another, which posts it.
    void leaveTo(int row) { m_w->rgrGrid->setRow(row); }
    // F3, F8 and F2 go through the window's key handling rather than button clicks.
    void search() { QTest::keyClick(m_w.get(), Qt::Key_F3); }
    // Cancel; the focus then moves into the search panel.
    void cancel()
    {
        QTest::keyClick(m_w.get(), Qt::Key_F8);
        // Lets pending events run so the focus move is complete before the test goes on.
        QCoreApplication::processEvents();
    }
    void save() { QTest::keyClick(m_w.get(), Qt::Key_F2); }

    // Lives from initTestCase to cleanupTestCase, so it outlives every window.
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<RecordingMessages> m_messages;
    // Built in init and destroyed in cleanup before m_messages.
    std::unique_ptr<TfrmTST080> m_w;
};

void TestZZI080::initTestCase()
{
    // Session globals the screen copies into AU_EMP_NO and AU_IP of every row it sends;
    // deletingLoadedRowsSendsDeletes checks both.
    gEmpNo = "20240117";
    gLocalIP = "10.1.2.3";
    m_t = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
    // QTY NUMERIC(12,1) allows 11 integer digits, which the overflow case in
    // lockWaitAndOverflowSayWhatToDo exceeds under Postgres.
    m_t->db().exec("CREATE TABLE TST080MS (CODE VARCHAR(5) NOT NULL PRIMARY KEY, NAME VARCHAR(30), "
                   "QTY NUMERIC(12,1), REMARK VARCHAR(20), U_EMP_NO VARCHAR(10))");
    // The screen's connection opens the same database after the table exists, with the schema
    // check skipped.
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password(), db::Database::SchemaCheck::Skip);
}

void TestZZI080::cleanupTestCase()
{
    db::dbsDB().close();
    m_t.reset();
}

void TestZZI080::init()
{
    // Earlier tests commit changes, so every test reseeds the same three rows.
    db::dbsDB().exec("DELETE FROM TST080MS");
    const struct {
        const char* code;
        const char* name;
        const char* qty;
        const char* remark;
    } rows[] = {{"A01", "쌀 (20kg)", "1250.5", "경기미"}, {"A02", "참기름", "1000", ""}, {"B01", "고춧가루", "1500", "국내산"}};
    for (const auto& r : rows)
        db::Query(db::dbsDB(), "INSERT INTO TST080MS (CODE, NAME, QTY, REMARK) VALUES (:C, :N, :Q, :R)")
            .bind("C", r.code)
            .bind("N", QString::fromUtf8(r.name))
            .bind("Q", r.qty)
            .bind("R", QString::fromUtf8(r.remark))
            .exec();
    // Fresh per test, so error and question lists count only this test's messages.
    m_messages = std::make_unique<RecordingMessages>();
    m_w = std::make_unique<TfrmTST080>();
    m_w->show();
    m_w->activateWindow();
    // The F-key clicks and focus checks need this window active.
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
}

void TestZZI080::cleanup()
{
    m_w.reset();
    m_messages.reset();
}

void TestZZI080::type(int col, int row, const QString& text)
{
    TRealGrid* grid = m_w->rgrGrid;
    // Moving the current cell posts the row being left, as leaveTo does, and opens the editor on
    // the new cell.
    grid->setRow(row);
    grid->setCol(col);
    QTableView* view = grid->view();
    // A failing QVERIFY2 here returns only from type; the test is already marked failed.
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    QVERIFY2(editor, "the current cell shows its editor");
    editor->selectAll();
    // Empty text is typed as Backspace over the selection, so the editor sees a real key edit.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        editor->insert(text);
}

void TestZZI080::searchFillsGridAndLog()
{
    TfrmTST080& w = *m_w;
    const QList<QPair<QAbstractButton*, QString>> captions = {
        {w.bbtSearch, "Search(F3)"}, {w.bbtAdd, "New(F4)"},      {w.bbtDelete, "Delete(F9)"},
        {w.bbtSave, "Save(F2)"},     {w.bbtCancel, "Cancel(F8)"}, {w.bbtClose, "Close(F12)"}};
    for (const auto& [button, caption] : captions)
        QCOMPARE(button->text(), caption);
    QVERIFY(w.InSearchMode());
    // Before the first search the grid, New and the navigation buttons are disabled.
    QVERIFY(!w.rgrGrid->view()->isEnabled() && !w.bbtAdd->isEnabled() && !w.sbtFirst->isEnabled());

    // An empty statement is refused before anything is read.
    const QString sql = w.qryQuery.SQL;
    w.qryQuery.SQL.clear();
    search();
    // The empty statement gives exactly one error, and no fields were read.
    QCOMPARE(m_messages->errors, QStringList{"qryQuery의 쿼리문이 없습니다."});
    QVERIFY(w.FieldNames().isEmpty());
    // Cancel returns to search mode before the statement is restored for the real search.
    cancel();
    w.qryQuery.SQL = sql;

    search();
    QVERIFY(!w.InSearchMode());
    QVERIFY(w.rgrGrid->view()->isEnabled() && w.bbtAdd->isEnabled());
    // Field names come from the query result, in SELECT order.
    QCOMPARE(w.FieldNames(), (QStringList{"CODE", "NAME", "REMARK", "QTY"}));
    QCOMPARE(column(w.rgrGrid, CODE), (QStringList{"A01", "A02", "B01"}));
    QCOMPARE(w.rgrGrid->DisplayText(QTY, 0), QString("1,251"));
    // RowID is appended after the four configured columns, hidden, and numbered 1 to 3 in load
    // order; RowCounter holds the last number given.
    QCOMPARE(w.RowIdCol(), 4);
    QCOMPARE(w.rgrGrid->Column(4).Title(), QString("RowID"));
    QVERIFY(!w.rgrGrid->Column(4).Visible());
    QCOMPARE(column(w.rgrGrid, 4), (QStringList{"1", "2", "3"}));
    for (int r = 0; r < 3; ++r)
        QCOMPARE(w.rgrGrid->RowState(r), int(TfrmZZI080::rsLoaded));
    QCOMPARE(w.RowCounter(), 3);
    QStringList logTitles;
    for (int c = 0; c < w.rgrLog->ColumnCount(); ++c)
        logTitles << w.rgrLog->Column(c).Title();
    // The log grid has the A-prefixed field names plus RowID; it holds one row per pending change
    // and is not shown.
    QCOMPARE(logTitles, (QStringList{"ACODE", "ANAME", "AREMARK", "AQTY", "RowID"}));
    QVERIFY(w.rgrLog->isHidden());
    // Read-only columns are grey; editable ones have no colour of their own.
    QCOMPARE(w.rgrGrid->Column(REMARK).Color(), QColor(236, 236, 236));
    QVERIFY(!w.rgrGrid->Column(NAME).Color().isValid());
    QCOMPARE(w.rgrGrid->FooterText(QTY), QString("3,751"));
    QCOMPARE(w.StatusMsg(), QString());
    QVERIFY(!w.Changed());

    // A search that finds nothing says so.
    cancel();
    w.qryQuery.Params["CODE"] = "Z";
    search();
    QCOMPARE(w.rgrGrid->RowCount(), 0);
    QCOMPARE(w.StatusMsg(), QString("조회할 내용이 없습니다."));
    // A second search keeps the five columns; no second RowID column is added.
    QCOMPARE(w.rgrGrid->ColumnCount(), 5); // the columns are set up once
}

void TestZZI080::saveWithoutChange()
{
    search();
    save();
    // With nothing pending the save refuses with one error, asks no question and sends nothing.
    QCOMPARE(m_messages->errors, QStringList{"변경된 데이타가 존재하지 않습니다."});
    QVERIFY(m_messages->questions.isEmpty());
    QVERIFY(m_w->calls.isEmpty());
    // Moving around without typing is no change either.
    m_w->sbtLast->click();
    m_w->sbtFirst->click();
    save();
    QCOMPARE(m_messages->errors.size(), 2);
    QVERIFY(m_w->calls.isEmpty());
}

void TestZZI080::deletingLoadedRowsSendsDeletes()
{
    TfrmTST080& w = *m_w;
    search();
    w.rgrGrid->setRow(1);
    // Scripted answers are used in order; false declines the delete question and the row stays.
    m_messages->answers = {false};
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"현재 자료를 삭제하시겠습니까?"});
    QCOMPARE(w.rgrGrid->RowCount(), 3);
    QVERIFY(!w.Changed());

    // With no answer scripted this time the delete goes ahead and row 1, A02, is removed.
    QTest::keyClick(&w, Qt::Key_F9); // A02
    QCOMPARE(column(w.rgrGrid, CODE), (QStringList{"A01", "B01"}));
    // A row edited and then deleted is one delete, not an update and a delete.
    type(NAME, 0, "바뀐 이름");
    // Leaving row 0 posts the edit of A01 before it is deleted.
    leaveTo(1);
    w.rgrGrid->setRow(0);
    w.bbtDelete->click();
    QCOMPARE(column(w.rgrGrid, CODE), QStringList{"B01"});

    // Cleared so only the save question is seen below.
    m_messages->clear();
    save();
    QCOMPARE(m_messages->questions, QStringList{"저장 하시겠습니까?"});
    QCOMPARE(w.calls.size(), 2);
    // Deletes go out in the order the rows were deleted, A02 first, carrying the loaded values
    // together with the session fields.
    QCOMPARE(w.calls[0].value("AEDITSTATUS").toString(), QString("3"));
    QCOMPARE(w.calls[0].value("ACODE").toString(), QString("A02"));
    QCOMPARE(w.calls[0].value("ANAME").toString(), QString("참기름"));
    QCOMPARE(w.calls[0].value("AU_EMP_NO").toString(), QString("20240117"));
    QCOMPARE(w.calls[0].value("AU_IP").toString(), QString("10.1.2.3"));
    QCOMPARE(w.calls[1].value("AEDITSTATUS").toString(), QString("3"));
    QCOMPARE(w.calls[1].value("ACODE").toString(), QString("A01"));
    // Only B01 remains.
    QCOMPARE(rowsIn("TST080MS"), 1);
    QCOMPARE(w.StatusMsg(), QString("자료를 저장했습니다."));
    QVERIFY(!w.Changed());
    // After a successful save the log is empty and no transaction is left open.
    QCOMPARE(w.rgrLog->RowCount(), 0);
    QVERIFY(!db::dbsDB().inTransaction());
}

void TestZZI080::editingTwiceSendsLatestValues()
{
    TfrmTST080& w = *m_w;
    search();
    // Three edits of A01 across separate postings must reach the save as one update with the
    // latest values.
    type(NAME, 0, "백미");
    leaveTo(2);
    type(QTY, 0, "2,000");
    leaveTo(1);
    type(NAME, 0, "현미");
    // Save posts the row still being edited; No keeps everything pending.
    m_messages->answers = {false};
    save();
    QVERIFY(w.calls.isEmpty());
    QVERIFY(w.Changed());
    QCOMPARE(w.rgrLog->RowCount(), 1);

    save();
    QCOMPARE(w.calls.size(), 1);
    // Status "1" marks an update of a loaded row; AQTY is the typed "2,000" without grouping, and
    // AREMARK is the untouched loaded value.
    QCOMPARE(w.calls[0].value("AEDITSTATUS").toString(), QString("1"));
    QCOMPARE(w.calls[0].value("ACODE").toString(), QString("A01"));
    QCOMPARE(w.calls[0].value("ANAME").toString(), QString("현미"));
    QCOMPARE(w.calls[0].value("AQTY").toString(), QString("2000"));
    QCOMPARE(w.calls[0].value("AREMARK").toString(), QString("경기미"));
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'A01'"), QString("현미"));
    // U_EMP_NO comes from the session global set in initTestCase.
    QCOMPARE(dbText("SELECT U_EMP_NO FROM TST080MS WHERE CODE = 'A01'"), QString("20240117"));

    // After the save the log starts again.
    w.calls.clear();
    // Only B01, edited after the save, is sent; the earlier A01 entry is gone.
    type(NAME, 2, "청양 고춧가루");
    leaveTo(0);
    save();
    QCOMPARE(w.calls.size(), 1);
    QCOMPARE(w.calls[0].value("ACODE").toString(), QString("B01"));
}

void TestZZI080::insertedRowIsSentAsInsert()
{
    TfrmTST080& w = *m_w;
    search();
    // F4 appends an empty row at the end and makes it current; it has no RowID until it is posted.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(w.rgrGrid->RowCount(), 4);
    QCOMPARE(w.rgrGrid->Row(), 3);
    QCOMPARE(w.rgrGrid->RowState(3), int(TfrmZZI080::rsInserted));
    QCOMPARE(w.RowID(3), QString());
    type(CODE, 3, "C01");
    type(NAME, 3, "들기름");
    type(QTY, 3, "12");
    leaveTo(0);
    // Posting gives the new row the next number, 4, and RowCounter follows.
    QCOMPARE(w.RowID(3), QString("4"));
    QCOMPARE(w.RowCounter(), 4);
    QCOMPARE(w.rgrLog->RowCount(), 1);
    type(QTY, 3, "15");
    leaveTo(0);
    // Posting the same new row again updates its log entry instead of adding one.
    QCOMPARE(w.rgrLog->RowCount(), 1);

    save();
    QCOMPARE(w.calls.size(), 1);
    // Status "2" marks the insert, sent with the latest quantity, 15.
    QCOMPARE(w.calls[0].value("AEDITSTATUS").toString(), QString("2"));
    QCOMPARE(w.calls[0].value("ANAME").toString(), QString("들기름"));
    QCOMPARE(w.calls[0].value("AQTY").toString(), QString("15"));
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'C01'"), QString("들기름"));
    // Saved, the row is an ordinary row: its next change is an update.
    QCOMPARE(w.rgrGrid->RowState(3), int(TfrmZZI080::rsLoaded));
    w.calls.clear();
    type(QTY, 3, "16");
    leaveTo(0);
    save();
    QCOMPARE(w.calls.size(), 1);
    // Status "1" marks an update.
    QCOMPARE(w.calls[0].value("AEDITSTATUS").toString(), QString("1"));
    QCOMPARE(db::scalar(db::dbsDB(), "SELECT QTY FROM TST080MS WHERE CODE = 'C01'").toDouble(), 16.0);
}

void TestZZI080::insertedThenDeletedSendsNothing()
{
    TfrmTST080& w = *m_w;
    search();
    w.bbtAdd->click();
    type(CODE, 3, "C01");
    type(NAME, 3, "들기름");
    leaveTo(0);
    QCOMPARE(w.rgrLog->RowCount(), 1);
    w.rgrGrid->setRow(3);
    // Deleting a new row before saving drops its log entry, so nothing is left to send.
    w.bbtDelete->click();
    QCOMPARE(w.rgrGrid->RowCount(), 3);
    QCOMPARE(w.rgrLog->RowCount(), 0);

    save();
    QCOMPARE(m_messages->errors, QStringList{"변경된 데이타가 존재하지 않습니다."});
    QVERIFY(w.calls.isEmpty());
    // The table still has its three seeded rows.
    QCOMPARE(rowsIn("TST080MS"), 3);
}

void TestZZI080::emptyNewRowDisappears_data()
{
    // Each data row lists steps run in order against the row New appends at index 3.
    QTest::addColumn<QStringList>("steps");
    // "add": New; "name X": type X into the new row's name; "leave": go to
    // the first row; "back": return to the new row.
    QTest::newRow("left untouched") << QStringList{"add", "leave"};
    QTest::newRow("typed, cleared, left") << QStringList{"add", "name 들깨", "name ", "leave"};
    QTest::newRow("posted, emptied, left") << QStringList{"add", "name 들깨", "leave", "back", "name ", "leave"};
    QTest::newRow("New twice") << QStringList{"add", "add", "leave"};
}

void TestZZI080::emptyNewRowDisappears()
{
    QFETCH(QStringList, steps);
    TfrmTST080& w = *m_w;
    search();
    for (const QString& step : steps) {
        // For the "name" steps, mid(5) drops "name " and types the rest; "name " alone types an
        // empty text, which becomes a Backspace.
        if (step == "add")
            w.bbtAdd->click();
        else if (step == "leave")
            leaveTo(0);
        else if (step == "back")
            w.rgrGrid->setRow(3);
        else
            type(NAME, 3, step.mid(5));
    }
    // In every case the new row is gone again and nothing is logged or sent.
    QCOMPARE(column(w.rgrGrid, CODE), (QStringList{"A01", "A02", "B01"}));
    QCOMPARE(w.rgrLog->RowCount(), 0);
    save();
    QCOMPARE(m_messages->errors, QStringList{"변경된 데이타가 존재하지 않습니다."});
    QVERIFY(w.calls.isEmpty());
}

void TestZZI080::arrowKeysMoveBetweenCells()
{
    TfrmTST080& w = *m_w;
    search();
    // Focus in the grid so the key clicks reach its editor.
    w.rgrGrid->setFocus();
    // Left and Right belong to the editor's text until its edge.
    w.rgrGrid->setRow(0);
    w.rgrGrid->setCol(NAME);
    auto* editor = qobject_cast<QLineEdit*>(keyTarget(w.rgrGrid));
    QVERIFY(editor);
    // With the cursor at 1, the first Left moves to 0 inside the text; the second, at the edge,
    // moves to CODE.
    editor->setCursorPosition(1);
    QTest::keyClick(editor, Qt::Key_Left);
    QCOMPARE(w.rgrGrid->Col(), int(NAME));
    QTest::keyClick(editor, Qt::Key_Left);
    QCOMPARE(w.rgrGrid->Col(), int(CODE));
    QTest::keyClick(keyTarget(w.rgrGrid), Qt::Key_Down);
    QCOMPARE(w.rgrGrid->Row(), 1);

    // Down on the last row starts a new row.
    w.rgrGrid->setRow(2);
    w.rgrGrid->setCol(NAME);
    // Set so the check below shows that Down clears it.
    w.SetStatusMsg("이전 메시지");
    QTest::keyClick(keyTarget(w.rgrGrid), Qt::Key_Down);
    QCOMPARE(w.StatusMsg(), QString()); // Down clears the message
    QCOMPARE(w.rgrGrid->RowCount(), 4);
    QCOMPARE(w.rgrGrid->Row(), 3);
    QCOMPARE(w.rgrGrid->RowState(3), int(TfrmZZI080::rsInserted));
    // Up from an empty new row removes it and returns to row 2.
    QTest::keyClick(keyTarget(w.rgrGrid), Qt::Key_Down); // not below an empty new row
    QCOMPARE(w.rgrGrid->RowCount(), 4);
    QTest::keyClick(keyTarget(w.rgrGrid), Qt::Key_Up);
    QCOMPARE(w.rgrGrid->RowCount(), 3);
    QCOMPARE(w.rgrGrid->Row(), 2);
    // Typed into, the new row stays and the next Down starts another.
    QTest::keyClick(keyTarget(w.rgrGrid), Qt::Key_Down);
    type(CODE, 3, "C01");
    // Down posts the typed row, giving it RowID 4 and a log entry, then starts row 4.
    QTest::keyClick(keyTarget(w.rgrGrid), Qt::Key_Down);
    QCOMPARE(w.rgrGrid->RowCount(), 5);
    QCOMPARE(w.RowID(3), QString("4"));
    QCOMPARE(w.rgrLog->RowCount(), 1);
}

void TestZZI080::failingRowRollsBackAndKeepsChanges()
{
    TfrmTST080& w = *m_w;
    search();
    type(NAME, 0, "백미");
    leaveTo(1);
    w.bbtAdd->click();
    // A02 already exists, so the insert breaks the primary key.
    type(CODE, 3, "A02"); // exists: the insert fails
    type(NAME, 3, "중복 품목");
    leaveTo(0);
    save();
    // Both rows were sent, yet below A01 keeps its loaded name: the whole save was rolled back.
    QCOMPARE(w.calls.size(), 2);
    QCOMPARE(m_messages->errors.size(), 1);
    // A fixed prefix followed by the driver's text; only that some text follows is checked.
    QVERIFY2(m_messages->errors[0].startsWith("자료를 저장하지 못했습니다.\r\r에러내용:\r")
                 && m_messages->errors[0].size() > QString("자료를 저장하지 못했습니다.\r\r에러내용:\r").size(),
             qPrintable(m_messages->errors[0]));
    QVERIFY(!db::dbsDB().inTransaction());
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'A01'"), QString("쌀 (20kg)"));
    QCOMPARE(rowsIn("TST080MS"), 3);
    // Everything the user typed is still there and still pending.
    QCOMPARE(w.rgrGrid->Cells(NAME, 0), QString("백미"));
    QCOMPARE(w.rgrGrid->Cells(NAME, 3), QString("중복 품목"));
    QVERIFY(w.Changed());
    // Both pending entries are kept for the next save.
    QCOMPARE(w.rgrLog->RowCount(), 2);
    QVERIFY(!w.StatusMsg().contains("저장했습니다"));

    // Corrected, the next save sends both again.
    w.calls.clear();
    // Correcting the code and posting updates the new row's log entry; both rows are sent again
    // and now commit.
    type(CODE, 3, "C01");
    leaveTo(0);
    save();
    // Still the one error from the first save.
    QCOMPARE(m_messages->errors.size(), 1);
    QCOMPARE(w.calls.size(), 2);
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'A01'"), QString("백미"));
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'C01'"), QString("중복 품목"));
    QCOMPARE(w.StatusMsg(), QString("자료를 저장했습니다."));
}

// A row another user holds ends the save after the lock timeout, and a
// figure too large for its column is refused, each with a message that
// says what to do instead of the driver's text; nothing is written and
// what the user typed stays.
void TestZZI080::lockWaitAndOverflowSayWhatToDo()
{
    TfrmTST080& w = *m_w;
    search();
    type(NAME, 0, "백미");
    leaveTo(1);
    {
        // A second connection holds an open transaction until the end of the scope; under Postgres
        // it also locks A01 with FOR UPDATE.
        auto holder = m_t->openAnother("holder");
        db::TransactionGuard hold(*holder);
        if (usingPostgres())
            holder->exec("SELECT NAME FROM TST080MS WHERE CODE = 'A01' FOR UPDATE");
        // A short lock timeout so the save gives up quickly; the default is restored after the
        // scope, for later tests.
        db::dbsDB().setLockTimeout(300);
        save();
    }
    db::dbsDB().setLockTimeout(db::Database::kDefaultLockTimeoutMs);
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY2(m_messages->errors[0].endsWith("다른 사용자가 같은 자료를 처리하고 있어 기다리다가 중단했습니다. "
                                            "저장된 내용은 없습니다.\r잠시 후 다시 시도하십시오."),
             qPrintable(m_messages->errors[0]));
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'A01'"), QString("쌀 (20kg)"));
    QCOMPARE(w.rgrGrid->Cells(NAME, 0), QString("백미"));
    QVERIFY(w.Changed());

    if (!usingPostgres())
        return; // SQLite keeps any figure
    // 14 integer digits are more than NUMERIC(12,1) allows.
    type(QTY, 0, "12345678901234");
    leaveTo(1);
    save();
    QCOMPARE(m_messages->errors.size(), 2);
    QVERIFY2(m_messages->errors[1].endsWith("입력한 값이 너무 커서 저장할 수 없습니다. 저장된 내용은 없습니다.\r"
                                            "수량과 금액을 확인하고 다시 입력하십시오."),
             qPrintable(m_messages->errors[1]));
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'A01'"), QString("쌀 (20kg)"));
}

void TestZZI080::procedureIsCalledByName()
{
    TfrmTST080& w = *m_w;
    // Rows go to the base saver, which calls prcProc by name; the database has no such procedure,
    // so the error ends with its name and the change stays pending.
    w.viaProcedure = true;
    search();
    type(NAME, 0, "백미");
    leaveTo(1);
    save();
    QCOMPARE(m_messages->errors,
             QStringList{"자료를 저장하지 못했습니다.\r\r에러내용:\r알 수 없는 프로시저입니다: PR_TST080MS_SAVE"});
    QVERIFY(w.Changed());
}

void TestZZI080::saveJoinsRunningTransaction()
{
    TfrmTST080& w = *m_w;
    search();
    type(NAME, 1, "들기름");
    leaveTo(0);
    // A transaction started outside the screen: the save runs inside it and leaves it open.
    QVERIFY(db::dbsDB().startTransaction());
    save();
    QCOMPARE(w.calls.size(), 1);
    QVERIFY(db::dbsDB().inTransaction()); // the owner of the transaction ends it
    // Rolling back undoes the save, so A02 keeps its loaded name.
    db::dbsDB().rollback();
    QCOMPARE(dbText("SELECT NAME FROM TST080MS WHERE CODE = 'A02'"), QString("참기름"));
}

void TestZZI080::titleClicksSortAscendingFirst()
{
    TfrmTST080& w = *m_w;
    search();
    TRealGrid* grid = w.rgrGrid;
    using GridSort::Mark;
    // The first click sorts ascending, the second descending.
    clickTitle(grid, CODE);
    clickTitle(grid, CODE);
    QCOMPARE(grid->SortMark(CODE), Mark::Descending);
    QCOMPARE(column(grid, CODE), (QStringList{"B01", "A02", "A01"}));

    // Clicking QTY starts again at ascending and clears CODE's mark; values sort by number, 1000 <
    // 1250.5 < 1500.
    const QList<QPair<Mark, QStringList>> clicks = {{Mark::Ascending, {"1,000", "1,251", "1,500"}},
                                                   {Mark::Descending, {"1,500", "1,251", "1,000"}},
                                                   {Mark::Ascending, {"1,000", "1,251", "1,500"}}};
    for (const auto& [mark, shown] : clicks) {
        clickTitle(grid, QTY);
        QCOMPARE(grid->SortMark(QTY), mark);
        QCOMPARE(grid->SortMark(CODE), Mark::None);
        QStringList display;
        for (int r = 0; r < grid->RowCount(); ++r)
            display << grid->DisplayText(QTY, r);
        QCOMPARE(display, shown);
    }
    // RowID and state travel with their rows: an edit after the sort is
    // logged for the record that was edited.
    QCOMPARE(column(grid, CODE), (QStringList{"A02", "A01", "B01"}));
    // Sorted by QTY ascending, the rows are A02, A01 and B01, and their RowIDs 2, 1 and 3 moved
    // with them.
    QCOMPARE(column(grid, w.RowIdCol()), (QStringList{"2", "1", "3"}));
    type(NAME, 0, "들기름");
    leaveTo(2);
    save();
    QCOMPARE(w.calls.size(), 1);
    QCOMPARE(w.calls[0].value("ACODE").toString(), QString("A02"));
}

void TestZZI080::ctrlArrowsCopyBlock()
{
    TfrmTST080& w = *m_w;
    search();
    TRealGrid* grid = w.rgrGrid;
    // Every key goes through sendCtrlKey, so Ctrl stays down until released at the end.
    auto ctrlKey = [grid](QEvent::Type type, Qt::Key key) { sendCtrlKey(grid, type, key); };
    grid->setFocus();
    grid->setRow(0);
    grid->setCol(NAME);
    // Ctrl held: Right twice marks NAME..QTY of row 0, then each Down
    // copies the block into the row below (its read-only REMARK excepted).
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right}) {
        ctrlKey(QEvent::KeyPress, key);
        ctrlKey(QEvent::KeyRelease, key);
    }
    // Two Ctrl+Right from NAME on row 0 mark NAME to QTY of that row.
    QCOMPARE(w.Block().anchorRow, 0);
    QCOMPARE(w.Block().firstCol, NAME);
    QCOMPARE(w.Block().lastCol, QTY);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down}) {
        ctrlKey(QEvent::KeyPress, key);
        ctrlKey(QEvent::KeyRelease, key);
    }
    // Two Ctrl+Down reach row 2; rows 1 and 2 each received the block.
    QCOMPARE(w.Block().targetRow, 2);
    QCOMPARE(column(grid, NAME), (QStringList{"쌀 (20kg)", "쌀 (20kg)", "쌀 (20kg)"}));
    // The stored text 1250.5 is copied, not the display "1,251".
    QCOMPARE(column(grid, QTY), (QStringList{"1250.5", "1250.5", "1250.5"}));
    QCOMPARE(column(grid, REMARK), (QStringList{"경기미", "", "국내산"})); // read-only: not copied
    QCOMPARE(column(grid, CODE), (QStringList{"A01", "A02", "B01"}));   // outside the block
    // The block is drawn in the selection colours while it exists.
    const QModelIndex inside = grid->view()->model()->index(1, QTY);
    const QModelIndex outside = grid->view()->model()->index(1, CODE);
    QCOMPARE(inside.data(Qt::BackgroundRole).value<QBrush>().color(), w.palette().color(QPalette::Highlight));
    QVERIFY(outside.data(Qt::BackgroundRole).value<QBrush>().color() != w.palette().color(QPalette::Highlight));
    QVERIFY(w.Changed());
    // Two rows changed, so two log entries.
    QCOMPARE(w.rgrLog->RowCount(), 2);

    // Releasing Ctrl ends the block and its highlight; the copied values stay.
    ctrlKey(QEvent::KeyRelease, Qt::Key_Control);
    QCOMPARE(w.Block().anchorRow, -1);
    QCOMPARE(w.Block().firstCol, -1);
    QVERIFY(!inside.data(Qt::BackgroundRole).isValid());

    save();
    QCOMPARE(w.calls.size(), 2);
    for (const QVariantHash& call : std::as_const(w.calls)) {
        QCOMPARE(call.value("AEDITSTATUS").toString(), QString("1"));
        QCOMPARE(call.value("ANAME").toString(), QString("쌀 (20kg)"));
    }
    // All three rows now carry A01's name.
    QCOMPARE(rowsIn("TST080MS WHERE NAME = '쌀 (20kg)'"), 3);
}

void TestZZI080::cancelClearsEverything()
{
    TfrmTST080& w = *m_w;
    search();
    // Sorted first, to show that cancel also clears the sort mark.
    clickTitle(w.rgrGrid, NAME);
    type(NAME, 0, "백미");
    leaveTo(1);
    cancel();
    QVERIFY(w.InSearchMode());
    QCOMPARE(w.rgrGrid->RowCount(), 0);
    QCOMPARE(w.rgrLog->RowCount(), 0);
    QCOMPARE(w.RowCounter(), 0);
    QVERIFY(!w.Changed());
    QCOMPARE(w.rgrGrid->SortMark(NAME), GridSort::Mark::None);
    search();
    // RowCounter was reset, so numbering starts at 1 again in CODE order.
    QCOMPARE(column(w.rgrGrid, w.RowIdCol()), (QStringList{"1", "2", "3"}));
    QVERIFY(w.calls.isEmpty());
}

void TestZZI080::editFieldHelpers()
{
    TfrmTST080& w = *m_w;
    // edtCODE and its button sbtCODE are added to the search panel ahead of edtNAME; only edtCODE
    // is bound.
    auto* edtCODE = new QLineEdit(w.panSearch);
    edtCODE->setObjectName("edtCODE");
    auto* sbtCODE = new QToolButton(w.panSearch);
    sbtCODE->setObjectName("sbtCODE");
    auto* edtNAME = new QLineEdit(w.panSearch);
    w.searchLayout->insertWidget(0, edtCODE);
    w.searchLayout->insertWidget(1, sbtCODE);
    w.searchLayout->insertWidget(2, edtNAME);
    // Without focus the button is not a focus stop, so Return lands on edtNAME.
    sbtCODE->setFocusPolicy(Qt::NoFocus);
    w.BindEditField(edtCODE);
    int lookups = 0;
    connect(sbtCODE, &QToolButton::clicked, [&lookups] { ++lookups; });
    edtCODE->show();
    sbtCODE->show();
    edtNAME->show();

    edtCODE->setFocus();
    // The bound field gets this background while it has focus and returns to the window's base
    // colour when focus leaves.
    QCOMPARE(edtCODE->palette().color(QPalette::Base), QColor(255, 255, 204));
    QTest::keyClick(edtCODE, Qt::Key_F1);
    // F1 in the bound field clicks sbtCODE once.
    QCOMPARE(lookups, 1);
    QTest::keyClick(edtCODE, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edtNAME);
    QCOMPARE(edtCODE->palette().color(QPalette::Base), w.palette().color(QPalette::Base));
}

// Saves a picture of the screen with rows, a new row and the footer when
// PURCHASING_SCREENSHOTS names a folder.
void TestZZI080::screenPicture()
{
    TfrmTST080& w = *m_w;
    search();
    w.bbtAdd->click();
    type(CODE, 3, "C01");
    type(NAME, 3, "들기름 (1.8L)");
    type(QTY, 3, "24");
    leaveTo(1);
    // 3750.5 + 24 = 3774.5, shown as "3,775"; the new row counts in the footer once posted.
    QCOMPARE(w.rgrGrid->FooterText(QTY), QString("3,775"));
    QVERIFY(savePicture(w, "zzi080.png"));
}

// Creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(TestZZI080)
#include "tst_zzi080.moc"
