#include <QtTest>

class TestEdits : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_MAIN(TestEdits)
#include "tst_edits.moc"
