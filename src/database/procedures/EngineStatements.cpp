// Generated statements: texts kept by shape, value tuples, chunked
// multi-row inserts, and the row-lock suffixes of the engine's selects.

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

const QString& statementText(const QString& shape, const std::function<QString()>& build)
{
    // One table per thread: engines on other connections may run in other
    // threads, and a text once built never changes.
    thread_local QHash<QString, QString> texts;
    auto it = texts.constFind(shape);
    if (it == texts.constEnd())
        it = texts.insert(shape, build());
    return *it;
}

QString valueTuples(int rows, int width, bool ordinal)
{
    QString out;
    out.reserve(rows * width * 8);
    for (int i = 0; i < rows; ++i) {
        if (i)
            out += QLatin1String(", ");
        out += QLatin1Char('(');
        for (int j = 0; j < width; ++j) {
            if (j)
                out += QLatin1String(", ");
            out += QStringLiteral(":V%1_%2").arg(i).arg(j);
        }
        if (ordinal)
            out += QStringLiteral(", %1").arg(i);
        out += QLatin1Char(')');
    }
    return out;
}

void insertChunked(Database& db, const QString& head, const QString& tail, const std::vector<QVariantList>& rows,
                   int chunk)
{
    for (size_t start = 0; start < rows.size(); start += size_t(chunk)) {
        const size_t end = std::min(rows.size(), start + size_t(chunk));
        const int n = int(end - start);
        const int width = int(rows[start].size());
        QVariantList values;
        values.reserve(n * width);
        for (size_t i = start; i < end; ++i) {
            if (rows[i].size() != width)
                throw DbError(QStringLiteral("insertChunked: rows of different widths"));
            values += rows[i];
        }
        const QString shape = head + QLatin1Char('\x01') + tail + QLatin1Char('\x01') + QString::number(n)
            + QLatin1Char('x') + QString::number(width);
        BulkStatement q(db, statementText(shape, [&] {
                            return head + QStringLiteral(" VALUES ") + valueTuples(n, width, false) + tail;
                        }));
        q.exec(std::move(values));
    }
}

} // namespace db::procedures::detail
