/*
 * Wraps the opening stock rows of OZ020MS (kind '1') and their posting through stored procedures.
 * Every statement uses keyOf, which normalizes the caller's key and fixes the kind. erase and
 * replace both start with takeBack, which unposts the day and then deletes the opening rows. Both
 * end by posting with "INS", so the stock-taking rows left in place are posted again. A refusal at
 * any step stops the sequence and returns the procedure's text.
 */
#include "master/sql/OpeningStock.h"

#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "database/tables/Table.h"
#include "framework/support/LineItems.h"

namespace openingstock {

namespace {

QVariantHash keyOf(const QVariantHash& key)
{
    // Trimming lets a padded warehouse code match. The kind is always '1', whatever the caller's
    // key holds.
    return {{QStringLiteral("SILS_DATE"), key.value(QStringLiteral("SILS_DATE")).toString()},
            {QStringLiteral("STRG_CODE"), key.value(QStringLiteral("STRG_CODE")).toString().trimmed()},
            {QStringLiteral("SILS_GUBUN"), QStringLiteral("1")}};
}

QString refusal(const QString& answer)
{
    // Success maps to an empty string, and a refusal to its trimmed text. Callers test only for
    // emptiness.
    return db::procedures::succeeded(answer) ? QString() : answer.trimmed();
}

QString post(db::Database& db, const QVariantHash& key, const QString& flag)
{
    // The date and warehouse come from the normalized key, so posting sees the same trimmed code
    // that the row statements use.
    const QVariantHash k = keyOf(key);
    return refusal(db::procedures::postStockTaking(db, k.value(QStringLiteral("SILS_DATE")).toString(),
                                                   k.value(QStringLiteral("STRG_CODE")).toString(), flag));
}

} // namespace

QList<QVariantHash> lines(db::Database& db, const QVariantHash& key)
{
    const QString sql = QStringLiteral(
        "SELECT A.STRG_CODE, (SELECT STRG_NAME FROM OX060MS WHERE STRG_CODE = A.STRG_CODE) STRG_CODE_NM, "
        "A.ITEM_CODE, B.ITEM_NAME, B.ITEM_STANDARD1, "
        "(SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z0025' AND DETAIL = B.SOOBUL_UNIT) SOOBUL_UNIT_NM, "
        "A.SILS_QTY, A.SILS_COST, A.SILS_AMT FROM OZ020MS A, OX010MS B "
        "WHERE A.SILS_DATE = :SILS_DATE AND A.SILS_GUBUN = :SILS_GUBUN AND A.STRG_CODE = :STRG_CODE "
        "AND A.ITEM_CODE = B.ITEM_CODE ORDER BY B.ITEM_NAME");
    // Item names come from OX010MS through an inner join, so lines whose item is missing from the
    // item master are left out.
    return lineitems::rows(db, sql, keyOf(key));
}

bool exists(db::Database& db, const QVariantHash& key)
{
    return db::scalar(db,
                      QStringLiteral("SELECT COUNT(*) FROM OZ020MS WHERE SILS_DATE = :SILS_DATE AND STRG_CODE = :STRG_CODE "
                                     "AND SILS_GUBUN = :SILS_GUBUN"),
                      keyOf(key))
               .toInt()
        > 0;
}

namespace {

// The procedure takes back the day's stock-taking of both kinds: the
// opening rows go, and the adjustment rows stay, to be posted again.
QString takeBack(db::Database& db, const QVariantHash& key)
{
    // Unposting must happen while the rows still exist, before the delete below.
    if (const QString refused = post(db, key, QStringLiteral("DEL")); !refused.isEmpty())
        return refused;
    // Only kind '1' rows of the date and warehouse are deleted, because keyOf fixes SILS_GUBUN.
    db::deleteRows(db, db::table(QStringLiteral("OZ020MS")), keyOf(key));
    return {};
}

} // namespace

QString erase(db::Database& db, const QVariantHash& key)
{
    if (const QString refused = takeBack(db, key); !refused.isEmpty())
        return refused;
    // Reposting with no opening rows left puts back only the rows that remain, which the DEL call
    // also took out of the ledger.
    return post(db, key, QStringLiteral("INS"));
}

QString replace(db::Database& db, const QVariantHash& key, const QList<QVariantHash>& lines)
{
    if (const QString refused = takeBack(db, key); !refused.isEmpty())
        return refused;
    const db::Table& t = db::table(QStringLiteral("OZ020MS"));
    // Read once, so every inserted row carries the same audit values.
    const QVariantHash audit = AuditValues(db);
    for (const QVariantHash& line : lines) {
        // Each row starts from the normalized key. Only the four listed columns are taken from a
        // line; any date, warehouse or kind it carries is ignored.
        QVariantHash row = keyOf(key);
        for (const QString& c : {QStringLiteral("ITEM_CODE"), QStringLiteral("SILS_QTY"), QStringLiteral("SILS_COST"),
                                 QStringLiteral("SILS_AMT")})
            row.insert(c, line.value(c));
        row.insert(audit);
        db::insertRow(db, t, row);
    }
    // Posts the new opening rows together with the remaining stock-taking rows of the day.
    return post(db, key, QStringLiteral("INS"));
}

QString postBatch(db::Database& db, const QString& silsDate)
{
    // Writes no rows itself: it only posts what is already stored for every warehouse of the date.
    return refusal(db::procedures::postOpeningStock(db, silsDate, QStringLiteral("INS")));
}

} // namespace openingstock
