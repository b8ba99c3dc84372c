/*
 * Helpers for screen tests. DemoClient loads demo data into a test database, opens the shared
 * connection and sets the session globals; the key helpers send events to a widget or its window.
 * answerModals queues actions that a 5 ms timer plays, one per newly active modal, in queue order.
 * The queue, timer and window-manager flag live in one static ModalPlayer shared by answerModals,
 * pendingModalAnswers, setWindowManager and forgetModalAnswers.
 */
#include "ScreenTest.h"

#include <QProcess>
#include <QStandardPaths>

#include "common/PopupWnd.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/DemoData.h"
#include "database/Query.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace testsupport {

DemoClient::DemoClient(const QString& empNo, const QString& userName, const QString& localIp)
    : m_database(std::make_unique<TestDatabase>())
{
    // The demo data is loaded before dbsDB() opens, so the session sees it from its first query.
    db::loadDemoData(m_database->db());
    db::dbsDB().open(m_database->name(), m_database->user(), m_database->password());
    gEmpNo = empNo;
    gUserName = userName;
    gLocalIP = localIp;
}

DemoClient::~DemoClient()
{
    // The connection is closed in the body, before m_database is destroyed after it.
    db::dbsDB().close();
}

QVariant scalar(const QString& sql, const QVariantHash& params)
{
    return db::scalar(db::dbsDB(), sql, params);
}

void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as text, so widgets receive it through the event's text.
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeAndLeave(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->setText(text);
    // Return is what makes the field act on its text; setText alone sends no key.
    QTest::keyClick(field, Qt::Key_Return);
}

QTreeWidgetItem* treeNode(QTreeWidget* tree, const QString& code)
{
    // Matches the UserRole data of column 0 and returns the first node in iteration order, or
    // nullptr when none has the code.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == code)
            return *it;
    return nullptr;
}

bool savePicture(QWidget& w, const QString& file)
{
    const QString dir = qEnvironmentVariable("PURCHASING_SCREENSHOTS");
    return dir.isEmpty() || w.grab().save(dir + QLatin1Char('/') + file);
}

namespace {

struct ModalPlayer {
    QList<ModalAction> actions;
    // A QPointer, so it turns null if that modal is deleted.
    QPointer<QWidget> last; // the modal answered last
    QTimer* timer = nullptr;
    bool windowManager = true;
};

ModalPlayer& player()
{
    static ModalPlayer p;
    return p;
}

void playNext()
{
    ModalPlayer& p = player();
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing is done with an empty queue, no modal, a modal already answered (one still open
    // after its action gets no second one) or a modal not yet active; the timer tries again 5 ms
    // later.
    if (p.actions.isEmpty() || !modal || modal == p.last || !modal->isActiveWindow())
        return;
    // The window that had the keyboard before the modal: its parent's window.
    QPointer<QWidget> before = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    p.last = modal;
    const ModalAction act = p.actions.takeFirst();
    act(modal);
    if (!p.windowManager)
        return;
    // Deferred to the event loop so the modal has closed; the earlier window is activated again
    // only if it is visible and no other modal is open.
    QTimer::singleShot(0, qApp, [before] {
        if (before && before->isVisible() && !QApplication::activeModalWidget())
            before->activateWindow();
    });
}

} // namespace

void answerModals(const QList<ModalAction>& actions)
{
    ModalPlayer& p = player();
    p.actions += actions;
    if (!p.timer) {
        p.timer = new QTimer(qApp);
        p.timer->setInterval(5);
        QObject::connect(p.timer, &QTimer::timeout, qApp, &playNext);
    }
    // The timer is created once, owned by qApp, and restarted on every call; it keeps firing until
    // forgetModalAnswers stops it.
    p.timer->start();
}

int pendingModalAnswers()
{
    return int(player().actions.size());
}

void setWindowManager(bool present)
{
    player().windowManager = present;
}

void forgetModalAnswers()
{
    // Forgetting also restores the window-manager flag to its default.
    player().windowManager = true;
    player().actions.clear();
    if (player().timer)
        player().timer->stop();
}

ModalAction pressKey(Qt::Key key)
{
    return [key](QWidget* modal) { QTest::keyClick(modal->windowHandle(), key); };
}

QStringList offeredCodes(QWidget* modal)
{
    QStringList codes;
    if (auto* popup = qobject_cast<TfrmPopupWnd*>(modal))
        for (int r = 0; r < popup->RowCount(); ++r)
            codes << popup->Value(r, 0).toString().trimmed();
    return codes;
}

ModalAction pickRow(int row, QStringList* offered)
{
    return [row, offered](QWidget* modal) {
        if (offered)
            *offered = offeredCodes(modal);
        // One Down always, then one per row: pickRow(2) sends three Downs, then Return.
        QTest::keyClick(modal->windowHandle(), Qt::Key_Down);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(modal->windowHandle(), Qt::Key_Down);
        QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
    };
}

void typeKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(w->window()->windowHandle(), key, modifiers);
}

void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w->window()->windowHandle(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QString pdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Returns an empty string when pdftotext is not on the path.
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // After 30 seconds or a non-zero exit the result is "pdftotext failed: " followed by the
    // tool's error output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

void withoutDemoRequests()
{
    // Detail rows are deleted before their master rows.
    db::dbsDB().exec(QStringLiteral("DELETE FROM OA010DT"));
    db::dbsDB().exec(QStringLiteral("DELETE FROM OA010MS"));
}

} // namespace testsupport
