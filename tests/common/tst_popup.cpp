/*
 * Tests TPopupBtn, the lookup button, and TfrmPopupWnd, the pick window it opens, against one
 * TestDatabase loaded once by loadFixture. Each test installs a hook in popups() that is handed
 * the window; the hook inspects it or drives it by setting the row, searching or pressing keys,
 * then calls Pick or Cancel. Results are read back through the return values of LinkSearch and
 * Popup, ModalResult, ReturnValue, the linked edits, signals counted with QSignalSpy, and errors
 * captured by RecordingMessages. WithSearchCondition is also tested directly as a pure rewrite of
 * SQL text.
 */
#include "RecordingMessages.h"
#include "TestDatabase.h"

#include "common/Fonts.h"
#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "Popups.h"
#include "common/Reference.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Runs a single statement with named parameters; the empty default hash means nothing is bound.
void exec(db::Database& d, const QString& sql, const QVariantHash& params = {})
{
    db::Query(d, sql).bindAll(params).exec();
}

// Warehouses A01, A02, B01 of a class this client works with, X01 of one it
// does not; vendors V001, V002 (a quote in its name, no registration
// number), V010 in use and V100 out of use; two regions.
void loadFixture(db::Database& d)
{
    // The O0002 head row (DETAIL " ") sits alongside its details; classes 10 and 20 differ only in
    // ITEM2. The ZV001 rows are the regions that vendorSql decodes.
    const QList<QStringList> codes = {{"O0002", " ", "창고구분", "", ""}, {"O0002", "10", "자재창고", "Y", "Y"},
                                      {"O0002", "20", "외부창고", "Y", "N"}, {"ZV001", "01", "서울", "Y", ""},
                                      {"ZV001", "02", "부산", "Y", ""}};
    for (const auto& c : codes)
        exec(d, "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, ITEM1, ITEM2) VALUES (:H, :D, :N, :I1, :I2)",
             {{"H", c[0]}, {"D", c[1]}, {"N", c[2]}, {"I1", c[3]}, {"I2", c[4]}});
    const QList<QStringList> warehouses = {{"A01", "본관 식자재 창고", "10"}, {"A02", "본관 음료 창고", "10"},
                                           {"B01", "별관 소모품 창고", "10"}, {"X01", "외부 위탁 창고", "20"}};
    for (const auto& w : warehouses)
        exec(d, "INSERT INTO OX060MS (STRG_CODE, STRG_NAME, BUSI_GUBUN, USE_YN) VALUES (:C, :N, :B, 'Y')",
             {{"C", w[0]}, {"N", w[1]}, {"B", w[2]}});
    // V002 has an empty registration number, which columnWidths expects back as " ", and V100 is
    // out of use with no region, so vendorSql leaves it out.
    const QList<QStringList> vendors = {{"V001", "(주)한빛식품", "123-45-67890", "김한빛", "Y", "01"},
                                        {"V002", "O'Neil 상사", "", "오닐", "Y", "02"},
                                        {"V010", "바다수산", "211-86-00010", "이바다", "Y", "02"},
                                        {"V100", "사용안함상회", "", "", "N", ""}};
    for (const auto& v : vendors)
        exec(d,
             "INSERT INTO VA050MS (C_CODE, C_NAME, C_NUM, BOSS_NAME, USE_YN, LOCAL_INIT) "
             "VALUES (:C, :N, :R, :B, :U, :L)",
             {{"C", v[0]}, {"N", v[1]}, {"R", v[2]}, {"B", v[3]}, {"U", v[4]}, {"L", v[5]}});
}

// Vendors in use with a decoded region, written the way screens write them.
const QString vendorSql = "SELECT C_CODE, C_NAME, C_NUM,\n"
                          "       (SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'ZV001' AND DETAIL = A.LOCAL_INIT) LOCAL_NM\n"
                          "  FROM VA050MS A\n"
                          " WHERE USE_YN = 'Y'\n"
                          " ORDER BY C_CODE";

// Returns the codes the window currently lists, in row order, for comparison with the expected
// lists.
QStringList firstColumn(const TfrmPopupWnd& w)
{
    QStringList out;
    for (int r = 0; r < w.RowCount(); ++r)
        out << w.Value(r, 0).toString();
    return out;
}

