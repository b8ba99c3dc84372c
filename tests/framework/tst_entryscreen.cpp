/*
 * Tests the entry screen base TfrmZOI010 through a hand-built screen, TfrmTST010, that runs over
 * scratch tables in a database created empty for this run. The tests press the screen's function
 * keys as the tests use them: F2 save, F3 search, F4 insert, F5 edit, F8 cancel, F9 delete, F12
 * close. They check button enabling, status texts, required fields, transactional saves and
 * deletes, navigation, focus moves and colours, the code and name lookup fields, the handing back
 * of the keyboard after modal boxes, and docking inside a TfrmZZMain host. initTestCase creates
 * the tables and opens db::dbsDB(). Before each test, init reseeds A01, A02 and B01 and shows a
 * new screen. After each test, cleanup drops queued modal answers and destroys the screen before
 * the message recorder.
 */
#include "RecordingMessages.h"
#include "ScreenTest.h"
#include "TestDatabase.h"

#include "common/DataSetQuery.h"
#include "common/PopupBtn.h"
#include "common/PopupWnd.h"
#include "Popups.h"
#include "common/Session.h"
#include "framework/support/Errors.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "framework/dialogs/ZOH010.h"
#include "framework/screens/ZOI010.h"
#include "shell/ZZMain.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace testsupport;

namespace {

// A small entry screen over one table, as the real screens are built.
class TfrmTST010 : public TfrmZOI010 {
public:
    // Builds the screen into the base's panels: the search strip, the grid and the input form. The
    // grid footers count the CODE column and sum QTY with the format "#,##0.0". With the three
    // seeded rows the sum is 3 × 1250.5 = 3751.5, shown as "3,751.5".
    TfrmTST010()
        : TfrmZOI010(QStringLiteral("frmTST010"))
    {
        auto* label = new QLabel(QStringLiteral("코드"), panSearch);
        edtSEARCH = new QLineEdit(panSearch);
        edtSEARCH->setObjectName("edtSEARCH");
        searchLayout->insertWidget(0, label);
        searchLayout->insertWidget(1, edtSEARCH);

        cdsTST010MS = new TClientDataSet(this);
        rdgTST010MS = new TRealDBGrid(panDisplay);
        rdgTST010MS->setObjectName("rdgTST010MS");
        rdgTST010MS->setDataSet(cdsTST010MS);
        rdgTST010MS->setColumns({TDBGridColumn("CODE", "코드", 80).footerCount(), TDBGridColumn("NAME", "명칭", 220),
                                 TDBGridColumn("QTY", "수량", 90).format("#,##0.0").footerSum()});
        panDisplay->layout()->addWidget(rdgTST010MS);

        auto* form = new QFormLayout(panInput);
        edtCODE = new QLineEdit(panInput);
        edtCODE->setObjectName("edtCODE");
        edtNAME = new QLineEdit(panInput);
        edtNAME->setObjectName("edtNAME");
        cboKIND = new QComboBox(panInput);
        cboKIND->setObjectName("cboKIND");
        // Index 0 is the default, so one Down key in enterMovesFocusAndComboKeepsArrows selects
        // index 1.
        cboKIND->addItems({QStringLiteral("일반"), QStringLiteral("특수"), QStringLiteral("기타")});
        form->addRow(QStringLiteral("코드"), edtCODE);
        form->addRow(QStringLiteral("명칭"), edtNAME);
        form->addRow(QStringLiteral("구분"), cboKIND);
        // A typed field, its lookup button and a field beside it on one row.
        auto lookupRow = [&](const QString& label, const QString& typed, const QString& beside, bool display,
                             const QString& sql, const QString& linkSql) {
            auto* edit = NewEdit(panInput, "edt" + typed);
            auto* button = new TPopupBtn(panInput);
            button->setObjectName("pbtn" + typed);
            // display chooses a display control or a plain edit for the side field. Either way it
            // is made read-only, so only the typed field takes input.
            auto* other = display ? NewDisplay(panInput, "edt" + beside) : NewEdit(panInput, "edt" + beside);
            other->setReadOnly(true);
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(button);
            row->addWidget(other);
            form->addRow(label, row);
            // The popup lists every row through SQL. LinkSQL matches the typed prefix when the
            // field is left, and the link control ties it to the typed edit. The tests show a
            // unique match filled in at once and several matches opening the popup.
            button->setSQL(sql);
            button->setLinkSQL(linkSql);
            button->setLinkControl(edit);
            return std::tuple{edit, button, other};
        };
        std::tie(edtREF, pbtnREF, edtREF_NAME) =
            lookupRow(QStringLiteral("참조"), "REF", "REF_NAME", false, "SELECT CODE, NAME FROM TST010MS ORDER BY CODE",
                      "SELECT CODE, NAME FROM TST010MS WHERE CODE LIKE :CODE || '%' ORDER BY CODE");
        // fillOnPick takes the code edit first and the name edit second, matching the CODE, NAME
        // column order of both queries.
        pbtnREF->fillOnPick(edtREF, edtREF_NAME);
        BindCodeField(edtREF, pbtnREF, edtREF_NAME);
        // A name typed, its code shown beside it.
        std::tie(edtOWN_NAME, pbtnOWN, edtOWN) =
            lookupRow(QStringLiteral("소유"), "OWN_NAME", "OWN", true, "SELECT CODE, NAME FROM TST010MS ORDER BY NAME",
                      "SELECT CODE, NAME FROM TST010MS WHERE NAME LIKE :NAME || '%' ORDER BY NAME");
        pbtnOWN->fillOnPick(edtOWN, edtOWN_NAME);
        BindNameField(edtOWN_NAME, pbtnOWN, edtOWN);

        rdgTST010MS->enableTitleSort();
        panMaster->hide();
        BindList(rdgTST010MS);
        InitialSearch(edtSEARCH);
    }

