#include <QtTest>

class TestDataSetQuery : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_MAIN(TestDataSetQuery)
#include "tst_datasetquery.moc"