// Shows the window the hook was given, as the modal loop would, so that
// keys reach the focused control.
void showForKeys(TfrmPopupWnd& w)
{
    w.show();
    w.activateWindow();
    // A QVERIFY failure here returns only from this helper; the calling hook carries on, but the
    // test is already marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class TestPopup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void linkSearch_data();
    void linkSearch();
    void linkSearchTakesScreenParamsAndComboText();
    void columnWidths_data();
    void columnWidths();
    void searchCondition_data();
    void searchCondition();
    void searchConditionRefusesColumnsThatAreNotNames();
    void inPopupSearch_data();
    void inPopupSearch();
    void keys_data();
    void keys();
    void failuresShowNoWindow();
    void pickHandlerFailureOnClick();
    void placesAtTopRightOfParent();
    void looksRight();

private:
    // Created once in initTestCase and shared by every test, so tests must not change the fixture
    // rows; inPopupSearch checks that VA050MS still holds four rows.
    std::unique_ptr<TestDatabase> m_db;
};

void TestPopup::initTestCase()
{
    // Installed before any window is built, since columnWidths and looksRight compare pixel widths
    // that depend on fonts.
    InstallFontSubstitutions();
    m_db = std::make_unique<TestDatabase>();
    loadFixture(m_db->db());
    qInfo("engine: %s", qPrintable(engineName()));
}

void TestPopup::cleanup()
{
    // Clears the hook after each test, because hooks capture a finished test's locals by reference
    // and must not run again.
    popups() = nullptr;
}

// Leaving a code field: the typed prefix decides whether the window opens.
void TestPopup::linkSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pickRow"); // in the window; -1 cancels
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    // Only B01 starts with "B" and is offered, so its code and name are filled in directly.
    QTest::newRow("unique prefix fills without a window") << "B" << -1 << false << QStringList() << "B01" << "별관 소모품 창고";
    QTest::newRow("exact code") << "A02" << -1 << false << QStringList() << "A02" << "본관 음료 창고";
    QTest::newRow("two matches, picked") << "A" << 1 << true << QStringList{"A01", "A02"} << "A02" << "본관 음료 창고";
    QTest::newRow("two matches, cancelled") << "A" << -1 << true << QStringList{"A01", "A02"} << "" << "";
    QTest::newRow("no match opens empty") << "Z" << -1 << true << QStringList() << "" << "";
    // X01 exists but belongs to class 20, so even its exact code finds nothing and the window
    // opens empty.
    QTest::newRow("warehouse of another class") << "X01" << -1 << true << QStringList() << "" << "";
}

