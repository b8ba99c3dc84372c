#include <QtTest>

class TestPopup : public QObject {
    Q_OBJECT

private slots:
    void placeholder() {}
};

QTEST_MAIN(TestPopup)
#include "tst_popup.moc"
