#include "DockedMain.h"
#include "RecordingMessages.h"
#include "ScreenTest.h"

#include "framework/screens/ZOI010.h"
#include "toolkit/DateEdit.h"

#include <QtTest>

using namespace testsupport;

// The quotation and order screens opened from the program table as the
// menu opens them, searched over the demo's last weeks; with
// PURCHASING_SCREENSHOTS, a picture of each.
class TestDocked : public QObject {
    Q_OBJECT

private slots:
    void openedFromTheProgramTable_data();
    void openedFromTheProgramTable();
};

void TestDocked::openedFromTheProgramTable_data()
{
    QTest::addColumn<QString>("programId");
    QTest::addColumn<QString>("caption");
    QTest::newRow("OAI030") << "OAI030" << "견적서 관리";
    QTest::newRow("OBI010") << "OBI010" << "구매발주 등록";
    QTest::newRow("OBI020") << "OBI020" << "구매발주 확정";
    QTest::newRow("OBS010") << "OBS010" << "구매 발주서 출력";
    QTest::newRow("OBS040") << "OBS040" << "식자재 품목별 기간 발주현황";
}

void TestDocked::openedFromTheProgramTable()
{
    QFETCH(QString, programId);
    QFETCH(QString, caption);
    DemoClient client("P0001");
    RecordingMessages messages;
    DockedMain docked;
    auto* s = docked.open<QWidget>(caption, programId);
    QVERIFY(s);
    QCOMPARE(docked.main.tabs()->tabText(docked.main.tabs()->currentIndex()), caption);
    // The search from four weeks back.
    const auto dates = s->findChildren<TDateEdit*>();
    for (TDateEdit* d : dates) {
        if (d->objectName().endsWith(QLatin1String("_S")) && d->isVisible())
            d->setDate(QDate::currentDate().addDays(-28));
    }
    QTest::keyClick(s, Qt::Key_F3);
    QCOMPARE(messages.errors, QStringList());
    QVERIFY(savePicture(docked.main, programId.toLower() + ".png"));
}

QTEST_MAIN(TestDocked)
#include "tst_docked.moc"
