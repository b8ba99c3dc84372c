// Document numbers: PR_GETADMINNO.
//
// A number is the kind, the month and a five-digit serial per kind and month
// ("PU20261200001"). The serial comes from one counter row per kind and
// month, raised by a single atomic statement, so that no two callers ever
// get the same number on either engine. A counter starts after the highest
// number of that kind and month already in its document table, so that
// documents numbered before the counter existed are never collided with.

#include "database/procedures/Procedures.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/DocumentRules.h"
#include "database/procedures/Engine.h"

namespace db::procedures {

using namespace detail;

namespace {

struct Kind {
    const char* code;
    const char* table;
    const char* column;
};

// Each kind and the table and column its numbers are stored in.
const Kind kKinds[] = {
    {"PU", "OA010MS", "PURC_NO"}, // purchase request
    {"OR", "OB010MS", "ORDE_NO"}, // purchase order
    {"IN", "OC010MS", "INSP_NO"}, // receiving
    {"DE", "OD010MS", "DELI_NO"}, // issue
    {"MO", "OD020MS", "MOVE_NO"}, // transfer
    {"JO", "OF010MS", "JOB_NO"},  // work request
};

constexpr int kSerialDigits = 5;
constexpr int kMaxSerial = 99999;

const Kind* findKind(const QString& code)
{
    for (const Kind& k : kKinds)
        if (code == QLatin1String(k.code))
            return &k;
    return nullptr;
}

QString error(const QString& reason)
{
    return QStringLiteral("ERR ") + reason;
}

} // namespace

QString getAdminNo(Database& db, const QString& kindText, const QString& yymmText)
{
    const QString kindCode = kindText.trimmed();
    const QString yymm = yymmText.trimmed();
    const Kind* kind = findKind(kindCode);
    if (!kind)
        return error(QStringLiteral("알 수 없는 번호 구분입니다: '%1'").arg(kindCode));
    if (!isMonth(yymm))
        return error(QStringLiteral("년월(YYYYMM)이 올바르지 않습니다: '%1'").arg(yymmText));
    // Numbers only for the months a document may be posted in.
    const QString outside =
        postingWindow(db).refusal(yymm, monthLabel(yymm), QStringLiteral("문서 번호를 만들 수 없습니다."));
    if (!outside.isEmpty())
        return error(outside);
    const QString prefix = kindCode + yymm;

    return standalone(db, [&]() -> QString {
        Query raise(db, QStringLiteral("UPDATE OZ091MS SET LAST_NO = LAST_NO + 1 "
                                       "WHERE ADMIN_GUBUN = :ADMIN_GUBUN AND ADMIN_YYMM = :ADMIN_YYMM "
                                       "RETURNING LAST_NO"));
        raise.bind(QStringLiteral("ADMIN_GUBUN"), kindCode).bind(QStringLiteral("ADMIN_YYMM"), yymm).exec();
        qint64 serial = 0;
        if (raise.next()) {
            serial = raise.value(0).toLongLong();
        } else {
            // First number of the kind and month: start after the highest
            // one already used. Two first callers at once both land here; the
            // second one's insert turns into a raise of the first's row.
            Query used(db, QStringLiteral("SELECT %2 FROM %1 WHERE %2 >= :LOW AND %2 <= :HIGH")
                               .arg(QLatin1String(kind->table), QLatin1String(kind->column)));
            used.bind(QStringLiteral("LOW"), prefix + QString(kSerialDigits, QLatin1Char('0')))
                .bind(QStringLiteral("HIGH"), prefix + QString(kSerialDigits, QLatin1Char('9')))
                .exec();
            qint64 highest = 0;
            while (used.next()) {
                const QString no = used.value(0).toString().trimmed();
                bool ok = false;
                const qint64 n = no.mid(prefix.size()).toLongLong(&ok);
                if (ok && no.startsWith(prefix) && no.size() == prefix.size() + kSerialDigits)
                    highest = qMax(highest, n);
            }
            Query first(db, QStringLiteral("INSERT INTO OZ091MS (ADMIN_GUBUN, ADMIN_YYMM, LAST_NO) "
                                           "VALUES (:ADMIN_GUBUN, :ADMIN_YYMM, :LAST_NO) "
                                           "ON CONFLICT (ADMIN_GUBUN, ADMIN_YYMM) DO UPDATE SET LAST_NO = OZ091MS.LAST_NO + 1 "
                                           "RETURNING LAST_NO"));
            first.bind(QStringLiteral("ADMIN_GUBUN"), kindCode)
                .bind(QStringLiteral("ADMIN_YYMM"), yymm)
                .bind(QStringLiteral("LAST_NO"), highest + 1)
                .exec();
            if (!first.next())
                return error(QStringLiteral("번호를 만들 수 없습니다."));
            serial = first.value(0).toLongLong();
        }
        if (serial > kMaxSerial)
            return error(QStringLiteral("%1 %2 번호가 모두 사용되었습니다(%3).")
                             .arg(kindCode, monthLabel(yymm))
                             .arg(kMaxSerial));
        return prefix + QStringLiteral("%1").arg(serial, kSerialDigits, 10, QLatin1Char('0'));
    }, [](const QString& no) { return !no.startsWith(QLatin1String("ERR")); });
}

} // namespace db::procedures
