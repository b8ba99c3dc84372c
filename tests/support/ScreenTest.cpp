#include "ScreenTest.h"

#include "common/Session.h"
#include "database/Database.h"
#include "database/DemoData.h"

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

bool savePicture(QWidget& w, const QString& file)
{
    const QString dir = qEnvironmentVariable("PURCHASING_SCREENSHOTS");
    return dir.isEmpty() || w.grab().save(dir + QLatin1Char('/') + file);
}

} // namespace testsupport
