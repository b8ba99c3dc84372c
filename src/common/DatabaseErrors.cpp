#include "common/DatabaseErrors.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>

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
    case db::Failure::Other:
        break;
    }
    return error.driverText();
}

int ParseLockTimeout(const QString& seconds)
{
    bool ok = false;
    const double value = seconds.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > 86400)
        return -1;
    return qMax(1, static_cast<int>(std::lround(value * 1000)));
}

int LockTimeoutSetting(const QString& dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("purchasing.ini"));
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