void TestPopup::linkSearch()
{
    QFETCH(QString, typed);
    QFETCH(int, pickRow);
    QFETCH(bool, shown);
    QFETCH(QStringList, rows);
    QFETCH(QString, code);
    QFETCH(QString, name);

    QWidget screen;
    auto* edtSTRG_CODE = new QLineEdit(&screen);
    auto* edtSTRG_NAME = new QLineEdit(&screen);
    auto* pbtnSTRG_CODE = new TPopupBtn(&screen);
    pbtnSTRG_CODE->setDatabase(&m_db->db());
    pbtnSTRG_CODE->setLookup(reference::warehouse(), edtSTRG_CODE, {"10", "40"});
    // On a pick, the chosen row's values go into the code edit and the name edit.
    pbtnSTRG_CODE->fillOnPick(edtSTRG_CODE, edtSTRG_NAME);
    // Every row expects exactly one lookupFinished, whether or not a window was shown.
    QSignalSpy finished(pbtnSTRG_CODE, &TPopupBtn::lookupFinished);

    bool wasShown = false;
    QStringList shownRows;
    // Records whether a window appeared and what it listed, then picks pickRow or cancels when
    // pickRow is -1.
    popups() = [&](TfrmPopupWnd& w) {
        wasShown = true;
        shownRows = firstColumn(w);
        if (pickRow >= 0) {
            // Pick takes the current row, so the row has to be set first.
            w.SetCurrentRow(pickRow);
            w.Pick();
        } else {
            w.Cancel();
        }
    };

    edtSTRG_CODE->setText(typed);
    // True only when a value ends up picked, whether by a unique match or from the window.
    const bool picked = pbtnSTRG_CODE->LinkSearch();

    QCOMPARE(wasShown, shown);
    QCOMPARE(shownRows, rows);
    QCOMPARE(picked, !code.isEmpty());
    // Rejected also covers the cases where no window was shown at all.
    QCOMPARE(pbtnSTRG_CODE->ModalResult(), picked ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(edtSTRG_CODE->text(), picked ? code : typed); // a cancel leaves the typed code alone
    QCOMPARE(edtSTRG_NAME->text(), name);
}

// Parameters set by the screen are used as given; the rest come from the
// linked field, here a combo box.
void TestPopup::linkSearchTakesScreenParamsAndComboText()
{
    QWidget screen;
    auto* cbo = new QComboBox(&screen);
    cbo->setEditable(true);
    // The combo's edit text is bound to :C_NAME as a prefix.
    cbo->setEditText("사용");
    TPopupBtn btn(&screen);
    btn.setDatabase(&m_db->db());
    btn.setSQL("SELECT C_CODE, C_NAME FROM VA050MS WHERE USE_YN = :USE_YN ORDER BY C_CODE");
    btn.setLinkSQL("SELECT C_CODE, C_NAME FROM VA050MS WHERE USE_YN = :USE_YN AND C_NAME LIKE :C_NAME || '%'");
    btn.setLinkControl(cbo);
    // The key is lower-case yet binds :USE_YN, and with 'N' only V100 matches, so parameter names
    // are matched regardless of case.
    btn.setParams({{"use_yn", "N"}});
    // A unique match must fill without calling the hook.
    popups() = [](TfrmPopupWnd&) { QFAIL("a unique match shows no window"); };

    QVERIFY(btn.LinkSearch());
    // ReturnValue holds every column of the matched row.
    QCOMPARE(btn.ReturnValue(), (QStringList{"V100", "사용안함상회"}));

    // The click lists by the full statement with the same parameters.
    QStringList listed;
    popups() = [&](TfrmPopupWnd& w) { listed = firstColumn(w); };
    // The hook neither picks nor cancels, so Popup returns false and ReturnValue is cleared of the
    // earlier link result.
    QVERIFY(!btn.Popup());
    // The full statement with the same USE_YN = 'N' lists only V100.
    QCOMPARE(listed, QStringList{"V100"});
    QVERIFY(btn.ReturnValue().isEmpty());
}

void TestPopup::columnWidths_data()
{
    QTest::addColumn<QStringList>("widths");
    QTest::addColumn<QList<bool>>("visible");

    QTest::newRow("none given: all shown") << QStringList() << QList<bool>{true, true, true};
    // With two widths given, the third column, which has none, is hidden.
    QTest::newRow("two given: third hidden") << QStringList{"10", "40"} << QList<bool>{true, true, false};
    // A width of "0" hides its column even when later columns are shown.
    QTest::newRow("zero hides") << QStringList{"10", "0", "12"} << QList<bool>{true, false, true};
}

// Hidden columns are still returned, a null as " ".
void TestPopup::columnWidths()
{
    QFETCH(QStringList, widths);
    QFETCH(QList<bool>, visible);

    TPopupBtn btn;
    btn.setDatabase(&m_db->db());
    btn.setSQL("SELECT C_CODE, C_NAME, C_NUM FROM VA050MS WHERE USE_YN = 'Y' ORDER BY C_CODE");
    btn.setColumnTitles({"거래처코드", "거래처명", "사업자번호"});
    btn.setColumnWidths(widths);
    QList<bool> shown;
    popups() = [&](TfrmPopupWnd& w) {
        int sum = 0;
        for (int c = 0; c < w.ColumnCount(); ++c) {
            shown << w.IsColumnVisible(c);
            // Hidden columns do not count toward the width the window must cover.
            if (!w.IsColumnVisible(c))
                continue;
            sum += w.DBGrid->columnWidth(c);
            // Given widths are minimums in characters, converted to pixels by CharsToPixels.
            if (c < widths.size())
                QVERIFY(w.DBGrid->columnWidth(c) >= w.CharsToPixels(widths[c].toInt()));
        }
        // The window must be at least 15 pixels wider than the sum of its visible columns.
        QVERIFY2(w.width() >= sum + 15, "the window is widened to its columns");
        QCOMPARE(w.ComboBox->count(), 3); // hidden columns can still be searched
        // Row 1 is V002, since rows are ordered by C_CODE: V001, V002, V010.
        w.SetCurrentRow(1);
        w.Pick();
    };
    QVERIFY(btn.Popup());
    QCOMPARE(shown, visible);
    // V002's empty registration number comes back as " ", and the hidden third column is still
    // included.
    QCOMPARE(btn.ReturnValue(), (QStringList{"V002", "O'Neil 상사", " "}));
}

void TestPopup::searchCondition_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");

    // The added condition casts the column to VARCHAR and matches it with LIKE against the
    // parameter named by the third argument.
    const QString like = "CAST(C_NAME AS VARCHAR) LIKE :P";
    QTest::newRow("order by, no where, one line")
        << "SELECT C_CODE, C_NAME FROM VA050MS ORDER BY C_CODE" << "C_NAME"
        << "SELECT C_CODE, C_NAME FROM VA050MS WHERE " + like + " ORDER BY C_CODE";
    // On a multi-line statement the condition gets its own " WHERE" line before the ORDER BY line,
    // keeping the indentation.
    QTest::newRow("order by line, no where line")
        << "SELECT C_CODE, C_NAME\n  FROM VA050MS\n ORDER BY C_CODE" << "C_NAME"
        << "SELECT C_CODE, C_NAME\n  FROM VA050MS\n WHERE " + like + "\n ORDER BY C_CODE";
    // The WHERE goes before GROUP BY, not just before ORDER BY.
    QTest::newRow("group by before order by")
        << "SELECT C_NAME, COUNT(*) CNT FROM VA050MS GROUP BY C_NAME ORDER BY C_NAME" << "C_NAME"
        << "SELECT C_NAME, COUNT(*) CNT FROM VA050MS WHERE " + like + " GROUP BY C_NAME ORDER BY C_NAME";
    // A trailing semicolon stays after the added condition.
    QTest::newRow("nothing after from") << "SELECT C_CODE, C_NAME FROM VA050MS;" << "C_NAME"
                                        << "SELECT C_CODE, C_NAME FROM VA050MS WHERE " + like + ";";
    // An existing WHERE line gets a new "   AND" line aligned beneath it.
    QTest::newRow("where line without and line")
        << "SELECT C_CODE, C_NAME\n  FROM VA050MS\n WHERE USE_YN = 'Y'\n ORDER BY C_NAME" << "C_NAME"
        << "SELECT C_CODE, C_NAME\n  FROM VA050MS\n WHERE USE_YN = 'Y'\n   AND " + like + "\n ORDER BY C_NAME";
    // The AND inside the select-list sub-query is not a place to insert; the new line follows the
    // outer query's last AND line.
    QTest::newRow("after the last and, not inside a sub-query")
        << "SELECT C_CODE, C_NAME, (SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'ZV001'\n"
           "                          AND DETAIL = A.LOCAL_INIT) LOCAL_NM\n"
           "  FROM VA050MS A\n WHERE USE_YN = 'Y'\n   AND C_CODE LIKE 'V%'"
        << "C_NAME"
        << "SELECT C_CODE, C_NAME, (SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'ZV001'\n"
           "                          AND DETAIL = A.LOCAL_INIT) LOCAL_NM\n"
           "  FROM VA050MS A\n WHERE USE_YN = 'Y'\n   AND C_CODE LIKE 'V%'\n   AND " + like;
    // A WHERE inside the FROM sub-query's parentheses does not count, so a new WHERE is added
    // after the alias.
    QTest::newRow("where only inside a sub-query of from")
        << "SELECT C_CODE, C_NAME FROM (SELECT * FROM VA050MS WHERE USE_YN = 'Y') V ORDER BY C_CODE" << "C_NAME"
        << "SELECT C_CODE, C_NAME FROM (SELECT * FROM VA050MS WHERE USE_YN = 'Y') V WHERE " + like + " ORDER BY C_CODE";
    // An existing condition containing OR is put in parentheses, so the search narrows every row
    // it would return.
    QTest::newRow("or kept apart from the search")
        << "SELECT C_CODE, C_NAME FROM VA050MS WHERE USE_YN = 'Y' OR C_CODE = 'V100' ORDER BY C_CODE" << "C_NAME"
        << "SELECT C_CODE, C_NAME FROM VA050MS WHERE (USE_YN = 'Y' OR C_CODE = 'V100') AND " + like + " ORDER BY C_CODE";
    // An alias cannot be used in WHERE, so the column is searched by the sub-query expression it
    // names.
    QTest::newRow("decoded column searched by its expression")
        << "SELECT A.C_CODE, (SELECT DETAIL_NAME FROM ZX010MS WHERE DETAIL = A.LOCAL_INIT) AS LOCAL_NM FROM VA050MS A"
        << "LOCAL_NM"
        << "SELECT A.C_CODE, (SELECT DETAIL_NAME FROM ZX010MS WHERE DETAIL = A.LOCAL_INIT) AS LOCAL_NM FROM VA050MS A "
           "WHERE CAST((SELECT DETAIL_NAME FROM ZX010MS WHERE DETAIL = A.LOCAL_INIT) AS VARCHAR) LIKE :P";
    // Lower-case "c_code" resolves to the qualified A.C_CODE as spelled in the select, and ORDER
    // BY and WHERE inside quoted literals are not taken as clauses.
    QTest::newRow("qualified column, keywords in literals ignored")
        << "SELECT A.C_CODE, 'ORDER BY' X FROM VA050MS A WHERE A.C_NAME <> 'WHERE '" << "c_code"
        << "SELECT A.C_CODE, 'ORDER BY' X FROM VA050MS A WHERE A.C_NAME <> 'WHERE ' AND CAST(A.C_CODE AS VARCHAR) LIKE :P";
}

