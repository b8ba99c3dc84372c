#include <QtTest>

class TestUtility : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