    QLineEdit* edtSEARCH;
    TClientDataSet* cdsTST010MS;
    TRealDBGrid* rdgTST010MS;
    QLineEdit* edtCODE;
    QLineEdit* edtNAME;
    QComboBox* cboKIND;
    QLineEdit* edtREF;
    TPopupBtn* pbtnREF;
    QLineEdit* edtREF_NAME;
    QLineEdit* edtOWN_NAME;
    TPopupBtn* pbtnOWN;
    QLineEdit* edtOWN;
    // Counts glSelect calls. insertStateLocksEverythingElse compares it before and after pressing
    // F3 in the insert state to prove that no search ran.
    int selects = 0;
    // When set, glSelect throws after the base call and the counter, so
    // userExceptionGoesToErrorBox sees the exception's text in the error box.
    bool failSearch = false;

protected:
    void glSelect() override
    {
        TfrmZOI010::glSelect();
        ++selects;
        if (failSearch)
            throw EUserExcept(QStringLiteral("조회 조건이 올바르지 않습니다."));
        // The search text is matched as a prefix of CODE. COALESCE turns a null bound value into
        // an empty string, so an empty search gives '%' and all three seeded rows, as afterSearch
        // expects.
        OpenDataSet(*cdsTST010MS, db::dbsDB(),
                    "SELECT CODE, NAME, QTY FROM TST010MS WHERE CODE LIKE COALESCE(:CODE, '') || '%' ORDER BY CODE",
                    {{"CODE", edtSEARCH->text()}}, {"CODE"});
        // Feeds RecordCount and the record count panel, which afterSearch expects to read
        // "RecordCount : 3".
        SetRecordCount(cdsTST010MS->RecordCount());
    }
    void glInsert() override
    {
        // The base runs first. The input panel is then cleared and the code unlocked, so that a
        // code locked by an earlier edit can be typed again.
        TfrmZOI010::glInsert();
        ClearPanel(panInput);
        edtCODE->setReadOnly(false);
        edtCODE->setFocus();
    }
    void glEdit() override
    {
        TfrmZOI010::glEdit();
        // Loads only CODE and NAME from the current record. The code is then locked, so the UPDATE
        // in glSave finds the row by the key that was loaded.
        edtCODE->setText(cdsTST010MS->AsString("CODE"));
        edtNAME->setText(cdsTST010MS->AsString("NAME"));
        edtCODE->setReadOnly(true);
        edtNAME->setFocus();
    }
    void glSave() override
    {
        TfrmZOI010::glSave();
        // The checks run in this order, code then name. A failing check stops the save before the
        // transaction starts, so requiredFieldKeepsState finds the count unchanged.
        Require(edtCODE, QStringLiteral("코드는 반드시 입력하세요"));
        Require(edtNAME, QStringLiteral("명칭은 반드시 입력하세요"));
        // databaseErrorKeepsTypedValues shows what the guard does when the second insert fails on
        // a duplicate key: the log row is gone too and no transaction is left open.
        db::TransactionGuard tx(db::dbsDB());
        if (EditState == esInsert) {
            // Two writes: the second fails on a duplicate code, and the
            // first must be rolled back with it.
            db::Query(db::dbsDB(), "INSERT INTO TST010LOG (CODE) VALUES (:CODE)").bind("CODE", edtCODE->text()).exec();
            db::Query(db::dbsDB(), "INSERT INTO TST010MS (CODE, NAME) VALUES (:CODE, :NAME)")
                .bind("CODE", edtCODE->text())
                .bind("NAME", edtNAME->text())
                .exec();
        } else {
            db::Query(db::dbsDB(), "UPDATE TST010MS SET NAME = :NAME WHERE CODE = :CODE")
                .bind("CODE", edtCODE->text())
                .bind("NAME", edtNAME->text())
                .exec();
        }
        tx.commit();
        // Runs after commit, so the grid and RecordCount include the saved row. successTexts
        // expects 4 after inserting C01.
        glSelect();

    }
    void glCancel() override
    {
        TfrmZOI010::glCancel();
        // Unlocks the code so that a cancelled edit does not leave it read-only for the next
        // insert.
        edtCODE->setReadOnly(false);
    }
    void glDelete() override
    {
        TfrmZOI010::glDelete();
        // Asks the delete question. deleteAnsweredNoChangesNothing shows that a no answer leaves
        // the table, the count and the status untouched.
        ConfirmDelete();
        // Deletes by the current record's CODE and passes the data set so that the list follows. A
        // reference failure keeps the record and shows one error box.
        DeleteRows("DELETE FROM TST010MS WHERE CODE = :CODE", {{"CODE", cdsTST010MS->AsString("CODE")}}, cdsTST010MS);
    }
};

// The main window docking the test screen.
class TestHost : public TfrmZZMain {
public:
    TestHost()
        : TfrmZZMain("PURCHASING", "purch")
    {
        // Sets only a server name for the launcher.
        setLauncherServerName("none-for-this-test");
    }
    QPointer<TfrmTST010> last;

protected:
    QWidget* CreateScreen(const QString&) override
    {
        // Each opened program builds a new TfrmTST010, whatever name is asked for. last is a
        // QPointer, so the tests can see it become null once the docked screen is destroyed.
        last = new TfrmTST010;
        return EmbedScreen(last);
    }
};

// A lookup dialog of the documents' kind, its fields made after the base.
class TfrmTST011 : public TfrmZOH010 {
public:
    // The fields are created after the base constructor has run. ownedDialogsKeepTheirKeys and
    // tabPageBuiltBeforeAddingIsHooked check that Enter and the lookups reach them all the same.
    explicit TfrmTST011(QWidget* parent)
        : TfrmZOH010(QStringLiteral("frmTST011"), parent)
    {
        auto* form = new QFormLayout(panMain);
        edtFROM = NewEdit(panMain, "edtFROM");
        edtTO = NewEdit(panMain, "edtTO");
        form->addRow(QStringLiteral("부터"), edtFROM);
        form->addRow(QStringLiteral("까지"), edtTO);
    }
    QLineEdit* edtFROM;
    QLineEdit* edtTO;
};

// The colour the screens give a focused field. isYellow compares the Base palette role against it
// exactly.
const QColor kYellow(0xff, 0xff, 0xc0);

bool isYellow(QWidget* w)
{
    return w->palette().color(QPalette::Base) == kYellow;
}

// Counts the lookups shown (and cancels them) while it lives.
struct PopupCounter {
    int shown = 0;
    PopupCounter()
    {
        // While it lives, every popup is counted and cancelled at once, so no popup blocks the
        // test. The destructor removes the hook, so an instance must outlive the key presses it
        // counts.
        popups() = [this](TfrmPopupWnd& popup) {
            ++shown;
            popup.Cancel();
        };
    }
    ~PopupCounter() { popups() = nullptr; }
};

int count(const QString& table)
{
    // The table name is pasted into the SQL. It is only called with the fixed names of this file.
    return db::scalar(db::dbsDB(), "SELECT COUNT(*) FROM " + table).toInt();
}

} // namespace

class TestEntryScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void freshScreen();
    void afterSearch();
    void insertStateLocksEverythingElse();
    void requiredFieldKeepsState();
    void successTexts();
    void cancelText();
    void databaseErrorKeepsTypedValues();
    void deleteAnsweredNoChangesNothing();
    void deleteFailingInTheDatabaseKeepsTheRecord();
    void navigationAtBothEnds();
    void enterMovesFocusAndComboKeepsArrows();
    void dockedCloseTakesTheMainWindowPath();
    void codeFieldRunsItsLookup();
    void nameFieldFindsItsCode();
    void userExceptionGoesToErrorBox();
    void refusedSaveLeavesTheFieldItMovedFrom();
    void saveChecksTheTypedCodeFirst();
    void lookupGivesTheKeyboardBack();
    void openedProgramTakesTypingAtOnce();
    void ownedDialogsKeepTheirKeys();
    void tabGoesRoundTheDockedScreen();
    void focusedComboShowsTheFocusColour();
    void dockedScreenPicture();
    void tabPageBuiltBeforeAddingIsHooked();

private:
    std::unique_ptr<TestDatabase> m_t;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmTST010> m_w;
};

void TestEntryScreen::initTestCase()
{
    m_t = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
    m_t->db().exec("CREATE TABLE TST010MS (CODE VARCHAR(5) NOT NULL PRIMARY KEY, NAME VARCHAR(30), QTY NUMERIC(12,1))");
    m_t->db().exec("CREATE TABLE TST010LOG (CODE VARCHAR(5))");
    // The reference to TST010MS makes deleting a referred-to code fail in the database, which
    // deleteFailingInTheDatabaseKeepsTheRecord relies on.
    m_t->db().exec("CREATE TABLE TST010REF (CODE VARCHAR(5) REFERENCES TST010MS (CODE))");
    db::dbsDB().open(m_t->name(), m_t->user(), m_t->password(), db::Database::SchemaCheck::Skip);
}

void TestEntryScreen::cleanupTestCase()
{
    db::dbsDB().close();
    m_t.reset();
}

void TestEntryScreen::init()
{
    // TST010REF is emptied before TST010MS because its rows refer to codes in TST010MS.
    db::dbsDB().exec("DELETE FROM TST010REF");
    db::dbsDB().exec("DELETE FROM TST010MS");
    db::dbsDB().exec("DELETE FROM TST010LOG");
    // Each seeded row has QTY 1250.5 and the name "품목 " followed by its code. The lookup tests
    // expect these names, for example "품목 B01".
    for (const char* code : {"A01", "A02", "B01"})
        db::Query(db::dbsDB(), "INSERT INTO TST010MS (CODE, NAME, QTY) VALUES (:C, :N, 1250.5)")
            .bind("C", code)
            .bind("N", QString("품목 ") + code)
            .exec();
    m_messages = std::make_unique<RecordingMessages>();
    m_w = std::make_unique<TfrmTST010>();
    m_w->show();
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
}

void TestEntryScreen::cleanup()
{
    // Drops modal answers a test left unused, so they cannot answer boxes in the next test.
    forgetModalAnswers();
    m_w.reset();
    m_messages.reset();
}

