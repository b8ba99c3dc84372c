/*
 * Tests the daily-closing screen TfrmOEB030, and the closings::days query behind it, on the month
 * before the server's. init shows the screen, types that month and searches with F3, so every test
 * starts with one grid row per day. tick, rowOf and closeTicked work on those rows by date.
 * Closing continues after the button press returns, so the tests wait up to a minute for the
 * single message before checking the OZ060MS flags, the OZ050MS cost rows and the grid.
 */
#include "LineEntry.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "inventory/OEB030.h"
#include "inventory/sql/Closings.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QDate>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

namespace {

// A day's CLOS_CHK: "Y" when closed, "N" when reopened, and an empty string for a day with no row.
QString dayFlag(const QString& day)
{
    return scalar("SELECT CLOS_CHK FROM OZ060MS WHERE CLOS_DATE = :D", {{"D", day}}).toString();
}

// Counts the day's cost rows, which a closing writes and a cancel keeps.
int costRows(const QString& day)
{
    return scalar("SELECT COUNT(*) FROM OZ050MS WHERE STOCK_DATE = :D", {{"D", day}}).toInt();
}

} // namespace

class TestOEB030 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void monthsListEveryDay_data();
    void monthsListEveryDay();
    void closesTickedDaysAloneAndNamesTheFailed();
    void cancelReopensTickedClosedDaysOnly();
    void marksClosedDaysThatLaterPostingsChanged();

private:
    TfrmOEB030& w() { return *m_w; }
    int rowOf(const QString& day);
    void tick(const QStringList& days);
    // Presses "마감" and waits for its message.
    void closeTicked();

    std::unique_ptr<DemoClient> m_client;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmOEB030> m_w;
    QString m_month; // the month before the server's, "YYYY-MM": open days
};

void TestOEB030::init()
{
    m_client = std::make_unique<DemoClient>("P0001", QString(), "10.1.2.4");
    m_messages = std::make_unique<RecordingMessages>();
    m_w = showActive<TfrmOEB030>();
    QVERIFY(m_w);
    // Takes the month before the server's: "2024-03-15" gives "2024-02".
    m_month = QDate::fromString(w().GetSystemDate(), Qt::ISODate).addMonths(-1).toString("yyyy-MM");
    w().medYYMM->setText(m_month);
    QTest::keyClick(&w(), Qt::Key_F3);
    // Expects one row per day. For "2024-02", daysInMonth of 2024-02-01 is 29 rows.
    QCOMPARE(w().rgdEnd->RowCount(), QDate::fromString(m_month + "-01", Qt::ISODate).daysInMonth());
}

void TestOEB030::cleanup()
{
    m_w.reset();
    m_messages.reset();
    m_client.reset();
}

// Scans the grid linearly by CLOS_DATE and returns -1 for an unlisted day, which tick then fails
// on.
int TestOEB030::rowOf(const QString& day)
{
    for (int r = 0; r < w().rgdEnd->RowCount(); ++r)
        if (w().rgdEnd->Cells("CLOS_DATE", r) == day)
            return r;
    return -1;
}

void TestOEB030::tick(const QStringList& days)
{
    for (const QString& day : days) {
        const int r = rowOf(day);
        QVERIFY(r >= 0);
        w().rgdEnd->setChecked(0, r, true);
    }
}

void TestOEB030::closeTicked()
{
    m_messages->clear();
    child<QPushButton>(w(), "bbEnd")->click();
    // The closing runs after the click returns, so the test waits up to 60 s for exactly one
    // message.
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->infos.size(), 1, 60000);
    // Once finished, the screen is no longer closing and its progress bar is hidden.
    QVERIFY(!w().Closing());
    QVERIFY(!w().prbDayEnd->isVisible());
}

void TestOEB030::monthsListEveryDay_data()
{
    // Each row gives a month, its day count and its last date. "202413" is no month, so it lists
    // nothing.
    QTest::addColumn<QString>("yymm");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("last");
    QTest::newRow("leap February") << "202402" << 29 << "2024-02-29";
    QTest::newRow("February") << "202302" << 28 << "2023-02-28";
    QTest::newRow("April") << "202404" << 30 << "2024-04-30";
    QTest::newRow("December") << "202412" << 31 << "2024-12-31";
    QTest::newRow("no month") << "202413" << 0 << "";
}

void TestOEB030::monthsListEveryDay()
{
    QFETCH(QString, yymm);
    QFETCH(int, days);
    QFETCH(QString, last);
    // Queries the days directly, without the screen.
    const QList<QVariantHash> rows = closings::days(db::dbsDB(), yymm);
    QCOMPARE(rows.size(), days);
    if (days == 0)
        return;
    // last.left(8) is "yyyy-MM-". The first, ninth and last rows show the days run from 01 with
    // two-digit numbers.
    QCOMPARE(rows.first().value("CLOS_DATE").toString(), last.left(8) + "01");
    QCOMPARE(rows.at(8).value("CLOS_DATE").toString(), last.left(8) + "09");
    QCOMPARE(rows.last().value("CLOS_DATE").toString(), last);
}

