#include <QtTest>

class TestReference : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestReference)
#include "tst_reference.moc"