void TestEntryScreen::freshScreen()
{
    TfrmTST010& w = *m_w;
    QCOMPARE(w.RecordCount, 0);
    QCOMPARE(w.cdsTST010MS->RecordCount(), 0); // the creation search matched nothing
    QCOMPARE(w.rdgTST010MS->model()->columnCount(), 3);
    QCOMPARE(w.edtSEARCH->text(), QString());
    // A new screen enables only search, add and close. Everything that needs a record or an edit
    // state stays off.
    QVERIFY(w.bbtSearch->isEnabled() && w.bbtAdd->isEnabled() && w.bbtClose->isEnabled());
    for (QWidget* b : std::initializer_list<QWidget*>{w.bbtEdit, w.bbtDelete, w.bbtSave, w.bbtCancel, w.sbtFirst,
                                                      w.sbtPrior, w.sbtNext, w.sbtLast, w.bbtPrint, w.bbtPreview})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // The first panel shows the screen name without its frm prefix: frmTST010 gives TST010.
    QCOMPARE(w.stbMessage->panel(0)->text(), QString("TST010"));
    QCOMPARE(w.stbMessage->panel(2)->text(), QString("사용자 : ") + gUserName);
}

void TestEntryScreen::afterSearch()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(w.RecordCount, 3);
    QCOMPARE(w.panRecordCnt->text(), QString("RecordCount : 3"));
    // After a search the first record is current, so only Next and Last are expected among the
    // moves. Save and Cancel stay off in browse.
    for (QWidget* b : std::initializer_list<QWidget*>{w.bbtEdit, w.bbtDelete, w.sbtNext, w.sbtLast, w.bbtPrint, w.bbtPreview})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!w.bbtSave->isEnabled() && !w.bbtCancel->isEnabled());
}

void TestEntryScreen::insertStateLocksEverythingElse()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F3);
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(w.StatusMsg(), QString("[ 신규 ] 상태"));
    QVERIFY(w.bbtSave->isEnabled() && w.bbtCancel->isEnabled() && w.bbtClose->isEnabled());
    // In the insert state the grid panel is disabled, so the record cannot be changed under the
    // fields being typed.
    QVERIFY(!w.panDisplay->isEnabled());
    QVERIFY(w.panInput->isEnabled());
    const int selects = w.selects;
    // Search, insert, edit and delete pressed in the insert state must leave the state unchanged,
    // run no search and raise no box or question.
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F9}) {
        QTest::keyClick(&w, key);
        QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    }
    QCOMPARE(w.selects, selects);
    QCOMPARE(w.StatusMsg(), QString()); // the handlers cleared it and stopped silently
    QVERIFY(m_messages->infos.isEmpty() && m_messages->questions.isEmpty());
}

void TestEntryScreen::requiredFieldKeepsState()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    w.edtCODE->setText("C01");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{"명칭은 반드시 입력하세요"});
    // The code is filled, so the name check is the one that fails, and the focus lands on the name
    // field.
    QCOMPARE(QApplication::focusWidget(), w.edtNAME);
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(w.edtCODE->text(), QString("C01"));
    QVERIFY(!w.StatusMsg().contains("완료"));
    QCOMPARE(count("TST010MS"), 3);
}

void TestEntryScreen::successTexts()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    w.edtCODE->setText("C01");
    w.edtNAME->setText("신규 품목");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(w.EditState, int(TfrmZOI010::esBrowse));
    QCOMPARE(w.RecordCount, 4);

    // The search after the save left A01 current, so the edit loads A01, and the check below reads
    // that row.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(w.StatusMsg(), QString("[ 수정 ] 상태"));
    w.edtNAME->setText("고친 이름");
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("수정이 정상적으로 완료되었습니다."));
    QCOMPARE(db::scalar(db::dbsDB(), "SELECT NAME FROM TST010MS WHERE CODE = 'A01'").toString(), QString("고친 이름"));
}

void TestEntryScreen::cancelText()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    // F4 then F8 goes straight back to browse, with Add enabled again.
    QTest::keyClick(&w, Qt::Key_F8);
    QCOMPARE(w.StatusMsg(), QString("작업이 취소 되었습니다."));
    QCOMPARE(w.EditState, int(TfrmZOI010::esBrowse));
    QVERIFY(w.bbtAdd->isEnabled());
}

void TestEntryScreen::databaseErrorKeepsTypedValues()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    w.edtCODE->setText("A01"); // exists already
    w.edtNAME->setText("중복 품목");
    QTest::keyClick(&w, Qt::Key_F2);
    // The duplicate key on the second insert gives exactly one error box. The typed values
    // survive, so the user can correct them.
    QCOMPARE(m_messages->errors.size(), 1);
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QCOMPARE(w.edtCODE->text(), QString("A01"));
    QCOMPARE(w.edtNAME->text(), QString("중복 품목"));
    QVERIFY(!w.StatusMsg().contains("완료"));
    QVERIFY(!db::dbsDB().inTransaction());
    QCOMPARE(count("TST010LOG"), 0); // the first write went back too
    QCOMPARE(count("TST010MS"), 3);
}

void TestEntryScreen::deleteAnsweredNoChangesNothing()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F3);
    // Answers are used in order, one per question. false refuses this delete and true allows the
    // next one.
    m_messages->answers = {false};
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(m_messages->questions, QStringList{"선택된 자료를 삭제하시겠습니까?"});
    QCOMPARE(count("TST010MS"), 3);
    QCOMPARE(w.RecordCount, 3);
    QCOMPARE(w.StatusMsg(), QString());

    m_messages->answers = {true};
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(count("TST010MS"), 2);
    QCOMPARE(w.RecordCount, 2);
    QCOMPARE(w.StatusMsg(), QString("삭제가 완료 되었습니다"));
}

