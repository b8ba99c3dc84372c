#include "ScreenTest.h"

#include "common/Session.h"
#include "database/Database.h"
#include "database/DemoData.h"
#include "database/Query.h"

#include <QTreeWidgetItemIterator>

namespace testsupport {

DemoClient::DemoClient(const QString& empNo, const QString& userName, const QString& localIp)
    : m_database(std::make_unique<TestDatabase>())
{
    db::loadDemoData(m_database->db());
    db::dbsDB().open(m_database->name(), m_database->user(), m_database->password());
    gEmpNo = empNo;
    gUserName = userName;
    gLocalIP = localIp;
}

DemoClient::~DemoClient()
{
    db::dbsDB().close();
}

QVariant scalar(const QString& sql, const QVariantHash& params)
{
    return db::scalar(db::dbsDB(), sql, params);
}

void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeAndLeave(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

QTreeWidgetItem* treeNode(QTreeWidget* tree, const QString& code)
{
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

} // namespace testsupport
