/*
 * Tests keyboard, focus and colour handling of the dialog bases TfrmZZH010, TfrmZZH000 and
 * TfrmZOH010 and of the search-and-print screen TfrmZZS010. Two test subclasses add fields and
 * record each handler they run. A RecordingMessages made fresh in init collects the info and error
 * messages that each test then inspects. Every key test first shows the window and waits for it to
 * become active with focus on a chosen widget, because key clicks go to the focused widget.
 */
#include "RecordingMessages.h"

#include "framework/support/Errors.h"
#include "framework/dialogs/ZOH010.h"
#include "framework/screens/ZZS010.h"
#include "toolkit/NumEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace testsupport;

namespace {

// A lookup dialog as the documents build them: search fields, a few input
// fields and a count of searches.
class TfrmTSTH10 : public TfrmZOH010 {
public:
    // Puts edtSEARCH first in the search panel and stacks four main fields: a plain edit, a
    // three-item combo box, a read-only edit and a numeric edit. Each kind is treated differently
    // by the focus and colour tests.
    explicit TfrmTSTH10(QWidget* parent = nullptr)
        : TfrmZOH010(QStringLiteral("frmTSTH10"), parent)
    {
        edtSEARCH = new QLineEdit(panSearch);
        edtSEARCH->setObjectName("edtSEARCH");
        searchLayout->insertWidget(0, edtSEARCH);

        auto* box = new QVBoxLayout(panMain);
        edtFIRST = new QLineEdit(panMain);
        edtFIRST->setObjectName("edtFIRST");
        cboKIND = new QComboBox(panMain);
        cboKIND->setObjectName("cboKIND");
        cboKIND->addItems({QStringLiteral("전체"), QStringLiteral("식자재"), QStringLiteral("비품")});
        edtNAME = new QLineEdit(panMain);
        edtNAME->setObjectName("edtNAME");
        edtNAME->setReadOnly(true);
        edtQTY = new TwNumEdit(panMain);
        edtQTY->setObjectName("edtQTY");
        for (QWidget* w : std::initializer_list<QWidget*>{edtFIRST, cboKIND, edtNAME, edtQTY})
            box->addWidget(w);
    }

    QLineEdit* edtSEARCH;
    QLineEdit* edtFIRST;
    QComboBox* cboKIND;
    QLineEdit* edtNAME;
    TwNumEdit* edtQTY;
    // Counts DoSearch runs, incremented after the base handler returns.
    int searches = 0;
    // When set, DoOK shows an info message and calls Abort before the base DoOK; the refused-OK
    // test expects the dialog to stay open then.
    bool refuseOK = false;

protected:
    void DoSearch() override
    {
        TfrmZOH010::DoSearch();
        ++searches;
    }
    void DoOK() override
    {
        BeginButton(bbtOK);
        if (refuseOK) {
            ShowInfoMsg(QStringLiteral("선택된 자료가 없습니다."));
            Abort();
        }
        TfrmZOH010::DoOK();
    }
};

class TfrmTSTS10 : public TfrmZZS010 {
public:
    TfrmTSTS10()
        : TfrmZZS010(QStringLiteral("frmTSTS10"))
    {
        edtSEARCH = new QLineEdit(panSearch);
        searchLayout->insertWidget(0, edtSEARCH);
    }
    QLineEdit* edtSEARCH;
    // Names of the handlers run, in call order, each added after the base handler returns.
    QStringList ran;

protected:
    void DoSearch() override { TfrmZZS010::DoSearch(); ran << "search"; }
    void DoPrint() override { TfrmZZS010::DoPrint(); ran << "print"; }
    void DoPreview() override { TfrmZZS010::DoPreview(); ran << "preview"; }
};

// Returns true only if the window became active and the given widget holds focus, so a failing
// QVERIFY stops a test before any key is sent.
template <typename W>
bool showActive(W& w, QWidget* focus)
{
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    focus->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == focus;
}

// StaysOpen, -1, is no QDialog result code. Tests set it before the key, so an unchanged result
// shows the dialog neither accepted nor rejected.
enum Outcome { StaysOpen = -1, Rejected = QDialog::Rejected, Accepted = QDialog::Accepted };

} // namespace