void TestEntryScreen::deleteFailingInTheDatabaseKeepsTheRecord()
{
    TfrmTST010& w = *m_w;
    db::dbsDB().exec("INSERT INTO TST010REF (CODE) VALUES ('A01')");
    QTest::keyClick(&w, Qt::Key_F3);
    // One answer goes to each of the two F9 presses: the first delete, on A01, fails, and the
    // second, on A02, succeeds.
    m_messages->answers = {true, true};
    QTest::keyClick(&w, Qt::Key_F9); // A01 is still referred to
    QCOMPARE(m_messages->errors.size(), 1);
    QVERIFY(!db::dbsDB().inTransaction());
    QCOMPARE(count("TST010MS"), 3);
    QCOMPARE(w.RecordCount, 3);
    // A01 is still the current record after the failed delete, so the screen did not move or
    // refresh away from it.
    QCOMPARE(w.cdsTST010MS->AsString("CODE"), QString("A01"));
    QCOMPARE(w.StatusMsg(), QString());

    // The connection goes on: the next record deletes.
    w.sbtNext->click();
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(count("TST010MS"), 2);
    QCOMPARE(w.cdsTST010MS->RecordCount(), 2);
    QCOMPARE(w.StatusMsg(), QString("삭제가 완료 되었습니다"));
}

void TestEntryScreen::navigationAtBothEnds()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(!w.sbtFirst->isEnabled() && !w.sbtPrior->isEnabled());
    QVERIFY(w.sbtNext->isEnabled() && w.sbtLast->isEnabled());
    w.sbtLast->click();
    // With 3 records the last has RecNo 3. At either end the two buttons leading past it are off.
    QCOMPARE(w.cdsTST010MS->RecNo(), 3);
    QVERIFY(w.sbtFirst->isEnabled() && w.sbtPrior->isEnabled());
    QVERIFY(!w.sbtNext->isEnabled() && !w.sbtLast->isEnabled());
    w.sbtPrior->click();
    QCOMPARE(w.cdsTST010MS->RecNo(), 2);
    QVERIFY(w.sbtFirst->isEnabled() && w.sbtNext->isEnabled());
    w.sbtFirst->click();
    QCOMPARE(w.cdsTST010MS->RecNo(), 1);
}

void TestEntryScreen::enterMovesFocusAndComboKeepsArrows()
{
    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    // A field created after the screen behaves like the others.
    auto* late = new QLineEdit(w.panInput);
    late->setObjectName("edtLATE");
    static_cast<QFormLayout*>(w.panInput->layout())->addRow("추가", late);
    late->show();
    w.edtCODE->setFocus();
    QTest::keyClick(w.edtCODE, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.edtNAME);
    // Down on a line edit moves the focus like Enter. On the combo below, Down changes the
    // selection instead, from index 0 to 1.
    QTest::keyClick(w.edtNAME, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.cboKIND);
    QTest::keyClick(w.cboKIND, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.cboKIND);
    QCOMPARE(w.cboKIND->currentIndex(), 1);
    QTest::keyClick(w.cboKIND, Qt::Key_Return);
    // Enter from the combo skips the lookup button and lands on edtREF.
    QCOMPARE(QApplication::focusWidget(), w.edtREF);
    // The late field moves the focus and takes the colours like the others.
    late->setFocus();
    QTest::keyClick(late, Qt::Key_Up);
    QVERIFY(QApplication::focusWidget() != late);
    // Leaving a field gives it back the window's Base colour, and entering one turns it yellow.
    QCOMPARE(w.edtNAME->palette().color(QPalette::Base), w.palette().color(QPalette::Base));
    late->setFocus();
    QCOMPARE(late->palette().color(QPalette::Base), QColor(0xff, 0xff, 0xc0));
}

void TestEntryScreen::dockedCloseTakesTheMainWindowPath()
{
    m_w.reset();
    TestHost main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(main.OpenProgram("가", "TST010"));
    // F12 and the screen's close button both go through the main window: the tab is removed, and
    // last is polled until the screen is gone.
    QTest::keyClick(&main, Qt::Key_F12);
    QCOMPARE(main.tabCount(), 0);
    QTRY_VERIFY(main.last.isNull());

    QVERIFY(main.OpenProgram("가", "TST010"));
    main.last->bbtClose->click();
    QCOMPARE(main.tabCount(), 0);
    QTRY_VERIFY(main.last.isNull());
}

void TestEntryScreen::codeFieldRunsItsLookup()
{
    TfrmTST010& w = *m_w;
    PopupCounter popups;
    QTest::keyClick(&w, Qt::Key_F4);
    // A unique prefix fills code and name on leaving the field, no popup.
    typeAndLeave(w.edtREF, "B");
    QCOMPARE(w.edtREF->text(), QString("B01"));
    QCOMPARE(w.edtREF_NAME->text(), QString("품목 B01"));
    QCOMPARE(popups.shown, 0);
    // Two matches show the popup; an emptied field clears code and name.
    typeAndLeave(w.edtREF, "A");
    QCOMPARE(popups.shown, 1);
    // Whitespace only counts as emptied: both the code and the name are cleared.
    typeAndLeave(w.edtREF, "  ");
    QCOMPARE(w.edtREF->text(), QString());
    QCOMPARE(w.edtREF_NAME->text(), QString());
    // F1 in the field opens the lookup.
    w.edtREF->setFocus();
    QTest::keyClick(w.edtREF, Qt::Key_F1);
    QCOMPARE(popups.shown, 2);
}

