/*
 * Drives report screens end to end against the demo client's database and checks each result
 * against direct SQL counts and sums. Two declared reports are built as TReportScreen subclasses:
 * an item list with a receipts detail, and a warehouse search with a code lookup. The test slots
 * search, export, print and preview through the shown widgets. init gives each test a fresh item
 * screen and message recorder, and cleanup drops queued modal answers and preview windows before
 * the screen goes. Helpers read back what a prepared report printed by element name, parse the
 * exported worksheet's records, and act as a user at the save dialog; that user's findings are
 * checked along with whether the database is still locked and written by this client.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/reports/ReportBands.h"
#include "framework/reports/ZZP010.h"
#include "framework/screens/ReportScreen.h"
#include "framework/support/ClassFilter.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/PrintDialog.h"
#include "toolkit/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

#include <iconv.h>

using namespace testsupport;

namespace {

// ---- The report under test: the item master by class and name, with the
// receipts of the current item under it. Its statements would live in the
// item table module; here they stand beside the declaration.

void openItems(TClientDataSet& cds, db::Database& db, const QVariantHash& v)
{
    // PrefixCondition adds its DIVIDE_CODE binding to params only when a class is chosen; an empty
    // class yields an empty string and leaves params as they are (classFilterCascade checks both),
    // so params must exist before the condition is built.
    QVariantHash params{{"ITEM_NAME", v.value("ITEM_NAME")}};
    const QString sql = "SELECT A.ITEM_CODE, A.ITEM_NAME, A.DIVIDE_CODE, A.COST_AMT FROM OX010MS A WHERE "
        + PrefixMatch("A.ITEM_NAME")
        + itemclass::PrefixCondition("A.DIVIDE_CODE", v.value("DIVIDE_CODE").toString(), params)
        + " ORDER BY A.DIVIDE_CODE, A.ITEM_CODE";
    OpenDataSet(cds, db, sql, params);
}

// The detail loader selects the receipts whose ITEM_CODE is the one in v, oldest first;
// detailFollowsTheListRow checks that these follow the list's current row.
void openReceipts(TClientDataSet& cds, db::Database& db, const QVariantHash& v)
{
    OpenDataSet(cds, db,
                "SELECT INSP_DATE, C_CODE, COST_AMT FROM OC010DT WHERE ITEM_CODE = :ITEM_CODE "
                "ORDER BY INSP_DATE, INSP_NO, INSP_SEQ",
                {{"ITEM_CODE", v.value("ITEM_CODE")}});
}

// Declares the item report: a name search plus the class filter, a list with counted and summed
// footers, the receipts detail, and a print layout grouped by DIVIDE_CODE with a COST_AMT sum.
decl::Report itemReport()
{
    decl::Report r;
    r.formName = "frmTSS010";
    r.caption = "품목 현황";
    r.search = {decl::Text("edtITEM_NAME_S", "품 목 명", "ITEM_NAME", 130)};
    r.classFilter = true;
    // Column order matters to the tests: footer 0 is the row count and footer 3 the COST_AMT sum,
    // as searchByClassAndName reads them.
    r.list = {"rdgOX010MS", "cdsOX010MS",
              {TDBGridColumn("ITEM_CODE", "품목코드", 80).footerCount(),
               {"ITEM_NAME", "품  목  명", 200},
               {"DIVIDE_CODE", "유형", 60},
               TDBGridColumn("COST_AMT", "단  가", 90).format("#,##0.##").footerSum()},
              openItems};
    r.detail = {"rdgOC010DT", "cdsOC010DT",
                {TDBGridColumn("INSP_DATE", "입고일자", 84).footerCount(),
                 {"C_CODE", "거래처", 70},
                 TDBGridColumn("COST_AMT", "입고단가", 90).format("#,##0.##")},
                openReceipts};
    r.exportTitle = "품목 리스트";
    decl::Layout print;
    print.formName = "frmTSP010";
    print.title = "품 목 현 황";
    // DIVIDE_TEXT comes from the screen's search values as the bracketed class texts, so with only
    // the major class chosen this prints e.g. "◆품목유형 : [major] [전체] [전체]".
    print.condition = [](const QVariantHash& v) { return "◆품목유형 : " + v.value("DIVIDE_TEXT").toString(); };
    print.columns = {decl::RowNumberCol("No", 30), decl::PrintCol("ITEM_CODE", "품목코드", 70),
                     decl::PrintCol("ITEM_NAME", "품  목  명", 220),
                     decl::PrintCol("COST_AMT", "단  가", 90, "#,##0.##").sum()};
    // Grouping makes a subtotal per run of equal DIVIDE_CODE values; because openItems orders by
    // DIVIDE_CODE first, each class forms one run, and printAndPreviewKeys expects as many
    // subtotals as distinct classes.
    print.groupField = "DIVIDE_CODE";
    print.shaded = true;
    print.signOff = {"담 당", "팀 장"};
    r.print = print;
    return r;
}

// The screen adds nothing to TReportScreen but its declaration; init shows a fresh one for every
// test.
class TfrmTSS010 : public TReportScreen {
public:
    TfrmTSS010() : TReportScreen(itemReport()) {}
};

// A search by a warehouse code with its lookup.
decl::Report warehouseReport()
{
    decl::Report r;
    r.formName = "frmTSS020";
    r.caption = "창고 현황";
    // Leaving the code field looks the code up and fills edtSTRG_NAME_S, whose text then appears
    // in the search values as STRG_NAME.
    r.search = {decl::Code("edtSTRG_CODE_S", "입고창고", "STRG_CODE", 50)
                    .lookup(reference::warehouse, "pbtnSTRG_CODE_S")
                    .name("edtSTRG_NAME_S", "STRG_NAME", 120)};
    r.list = {"rdgOX060MS", "cdsOX060MS", {TDBGridColumn("STRG_CODE", "창고코드", 60).footerCount()},
              [](TClientDataSet& cds, db::Database& db, const QVariantHash& v) {
                  // A prefix match: a code that begins other codes lists them too, which is why
                  // searchCodeLooksUpOnLeaving picks a code that begins no other.
                  OpenDataSet(cds, db, "SELECT STRG_CODE FROM OX060MS WHERE " + PrefixMatch("STRG_CODE"),
                              {{"STRG_CODE", v.value("STRG_CODE")}});
              }};
    return r;
}

class TfrmTSS020 : public TReportScreen {
public:
    TfrmTSS020() : TReportScreen(warehouseReport()) {}
};

// Selects by item data, not by the shown text; a missing code fails the test and leaves the box
// unchanged, though the calling test goes on.
void choose(QComboBox* box, const QString& code)
{
    const int at = box->findData(code);
    QVERIFY2(at >= 0, qPrintable(code));
    box->setCurrentIndex(at);
}

// Every text a named element printed, page after page (its frame and
// background left aside).
QStringList printed(const TPreparedReport& rpt, const QString& name)
{
    // Collected in page order, and only text primitives count, so a shade rectangle under the same
    // name adds no entry.
    QStringList out;
    for (const TReportPage& page : rpt.pages)
        for (const TReportPrimitive* p : page.FindAll(name))
            if (p->kind == TReportPrimitive::Text)
                out << p->text;
    return out;
}

// The text cells of a worksheet as "row,col text" (numbers as "row,col =n").
QStringList sheetCells(const QString& path)
{
    QFile f(path);
    // A missing file gives a single "<missing>" entry, so the comparisons fail with a readable
    // list.
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing>"};
    const QByteArray b = f.readAll();
    auto u16 = [&](int pos) { return qFromLittleEndian<quint16>(b.constData() + pos); };
    QStringList out;
    // Each record is a 2-byte type and a 2-byte length at `at`, followed by that many data bytes;
    // the first two words of the data are row and column. The loop stops once fewer than 4 bytes
    // remain.
    for (int at = 0; at + 4 <= b.size(); at += 4 + u16(at + 2)) {
        const int data = at + 4;
        const QString cell = QString("%1,%2 ").arg(u16(data)).arg(u16(data + 2));
        // Text records hold their length at data+6 and CP949 bytes from data+8; the output buffer
        // is three bytes per input byte plus one, and it starts zeroed, so fromUtf8 stops at the
        // converted end.
        if (u16(at) == 0x0204) {
            QByteArray in = b.mid(data + 8, u16(data + 6));
            QByteArray text(in.size() * 3 + 1, '\0');
            iconv_t cd = iconv_open("UTF-8", "CP949");
            char* inPtr = in.data();
            char* outPtr = text.data();
            size_t inLeft = size_t(in.size()), outLeft = size_t(text.size());
            iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            iconv_close(cd);
            out << cell + QString::fromUtf8(text.constData());
        } else if (u16(at) == 0x0203) {
            out << cell + "=" + QString::number(qFromLittleEndian<double>(b.constData() + data + 6), 'g', 15);
        }
    }
    return out;
}

// Formats as the grid footers do, so expected sums compare as text with what the screen shows.
QString money(double v, const QString& format = "#,##0.##")
{
    return TRealDBGrid::formatValue(v, format);
}

// What the user saw of the database's folder in the client's save dialog.
struct FolderView {
    QStringList listed;    // the folder's listing
    QStringList completed; // what the file name field offered for "<folder>/"
    QString refusal;       // the answer to the database file's own name
};

// The user at the save dialog: has it show every file of the database's
// folder and looks, types the folder and "/" into the file name field and
// looks at what it offers, answers the database file's name (refused), then
// saves as `pdf`.
ModalAction browseDatabaseFolder(const QString& database, const QString& pdf, FolderView* seen)
{
    // Acts only on a QFileDialog; any other modal is left alone.
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // Any early return below rejects the still-open dialog so its modal loop ends, and the
        // empty FolderView fields then make checkFolderView fail with what was missing.
        auto closed = qScopeGuard([&] {
            if (dialog->isVisible()) // something not seen: the checks tell what
                dialog->reject();
        });
        const QString folder = QFileInfo(database).absolutePath();
        dialog->setNameFilter("모든 파일 (*)"); // as the user widens it to see everything
        dialog->setDirectory(folder);
        // The list and the name field are found by their object names inside the dialog.
        auto* view = dialog->findChild<QListView*>("listView");
        auto listing = [&] {
            QStringList names;
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                names << view->model()->index(r, 0, view->rootIndex()).data().toString();
            return names;
        };
        // notes.txt is the marker file each calling test creates beside the database; the wait
        // gives the model up to 10 s to list it.
        if (!QTest::qWaitFor([&] { return listing().contains("notes.txt"); }, 10000))
            return;
        QTest::qWait(300); // shown for a while, as the user looks at it
        seen->listed = listing();

        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setFocus();
        name->clear();
        // Typing the folder followed by "/" makes the completer offer that folder's entries.
        typeKeys(name, folder + "/");
        QCompleter* completer = name->completer();
        if (!QTest::qWaitFor([&] { return completer->completionCount() > 0; }, 10000))
            return;
        QTest::qWait(300);
        for (int r = 0; r < completer->completionModel()->rowCount(); ++r)
            seen->completed << completer->completionModel()->index(r, 0).data().toString();
        completer->popup()->hide();

        // The refusal is a box over the dialog, read and closed as it shows.
        QTimer refusal;
        refusal.setInterval(20);
        QObject::connect(&refusal, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen->refusal = box->text();
                box->accept();
            }
        });
        refusal.start();
        // The database name comes first and is refused, which leaves the dialog open; the PDF name
        // then completes the save.
        for (const QString& answer : {database, pdf}) {
            name->setText(answer);
            QTest::keyClick(name, Qt::Key_Return);
        }
    };
}

// The folder shown, the database's files never; the database refused.
void checkFolderView(const FolderView& seen, const QString& database)
{
    QVERIFY2(seen.listed.contains("notes.txt"), qPrintable(seen.listed.join(", ")));
    QVERIFY2(seen.completed.contains("notes.txt"), qPrintable(seen.completed.join(", ")));
    const QString name = QFileInfo(database).fileName();
    // The database file and the SQLite -wal and -shm files beside it must appear in neither the
    // listing nor the completions.
    for (const QString& own : {name, name + "-wal", name + "-shm"}) {
        QVERIFY2(!seen.listed.contains(own), qPrintable(own));
        QVERIFY2(!seen.completed.contains(own), qPrintable(own));
    }
    QVERIFY2(seen.refusal.startsWith("데이터베이스 파일에는 저장할 수 없습니다."), qPrintable(seen.refusal));
}

// The client still holds the database as its own: the locks are its, as
// another program sees them, and after another program has read the
// database and ended, a save of the client is what others read.
void databaseStillTheClients(const QString& database)
{
    // Another process must see the locks held by this process, so the dialog left the database's
    // locks alone.
    QCOMPARE(lockHoldersInAnotherProcess(database), heldByThisProcess());
    const QString read = "SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = '10201002'";
    const QString name = scalar(read).toString();
    QCOMPARE(readInAnotherProcess(database, read), name);
    // Each rename runs in its own committed transaction, so another process reading right after
    // sees the new name.
    auto rename = [](const QString& to) {
        db::TransactionGuard tx(db::dbsDB());
        db::Query(db::dbsDB(), "UPDATE OX010MS SET ITEM_NAME = :N WHERE ITEM_CODE = '10201002'").bind("N", to).exec();
        tx.commit();
    };
    rename(name + " (대용량)");
    QCOMPARE(readInAnotherProcess(database, read), name + " (대용량)");
    // Restores the original name so later tests find the data unchanged, then has another process
    // run an integrity check.
    rename(name);
    QCOMPARE(readInAnotherProcess(database, "PRAGMA integrity_check"), QString("ok"));
}

} // namespace

// Qt Test runs init and cleanup around each slot; the demo client spans the whole run.
class TestReportScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensForSearchAndPrintOnly();
    void searchByClassAndName();
    void classFilterCascade();
    void detailFollowsTheListRow();
    void excelWritesTheList();
    void layoutTotals_data();
    void layoutTotals();
    void emptyLayoutPrintsHeadersAndZero();
    void printAndPreviewKeys();
    void printToFileKeepsTheDatabaseLocks();
    void previewPdfSaveKeepsTheDatabaseLocks();
    void filesBrowsedInOnePlaceOnly();
    void searchCodeLooksUpOnLeaving();

private:
    // Created once in initTestCase, before any screen, and destroyed last in cleanupTestCase.
    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmTSS010> m_w;
};

void TestReportScreen::initTestCase()
{
    m_client = std::make_unique<DemoClient>();
}

void TestReportScreen::cleanupTestCase()
{
    m_client.reset();
}

void TestReportScreen::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    // A fresh item screen for each test; tests that need a different screen reset this one first.
    m_w = showActive<TfrmTSS010>(QSize(1100, 700));
    QVERIFY(m_w);
}

void TestReportScreen::cleanup()
{
    // Unused modal answers are dropped so they cannot answer a later test's dialogs. Preview
    // windows are deleted here, and the preview tests take the last TReportPreviewWindow they find
    // among the top-level widgets.
    forgetModalAnswers();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TReportPreviewWindow*>(w))
            delete w;
    m_w.reset();
    m_messages.reset();
}

void TestReportScreen::opensForSearchAndPrintOnly()
{
    TfrmTSS010& w = *m_w;
    QCOMPARE(w.windowTitle(), QString("품목 현황"));
    for (const char* hidden : {"bbtAdd", "bbtEdit", "bbtDelete", "bbtSave", "bbtCancel", "panInput", "panMaster"})
        QVERIFY2(w.findChild<QWidget*>(hidden)->isHidden(), hidden);
    for (QPushButton* shown : {w.bbtExcel, w.bbtPrint, w.bbtPreview, w.bbtSearch})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
    QVERIFY(!w.bbtPrint->isEnabled() && !w.bbtPreview->isEnabled()); // nothing listed yet
    QCOMPARE(w.findChild<QLabel*>("lblITEM_NAME_S")->text(), QString("품 목 명"));
    QCOMPARE(w.findChild<QLabel*>("lblComboBox1")->text(), QString("유형 [대]"));
    QVERIFY(w.findChild<QLineEdit*>("edtITEM_NAME_S"));

    // F4 and F2 belong to entry screens: nothing happens.
    QTest::keyClick(&w, Qt::Key_F4);
    // F4 leaves EditState at browse, the state named by TfrmZOI010::esBrowse.
    QCOMPARE(w.EditState, int(TfrmZOI010::esBrowse));
    QVERIFY(m_messages->errors.isEmpty());
}

void TestReportScreen::searchByClassAndName()
{
    TfrmTSS010& w = *m_w;
    QComboBox* major = w.findChild<QComboBox*>("ComboBox1");
    QComboBox* middle = w.findChild<QComboBox*>("ComboBox2");
    choose(major, "L");
    choose(middle, "LL1");
    // The prefix is the first letter of the class's smallest name, so the search finds at least
    // one row.
    const QString first = scalar("SELECT MIN(ITEM_NAME) FROM OX010MS WHERE DIVIDE_CODE LIKE 'LL1%'").toString();
    const QString prefix = first.left(1);
    w.findChild<QLineEdit*>("edtITEM_NAME_S")->setText(prefix);
    QTest::keyClick(&w, Qt::Key_F3);

    // The same class and name conditions the screen builds, run directly for the expected count
    // and sum.
    const QString where = "WHERE DIVIDE_CODE LIKE 'LL1%' AND ITEM_NAME LIKE :P || '%'";
    const int count = scalar("SELECT COUNT(*) FROM OX010MS " + where, {{"P", prefix}}).toInt();
    const double sum = scalar("SELECT SUM(COST_AMT) FROM OX010MS " + where, {{"P", prefix}}).toDouble();
    QVERIFY(count > 0);
    QCOMPARE(w.RecordCount, count);
    TClientDataSet* cds = w.ListData();
    for (int r = 0; r < cds->RecordCount(); ++r) {
        QVERIFY(cds->ValueAt(r, "DIVIDE_CODE").toString().startsWith("LL1"));
        QVERIFY(cds->ValueAt(r, "ITEM_NAME").toString().startsWith(prefix));
    }
    QCOMPARE(w.ListGrid()->footerText(0), QString::number(count));
    // Footer 3 is the COST_AMT sum, formatted as the grid formats it.
    QCOMPARE(w.ListGrid()->footerText(3), money(sum));
    QVERIFY(w.bbtPrint->isEnabled() && w.bbtPreview->isEnabled());
    QCOMPARE(w.findChild<QLabel*>("panRecordCnt")->text(), "RecordCount : " + QString::number(count));

    // "전체" on the major class and an empty name: every item.
    choose(major, "");
    w.findChild<QLineEdit*>("edtITEM_NAME_S")->clear();
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, scalar("SELECT COUNT(*) FROM OX010MS").toInt());
}

void TestReportScreen::classFilterCascade()
{
    TClassFilter* f = m_w->ClassFilter();
    const int majors = scalar("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_LEVEL = 1").toInt();
    // The major combo holds "전체" and one entry for each level-1 class.
    QCOMPARE(f->ComboBox1->count(), 1 + majors);
    QCOMPARE(f->ComboBox1->itemText(0), QString("전체"));
    QCOMPARE(f->ComboBox1->itemText(1), QString("1 : 소모품"));
    QCOMPARE(f->chosenClass(), QString());

    QSignalSpy changed(f, &TClassFilter::changed);
    choose(f->ComboBox1, "L");
    QCOMPARE(f->chosenClass(), QString("L"));
    choose(f->ComboBox2, "LL1");
    QCOMPARE(f->ComboBox3->itemText(1).left(8), QString("LL101 : "));
    choose(f->ComboBox3, "LL101");
    QCOMPARE(f->chosenClass(), QString("LL101"));
    // One change signal for each of the three choices.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(m_w->SearchValues().value("DIVIDE_TEXT").toString(),
             "[" + f->ComboBox1->currentText() + "] [" + f->ComboBox2->currentText() + "] ["
                 + f->ComboBox3->currentText() + "]");

    // Another major resets both lower levels; the major alone is chosen.
    choose(f->ComboBox1, "1");
    QCOMPARE(f->ComboBox2->currentText(), QString("전체"));
    QCOMPARE(f->ComboBox3->count(), 1);
    QCOMPARE(f->chosenClass(), QString("1"));
    f->reset();
    QCOMPARE(f->chosenClass(), QString());
    QCOMPARE(f->ComboBox2->count(), 1);

    // The condition binds the class; none without a class.
    QVariantHash params;
    QCOMPARE(itemclass::PrefixCondition("A.DIVIDE_CODE", "", params), QString());
    QVERIFY(params.isEmpty());
    // A class containing a quote and a percent sign reaches the SQL only as the bound DIVIDE_CODE
    // parameter; the text holds just the parameter name.
    QCOMPARE(itemclass::PrefixCondition("A.DIVIDE_CODE", "L'%", params),
             QString(" AND A.DIVIDE_CODE LIKE :DIVIDE_CODE || '%'"));
    QCOMPARE(params.value("DIVIDE_CODE").toString(), QString("L'%"));
}

void TestReportScreen::detailFollowsTheListRow()
{
    TfrmTSS010& w = *m_w;
    // The item with the most receipts (ties broken by code), so its detail is not empty whenever
    // OC010DT has rows.
    const QString item = scalar("SELECT ITEM_CODE FROM OC010DT GROUP BY ITEM_CODE ORDER BY COUNT(*) DESC, ITEM_CODE")
                             .toString();
    QVERIFY(!item.isEmpty());
    QTest::keyClick(&w, Qt::Key_F3);
    // Moving the list's current row to the item is what the detail's count is then checked
    // against.
    QVERIFY(w.ListData()->Locate("ITEM_CODE", item));
    const int receipts = scalar("SELECT COUNT(*) FROM OC010DT WHERE ITEM_CODE = :I", {{"I", item}}).toInt();
    QCOMPARE(w.DetailData()->RecordCount(), receipts);
    QCOMPARE(w.DetailGrid()->footerText(0), QString::number(receipts));

    // Another row of the list, another item's receipts.
    const int other = w.ListData()->RecNo() == 1 ? 2 : 1;
    w.ListData()->SetRecNo(other);
    const QString otherItem = w.ListData()->AsString("ITEM_CODE");
    QCOMPARE(w.DetailData()->RecordCount(),
             scalar("SELECT COUNT(*) FROM OC010DT WHERE ITEM_CODE = :I", {{"I", otherItem}}).toInt());

    // A search finding nothing leaves no receipts behind.
    w.findChild<QLineEdit*>("edtITEM_NAME_S")->setText("없는 품목명");
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, 0);
    QCOMPARE(w.DetailData()->RecordCount(), 0);
}

void TestReportScreen::excelWritesTheList()
{
    TfrmTSS010& w = *m_w;
    choose(w.ClassFilter()->ComboBox1, "L");
    choose(w.ClassFilter()->ComboBox2, "LL1");
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(w.RecordCount > 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("TSS010.xls");
    // Queued answers for the recorder: the save path it returns, and "no" to opening the file
    // afterwards.
    m_messages->savePaths << path;
    m_messages->answers << false; // do not open it
    QTest::mouseClick(w.bbtExcel, Qt::LeftButton);

    QCOMPARE(m_messages->proposedNames, QStringList{"TSS010"});
    const QStringList cells = sheetCells(path);
    TClientDataSet* cds = w.ListData();
    const int last = cds->RecordCount() - 1;
    // The caption and exportTitle go in row 0, headers in row 2, data from row 3.
    QCOMPARE(cells.mid(0, 5), (QStringList{"0,0 품목 현황 - 품목 리스트", "2,0 품목코드", "2,1 품  목  명", "2,2 유형",
                                           "2,3 단  가"}));
    // Five heading cells plus four cells for each listed row.
    QCOMPARE(cells.size(), 5 + 4 * cds->RecordCount());
    QCOMPARE(cells.at(5), "3,0 " + cds->ValueAt(0, "ITEM_CODE").toString());
    QCOMPARE(cells.last(),
             QString("%1,3 =%2").arg(3 + last).arg(QString::number(cds->ValueAt(last, "COST_AMT").toDouble(), 'g', 15)));
}

void TestReportScreen::layoutTotals_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QStringList>("subtotals");
    QTest::addColumn<QString>("total");

    // Binary floating point sums 1000.15 + 0.05 + 0.3 to 1000.4999...:
    // the exact counters print 1,001.
    QTest::newRow("exact sum") << QStringList{"A", "A", "A"} << QList<double>{1000.15, 0.05, 0.3}
                               << QStringList{"1,001"} << QString("1,001");
    // Runs A,A then B then A give three groups: 1000.5 + 2000.5 = 3,001, then 7, then -1, for a
    // total of 3,007.
    QTest::newRow("group runs") << QStringList{"A", "A", "B", "A"} << QList<double>{1000.5, 2000.5, 7, -1}
                                << QStringList{"3,001", "7", "-1"} << QString("3,007");
    // Zero amounts load as nulls, so the subtotals and total must print "0" from nothing.
    QTest::newRow("empty amounts") << QStringList{"A", "B"} << QList<double>{0, 0} << QStringList{"0", "0"}
                                   << QString("0");
}

void TestReportScreen::layoutTotals()
{
    QFETCH(QStringList, groups);
    QFETCH(QList<double>, amounts);
    QFETCH(QStringList, subtotals);
    QFETCH(QString, total);

    TClientDataSet rows;
    QList<QVector<QVariant>> data;
    for (int i = 0; i < groups.size(); ++i)
        data.append({groups.at(i), QString("품목 %1").arg(i + 1), amounts.at(i) == 0 ? QVariant() : amounts.at(i)});
    rows.Load({"GRP", "ITEM_NAME", "AMT"}, data);

    decl::Layout layout;
    layout.formName = "frmTSP020";
    layout.landscape = true;
    layout.title = "집 계 표";
    layout.columns = {decl::RowNumberCol("No", 30), decl::PrintCol("ITEM_NAME", "품  목  명", 200),
                      decl::PrintCol("AMT", "금    액", 90, "#,##0").sum()};
    layout.groupField = "GRP";
    layout.shaded = true;
    auto rpt = MakeLayout(layout, rows);
    auto prepared = rpt->Prepare(rows, "◆조건");

    QCOMPARE(prepared->pageLayout.orientation(), QPageLayout::Landscape);
    // One detail name for each loaded row.
    QCOMPARE(printed(*prepared, "qrdITEM_NAME").size(), groups.size());
    QCOMPARE(printed(*prepared, "qrdNo").first(), QString("1"));
    QCOMPARE(printed(*prepared, "qrgAMT"), subtotals);
    // One group footer label for each subtotal, that is, for each run of equal GRP values.
    QCOMPARE(printed(*prepared, "qrlGroupFooter").size(), subtotals.size());
    QCOMPARE(printed(*prepared, "qrtAMT"), QStringList{total});
    QCOMPARE(printed(*prepared, "qrlSummary"), QStringList{"[ 합      계 ]"});
    QCOMPARE(printed(*prepared, "qrlTitle"), QStringList{"집 계 표"});
    QCOMPARE(printed(*prepared, "qrlProgramID"), QStringList{"TSP020"});
    // Shaded rows first, then every other one: the shade is drawn before
    // the odd rows' texts.
    const TReportPage& page = prepared->pages.first();
    int shades = 0;
    for (const TReportPrimitive& p : page.items)
        shades += p.kind == TReportPrimitive::Rect && p.brush.color() == QColor(0xE0, 0xE0, 0xE0);
    // Every other row is shaded from the first: 3 rows give 2 shades, 4 rows give 2, 2 rows give
    // 1.
    QCOMPARE(shades, (int(groups.size()) + 1) / 2);
}

void TestReportScreen::emptyLayoutPrintsHeadersAndZero()
{
    TClientDataSet rows;
    rows.Load({"ITEM_NAME", "AMT"}, {});
    decl::Layout layout;
    layout.formName = "frmTSP030";
    layout.title = "빈 목 록";
    layout.columns = {decl::PrintCol("ITEM_NAME", "품  목  명", 200), decl::PrintCol("AMT", "금    액", 90, "#,##0").sum()};
    layout.signOff = {"담 당", "팀 장", "본 부 장"};
    // Prepared with an empty condition text.
    auto prepared = MakeLayout(layout, rows)->Prepare(rows, {});
    // No rows still make one page, with its headers, sign-off and a zero total.
    QCOMPARE(prepared->PageCount(), 1);
    QCOMPARE(printed(*prepared, "qrhITEM_NAME"), QStringList{"품  목  명"});
    QVERIFY(printed(*prepared, "qrdITEM_NAME").isEmpty());
    QCOMPARE(printed(*prepared, "qrtAMT"), QStringList{"0"});
    QVERIFY(prepared->pages.first().Texts().contains("본 부 장"));
}

void TestReportScreen::printAndPreviewKeys()
{
    TfrmTSS010& w = *m_w;
    // Nothing listed: the keys do nothing.
    QTest::keyClick(&w, Qt::Key_F11);
    // F11 with nothing listed prepares no report.
    QVERIFY(!w.LastReport());

    choose(w.ClassFilter()->ComboBox1, "L");
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(w.RecordCount > 0);
    const double sum = scalar("SELECT SUM(COST_AMT) FROM OX010MS WHERE DIVIDE_CODE LIKE 'L%'").toDouble();
    const int classes = scalar("SELECT COUNT(DISTINCT DIVIDE_CODE) FROM OX010MS WHERE DIVIDE_CODE LIKE 'L%'").toInt();

    // F11: the print dialog over the laid-out pages; cancelled here.
    QString dialogClass;
    // Records which dialog class appeared and cancels it with Escape.
    answerModals({[&](QWidget* modal) {
        dialogClass = modal->metaObject()->className();
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    }});
    QTest::keyClick(&w, Qt::Key_F11);
    QTRY_VERIFY(!dialogClass.isEmpty());
    // Either Qt's print dialog or the client's own one whose class name contains PrintDialog.
    QVERIFY2(qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) || dialogClass.contains("PrintDialog"),
             qPrintable(dialogClass));
    // The report stays prepared even though printing was cancelled.
    auto printedReport = w.LastReport();
    QVERIFY(printedReport);
    QCOMPARE(printed(*printedReport, "qrdITEM_NAME").size(), w.RecordCount);
    QCOMPARE(printed(*printedReport, "qrgCOST_AMT").size(), classes);
    QCOMPARE(printed(*printedReport, "qrtCOST_AMT"), QStringList{money(sum)});
    QCOMPARE(printed(*printedReport, "qrlCondition").first(),
             "◆품목유형 : [" + w.ClassFilter()->ComboBox1->currentText() + "] [전체] [전체]");
    QVERIFY(m_messages->errors.isEmpty());

    // Shift+F11: the preview window shows the same pages, anew.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w));
    QTest::keyClick(&w, Qt::Key_F11, Qt::ShiftModifier);
    TReportPreviewWindow* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TReportPreviewWindow*>(top))
            preview = p;
    QVERIFY(preview);
    // The preview prepares its own report rather than reusing the printed one.
    QVERIFY(w.LastReport() != printedReport);
    QCOMPARE(preview->Preview()->Report(), w.LastReport());
    QCOMPARE(printed(*w.LastReport(), "qrtCOST_AMT"), QStringList{money(sum)});
    QVERIFY2(preview->windowTitle().contains("TSP010  품 목 현 황"), qPrintable(preview->windowTitle()));
}

// The print dialog of the client has no output file field of its own (Qt's
// completes from the home folder, here the database's, reading the files it
// lists, and opens the file typed): "Print to File (PDF)" goes through the
// client's PDF save, which shows the database's folder without its files.
void TestReportScreen::printToFileKeepsTheDatabaseLocks()
{
    if (usingPostgres())
        QSKIP("a server database has no files beside the client");
    TfrmTSS010& w = *m_w;
    const QString database = db::dbsDB().databaseName();
    const QString folder = QFileInfo(database).absolutePath();
    QVERIFY(QFile(folder + "/notes.txt").open(QIODevice::WriteOnly));
    QTemporaryDir out;
    const QString pdf = out.filePath("items.pdf");
    // HOME points at the database's folder for this test, so Qt's home-folder completion would
    // show its files; the guard restores HOME.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder));
    auto homeBack = qScopeGuard([&] { qputenv("HOME", home); });
    choose(w.ClassFilter()->ComboBox1, "L");
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(w.RecordCount > 0);

    QString outputField = "not seen";
    int fileModels = -1;
    FolderView seen;
    answerModals({[&](QWidget* modal) {
                      auto* dialog = qobject_cast<TPrintDialog*>(modal);
                      if (!dialog)
                          return;
                      // The last printer entry is chosen; the second answer expects the save
                      // dialog to follow.
                      dialog->Printers()->setCurrentIndex(dialog->Printers()->count() - 1);
                      dialog->findChild<QRadioButton*>("printRange")->setChecked(true);
                      dialog->findChild<QSpinBox*>("from")->setValue(1);
                      dialog->findChild<QSpinBox*>("to")->setValue(1);
                      QTest::qWait(300); // what a file model needs to list the home folder
                      auto* field = dialog->findChild<QLineEdit*>("filename");
                      outputField = QString("%1 %2 %3").arg(field->isVisible()).arg(field->isEnabled()).arg(
                          field->completer() != nullptr);
                      fileModels = int(dialog->findChildren<QFileSystemModel*>().size());
                      // Only the dialog's direct button box, not one nested deeper.
                      auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
                      buttons->button(QDialogButtonBox::Ok)->click();
                  },
                  browseDatabaseFolder(database, pdf, &seen)});
    QTest::keyClick(&w, Qt::Key_F11);
    // Both answers, the print dialog and the save dialog, were used.
    QCOMPARE(pendingModalAnswers(), 0);
    QCOMPARE(outputField, QString("0 0 0")); // hidden, disabled, completing nothing
    QCOMPARE(fileModels, 0);
    checkFolderView(seen, database);
    QVERIFY(QFile::exists(pdf));
    // More than one page, so the 1 to 1 range shows in the PDF.
    QVERIFY(w.LastReport()->PageCount() > 1);
    const QString text = pdfText(pdf);
    // pdfText returns null when the text cannot be read; otherwise each page ends in a form feed.
    if (!text.isNull()) // the range chosen: page 1 only
        QCOMPARE(text.count(QChar('\f')), 1);
    databaseStillTheClients(database);
}

void TestReportScreen::previewPdfSaveKeepsTheDatabaseLocks()
{
    if (usingPostgres())
        QSKIP("a server database has no files beside the client");
    TfrmTSS010& w = *m_w;
    const QString database = db::dbsDB().databaseName();
    // The marker file browseDatabaseFolder waits to see listed.
    QVERIFY(QFile(QFileInfo(database).absolutePath() + "/notes.txt").open(QIODevice::WriteOnly));
    QTemporaryDir out;
    const QString pdf = out.filePath("items.pdf");
    choose(w.ClassFilter()->ComboBox1, "L");
    QTest::keyClick(&w, Qt::Key_F3);
    QTest::keyClick(&w, Qt::Key_F11, Qt::ShiftModifier);
    TReportPreviewWindow* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TReportPreviewWindow*>(top))
            preview = p;
    QVERIFY(preview);

    FolderView seen;
    answerModals({browseDatabaseFolder(database, pdf, &seen)});
    // The preview's PDF button opens the save dialog answered above.
    preview->Preview()->findChild<QToolButton*>("btnSavePdf")->click();
    QCOMPARE(pendingModalAnswers(), 0);
    checkFolderView(seen, database);
    QVERIFY(QFile::exists(pdf));
    databaseStillTheClients(database);
}

// Qt's file dialogs, file models, icon providers, MIME sniffing and print
// dialog read the files they list, or open the file typed: the client uses
// them in toolkit/FileDialog and toolkit/PrintDialog only, which keep them
// off the database's files.
void TestReportScreen::filesBrowsedInOnePlaceOnly()
{
    // The only sources allowed to name the browsing classes.
    const QStringList own = {"toolkit/FileDialog.h", "toolkit/FileDialog.cpp", "toolkit/PrintDialog.h",
                             "toolkit/PrintDialog.cpp"};
    // Word boundaries keep longer identifiers from matching; only the first match in each file is
    // reported.
    static const QRegularExpression browsing(
        "\\b(QFileDialog|QFileSystemModel|QAbstractFileIconProvider|QFileIconProvider|QMimeDatabase|QPrintDialog|"
        "QPageSetupDialog)\\b");
    const QDir src(PURCHASING_SOURCE_DIR);
    QStringList found;
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = src.relativeFilePath(it.next());
        QFile f(it.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QRegularExpressionMatch m = browsing.match(text);
        if (m.hasMatch() && !own.contains(file))
            found << file + ": " + m.captured(1);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
}

void TestReportScreen::searchCodeLooksUpOnLeaving()
{
    // A warehouse of the lookup whose code begins no other code.
    const QString pick = "SELECT A.%1 FROM OX060MS A WHERE A.BUSI_GUBUN IN (SELECT DETAIL FROM ZX010MS "
                         "WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y') AND NOT EXISTS (SELECT 1 FROM "
                         "OX060MS B WHERE B.STRG_CODE <> A.STRG_CODE AND B.STRG_CODE LIKE A.STRG_CODE || '%') "
                         "ORDER BY A.STRG_CODE LIMIT 1";
    // The same query gives the code here and the name at the check below.
    const QString strg = scalar(pick.arg("STRG_CODE")).toString();
    QVERIFY(!strg.isEmpty());
    // The item screen is dropped before the warehouse screen is shown.
    m_w.reset();
    auto w = showActive<TfrmTSS020>();
    QVERIFY(w);
    auto* code = w->findChild<QLineEdit*>("edtSTRG_CODE_S");
    auto* name = w->findChild<QLineEdit*>("edtSTRG_NAME_S");

    // Typed and left: the lookup finds the one warehouse and names it.
    code->setFocus();
    typeKeys(code, strg);
    // Return leaves the field, which starts the lookup.
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(name->text(), scalar(pick.arg("STRG_NAME")).toString());
    QCOMPARE(w->SearchValues().value("STRG_NAME").toString(), name->text());
    QTest::keyClick(w.get(), Qt::Key_F3);
    // Exactly one row, since no other code begins with this one.
    QCOMPARE(w->RecordCount, 1);

    // Left empty: code and name are cleared, every warehouse is listed.
    code->setFocus();
    code->clear();
    // Leaving the field empty clears the name as well.
    QTest::keyClick(code, Qt::Key_Return);
    QVERIFY(name->text().isEmpty());
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(w->RecordCount, scalar("SELECT COUNT(*) FROM OX060MS").toInt());
    QVERIFY(m_messages->errors.isEmpty());
}

QTEST_MAIN(TestReportScreen)
#include "tst_reportscreen.moc"
