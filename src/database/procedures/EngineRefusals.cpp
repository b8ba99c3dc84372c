// Refusal texts: closed days and months, bad inputs.

#include "database/procedures/Engine.h"

#include "database/Database.h"
#include "database/Query.h"

namespace db::procedures::detail {

// Appends the fixed closed-day sentence to the day exactly as it is given; closedRefusal() passes
// the MIN(CLOS_DATE) value it read.
QString dayClosedText(const QString& day)
{
    return day + QStringLiteral(" 해당 일자는 마감 완료 되었습니다.");
}

// The month goes through monthLabel() first, so its display form, not the raw yymm, opens the
// sentence.
QString monthClosedText(const QString& yymm)
{
    return monthLabel(yymm) + QStringLiteral(" 해당 월이 구매마감 되었습니다.");
}

// Returns an empty string when nothing asked about is closed, otherwise one refusal, with the day
// refusal taking precedence over the month one. Example: days {a, b}, no months and fromMonth
// 202403 give the placeholders :D0 and :D1, and CLOS_YYMM >= :FROM_YYMM as the only month
// condition.
QString closedRefusal(Database& db, const QSet<QString>& days, const QSet<QString>& months, const QString& fromMonth)
{
    // Nothing to check, so the round trip is skipped rather than selecting two NULLs.
    if (days.isEmpty() && months.isEmpty() && fromMonth.isEmpty())
        return {};
    // One statement: the first closed day among `days`, and the first
    // purchasing-closed month among `months` or from `fromMonth` on.
    QStringList dayList(days.begin(), days.end());
    // Placeholder i is bound to element i of these same lists, so the sets' unspecified order does
    // no harm.
    QStringList monthList(months.begin(), months.end());
    QStringList dayParams, monthParams;
    for (int i = 0; i < dayList.size(); ++i)
        dayParams << QStringLiteral(":D%1").arg(i);
    for (int i = 0; i < monthList.size(); ++i)
        monthParams << QStringLiteral(":M%1").arg(i);
    QStringList monthConditions;
    if (!monthParams.isEmpty())
        monthConditions << QStringLiteral("CLOS_YYMM IN (%1)").arg(monthParams.join(QLatin1String(", ")));
    if (!fromMonth.isEmpty())
        monthConditions << QStringLiteral("CLOS_YYMM >= :FROM_YYMM");
    // An empty side becomes a NULL literal, so both result columns always exist.
    const QString daySql = dayParams.isEmpty()
        ? QStringLiteral("NULL")
        : QStringLiteral("(SELECT MIN(CLOS_DATE) FROM OZ060MS WHERE CLOS_CHK = 'Y' AND CLOS_DATE IN (%1))")
              .arg(dayParams.join(QLatin1String(", ")));
    const QString monthSql = monthConditions.isEmpty()
        ? QStringLiteral("NULL")
        : QStringLiteral("(SELECT MIN(CLOS_YYMM) FROM OZ030MS WHERE ORDE_CLOSE = 'Y' AND (%1))")
              .arg(monthConditions.join(QLatin1String(" OR ")));
    Query q(db, QStringLiteral("SELECT %1 AS CLOSED_DAY, %2 AS CLOSED_MONTH").arg(daySql, monthSql));
    for (int i = 0; i < dayList.size(); ++i)
        q.bind(QStringLiteral("D%1").arg(i), dayList.at(i));
    for (int i = 0; i < monthList.size(); ++i)
        q.bind(QStringLiteral("M%1").arg(i), monthList.at(i));
    if (!fromMonth.isEmpty())
        q.bind(QStringLiteral("FROM_YYMM"), fromMonth);
    q.exec();
    if (!q.next())
        return {};
    // A closed day wins over a closed month even when both are found.
    if (!q.isNull(QStringLiteral("CLOSED_DAY")))
        return dayClosedText(q.text(QStringLiteral("CLOSED_DAY")));
    if (!q.isNull(QStringLiteral("CLOSED_MONTH")))
        return monthClosedText(q.text(QStringLiteral("CLOSED_MONTH")));
    return {};
}

QString missingInput(const QString& name)
{
    return QStringLiteral("%1 값이 없습니다.").arg(name);
}

QString badInput(const QString& name, const QString& value)
{
    return QStringLiteral("%1 값이 올바르지 않습니다: '%2'").arg(name, value);
}

} // namespace db::procedures::detail