void TestEntryScreen::nameFieldFindsItsCode()
{
    TfrmTST010& w = *m_w;
    PopupCounter popups;
    QTest::keyClick(&w, Qt::Key_F4);
    // A unique name fills name and code on leaving the field.
    typeAndLeave(w.edtOWN_NAME, "품목 B");
    // The code is filled in without taking the focus, because its display is not a stop.
    QVERIFY(QApplication::focusWidget() != w.edtOWN); // shown only, never a stop
    QCOMPARE(w.edtOWN->text(), QString("B01"));
    QCOMPARE(w.edtOWN_NAME->text(), QString("품목 B01"));
    // Entering the name lets go of the code; one picked meanwhile is kept.
    w.edtOWN_NAME->setFocus();
    QCOMPARE(w.edtOWN->text(), QString());
    w.edtOWN->setText("A02");
    QTest::keyClick(w.edtOWN_NAME, Qt::Key_Return);
    QCOMPARE(w.edtOWN->text(), QString("A02"));
    // Return with a code already present runs no lookup, so the count stays 0.
    QCOMPARE(popups.shown, 0);
    // An emptied name clears both; F1 opens the lookup.
    typeAndLeave(w.edtOWN_NAME, " ");
    QCOMPARE(w.edtOWN_NAME->text(), QString());
    QCOMPARE(w.edtOWN->text(), QString());
    w.edtOWN_NAME->setFocus();
    QTest::keyClick(w.edtOWN_NAME, Qt::Key_F1);
    QCOMPARE(popups.shown, 1);
}

void TestEntryScreen::userExceptionGoesToErrorBox()
{
    m_w->failSearch = true;
    QTest::keyClick(m_w.get(), Qt::Key_F3);
    // The exception's own text reaches the error box, and the screen stays in browse.
    QCOMPARE(m_messages->errors, QStringList{"조회 조건이 올바르지 않습니다."});
    QCOMPARE(m_w->EditState, int(TfrmZOI010::esBrowse));
}

// A refusal's box takes the keyboard, and the window gets it back only after
// the focus was moved to the refused field: the field the focus was in is
// left then (its lookup runs) and the refused one entered, colours and all.
void TestEntryScreen::refusedSaveLeavesTheFieldItMovedFrom()
{
    TfrmTST010& w = *m_w;
    typeKey(&w, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), w.edtCODE);
    w.edtREF->setText("A"); // put there, not typed: only leaving checks it
    w.edtREF->setFocus();
    QVERIFY(isYellow(w.edtREF));
    // Real boxes take the keyboard as in use. The first answer closes the required-field box with
    // Return. The second picks row 0 of the popup opened when edtREF is left, recording the codes
    // it offered.
    m_messages->realBoxes = true;
    QStringList offered;
    answerModals({pressKey(Qt::Key_Return), pickRow(0, &offered)});
    typeKey(&w, Qt::Key_F2);
    QCOMPARE(m_messages->infos, QStringList{"코드는 반드시 입력하세요"});
    QTRY_COMPARE(pendingModalAnswers(), 0);
    QTRY_VERIFY(w.isActiveWindow() && QApplication::activeModalWidget() == nullptr);
    QCOMPARE(offered, (QStringList{"A01", "A02"}));
    QCOMPARE(w.edtREF->text(), QString("A01"));
    QCOMPARE(w.edtREF_NAME->text(), QString("품목 A01"));
    // The refusal moved the focus to the code field, and the lookup on edtREF ran as the field was
    // left, which leaves the yellow only on edtCODE.
    QCOMPARE(QApplication::focusWidget(), w.edtCODE);
    QVERIFY(isYellow(w.edtCODE));
    QVERIFY(!isYellow(w.edtREF));
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
}

// F2 while a typed code has not been left yet: the save leaves it first, and
// a lookup cancelled stops the save with nothing written.
void TestEntryScreen::saveChecksTheTypedCodeFirst()
{
    TfrmTST010& w = *m_w;
    typeKey(&w, Qt::Key_F4);
    typeText(&w, "C01");
    typeKey(&w, Qt::Key_Return);
    typeText(&w, "새 품목");
    typeKey(&w, Qt::Key_Return);
    // Three Returns carry the focus from the code through the name and the kind to edtREF, where
    // "A" is typed without leaving it.
    typeKey(&w, Qt::Key_Return); // past the kind
    QCOMPARE(QApplication::focusWidget(), w.edtREF);
    typeText(&w, "A");
    QStringList offered;
    // The popup for "A" is read for its codes and then cancelled with Escape. The save must then
    // stop: nothing is written and the typed "A" stays in place.
    answerModals({[&](QWidget* modal) {
        offered = offeredCodes(modal);
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    }});
    typeKey(&w, Qt::Key_F2);
    QTRY_COMPARE(pendingModalAnswers(), 0);
    QCOMPARE(offered, (QStringList{"A01", "A02"}));
    QCOMPARE(w.EditState, int(TfrmZOI010::esInsert));
    QVERIFY(!w.StatusMsg().contains("완료"));
    QCOMPARE(count("TST010MS"), 3);
    QCOMPARE(w.edtREF->text(), QString("A"));
    QTRY_COMPARE(QApplication::focusWidget(), w.edtREF);

    // Second attempt: row 1 of the same two matches is A02, so the code resolves and the save
    // completes with 4 rows.
    answerModals({pickRow(1)});
    typeKey(&w, Qt::Key_F2);
    QTRY_COMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
    QCOMPARE(w.edtREF->text(), QString("A02"));
    QCOMPARE(count("TST010MS"), 4);
}

