#include <QtTest>

class TestSchemaInventory : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestSchemaInventory)
#include "tst_schema_inventory.moc"
