#include <QtTest>

class TestPassword : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