Q_DECLARE_METATYPE(Qt::Key)

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { m_messages = std::make_unique<RecordingMessages>(); }
    void cleanup() { m_messages.reset(); }

    void okAndCloseKeys_data();
    void okAndCloseKeys();
    void focusedButtonTakesEnter();
    void refusedOKKeepsTheDialogOpen();
    void searchOnF3();
    void lookupDialogFocusKeys();
    void lookupDialogColours();
    void searchAndPrintScreenButtons_data();
    void searchAndPrintScreenButtons();

private:
    std::unique_ptr<RecordingMessages> m_messages;
};

void TestDialogs::okAndCloseKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("outcome");
    const struct {
        const char* name;
        int key;
        int modifiers;
        const char* button;
        int accepted;
    } keys[] = {
        {"F10", Qt::Key_F10, 0, "bbtOK", Accepted},
        {"Enter", Qt::Key_Return, 0, "bbtOK", Accepted},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "bbtOK", Accepted},
        {"F12", Qt::Key_F12, 0, "bbtClose", Rejected},
        {"Esc", Qt::Key_Escape, 0, "bbtClose", Rejected},
    };
    // Each key yields three rows, 15 in all. With its button shown, the key closes the dialog with
    // the given result. With the button hidden or disabled, the key does nothing and the result
    // stays StaysOpen.
    for (const auto& k : keys) {
        QTest::addRow("%s", k.name) << k.key << k.modifiers << QString(k.button) << "shown" << k.accepted;
        QTest::addRow("%s, button hidden", k.name) << k.key << k.modifiers << QString(k.button) << "hidden" << int(StaysOpen);
        QTest::addRow("%s, button disabled", k.name) << k.key << k.modifiers << QString(k.button) << "disabled" << int(StaysOpen);
    }
}

void TestDialogs::okAndCloseKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, button);
    QFETCH(QString, state);
    QFETCH(int, outcome);

    // A plain dialog (no focus keys): Enter in an edit reaches the dialog.
    TfrmZZH010 dlg(QStringLiteral("frmTSTH00"));
    auto* edit = new QLineEdit(dlg.panMain);
    auto* b = dlg.findChild<QPushButton*>(button);
    QVERIFY(b);
    if (state == "hidden")
        b->hide();
    else if (state == "disabled")
        b->setEnabled(false);
    QVERIFY(showActive(dlg, edit));
    dlg.setResult(StaysOpen);

    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(dlg.isVisible(), outcome == StaysOpen);
    QCOMPARE(dlg.result(), outcome);
    // Neither path may show a message.
    QVERIFY(m_messages->errors.isEmpty() && m_messages->infos.isEmpty());
}