void TestPopup::searchCondition()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QCOMPARE(TfrmPopupWnd::WithSearchCondition(sql, column, "P"), expected);
}

void TestPopup::searchConditionRefusesColumnsThatAreNotNames()
{
    // Punctuation, injected conditions, a comment marker and an empty name each throw DbError
    // before any SQL is built.
    for (const QString& column : {QString("?COLUMN?"), QString("C_NAME) OR (1=1"), QString("C_NAME--"), QString()})
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 TfrmPopupWnd::WithSearchCondition("SELECT C_NAME FROM VA050MS", column, "P"));
}

// The search text is bound: quotes change nothing in the statement, and it
// matches anywhere in the chosen column.
void TestPopup::inPopupSearch_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");

    // Column indexes follow vendorSql: 0 C_CODE, 1 C_NAME, 2 C_NUM, 3 LOCAL_NM.
    QTest::newRow("quote in the text") << 1 << "O'Neil" << QStringList{"V002"};
    QTest::newRow("contains, at the end") << 1 << "수산" << QStringList{"V010"};
    QTest::newRow("contains, in the middle") << 2 << "-86-" << QStringList{"V010"};
    // "00" occurs in V001 and V002 but not in V010.
    QTest::newRow("code column") << 0 << "00" << QStringList{"V001", "V002"};
    // The decoded region is searched; V002 and V010 both have region 02.
    QTest::newRow("decoded column") << 3 << "부산" << QStringList{"V002", "V010"};
    // The text also occurs in V100's name, but the statement's USE_YN = 'Y' still excludes it.
    QTest::newRow("statement's own condition kept") << 1 << "상" << QStringList{"V002"};
    // Empty text runs the statement unchanged.
    QTest::newRow("empty text: full list") << 1 << "" << QStringList{"V001", "V002", "V010"};
    // The text is bound as a value, so it just matches nothing, and the row count is checked
    // afterwards.
    QTest::newRow("no match") << 1 << "'; DROP TABLE VA050MS; --" << QStringList();
}

