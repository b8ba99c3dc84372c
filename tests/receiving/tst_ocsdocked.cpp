#include "DockedMain.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "framework/screens/ReportScreen.h"
#include "toolkit/DateEdit.h"

#include <QtTest>

using namespace testsupport;

// The receiving reports opened from the program table as the menu opens
// them and searched over the demo's documents of the last weeks (the
// month of OCS050, the year of OCS070); with PURCHASING_SCREENSHOTS, a
// picture of each.
class TestReceivingDocked : public QObject {
    Q_OBJECT

private slots:
    void openedFromTheProgramTable_data();
    void openedFromTheProgramTable();
};

void TestReceivingDocked::openedFromTheProgramTable_data()
{
    QTest::addColumn<QString>("programId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("rows"); // the demo's documents give rows
    QTest::newRow("OCS010") << "OCS010" << "미입고 현황" << false;
    QTest::newRow("OCS020") << "OCS020" << "거래처별 검수 집계표" << true;
    QTest::newRow("OCS030") << "OCS030" << "검수 명세서" << true;
    QTest::newRow("OCS040") << "OCS040" << "거래처별 구매실적" << true;
    QTest::newRow("OCS050") << "OCS050" << "창고별 구매실적" << true;
    QTest::newRow("OCS060") << "OCS060" << "품목별 검수 집계표" << true;
    QTest::newRow("OCS070") << "OCS070" << "기간별 입고 단가 조회" << true;
}

void TestReceivingDocked::openedFromTheProgramTable()
{
    QFETCH(QString, programId);
    QFETCH(QString, caption);
    QFETCH(bool, rows);
    DemoClient client("P0001");
    RecordingMessages messages;
    DockedMain docked;
    auto* s = docked.open<TReportScreen>(caption, programId);
    QVERIFY(s);
    QCOMPARE(docked.main.tabs()->tabText(docked.main.tabs()->currentIndex()), caption);
    if (auto* from = s->findChild<TDateEdit*>("medORDE_DATE_S"))
        from->setDate(QDate::currentDate().addDays(-28));
    QTest::keyClick(s, Qt::Key_F3);
    QCOMPARE(messages.errors + messages.infos, QStringList());
    if (rows)
        QVERIFY(s->RecordCount > 0);
    QVERIFY(savePicture(docked.main, programId.toLower() + ".png"));
}

QTEST_MAIN(TestReceivingDocked)
#include "tst_ocsdocked.moc"
