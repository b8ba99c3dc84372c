#include <QtTest>

class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
