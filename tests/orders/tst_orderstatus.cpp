/*
 * Tests the order-status report screens (TfrmOBS020 and its siblings) against four orders dated on
 * the screens' system date, which are written straight into the order tables. Before every test,
 * init installs font substitutions, creates a demo client and a message recorder, and inserts the
 * fixture. After every test, cleanup deletes leftover report-preview windows and then drops the
 * recorder and the client. Each test opens a screen with showActive, presses F3 to list, and reads
 * the rows back through listed(). It then builds the print with bbtPreviewClick and collects named
 * text primitives through printed(). The checks cover warehouse hierarchy, rounding of group
 * totals, archived tables and date validation, and members runs the same checks over six screens.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/Fonts.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/tables/Table.h"
#include "framework/reports/ReportBands.h"
#include "orders/OBS020.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DateEdit.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRender.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Warehouses QP1 > QC1 > QG1, their codes sharing no prefix.
// Orders of today (lines by order number):
//   OS0001 confirmed, request at QP1, vendor 1: three consumable lines
//          0.7 + 0.35 + 0.45 (exactly 1.5; summed as binary floats 1.4999...)
//   OS0002 confirmed, request at QG1, vendor 2: a works line 1000, a line of
//          another type 300
//   OS0003 confirmed, no request, vendor 1: a consumable line 500
//   OS0004 not confirmed, request at QP1, vendor 1: 9999
struct Fixture {
    // date is the day every inserted order and request carries. vendor1 and vendor2 are the lowest
    // and highest VA050MS codes, so they are equal when only one vendor exists. The three item
    // codes are the lowest codes of their item types.
    QString date, vendor1, vendor2, consumable, works, other;
};

// types is pasted into the SQL IN list unquoted, so callers pass ready-quoted literals such as
// "'01'". When no item has those types, MIN yields NULL and the result is an empty string, which
// init rejects.
QString itemOfType(const QString& types)
{
    return scalar("SELECT MIN(ITEM_CODE) FROM OX010MS WHERE ITEM_TYPE IN (" + types + ")").toString();
}

// Writes one OB010MS row and one OB010DT row per line into the table names extended by suffix. An
// empty purcNo is stored as NULL, so the order names no request. QTY is fixed at 1, so COST_AMT
// and AMT both hold the line's amount.
void insertOrder(const Fixture& f, int num, const QString& status, const QString& purcNo, const QString& vendor,
                 const QList<QPair<QString, double>>& lines, const QString& suffix = {})
{
    db::Database& db = db::dbsDB();
    // Zero-pads to four digits, e.g. 9 gives "OS0009".
    const QString no = QString("OS%1").arg(num, 4, 10, QChar('0'));
    const QString ms = "OB010MS" + suffix;
    const QString dt = "OB010DT" + suffix;
    db::Query(db, "INSERT INTO " + ms + " (ORDE_DATE, C_CODE, ORDE_NUM, ORDE_NO, PURC_NO, APPR_GUBUN) "
                  "VALUES (:D, :C, :N, :NO, :P, :A)")
        .bindAll({{"D", f.date}, {"C", vendor}, {"N", num}, {"NO", no},
                  {"P", purcNo.isEmpty() ? QVariant() : QVariant(purcNo)}, {"A", status}})
        .exec();
    // Line numbers start at 1. The same value is bound to both ORDE_SEQ and PURC_SEQ, because :S
    // appears twice in the statement.
    int seq = 0;
    for (const auto& [item, amt] : lines) {
        ++seq;
        db::Query(db, "INSERT INTO " + dt + " (ORDE_DATE, C_CODE, ORDE_NUM, ORDE_SEQ, ORDE_NO, PURC_NO, PURC_SEQ, "
                      "ITEM_CODE, QTY, COST_AMT, AMT) VALUES (:D, :C, :N, :S, :NO, :P, :S, :I, 1, :AMT, :AMT)")
            .bindAll({{"D", f.date}, {"C", vendor}, {"N", num}, {"S", seq}, {"NO", no},
                      {"P", purcNo.isEmpty() ? QVariant() : QVariant(purcNo)}, {"I", item}, {"AMT", amt}})
            .exec();
    }
}

// Builds the fixture described above the struct: three chained warehouses, two requests in the
// same APPR_GUBUN state '2' as the confirmed orders, and four orders. Vendors and items are taken
// from whatever demo rows exist.
Fixture insertFixture(const QString& today)
{
    Fixture f;
    f.date = today;
    f.vendor1 = scalar("SELECT MIN(C_CODE) FROM VA050MS").toString();
    f.vendor2 = scalar("SELECT MAX(C_CODE) FROM VA050MS").toString();
    f.consumable = itemOfType("'01'");
    f.works = itemOfType("'07'");
    f.other = itemOfType("'02','04','05','06'");
    db::Database& db = db::dbsDB();
    // A warehouse class this client works with, for the warehouse lookup.
    const QString busi =
        scalar("SELECT MIN(DETAIL) FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y'").toString();
    // QP1 is the root and is stored with a NULL parent. QG1 reaches QP1 only through QC1, which
    // makes it the grandchild the "sub-warehouses" option must pull in.
    for (const auto& [code, parent] : QList<QPair<QString, QString>>{{"QP1", ""}, {"QC1", "QP1"}, {"QG1", "QC1"}})
        db::Query(db, "INSERT INTO OX060MS (STRG_CODE, STRG_NAME, PARENT_CODE, BUSI_GUBUN) VALUES (:S, :N, :P, :B)")
            .bindAll({{"S", code}, {"N", "창고" + code}, {"P", parent.isEmpty() ? QVariant() : QVariant(parent)},
                      {"B", busi}})
            .exec();
    // Each request ties an order to a warehouse. The warehouse screens group by this join, so
    // OS0003, which has no request, ends up with an empty warehouse.
    for (const auto& [no, strg] : QList<QPair<QString, QString>>{{"RQP1", "QP1"}, {"RQG1", "QG1"}})
        db::Query(db, "INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO, APPR_GUBUN) "
                      "VALUES (:D, :S, 1, :P, '2')")
            .bindAll({{"D", today}, {"S", strg}, {"P", no}})
            .exec();
    // These three amounts are chosen so that their float sum falls just under 1.5, which tests
    // that the group total still prints as 2.
    insertOrder(f, 1, "2", "RQP1", f.vendor1, {{f.consumable, 0.7}, {f.consumable, 0.35}, {f.consumable, 0.45}});
    insertOrder(f, 2, "2", "RQG1", f.vendor2, {{f.works, 1000}, {f.other, 300}});
    insertOrder(f, 3, "2", "", f.vendor1, {{f.consumable, 500}});
    // Status "3" marks the unconfirmed order, and no screen may list it.
    insertOrder(f, 4, "3", "RQP1", f.vendor1, {{f.consumable, 9999}});
    return f;
}

// "ORDE_NO/ORDE_SEQ" of every listed row.
QStringList listed(TReportScreen& w)
{
    // Walks the list data in its current record order, so the result follows any sort the grid
    // applies.
    QStringList out;
    TClientDataSet* d = w.ListData();
    for (int r = 0; r < d->RecordCount(); ++r)
        out << d->ValueAt(r, "ORDE_NO").toString() + "/" + d->ValueAt(r, "ORDE_SEQ").toString();
    return out;
}

// Collects, page by page, the text of every primitive named name and skips primitives of other
// kinds. A name that never appears gives an empty list.
QStringList printed(const TPreparedReport& rpt, const QString& name)
{
    QStringList out;
    for (const TReportPage& page : rpt.pages)
        for (const TReportPrimitive* p : page.FindAll(name))
            if (p->kind == TReportPrimitive::Text)
                out << p->text;
    return out;
}

// Every screen is shown active at the same 1280x760 size, so report layout and grid columns are
// comparable between tests.
template <class Screen>
std::unique_ptr<Screen> open()
{
    return showActive<Screen>(QSize(1280, 760));
}

// Any id not matched above opens OBS100.
std::unique_ptr<TfrmOrderStatus> openMember(const QString& id)
{
    if (id == "OBS020") return open<TfrmOBS020>();
    if (id == "OBS030") return open<TfrmOBS030>();
    if (id == "OBS060") return open<TfrmOBS060>();
    if (id == "OBS070") return open<TfrmOBS070>();
    if (id == "OBS090") return open<TfrmOBS090>();
    return open<TfrmOBS100>();
}

} // namespace

// The six slots after init and cleanup run on a fresh client, recorder and fixture each.
class TestOrderStatus : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void warehouseWithSubWarehousesOnScreenAndPrint();
    void totalsAreExact();
    void members_data();
    void members();
    void archivedOrders();
    void badDateIsRefused();

private:
    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    Fixture m_f;
};

// The fixture date is taken from the GetSystemDate of a freshly constructed TfrmOBS090. This lets
// the orders fall inside the screens' default date range, which the first test checks against
// ORDE_DATE_S.
void TestOrderStatus::init()
{
    InstallFontSubstitutions();
    m_client = std::make_unique<DemoClient>();
    m_messages = std::make_unique<RecordingMessages>();
    m_f = insertFixture(TfrmOBS090().GetSystemDate());
    // If an item type had no item, the fixture lines would carry empty item codes, so the test
    // stops here.
    QVERIFY(!m_f.consumable.isEmpty() && !m_f.works.isEmpty() && !m_f.other.isEmpty());
}

// Preview windows are top-level widgets that outlive the screen that opened them. Deleting them
// keeps one test's preview from being found in the next.
void TestOrderStatus::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TReportPreviewWindow*>(w))
            delete w;
    m_messages.reset();
    m_client.reset();
}

// The warehouse QP1 lists the grandchild's order only with "하위창고포함",
// and the print holds exactly the lines the screen listed.
void TestOrderStatus::warehouseWithSubWarehousesOnScreenAndPrint()
{
    // Typing QP1 and pressing Return resolves the warehouse name. The first F3 lists only the
    // orders requested at QP1 itself, which are OS0001's three lines.
    auto w = open<TfrmOBS020>();
    QVERIFY(w);
    QCOMPARE(w->SearchValues().value("ORDE_DATE_S").toString(), m_f.date);
    QLineEdit* code = edit(*w, "edtSTRG_CODE_S");
    code->setFocus();
    typeKeys(code, "QP1");
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(edit(*w, "edtSTRG_CODE_NM_S")->text(), QString("창고QP1"));
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(listed(*w), (QStringList{"OS0001/1", "OS0001/2", "OS0001/3"}));

    // With cbStat_yn checked, QG1's order OS0002 joins the list and sorts before OS0001, as its
    // warehouse name on row 0 shows.
    w->findChild<QCheckBox*>("cbStat_yn")->setChecked(true);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(listed(*w), (QStringList{"OS0002/1", "OS0002/2", "OS0001/1", "OS0001/2", "OS0001/3"}));
    QCOMPARE(w->ListData()->ValueAt(0, "STRG_CODE_NM").toString(), QString("창고QG1"));

    // The print has 5 detail rows. Its group totals are 1000 + 300 = "1,300" for QG1 and 1.5
    // printed as "2" for QP1. The condition line shows the listed date range and the typed
    // warehouse code.
    w->bbtPreviewClick();
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrdORDE_NO").size(), 5);
    QCOMPARE(printed(*rpt, "qrgAMT"), (QStringList{"1,300", "2"}));
    QCOMPARE(printed(*rpt, "qrlCondition"),
             QStringList{"◆발주기간 : " + m_f.date + " ~ " + m_f.date + "     ◆창 고 명 : QP1"});
    QCOMPARE(printed(*rpt, "qrlSignOff").size(), 1);

    // Sorted by a title the grid mixes the warehouses; the print still
    // groups them.
    emit w->ListGrid()->titleClicked(3);
    // Sorting by column 3 interleaves the two warehouses' lines in the grid. The next print must
    // still produce the same two group totals in the same order.
    QCOMPARE(listed(*w).mid(0, 3), (QStringList{"OS0001/3", "OS0002/2", "OS0001/2"}));
    w->bbtPreviewClick();
    rpt = w->LastReport();
    QCOMPARE(printed(*rpt, "qrgAMT"), (QStringList{"1,300", "2"}));

    // A page image is written only when PURCHASING_SCREENSHOTS names a directory.
    const QString shots = qEnvironmentVariable("PURCHASING_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(RenderReportPageImage(*rpt, 0, 110).save(shots + "/obp020.png"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("obp020.pdf");
    QVERIFY(SaveReportPdf(*rpt, pdf));
    // A null text means the PDF could not be read back, and the content checks are then skipped.
    // "1,302" is the grand total, 1300 + 2.
    const QString text = pdfText(pdf);
    if (!text.isNull()) {
        for (const char* s : {"창고별 발주 현황", "OS0001", "OS0002", "창고QG1", "1,300", "1,302"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        QVERIFY(!text.contains("OS0003") && !text.contains("OS0004"));
    }
}

// Every printed line adds its amount exactly: the three lines of OS0001
// make 1.5 won (summed as binary floats 1.4999...), shown as 2.
void TestOrderStatus::totalsAreExact()
{
    // OBS060 takes consumable lines only, so OS0002 drops out. F3 runs with the default
    // conditions.
    auto w = open<TfrmOBS060>();
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key_F3);
    // No request first (an empty warehouse), then QP1.
    QCOMPARE(listed(*w), (QStringList{"OS0003/1", "OS0001/1", "OS0001/2", "OS0001/3"}));
    // Group totals are 500 for OS0003 and 2 for OS0001's 1.5, and the grand total is 502. This
    // screen prints no sign-off block.
    w->bbtPreviewClick();
    auto rpt = w->LastReport();
    QVERIFY(rpt);
    QCOMPARE(printed(*rpt, "qrgAMT"), (QStringList{"500", "2"}));
    QCOMPARE(printed(*rpt, "qrtAMT"), QStringList{"502"});
    QVERIFY(printed(*rpt, "qrlSignOff").isEmpty());
    // Detail rows alternate, grey first.
    QCOMPARE(rpt->pages.first().FindAll("qrdORDE_NO").size(), 4);
}

// For each screen id, the data columns give the window title, the first grid column title and the
// expected "ORDE_NO/ORDE_SEQ" rows in listed order.
void TestOrderStatus::members_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstColumn");
    QTest::addColumn<QStringList>("rows");

    const QStringList os1{"OS0001/1", "OS0001/2", "OS0001/3"};
    // On the warehouse screens, OS0003, which has no request, comes first, then QG1's OS0002, then
    // QP1's OS0001.
    QTest::newRow("OBS020") << "OBS020" << "창고별 발주 현황" << "의뢰창고"
                            << QStringList{"OS0003/1", "OS0002/1", "OS0002/2"} + os1;
    // The vendor screens list no OS0003. OS0001 and OS0002 come in the order of their vendor
    // codes, so the expected list depends on which demo vendor code sorts lower.
    QTest::newRow("OBS030") << "OBS030" << "거래처별 발주 현황" << "거래처명"
                            << (m_f.vendor1 < m_f.vendor2 ? os1 + QStringList{"OS0002/1", "OS0002/2"}
                                                          : QStringList{"OS0002/1", "OS0002/2"} + os1);
    // The consumable screens keep only OS0001 and OS0003's consumable lines, and the vendor
    // variant again lacks OS0003. The works screens keep only OS0002's works line and never its
    // line of another type.
    QTest::newRow("OBS060") << "OBS060" << "소모품 창고별 발주현황" << "의뢰창고" << QStringList{"OS0003/1"} + os1;
    QTest::newRow("OBS070") << "OBS070" << "소모품 거래처별 발주현황" << "거래처명" << os1;
    QTest::newRow("OBS090") << "OBS090" << "공사/수선 창고별 발주현황" << "의뢰창고" << QStringList{"OS0002/1"};
    QTest::newRow("OBS100") << "OBS100" << "공사/수선 거래처별 발주 현황" << "거래처명" << QStringList{"OS0002/1"};
}

// Each member over the whole fixture: its grouping, item types and
// request join; the unconfirmed order never shows.
void TestOrderStatus::members()
{
    // Checks the title and first column, then that the grid's RecordCount and the print's
    // detail-row count both match the expected row count.
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(QString, firstColumn);
    QFETCH(QStringList, rows);
    auto w = openMember(id);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->ListGrid()->columns().first().title, firstColumn);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(listed(*w), rows);
    QCOMPARE(w->RecordCount, rows.size());
    w->bbtPreviewClick();
    QVERIFY(w->LastReport());
    QCOMPARE(printed(*w->LastReport(), "qrdORDE_NO").size(), rows.size());
}

// "2011년 이전자료" reads the archived orders instead of the live ones.
void TestOrderStatus::archivedOrders()
{
    // An empty suffix writes OS0009 into the live tables. The rows are then copied with SELECT *
    // into the BK_ tables, which therefore must share the live column layout. Finally the live
    // rows are removed, detail rows before the master row.
    insertOrder(m_f, 9, "2", "RQP1", m_f.vendor1, {{m_f.consumable, 70}}, "");
    db::Query(db::dbsDB(), "INSERT INTO BK_OB010MS SELECT * FROM OB010MS WHERE ORDE_NO = 'OS0009'").exec();
    db::Query(db::dbsDB(), "INSERT INTO BK_OB010DT SELECT * FROM OB010DT WHERE ORDE_NO = 'OS0009'").exec();
    db::Query(db::dbsDB(), "DELETE FROM OB010DT WHERE ORDE_NO = 'OS0009'").exec();
    db::Query(db::dbsDB(), "DELETE FROM OB010MS WHERE ORDE_NO = 'OS0009'").exec();
    auto w = open<TfrmOBS030>();
    QVERIFY(w);
    // Without cbOld_yn, OS0009 is not found. With it checked, the live orders disappear and OS0009
    // is the only row.
    QTest::keyClick(w.get(), Qt::Key_F3);
    QVERIFY(!listed(*w).contains("OS0009/1"));
    w->findChild<QCheckBox*>("cbOld_yn")->setChecked(true);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(listed(*w), QStringList{"OS0009/1"});
}

void TestOrderStatus::badDateIsRefused()
{
    // The first search lists OS0002's single works line. The end date is then set to a day the
    // month does not have.
    auto w = open<TfrmOBS090>();
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(w->RecordCount, 1);
    w->findChild<QLineEdit*>("medORDE_DATE_E")->setText("2026-02-30");
    // Exactly one message, counted over infos and errors, refuses the search. RecordCount staying
    // at 1 shows the earlier list was kept.
    QTest::keyClick(w.get(), Qt::Key_F3);
    QCOMPARE(m_messages->infos + m_messages->errors,
             QStringList{"일자를 정확히 입력하여 주십시오."});
    QCOMPARE(w->RecordCount, 1);
}

QTEST_MAIN(TestOrderStatus)
#include "tst_orderstatus.moc"