void TestPopup::inPopupSearch()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);

    // Collects error messages shown during the test so none go unnoticed.
    RecordingMessages messages;
    TPopupBtn btn;
    btn.setDatabase(&m_db->db());
    btn.setSQL(vendorSql);
    btn.setColumnTitles({"거래처코드", "거래처명", "사업자번호", "지역"});
    bool searched = false;
    QStringList found;
    QString statement;
    popups() = [&](TfrmPopupWnd& w) {
        w.ComboBox->setCurrentIndex(column);
        w.Edit->setText(text);
        searched = w.Search();
        found = firstColumn(w);
        statement = w.CurrentSQL();
    };
    // The hook never picks, so Popup returns false after the search.
    QVERIFY(!btn.Popup());

    QVERIFY2(messages.errors.isEmpty(), qPrintable(messages.errors.join("\n")));
    QVERIFY(searched);
    QCOMPARE(found, codes);
    const QStringList fields{"C_CODE", "C_NAME", "C_NUM", "LOCAL_NM"};
    // The window must have run exactly the rewritten statement, using the column's field name and
    // SearchParam as the parameter name, or vendorSql itself for empty text.
    QCOMPARE(statement, text.isEmpty() ? vendorSql
                                       : TfrmPopupWnd::WithSearchCondition(vendorSql, fields[column],
                                                                           TfrmPopupWnd::SearchParam()));
    // The table still holds all four fixture rows.
    QCOMPARE(db::scalar(m_db->db(), "SELECT COUNT(*) FROM VA050MS").toInt(), 4);
}