// Where no window manager hands the keyboard back, the lookup does: after
// a cancelled lookup window the user types on in the field.
void TestEntryScreen::lookupGivesTheKeyboardBack()
{
    TfrmTST010& w = *m_w;
    typeKey(&w, Qt::Key_F4);
    w.edtREF->setFocus();
    // Runs without a window manager to hand the focus back, so only the lookup itself can
    // reactivate the window.
    setWindowManager(false);
    answerModals({pressKey(Qt::Key_Escape)});
    typeKey(&w, Qt::Key_F1);
    QCOMPARE(pendingModalAnswers(), 0);
    QTRY_VERIFY(w.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), w.edtREF);
    QVERIFY(isYellow(w.edtREF));
    typeText(&w, "B");
    // Typing resumes in the same field, and Return resolves "B" to B01.
    typeKey(&w, Qt::Key_Return);
    QCOMPARE(w.edtREF->text(), QString("B01"));
}

// The main window puts the keyboard into the screen's first control, the
// search field, so typing goes there at once and Space closes nothing.
void TestEntryScreen::openedProgramTakesTypingAtOnce()
{
    m_w.reset();
    TestHost main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(main.OpenProgram("가", "TST010"));
    TfrmTST010& w = *main.last;
    QCOMPARE(QApplication::focusWidget(), w.edtSEARCH);
    // The space reaches the search field, not a focused button: the tab count stays 1. Backspace
    // then removes the space, leaving "A".
    typeText(&main, "A ");
    QCOMPARE(main.tabCount(), 1);
    typeKey(&main, Qt::Key_Backspace);
    QCOMPARE(w.edtSEARCH->text(), QString("A"));
    typeKey(&main, Qt::Key_F3);
    // "A" matches A01 and A02, giving 2.
    QCOMPARE(w.RecordCount, 2);
}

// Dialogs the screen owns are windows of their own: the screen's focus
// colours and keys stay out of them.
void TestEntryScreen::ownedDialogsKeepTheirKeys()
{
    TfrmTST010& w = *m_w;
    typeKey(&w, Qt::Key_F4);

    // A plain dialog confirms on Enter, and its fields keep their colour.
    QDialog plain(&w);
    auto* first = new QLineEdit(&plain);
    auto* edit = new QLineEdit(&plain);
    auto* ok = new QPushButton(QStringLiteral("확인"), &plain);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &plain, &QDialog::accept);
    auto* box = new QVBoxLayout(&plain);
    box->addWidget(first);
    box->addWidget(edit);
    box->addWidget(ok);
    QColor typing;
    // Runs while plain.exec() is modal. The typed colour is sampled before Return. The reject only
    // ends a dialog that Enter failed to accept, so that the checks afterwards report the failure.
    answerModals({[&](QWidget* modal) {
        QTest::mouseClick(edit, Qt::LeftButton);
        typeText(modal, "x");
        typing = edit->palette().color(QPalette::Base);
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
        if (modal->isVisible()) // Enter did not confirm: let the test go on
            static_cast<QDialog*>(modal)->reject();
    }});
    const int plainResult = plain.exec();

    // A lookup dialog moves on with Enter through its own fields, made
    // after its base, and confirms with F10.
    TfrmTST011 lookup(&w);
    QWidget* afterEnter = nullptr;
    answerModals({[&](QWidget* modal) {
        lookup.edtFROM->setFocus();
        typeText(modal, "1");
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
        afterEnter = QApplication::focusWidget();
        // F10 is the key expected to accept the lookup dialog, after Enter has moved the focus
        // from edtFROM to edtTO.
        QTest::keyClick(modal->windowHandle(), Qt::Key_F10);
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    }});
    const int lookupResult = lookup.exec();

    QCOMPARE(plainResult, int(QDialog::Accepted));
    QCOMPARE(edit->text(), QString("x"));
    QVERIFY(typing != kYellow);
    QCOMPARE(lookupResult, int(QDialog::Accepted));
    QCOMPARE(lookup.edtFROM->text(), QString("1"));
    QCOMPARE(afterEnter, lookup.edtTO);
    QCOMPARE(pendingModalAnswers(), 0);
}

