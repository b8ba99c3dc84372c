/*
 * Builds and runs the small statements that entry screens share: prefix filters, audit values,
 * next sequence numbers, row and numbering locks, a locked re-read for change checks, and a
 * recursive subtree. Table, column and key names enter the text only after identifier() or
 * columnName() accept them, and anything else throws db::DbError; values travel as named
 * parameters. Key names are sorted before the conditions are built, so the same keys give the same
 * statement text whatever the hash order. LockRows and LockNumbering do nothing when the dialect
 * reports no row locks.
 */
#include "common/ScreenSql.h"
#include "common/Session.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QRegularExpression>

namespace {

// Table and column names are program constants; refuse anything else.
const QString& identifier(const QString& name)
{
    // A leading digit is refused here, which is stricter than the check in Reference.cpp.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw db::DbError(QStringLiteral("잘못된 이름입니다: %1").arg(name));
    return name;
}

// A column, plain or behind its table's alias ("A.ITEM_NAME").
const QString& columnName(const QString& name)
{
    // At most one alias and dot are allowed before the name, so A.B.C or a trailing dot fails.
    static const QRegularExpression column(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    if (!column.match(name).hasMatch())
        throw db::DbError(QStringLiteral("잘못된 이름입니다: %1").arg(name));
    return name;
}

} // namespace

QString PrefixMatch(const QString& column, const QString& param)
{
    // Without a parameter name, the last part of the column names the parameter, so column
    // A.ITEM_NAME binds :ITEM_NAME. Both sides are COALESCEd, so a null parameter becomes '' ||
    // '%' and matches every row, null columns included.
    const QString name = param.isEmpty() ? columnName(column).section(QLatin1Char('.'), -1) : param;
    return QStringLiteral("COALESCE(%1, '') LIKE COALESCE(:%2, '') || '%'").arg(columnName(column), identifier(name));
}

QVariantHash AuditValues(db::Database& db)
{
    // The time comes from the database server through db.serverNow(), so the stamps do not follow
    // the client's clock.
    return {{QStringLiteral("U_EMP_NO"), gEmpNo}, {QStringLiteral("U_DATE"), db.serverNow()}, {QStringLiteral("U_IP"), gLocalIP}};
}

int NextNumber(db::Database& db, const QString& table, const QString& column, const QVariantHash& keys)
{
    // COALESCE makes the first number 1 when no row matches. For example, key ORDER_NO with column
    // SEQ on table T gives SELECT COALESCE(MAX(SEQ), 0) + 1 FROM T WHERE ORDER_NO = :ORDER_NO, and
    // empty keys number over the whole table.
    QString sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(identifier(column), identifier(table));
    QStringList conditions;
    QStringList names = keys.keys();
    names.sort();
    for (const QString& k : names)
        conditions << QStringLiteral("%1 = :%1").arg(identifier(k));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return db::scalar(db, sql, keys).toInt();
}

void LockRows(db::Database& db, const QString& table, const QVariantHash& keys)
{
    if (!db.dialect().hasRowLocks())
        return;
    QStringList conditions;
    QStringList names = keys.keys();
    names.sort();
    for (const QString& k : names)
        conditions << QStringLiteral("%1 = :%1").arg(identifier(k));
    QString sql = QStringLiteral("SELECT 1 FROM %1").arg(identifier(table));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // No rows are read back; the statement exists only to take the row locks of the dialect's
    // forUpdate() suffix, which last as long as the caller's transaction.
    db::Query q(db, sql + db.dialect().forUpdate());
    q.bindAll(keys).exec();
}

void LockNumbering(db::Database& db, const QString& table, const QVariantHash& keys)
{
    if (!db.dialect().hasRowLocks())
        return;
    QStringList parts{table};
    QStringList names = keys.keys();
    names.sort();
    for (const QString& k : names)
        parts << k + QLatin1Char('=') + keys.value(k).toString();
    // The keys are joined as table|k1=v1|k2=v2 in sorted order and hashed to a 64-bit key.
    // pg_advisory_xact_lock waits for that key and holds it until the transaction ends, so
    // numbering is serialised even before any row with those keys exists to lock.
    db::Query q(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(:KEY, 0))"));
    q.bind(QStringLiteral("KEY"), parts.join(QLatin1Char('|'))).exec();
}

std::optional<QVariantHash> LockedRow(db::Database& db, const QString& table, const QVariantHash& key,
                                      const QStringList& columns)
{
    QStringList selected;
    for (const QString& c : columns)
        selected << identifier(c);
    QStringList conditions;
    QStringList names = key.keys();
    names.sort();
    for (const QString& k : names)
        conditions << QStringLiteral("%1 = :%1").arg(identifier(k));
    // An empty column list or key is refused, so the statement never locks a whole table.
    if (selected.isEmpty() || conditions.isEmpty())
        throw db::DbError(QStringLiteral("%1: a locked row needs columns and a key").arg(table));
    db::Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selected.join(QStringLiteral(", ")), identifier(table),
                                                                   conditions.join(QStringLiteral(" AND ")))
                        + db.dialect().forUpdate());
    q.bindAll(key).exec();
    if (!q.next())
        return std::nullopt;
    QVariantHash row;
    // Values are stored under the column names exactly as given in columns.
    for (const QString& c : columns)
        row.insert(c, q.value(c));
    return row;
}

QString ChangedElsewhereMessage(const QString& numberCaption, const QString& number)
{
    const QString text = QStringLiteral("현재내용과 다릅니다. 확인하시고 처리하십시오.");
    if (numberCaption.isEmpty())
        return text;
    // The number is trimmed, so caption Order and number " 12 " give "[Order : 12] " in front of
    // the fixed text.
    return QStringLiteral("[%1 : %2] ").arg(numberCaption, number.trimmed()) + text;
}

bool SameValue(const QVariant& stored, const QVariant& shown)
{
    // A null becomes empty text, so a null stored value equals an empty shown one. Otherwise both
    // values are compared as numbers: stored 1234.5 and shown "1,234.50" differ as text but match
    // once the commas are removed from the shown side. The tolerance is 1e-9 relative to the
    // stored value, and never less than 1e-9.
    const QString a = stored.isNull() ? QString() : stored.toString().trimmed();
    QString b = shown.isNull() ? QString() : shown.toString().trimmed();
    if (a == b)
        return true;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.remove(QLatin1Char(',')).toDouble(&bNumber);
    return aNumber && bNumber && qAbs(x - y) <= 1e-9 * qMax(1.0, qAbs(x));
}

QString SubtreeCte(const QString& table, const QString& codeColumn, const QString& parentColumn,
                   const QString& startCondition)
{
    // UNION rather than UNION ALL drops rows already found, so a cycle in the parent links still
    // ends the recursion. startCondition is inserted as written and picks the start rows. For
    // example, table T with columns CODE and PARENT and the condition CODE = :P0 gives SUB(CODE)
    // holding that row's code and every descendant's.
    return QStringLiteral("WITH RECURSIVE SUB (%2) AS (SELECT %2 FROM %1 WHERE %4 "
                          "UNION SELECT C.%2 FROM %1 C JOIN SUB S ON C.%3 = S.%2) ")
        .arg(identifier(table), identifier(codeColumn), identifier(parentColumn), startCondition);
}