void TestPopup::keys_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("code");

    QTest::newRow("enter in search text searches, enter in grid picks") << "search" << true << "V010";
    QTest::newRow("enter in column chooser picks") << "chooser" << true << "V001";
    QTest::newRow("double-click picks") << "double-click" << true << "V002";
    QTest::newRow("esc in grid cancels") << "esc" << false << "";
}

void TestPopup::keys()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QFETCH(QString, code);

    TPopupBtn btn;
    btn.setDatabase(&m_db->db());
    btn.setSQL(vendorSql);
    btn.setColumnTitles({"거래처코드", "거래처명"});
    btn.setColumnWidths({"10", "30"});
    popups() = [&](TfrmPopupWnd& w) {
        // Keys only reach a window that is shown and active.
        showForKeys(w);
        // QTRY_COMPARE polls because focus arrives through the event loop after showing.
        QTRY_COMPARE(QApplication::focusWidget(), w.Edit); // the window starts in the search text
        QCOMPARE(w.ComboBox->currentIndex(), 0);
        if (path == "search") {
            w.ComboBox->setCurrentIndex(1);
            w.Edit->insert("바다"); // typed (key clicks carry Latin-1 only)
            // Return in the search text runs the search and keeps the window open.
            QTest::keyClick(w.Edit, Qt::Key_Return);
            QVERIFY(w.isVisible()); // searched, not picked
            QCOMPARE(firstColumn(w), QStringList{"V010"});
            // Down from the search text moves focus into the grid, where Return then picks V010.
            QTest::keyClick(w.Edit, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), w.DBGrid);
            QTest::keyClick(w.DBGrid, Qt::Key_Return);
        } else if (path == "chooser") {
            // Left moves focus to the column chooser and Right moves it back; Enter there picks
            // the current row, row 0, which is V001.
            QTest::keyClick(w.Edit, Qt::Key_Left);
            QCOMPARE(QApplication::focusWidget(), w.ComboBox);
            QTest::keyClick(w.ComboBox, Qt::Key_Right);
            QCOMPARE(QApplication::focusWidget(), w.Edit);
            QTest::keyClick(w.Edit, Qt::Key_Left);
            QTest::keyClick(w.ComboBox, Qt::Key_Enter);
        } else if (path == "double-click") {
            const QRect cell = w.DBGrid->visualRect(w.DBGrid->model()->index(1, 1));
            // A single click first makes row 1 (V002) current; the double-click then picks it.
            QTest::mouseClick(w.DBGrid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(w.DBGrid->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            w.DBGrid->setFocus();
            // Down makes V002 current, but Escape cancels, so nothing is returned.
            QTest::keyClick(w.DBGrid, Qt::Key_Down);
            QTest::keyClick(w.DBGrid, Qt::Key_Escape);
        }
        // Every path must end with the window closed.
        QVERIFY(!w.isVisible());
    };
    QCOMPARE(btn.Popup(), accepted);
    // value(0) gives an empty string when nothing was returned, matching the Escape row.
    QCOMPARE(btn.ReturnValue().value(0), code);
}

// A failing statement is reported, shows no window and picks nothing; a
// link search without an edit or combo box linked does nothing at all.
void TestPopup::failuresShowNoWindow()
{
    RecordingMessages messages;
    TPopupBtn btn;
    btn.setDatabase(&m_db->db());
    QSignalSpy finished(&btn, &TPopupBtn::lookupFinished);
    QSignalSpy picked(&btn, &TPopupBtn::picked);
    // The hook fails the test if any window appears.
    popups() = [](TfrmPopupWnd&) { QFAIL("no window expected"); };

    btn.setSQL("SELECT NO_SUCH_COLUMN FROM VA050MS");
    // The failing statement reports one error and leaves ModalResult at Rejected.
    btn.click();
    QCOMPARE(messages.errors.size(), 1);
    QCOMPARE(btn.ModalResult(), int(QDialog::Rejected));

    QLabel notAnEdit;
    btn.setLinkSQL("SELECT C_CODE FROM VA050MS WHERE C_CODE LIKE :C_CODE");
    // A QLabel is neither an edit nor a combo box.
    btn.setLinkControl(&notAnEdit);
    QVERIFY(!btn.LinkSearch());
    // The link search adds no message and emits neither lookupFinished nor picked.
    QCOMPARE(messages.errors.size(), 1);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(picked.count(), 0);
}

