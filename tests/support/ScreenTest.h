#pragma once

// What the tests of a screen program share: the demo database as the
// client's one connection with a signed-in user, a screen shown and
// active, and a picture of it on request.

#include "TestDatabase.h"

#include <QLineEdit>
#include <QString>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace testsupport {

// The demo database opened as dbsDB(), signed in as `empNo` (user name and
// workstation address as given). Closed when destroyed.
class DemoClient {
public:
    explicit DemoClient(const QString& empNo = QStringLiteral("P1001"),
                        const QString& userName = QStringLiteral("김자재"),
                        const QString& localIp = QStringLiteral("10.1.2.3"));
    ~DemoClient();
    DemoClient(const DemoClient&) = delete;
    DemoClient& operator=(const DemoClient&) = delete;

    TestDatabase& database() { return *m_database; }

private:
    std::unique_ptr<TestDatabase> m_database;
};

// A new screen, shown (at `size` when given) and active; empty when it did
// not become active:
//   m_w = showActive<TfrmOXI010>(QSize(1280, 760));
//   QVERIFY(m_w);
template <class Screen>
std::unique_ptr<Screen> showActive(QSize size = {})
{
    auto screen = std::make_unique<Screen>();
    if (size.isValid())
        screen->resize(size);
    screen->show();
    screen->activateWindow();
    if (!QTest::qWaitForWindowActive(screen.get()))
        return nullptr;
    return screen;
}

// A control of a screen by its component name; the test fails at once
// when it is missing.
//   edit(s, "dbeSTRG_CODE")->setText("230");
//   child<TPopupBtn>(s, "pbtnSTRG_CODE")->isEnabled();
template <class W = QWidget>
W* child(const QWidget& screen, const char* component)
{
    W* w = screen.findChild<W*>(QString::fromLatin1(component));
    if (!w)
        qFatal("%s has no %s of the expected kind", qPrintable(screen.objectName()), component);
    return w;
}
inline QLineEdit* edit(const QWidget& screen, const char* component)
{
    return child<QLineEdit>(screen, component);
}

// The demo's purchase requests (headers and lines) set aside, for tests
// that make their own.
void withoutDemoRequests();

// A value read through the client's connection (first column of the first
// row; invalid without a row).
QVariant scalar(const QString& sql, const QVariantHash& params = {});

// Types text key by key into the focused control `w`, Korean included
// (QTest::keyClicks takes Latin-1 only).
void typeKeys(QWidget* w, const QString& text);

// Types into a field and leaves it with Enter, as the user does.
void typeAndLeave(QLineEdit* field, const QString& text);

// The tree node whose item data (Qt::UserRole) is `code`, or nullptr.
QTreeWidgetItem* treeNode(QTreeWidget* tree, const QString& code);

// Saves a picture of `w` as `file` in the folder PURCHASING_SCREENSHOTS
// names; answers true (and saves nothing) when it names none.
bool savePicture(QWidget& w, const QString& file);

// The text pdftotext reads from a PDF file; null when the tool is missing
// (the test then skips what it would have read).
QString pdfText(const QString& pdf);

// Plays the user at the modal windows to come (message boxes, lookup
// windows, dialogs): each new one, once shown and active, gets the next
// action, which types into it and closes it. When it has closed, the window
// that had the keyboard before gets it back afterwards, as the window
// manager gives it (not at once: what the code does right after the modal
// returns comes first).
//   answerModals({pressKey(Qt::Key_Return), [&](QWidget* m) { ...; QTest::keyClick(m->windowHandle(), Qt::Key_Escape); }});
using ModalAction = std::function<void(QWidget* modal)>;
void answerModals(const QList<ModalAction>& actions);
// Without a window manager (false) nothing gives the keyboard back after a
// modal closed but the program itself. Back to true by forgetModalAnswers().
void setWindowManager(bool present);
// Actions not used yet; forgetModalAnswers() drops them.
int pendingModalAnswers();
void forgetModalAnswers();
// An action pressing one key in the modal window, as typed.
ModalAction pressKey(Qt::Key key);

// The codes (first column) a lookup window offers; empty for any other.
QStringList offeredCodes(QWidget* modal);
// Picks row `row` of a lookup window with the keys (Down into the list,
// Down to the row, Enter), keeping the codes offered in `offered`.
ModalAction pickRow(int row, QStringList* offered = nullptr);

// A key typed into the window of `w` (delivered to its focus widget, short-
// cuts included), as the keyboard does.
void typeKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(QWidget* w, const QString& text);

} // namespace testsupport
