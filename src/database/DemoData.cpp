/*
 * Refuses to load unless every table the demo fills is empty, then runs the demo loaders in a
 * fixed order inside one write transaction and commits only after the last of them returns. A
 * throw from the emptiness check or from any loader leaves before tx.commit(), so none of the
 * loaded rows is committed.
 */
#include "database/DemoData.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/demo/Demo.h"

namespace db {

namespace {

// Tables the demo fills; any row in one of them means the database already
// holds data, and the demo would collide with it.
const QStringList& filledTables()
{
    static const QStringList tables = {
        QStringLiteral("ZX010MS"), QStringLiteral("VA050MS"), QStringLiteral("QA010MS"), QStringLiteral("QA160MS"),
        QStringLiteral("VA020MS"), QStringLiteral("JA010MS"), QStringLiteral("ZA040MS"), QStringLiteral("ZA050MS"),
        QStringLiteral("ZA130MS"), QStringLiteral("ZA140MS"), QStringLiteral("ZA150MS"), QStringLiteral("OX030MS"),
        QStringLiteral("OX010MS"), QStringLiteral("OX060MS"), QStringLiteral("OX070MS"), QStringLiteral("OX020MS"),
        QStringLiteral("OX040MS"), QStringLiteral("OX050MS"),
    };
    return tables;
}

} // namespace

void loadDemoData(Database& db)
{
    TransactionGuard tx(db);
    for (const QString& table : filledTables()) {
        // COUNT(*) always returns one row; the first table with any rows is named in the error and
        // ends the check, so later tables are not counted.
        if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() > 0)
            throw DbError(QStringLiteral("데모 데이터를 넣을 수 없습니다. 이 데이터베이스에는 이미 자료가 있습니다(%1). "
                                         "데모 데이터는 새로 만든 빈 데이터베이스에만 넣을 수 있습니다.")
                              .arg(table));
    }
    // One Audit value, with the server clock read once, is passed to every loader, so all of them
    // receive the same user, time and address.
    const demo::Audit audit{demo::kAdmin, db.serverNow(), QStringLiteral("127.0.0.1")};
    demo::loadReference(db, audit);
    demo::loadMenus(db, audit);
    demo::loadItems(db, audit);
    demo::loadStores(db, audit);
    demo::loadDocuments(db, audit);
    demo::loadRequests(db, audit);
    tx.commit();
}

} // namespace db