// A user's click runs from the event loop: a pick handler's failure is
// shown, a silent abort is not, and nothing escapes.
void TestPopup::pickHandlerFailureOnClick()
{
    // An exception with no message of its own, used for the silent abort.
    struct Silent : std::exception {};
    RecordingMessages messages;
    TPopupBtn btn;
    btn.setDatabase(&m_db->db());
    btn.setSQL(vendorSql);
    bool silent = false;
    btn.onPicked([&](const QStringList&) {
        if (silent)
            throw Silent();
        throw std::runtime_error("처리할 수 없습니다.");
    });
    // Picks whichever row is current when the window opens.
    popups() = [](TfrmPopupWnd& w) { w.Pick(); };

    btn.click();
    // The runtime_error's text is what gets shown.
    QCOMPARE(messages.errors, QStringList{"처리할 수 없습니다."});
    silent = true;
    btn.click();
    // The silent abort adds no message, so the count stays at one.
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY_THROWS_EXCEPTION(Silent, btn.Popup()); // a screen's own call leaves it to the screen
}

void TestPopup::placesAtTopRightOfParent()
{
    QWidget screen;
    // The offset from the screen origin makes the mapping to global coordinates non-trivial.
    screen.setGeometry(100, 80, 900, 600);
    auto* btn = new TPopupBtn(&screen);
    btn->setDatabase(&m_db->db());
    btn->setSQL(vendorSql);
    // The window's top edge and right edge are aligned with the parent's, in global coordinates.
    btn->setReferDialogAlign(TPopupBtn::daTopRight);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QRect placed;
    popups() = [&](TfrmPopupWnd& w) { placed = w.geometry(); };
    btn->Popup();
    const QPoint origin = screen.mapToGlobal(QPoint(0, 0));
    QCOMPARE(placed.top(), origin.y());
    // QRect::right() is left + width - 1, hence the -1.
    QCOMPARE(placed.right(), origin.x() + screen.width() - 1);
}

// Titles and the search text fit; PURCHASING_POPUP_SHOT=<file.png> keeps a picture.
void TestPopup::looksRight()
{
    TPopupBtn btn;
    btn.setDatabase(&m_db->db());
    btn.setSQL(vendorSql);
    btn.setColumnTitles({"거래처코드", "거래처명", "사업자번호", "지역"});
    btn.setColumnWidths({"10", "20", "12", "6"});
    popups() = [&](TfrmPopupWnd& w) {
        showForKeys(w);
        QHeaderView* header = w.DBGrid->horizontalHeader();
        for (int c = 0; c < w.ColumnCount(); ++c) {
            const QString title = w.DBGrid->model()->headerData(c, Qt::Horizontal).toString();
            // Every header section must be wider than its title text.
            QVERIFY2(header->sectionSize(c) > header->fontMetrics().horizontalAdvance(title), qPrintable(title));
            for (int r = 0; r < w.RowCount(); ++r) {
                const QString text = w.Value(r, c).toString();
                // Every cell must be wider than its text by more than 6 pixels.
                QVERIFY2(w.DBGrid->columnWidth(c) > w.DBGrid->fontMetrics().horizontalAdvance(text) + 6,
                         qPrintable(text));
            }
        }
        // The search text must end at the same x as the grid's right edge, in window coordinates.
        const int gridRight = w.DBGrid->mapTo(&w, QPoint(w.DBGrid->width(), 0)).x();
        QCOMPARE(w.Edit->mapTo(&w, QPoint(w.Edit->width(), 0)).x(), gridRight);
        // A picture is saved only when the variable is set; its value is read as a local 8-bit
        // path.
        const QByteArray shot = qgetenv("PURCHASING_POPUP_SHOT");
        if (!shot.isEmpty())
            QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
        w.Cancel();
    };
    btn.Popup();
}

// Widgets are built, so the full application main is used rather than the GUI-less one.
QTEST_MAIN(TestPopup)
#include "tst_popup.moc"
