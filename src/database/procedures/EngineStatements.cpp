// Generated statements: texts kept by shape, chunked multi-row inserts, and the row-lock suffixes of the engine's selects.

#include "database/procedures/Engine.h"

#include "database/BulkStatement.h"
#include "database/Database.h"
#include "database/DbError.h"

#include <QHash>

#include <algorithm>

namespace db::procedures::detail {

QString forUpdate(Database& db)
{
    return db.dialect().forUpdate();
}

QString forShare(Database& db)
{
    // Row locks exist exactly where the engine has FOR UPDATE; FOR SHARE is
    // its shared counterpart there.
    return db.dialect().forUpdate().isEmpty() ? QString() : QStringLiteral(" FOR SHARE");
}

const QString& statementText(Database& db, const QString& shape, const std::function<QString()>& build)
{
    // One table per thread: engines on other connections may run in other
    // threads, and a text once built never changes. Texts differ by engine.
    thread_local QHash<QString, QString> texts[2];
    QHash<QString, QString>& own = texts[db.dialect().isSQLite() ? 0 : 1];
    auto it = own.constFind(shape);
    if (it == own.constEnd())
        it = own.insert(shape, build());
    return *it;
}

void insertChunked(Database& db, const QString& head, const QString& tail, const QList<BulkType>& types,
                   const std::vector<QVariantList>& rows, int chunk)
{
    chunk = BulkStatement::rowsPerStatement(db, chunk);
    for (size_t start = 0; start < rows.size(); start += size_t(chunk)) {
        const int n = int(std::min(rows.size(), start + size_t(chunk)) - start);
        const QString shape = head + QLatin1Char('\x01') + tail + QLatin1Char('\x01') + QString::number(n)
            + QLatin1Char('x') + QString::number(types.size());
        BulkStatement q(db, statementText(db, shape, [&] {
                            return head + QLatin1Char(' ') + BulkStatement::rowsSource(db, n, types) + tail;
                        }));
        q.exec(rows, start, n);
    }
}

} // namespace db::procedures::detail
