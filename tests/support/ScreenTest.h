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

} // namespace testsupport
