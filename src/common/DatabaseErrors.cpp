/*
 * Turns database errors into the texts the user reads, and reads the client's lock timeout from
 * purchasing.ini. DatabaseErrorText asks the dialect to classify the error and picks a fixed
 * message for the failure. For failures whose cause the user may need to see, it adds the driver's
 * own text. LockTimeoutSetting accepts a configured value only when ParseLockTimeout does, and
 * otherwise uses the database's default.
 */
#include "common/DatabaseErrors.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>

namespace {

// A plain message, then after a blank line the database's own words.
QString withDetail(const QString& message, const db::DbError& error)
{
    // The two carriage returns make the blank line; the message boxes in Messages.cpp turn each
    // one into a newline.
    return message + QStringLiteral("\r\r") + error.driverText();
}

} // namespace

QString DatabaseErrorText(const db::DbError& error, const db::Dialect& dialect)
{
    switch (dialect.failureOf(error)) {
    case db::Failure::LockTimeout:
        return QStringLiteral("다른 사용자가 같은 자료를 처리하고 있어 기다리다가 중단했습니다. "
                              "저장된 내용은 없습니다.\r잠시 후 다시 시도하십시오.");
    case db::Failure::Deadlock:
        return QStringLiteral("다른 사용자의 작업과 서로 맞물려 처리를 중단했습니다. "
                              "저장된 내용은 없습니다.\r잠시 후 다시 시도하십시오.");
    case db::Failure::Serialization:
        return QStringLiteral("다른 사용자가 같은 자료를 동시에 변경하여 처리를 중단했습니다. "
                              "저장된 내용은 없습니다.\r잠시 후 다시 시도하십시오.");
    case db::Failure::NumericOverflow:
        return QStringLiteral("입력한 값이 너무 커서 저장할 수 없습니다. 저장된 내용은 없습니다.\r"
                              "수량과 금액을 확인하고 다시 입력하십시오.");
    case db::Failure::UniqueViolation:
        return QStringLiteral("이미 등록된 자료 입니다. 확인 하시고 등록 하십시오.");
    case db::Failure::ValueTooLong:
        return withDetail(QStringLiteral("입력한 내용이 너무 길어서 저장할 수 없습니다. 저장된 내용은 없습니다.\r"
                                         "내용을 줄여서 다시 입력하십시오."),
                          error);
    case db::Failure::NoPrivilege:
        return withDetail(QStringLiteral("데이터베이스 사용자에게 이 작업에 필요한 권한이 없습니다.\r"
                                         "데이터베이스 관리자에게 권한을 요청하십시오."),
                          error);
    case db::Failure::ReadOnly:
        return withDetail(QStringLiteral("데이터베이스에 쓸 수 없습니다(읽기 전용). 저장된 내용은 없습니다.\r"
                                         "데이터베이스 파일과 폴더의 쓰기 권한을 확인하십시오."),
                          error);
    case db::Failure::ConnectionFailed:
        return withDetail(QStringLiteral("데이터베이스에 연결할 수 없습니다.\r"
                                         "데이터베이스 이름과 서버, 사용자와 암호를 확인하십시오."),
                          error);
    // Other leaves the switch, so an unclassified error shows only the driver's text.
    case db::Failure::Other:
        break;
    }
    return error.driverText();
}

int ParseLockTimeout(const QString& seconds)
{
    bool ok = false;
    const double value = seconds.trimmed().toDouble(&ok);
    // Rejects text that is not a number, infinity, NaN, zero, negative values and anything above
    // 86400 seconds.
    if (!ok || !std::isfinite(value) || value <= 0 || value > 86400)
        return -1;
    // The value is rounded to whole milliseconds with a floor of 1: "0.0004" gives lround(0.4) =
    // 0, which is raised to 1, and "2.5" gives 2500.
    return qMax(1, static_cast<int>(std::lround(value * 1000)));
}

int LockTimeoutSetting(const QString& dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("purchasing.ini"));
    // Without the file, without the key, or with a value ParseLockTimeout rejects, the built-in
    // default below applies.
    if (QFileInfo(path).isFile()) {
        const QSettings ini(path, QSettings::IniFormat);
        const QVariant value = ini.value(QStringLiteral("DATABASE/LOCK_TIMEOUT"));
        if (value.isValid()) {
            const int ms = ParseLockTimeout(value.toString());
            if (ms > 0)
                return ms;
        }
    }
    return db::Database::kDefaultLockTimeoutMs;
}
