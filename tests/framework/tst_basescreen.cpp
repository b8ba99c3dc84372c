/*
 * Tests two parts of the screen base classes. TfrmZZI000::RoleText turns the Role section of an
 * ini file into a caption, and TfrmZZI010 switches between search mode and edit mode.
 */
#include "framework/screens/ZZI010.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

class TestBaseScreen : public QObject {
    Q_OBJECT

private slots:
    void roleText_data();
    void roleText();
    void searchAndEditModes();
};

void TestBaseScreen::roleText_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expected");
    // Types 1, 2 and 3 pick the caption's prefix; a missing Name, any other Type or no file at all
    // gives an empty caption.
    QTest::newRow("site") << QByteArray("[Role]\nType=1\nCode=10\nName=본사\n") << "사업장 - 본사";
    QTest::newRow("team") << QByteArray("[Role]\nType=2\nName=구매팀\n") << "팀 - 구매팀";
    QTest::newRow("outlet") << QByteArray("[Role]\nType=3\nName=한식당\n") << "영업장 - 한식당";
    QTest::newRow("no name") << QByteArray("[Role]\nType=2\n") << "";
    QTest::newRow("other type") << QByteArray("[Role]\nType=7\nName=본사\n") << "";
    QTest::newRow("no file") << QByteArray() << "";
}

void TestBaseScreen::roleText()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("purchasing.ini");
    // Empty data writes no file, so RoleText sees a path that does not exist.
    if (!ini.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    QCOMPARE(TfrmZZI000::RoleText(path), expected);
}

void TestBaseScreen::searchAndEditModes()
{
    TfrmZZI010 w("frmOXI010");
    // The edit sits one widget below panMain, so the mode switch must reach nested fields.
    auto* box = new QVBoxLayout(w.panMain);
    auto* inner = new QWidget(w.panMain);
    box->addWidget(inner);
    auto* deep = new QLineEdit(inner);
    auto* searchField = new QLineEdit(w.panSearch);
    w.searchLayout->insertWidget(0, searchField);
    w.show();

    // The status bar's first panel shows the name given to the constructor without its frm prefix.
    QCOMPARE(w.stbMessage->panel(0)->text(), QString("OXI010"));
    QCOMPARE(w.stbMessage->panel(3)->width(), 0);
    w.SetSearchMode(true);
    QVERIFY(searchField->isEnabled() && w.bbtSearch->isEnabled());
    QVERIFY(!deep->isEnabled() && !w.bbtSave->isEnabled() && !w.bbtCancel->isEnabled());
    QVERIFY(w.bbtClose->isEnabled());

    // Clicking Search leaves search mode: the search field and its button are disabled, and the
    // main panel, Save and Cancel are enabled. Cancel turns it back.
    w.bbtSearch->click();
    QVERIFY(!w.InSearchMode());
    QVERIFY(!searchField->isEnabled() && !w.bbtSearch->isEnabled());
    QVERIFY(deep->isEnabled() && w.bbtSave->isEnabled() && w.bbtCancel->isEnabled());

    QTest::keyClick(&w, Qt::Key_F3); // disabled: nothing happens
    QVERIFY(!w.InSearchMode());
    w.bbtCancel->click();
    QVERIFY(w.InSearchMode());
    QVERIFY(searchField->isEnabled() && !deep->isEnabled());
}

QTEST_MAIN(TestBaseScreen)
#include "tst_basescreen.moc"