void TestDialogs::focusedButtonTakesEnter()
{
    TfrmZZH000 dlg(QStringLiteral("frmTSTH00"));
    auto* edit = new QLineEdit(dlg.panMain);
    QVERIFY(showActive(dlg, edit));
    // OK is the default button yet out of the Tab order. When Close has focus, Enter triggers
    // Close and rejects.
    QVERIFY(dlg.bbtOK->isDefault());
    // Tab never lands on OK.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != dlg.bbtOK);
    }
    dlg.bbtClose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dlg.bbtClose, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestDialogs::refusedOKKeepsTheDialogOpen()
{
    TfrmTSTH10 dlg;
    QVERIFY(showActive(dlg, dlg.edtSEARCH));
    dlg.setResult(StaysOpen);
    dlg.refuseOK = true;
    // F10 reaches DoOK, which shows the info message and aborts, so the dialog stays visible; with
    // refuseOK cleared, a click accepts it.
    QTest::keyClick(dlg.edtSEARCH, Qt::Key_F10);
    QVERIFY(dlg.isVisible());
    QCOMPARE(m_messages->infos, QStringList{"선택된 자료가 없습니다."});
    dlg.refuseOK = false;
    dlg.bbtOK->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestDialogs::searchOnF3()
{
    TfrmTSTH10 dlg;
    QVERIFY(showActive(dlg, dlg.edtFIRST));
    QTest::keyClick(dlg.edtFIRST, Qt::Key_F3);
    QCOMPARE(dlg.searches, 1);
    // A disabled or hidden Search button turns F3 off, so the two clicks below leave the count at
    // 1.
    dlg.bbtSearch->setEnabled(false);
    QTest::keyClick(dlg.edtFIRST, Qt::Key_F3);
    dlg.bbtSearch->setEnabled(true);
    dlg.bbtSearch->hide();
    QTest::keyClick(dlg.edtFIRST, Qt::Key_F3);
    QCOMPARE(dlg.searches, 1);
    QVERIFY(dlg.isVisible());
}

void TestDialogs::lookupDialogFocusKeys()
{
    TfrmTSTH10 dlg;
    QVERIFY(showActive(dlg, dlg.edtFIRST));
    dlg.setResult(StaysOpen);

    // Enter and Down move forward, Up back; the dialog stays open.
    QTest::keyClick(dlg.edtFIRST, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.cboKIND);
    QTest::keyClick(dlg.cboKIND, Qt::Key_Down); // the box keeps its arrows
    QCOMPARE(QApplication::focusWidget(), dlg.cboKIND);
    QCOMPARE(dlg.cboKIND->currentIndex(), 1);
    QTest::keyClick(dlg.cboKIND, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dlg.edtNAME);
    QTest::keyClick(dlg.edtNAME, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), dlg.cboKIND);
    dlg.edtFIRST->setFocus();
    QTest::keyClick(dlg.edtFIRST, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), dlg.cboKIND);
    QVERIFY(dlg.isVisible());

    // A numeric edit is left alone: its Enter confirms the dialog.
    dlg.edtQTY->setFocus();
    // Enter in the TwNumEdit is not turned into a focus move, so it reaches the dialog and accepts
    // it.
    QTest::keyClick(dlg.edtQTY, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestDialogs::lookupDialogColours()
{
    TfrmTSTH10 dlg;
    // A field created after the dialog is hooked as well.
    auto* late = new QLineEdit(dlg.panMain);
    dlg.panMain->layout()->addWidget(late);
    QVERIFY(showActive(dlg, dlg.edtSEARCH));
    // A focused plain or combo field turns this light yellow and gets the dialog's Base colour
    // back on leaving. A read-only edit shows the Button colour, and the numeric edit keeps its
    // own.
    const QColor yellow(0xff, 0xff, 0xc0);
    const QColor base = dlg.palette().color(QPalette::Base);
    const QColor face = dlg.palette().color(QPalette::Button);
    auto colour = [](QWidget* w) { return w->palette().color(QPalette::Base); };

    const QColor numericBefore = colour(dlg.edtQTY);
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.edtFIRST, late, dlg.cboKIND}) {
        w->setFocus(Qt::TabFocusReason);
        QCOMPARE(colour(w), yellow);
        dlg.edtSEARCH->setFocus(Qt::TabFocusReason);
        QCOMPARE(colour(w), base);
    }
    dlg.edtNAME->setFocus(Qt::TabFocusReason);
    QCOMPARE(colour(dlg.edtNAME), face);
    dlg.edtQTY->setFocus(Qt::TabFocusReason);
    QCOMPARE(colour(dlg.edtQTY), numericBefore);
}

void TestDialogs::searchAndPrintScreenButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("handler");
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "bbtSearch" << "search";
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << "bbtPrint" << "print";
    QTest::newRow("Shift+F11") << int(Qt::Key_F11) << int(Qt::ShiftModifier) << "bbtPreview" << "preview";
}

void TestDialogs::searchAndPrintScreenButtons()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, button);
    QFETCH(QString, handler);

    TfrmTSTS10 w;
    QVERIFY(showActive(w, w.edtSEARCH));
    auto* b = w.findChild<QPushButton*>(button);
    QVERIFY(b);

    // The key must run exactly its handler and clear the status message; a click on the button
    // then runs the handler a second time.
    w.SetStatusMsg("이전 메시지");
    QTest::keyClick(w.edtSEARCH, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.ran, QStringList{handler});
    QCOMPARE(w.StatusMsg(), QString());
    b->click();
    QCOMPARE(w.ran.size(), 2);

    // Hidden or disabled: the key and the handler do nothing but clear the message.
    for (bool hide : {true, false}) {
        w.SetStatusMsg("이전 메시지");
        b->setVisible(!hide);
        b->setEnabled(hide);
        QTest::keyClick(w.edtSEARCH, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.ran.size(), 2);
        QCOMPARE(w.StatusMsg(), QString());
    }
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