// Tab and Shift+Tab go round the docked screen's controls and never reach
// the main window's tab strip; the function keys keep working.
void TestEntryScreen::tabGoesRoundTheDockedScreen()
{
    m_w.reset();
    TestHost main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(main.OpenProgram("가", "TST010"));
    TfrmTST010& w = *main.last;
    typeKey(&main, Qt::Key_F4);
    QCOMPARE(QApplication::focusWidget(), w.edtCODE);
    QList<QWidget*> seen;
    // Every Tab press must leave the focus inside the docked screen. Each new stop is recorded, so
    // the listed stops can be checked afterwards.
    for (int i = 0; i < 30; ++i) {
        typeKey(&main, Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        QVERIFY2(f && w.isAncestorOf(f), f ? qPrintable(f->objectName() + " " + f->metaObject()->className()) : "none");
        if (!seen.contains(f))
            seen << f;
    }
    for (QWidget* stop : std::initializer_list<QWidget*>{w.edtSEARCH, w.edtCODE, w.edtNAME, w.cboKIND, w.edtREF,
                                                         w.edtOWN_NAME, w.bbtSave, w.bbtCancel, w.bbtClose})
        QVERIFY2(seen.contains(stop), qPrintable(stop->objectName()));
    // The order is the screen's: search strip, input fields, button bar.
    w.edtCODE->setFocus();
    // Shift+Tab from the code field reaches the search field, and once more wraps to the close
    // button. Tab from there wraps forward to the search field.
    typeKey(&main, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.edtSEARCH);
    typeKey(&main, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.bbtClose);
    typeKey(&main, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.edtSEARCH);
    w.edtCODE->setText("C01");
    w.edtNAME->setText("신규 품목");
    typeKey(&main, Qt::Key_F2);
    QCOMPARE(w.StatusMsg(), QString("신규 입력이 정상적으로 완료되었습니다."));
}

// A combo box that cannot be typed into shows the focus colour on its face.
void TestEntryScreen::focusedComboShowsTheFocusColour()
{
    TfrmTST010& w = *m_w;
    typeKey(&w, Qt::Key_F4);
    typeKey(&w, Qt::Key_Return);
    typeKey(&w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cboKIND);
    auto faceColour = [&] {
        const QImage face = w.cboKIND->grab().toImage();
        // Samples the face at 60% of its width and half its height. On a 100 by 24 face that is
        // the pixel (60, 12).
        return face.pixelColor(face.width() * 6 / 10, face.height() / 2);
    };
    const QColor focused = faceColour();
    // The style draws its own shades of it; yellow all the same.
    QVERIFY2(focused.red() > 235 && focused.green() > 235 && focused.red() - focused.blue() >= 20,
             qPrintable(focused.name()));
    typeKey(&w, Qt::Key_Return);
    const QColor left = faceColour();
    // Once the combo is left, red and blue differ by less than 8, so no yellow tint remains.
    QVERIFY2(qAbs(left.red() - left.blue()) < 8, qPrintable(left.name()));
}

// Docks the screen with rows into the main window and, when
// PURCHASING_SCREENSHOTS names a folder, saves a picture there to look at.
void TestEntryScreen::dockedScreenPicture()
{
    m_w.reset();
    TestHost main;
    main.resize(1280, 800);
    main.show();
    QVERIFY(main.OpenProgram("시험 화면", "TST010"));
    main.last->bbtSearch->click();
    QCOMPARE(main.last->RecordCount, 3);
    QCOMPARE(main.last->rdgTST010MS->footerText(0), QString("3"));
    // The QTY footer sums 3 × 1250.5 = 3751.5 in the format "#,##0.0". The CODE footer counts the
    // 3 rows.
    QCOMPARE(main.last->rdgTST010MS->footerText(2), QString("3,751.5"));
    QVERIFY(savePicture(main, "entryscreen.png"));
}

// A tab page whose controls exist before the page is added: the screen
// and the lookup dialog hook them all the same (colours, Enter, F1, the
// lookup on leaving).
void TestEntryScreen::tabPageBuiltBeforeAddingIsHooked()
{
    // The page is built without a parent, and its lookup is bound before the page is added. Only
    // adding it to the tabs puts its controls under the screen or the dialog.
    auto buildPage = [](QTabWidget* tabs) {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        auto* first = NewEdit(page, "edtPAGE1");
        auto* code = NewEdit(page, "edtPAGE_REF");
        auto* button = new TPopupBtn(page);
        auto* name = NewDisplay(page, "edtPAGE_REF_NAME");
        form->addRow(QStringLiteral("첫째"), first);
        form->addRow(QStringLiteral("참조"), code);
        form->addRow(QStringLiteral("명칭"), name);
        button->setSQL("SELECT CODE, NAME FROM TST010MS ORDER BY CODE");
        button->setLinkSQL("SELECT CODE, NAME FROM TST010MS WHERE CODE LIKE :CODE || '%' ORDER BY CODE");
        button->setLinkControl(code);
        button->fillOnPick(code, name);
        lookupfields::bindCode(code, button, name);
        tabs->addTab(page, QStringLiteral("쪽"));
        tabs->show();
        return std::tuple{first, code, name};
    };
    // Each run gets its own PopupCounter, so the popup count starts at 0 for the screen and again
    // for the dialog.
    auto exercise = [&](QWidget* form, QTabWidget* tabs) {
        PopupCounter popups;
        auto [first, code, name] = buildPage(tabs);
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QVERIFY(isYellow(first));
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), code);
        QVERIFY(!isYellow(first));
        typeAndLeave(code, "B");
        QCOMPARE(code->text(), QString("B01"));
        QCOMPARE(name->text(), QString("품목 B01"));
        code->setFocus();
        QTest::keyClick(code, Qt::Key_F1);
        QCOMPARE(popups.shown, 1);
        Q_UNUSED(form);
    };

    TfrmTST010& w = *m_w;
    QTest::keyClick(&w, Qt::Key_F4);
    auto* tabs = new QTabWidget(w.panInput);
    static_cast<QFormLayout*>(w.panInput->layout())->addRow(tabs);
    exercise(&w, tabs);
    // Cancels the insert state before the same checks are repeated inside the dialog.
    QTest::keyClick(&w, Qt::Key_F8);

    TfrmTST011 dialog(&w);
    auto* dialogTabs = new QTabWidget(dialog.panMain);
    static_cast<QFormLayout*>(dialog.panMain->layout())->addRow(dialogTabs);
    // The dialog is shown without exec, so the checks can run while it stays open and active.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    exercise(&dialog, dialogTabs);
}

QTEST_MAIN(TestEntryScreen)
#include "tst_entryscreen.moc"
