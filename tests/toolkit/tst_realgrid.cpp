#include <QtTest>

class TestRealgrid : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_MAIN(TestRealgrid)
#include "tst_realgrid.moc"
