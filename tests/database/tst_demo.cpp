#include <QtTest>

class TestDemo : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
