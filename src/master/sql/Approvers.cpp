/*
 * Builds the SQL behind the approver screen over OX070MS. openList reads the rows with warehouse
 * and employee names decoded. isClientWarehouse and isEmployee check the codes before a save.
 * nextNumber gives the next approver number inside a warehouse, and deleteCondition gives the key
 * of the rows a save removes. Every statement passes its values as named parameters rather than
 * splicing them into the SQL.
 */
#include "master/sql/Approvers.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"

namespace approvers {

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The two PrefixMatch conditions are joined with AND, so both search values apply at once.
    // Ordering by warehouse, then APPR_NUM, lists each warehouse's approvers in number order.
    const QString sql = QStringLiteral("SELECT A.*, ") + reference::decodeWarehouse() + QStringLiteral(", ")
        + reference::decodeEmployee(QStringLiteral("EMP_NO"), QStringLiteral("EMP_NO_NM"))
        + QStringLiteral(" FROM OX070MS A WHERE ") + PrefixMatch(QStringLiteral("A.STRG_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.EMP_NO")) + QStringLiteral(" ORDER BY A.STRG_CODE, A.APPR_NUM");
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("STRG_CODE"), search.value(QStringLiteral("STRG_CODE"))},
                 {QStringLiteral("EMP_NO"), search.value(QStringLiteral("EMP_NO"))}});
}

bool isClientWarehouse(db::Database& db, const QString& strgCode)
{
    // The warehouse must both exist and satisfy clientWarehouseCondition. A warehouse that exists
    // but fails the condition counts 0 and is refused.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM OX060MS WHERE STRG_CODE = :STRG_CODE AND ")
        + reference::clientWarehouseCondition();
    return db::scalar(db, sql, {{QStringLiteral("STRG_CODE"), strgCode}}).toInt() > 0;
}

bool isEmployee(db::Database& db, const QString& empNo)
{
    return reference::isRegisteredEmployee(db, empNo);
}

int nextNumber(db::Database& db, const QString& strgCode)
{
    // The number is scoped to STRG_CODE, so each warehouse has its own sequence.
    return NextNumber(db, QStringLiteral("OX070MS"), QStringLiteral("APPR_NUM"), {{QStringLiteral("STRG_CODE"), strgCode}});
}

QVariantHash deleteCondition(const QString& strgCode, const QString& empNo)
{
    // The key is the warehouse and employee, not APPR_NUM, so every row of that pair matches
    // whatever its number.
    return {{QStringLiteral("STRG_CODE"), strgCode}, {QStringLiteral("EMP_NO"), empNo}};
}

} // namespace approvers