// Three ticked days, the second closed by someone else meanwhile: the
// first and third close, each alone, and the message names the second.
void TestOEB030::closesTickedDaysAloneAndNamesTheFailed()
{
    const QString d3 = m_month + "-03", d4 = m_month + "-04", d5 = m_month + "-05";
    tick({d3, d4, d5});
    // Closing d4 behind the screen's back makes it the one ticked day that fails. An empty answer
    // means the direct closing succeeded.
    QVERIFY(closings::closeDay(db::dbsDB(), d4).isEmpty());
    QCOMPARE(dayFlag(d4), QString("Y"));

    m_messages->clear();
    child<QPushButton>(w(), "bbEnd")->click();
    // The days close after the press returns; meanwhile the screen is busy.
    QVERIFY(w().Closing());
    QVERIFY(!w().bbEnd->isEnabled());
    QVERIFY(w().prbDayEnd->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->infos.size(), 1, 60000);
    QVERIFY(!w().Closing());
    QVERIFY(w().bbEnd->isEnabled());
    const QString message = m_messages->infos.first();
    // The failure line names the day, then repeats the day inside the closed-day text.
    QVERIFY2(message.contains(d4 + " : " + d4 + " 해당 일자는 마감 완료 되었습니다."), qPrintable(message));
    QVERIFY2(!message.contains(d3) && !message.contains(d5), qPrintable(message));
    for (const QString& day : {d3, d5}) {
        QCOMPARE(dayFlag(day), QString("Y"));
        QCOMPARE(w().rgdEnd->Cells("CLOS_CHK", rowOf(day)), QString("Y"));
        QVERIFY(costRows(day) > 0);
    }
    // No transaction is left open once the run ends.
    QVERIFY(!db::dbsDB().inTransaction());

    // Nothing ticked: done at once, the plain message.
    closeTicked();
    QCOMPARE(m_messages->infos, QStringList{"일마감 [PR_O_DAY_END] 처리가 완료 되었습니다."});

    // A double click shows the day's costs.
    w().rgdEnd->setRow(rowOf(d3));
    // The row is made current before the signal. The cost grid must then list exactly the day's
    // OZ050MS rows.
    emit w().rgdEnd->cellDoubleClicked(1, rowOf(d3));
    QCOMPARE(w().rgdItem->RowCount(), costRows(d3));
    QCOMPARE(ledgerDifferences(), QStringList());
}

// Only ticked closed days reopen; their costs stay; a reopened day closes again.
void TestOEB030::cancelReopensTickedClosedDaysOnly()
{
    const QString d6 = m_month + "-06", d7 = m_month + "-07", d8 = m_month + "-08";
    tick({d6, d7});
    closeTicked();
    QCOMPARE(dayFlag(d6), QString("Y"));
    const int costs = costRows(d6);

    tick({d6, d8}); // d7 closed, not ticked; d8 open, ticked
    m_messages->clear();
    child<QPushButton>(w(), "bbtEnd_Cancel")->click();
    // The cancel finishes within the click and gives a single message.
    QCOMPARE(m_messages->infos, QStringList{"구매자재 일마감이 취소 되었습니다."});
    QCOMPARE(dayFlag(d6), QString("N"));
    QCOMPARE(dayFlag(d7), QString("Y"));
    // d8 was never closed, so it has no OZ060MS row.
    QCOMPARE(dayFlag(d8), QString());
    // Reopening d6 keeps the cost rows its closing wrote.
    QCOMPARE(costRows(d6), costs);
    QCOMPARE(w().rgdEnd->Cells("CLOS_CHK", rowOf(d6)), QString("N"));

    tick({d6});
    closeTicked();
    QCOMPARE(m_messages->infos, QStringList{"일마감 [PR_O_DAY_END] 처리가 완료 되었습니다."});
    QCOMPARE(dayFlag(d6), QString("Y"));
}

// A stock-taking dated before a closed day, posted after it closed,
// leaves that day's stored stock behind: the day is marked until it is
// closed again.
void TestOEB030::marksClosedDaysThatLaterPostingsChanged()
{
    const QString d2 = m_month + "-02", d10 = m_month + "-10";
    tick({d10});
    closeTicked();
    // A freshly closed day shows no background colour.
    QCOMPARE(w().rgdEnd->RowColor(rowOf(d10)).background, QColor());

    // Picks an item with more than 1 in stock in warehouse 110, so the count below changes its
    // stock.
    const QString item = scalar("SELECT MIN(ITEM_CODE) FROM OZ010MS WHERE STRG_CODE = '110' AND STOC_QTY > 1").toString();
    QVERIFY(!item.isEmpty());
    // Removes any stock-taking rows (kind '2') of d2 in warehouse 110, so the insert below is the
    // only one.
    db::Query(db::dbsDB(), "DELETE FROM OZ020MS WHERE SILS_DATE = :D AND STRG_CODE = '110' AND SILS_GUBUN = '2'")
        .bind("D", d2)
        .exec();
    db::Query(db::dbsDB(), "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, SILS_AMT) "
                           "VALUES (:D, '110', :I, '2', 0, -1, 1)")
        .bind("D", d2)
        .bind("I", item)
        .exec();
    // Posting the count dated d2, after d10 has closed, must succeed with "Y".
    QCOMPARE(db::procedures::postStockTaking(db::dbsDB(), d2, "110", "INS"), QString("Y"));

    QTest::keyClick(&w(), Qt::Key_F3);
    // After a new search, d10 is coloured and named in the status line, while d2, never closed, is
    // not.
    QVERIFY(w().rgdEnd->RowColor(rowOf(d10)).background.isValid());
    QVERIFY(!w().rgdEnd->RowColor(rowOf(d2)).background.isValid());
    QVERIFY2(w().StatusMsg().contains(d10), qPrintable(w().StatusMsg()));

    tick({d10});
    // Reopening and closing d10 again must clear its mark.
    child<QPushButton>(w(), "bbtEnd_Cancel")->click();
    tick({d10});
    closeTicked();
    QVERIFY(!w().rgdEnd->RowColor(rowOf(d10)).background.isValid());
    QCOMPARE(ledgerDifferences(), QStringList());
}

QTEST_MAIN(TestOEB030)
#include "tst_oeb030.moc"
