/*
 * Implements the change guard: on() builds an active guard, auditColumns() keeps one shared list
 * of the audit columns, and unchanged() compares a locked, re-read header row with the values the
 * screen showed.
 */
#include "framework/support/ChangeGuard.h"

#include "common/ScreenSql.h"

QString TChangeGuard::message(const QString& number) const
{
    return ChangedElsewhereMessage(numberCaption, number);
}

namespace changeguard {

TChangeGuard on(const QStringList& columns, const QString& numberCaption, const QString& numberColumn)
{
    TChangeGuard g;
    g.active = true;
    g.columns = columns;
    g.numberCaption = numberCaption;
    g.numberColumn = numberColumn;
    return g;
}

const QStringList& auditColumns()
{
    static const QStringList columns{QStringLiteral("U_EMP_NO"), QStringLiteral("U_DATE"), QStringLiteral("U_IP")};
    return columns;
}

bool unchanged(db::Database& db, const QString& table, const QVariantHash& key, const QVariantHash& shown)
{
    // With nothing shown, the key's columns are read instead, so the call still answers whether
    // the row exists.
    const auto stored = LockedRow(db, table, key, shown.isEmpty() ? key.keys() : shown.keys());
    if (!stored)
        return false;
    // Only the shown columns are compared, each through SameValue; a single difference answers
    // false.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (!SameValue(stored->value(it.key()), it.value()))
            return false;
    }
    return true;
}

} // namespace changeguard
