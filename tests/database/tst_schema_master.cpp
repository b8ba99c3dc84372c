#include <QtTest>

class TestSchemaMaster : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestSchemaMaster)
#include "tst_schema_master.moc"
