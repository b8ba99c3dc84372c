/*
 * Builds the statements of the item-class screen over OX030MS and its view OX030MS_VIEW. openList
 * chooses between a subtree read, when a tree node is given, and a prefix search. fillTree feeds
 * the tree widget. The counters tell a save or a delete what still depends on a class. Both list
 * branches share the ordering in kOrder.
 */
#include "master/sql/ItemClasses.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"

namespace itemclasses {

namespace {

// Sorts by DIVIDE_NO and falls back to the code when DIVIDE_NO is null. The second key breaks
// ties, so two classes with DIVIDE_NO 1 come out by code.
const QString kOrder = QStringLiteral(" ORDER BY COALESCE(V.DIVIDE_NO, V.DIVIDE_CODE), V.DIVIDE_CODE");

// Binds the code as DIVIDE_CODE, so every statement passed here must name its parameter
// :DIVIDE_CODE.
int count(db::Database& db, const QString& sql, const QString& divideCode)
{
    return db::scalar(db, sql, {{QStringLiteral("DIVIDE_CODE"), divideCode}}).toInt();
}

} // namespace

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    const QString node = search.value(QLatin1String(kNode)).toString();
    // A node takes precedence: whenever NODE is non-empty, the DIVIDE_CODE and DIVIDE_NAME search
    // fields are ignored.
    if (!node.isEmpty()) {
        // The recursion starts from the row whose code is the node. The node itself is therefore
        // in SUB along with its descendants, and the view rows are then picked by membership in
        // SUB.
        const QString sql = SubtreeCte(QStringLiteral("OX030MS"), QStringLiteral("DIVIDE_CODE"),
                                       QStringLiteral("PARENT_CODE"), QStringLiteral("DIVIDE_CODE = :DIVIDE_CODE"))
            + QStringLiteral("SELECT V.* FROM OX030MS_VIEW V WHERE V.DIVIDE_CODE IN (SELECT DIVIDE_CODE FROM SUB)")
            + kOrder;
        OpenDataSet(cds, db, sql, {{QStringLiteral("DIVIDE_CODE"), node}});
        return;
    }
    const QString sql = QStringLiteral("SELECT V.* FROM OX030MS_VIEW V WHERE ")
        + PrefixMatch(QStringLiteral("V.DIVIDE_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("V.DIVIDE_NAME")) + kOrder;
    OpenDataSet(cds, db, sql,
                {{QStringLiteral("DIVIDE_CODE"), search.value(QStringLiteral("DIVIDE_CODE"))},
                 {QStringLiteral("DIVIDE_NAME"), search.value(QStringLiteral("DIVIDE_NAME"))}});
}

void fillTree(QTreeWidget& tree, db::Database& db)
{
    // The view delivers the classes in tree order, each node text indented
    // by one tab per level below the top.
    FillTree(&tree, db, QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_TREE FROM OX030MS_VIEW ORDER BY ROWCNT"));
}

bool isClassAtLevel(db::Database& db, const QString& divideCode, int level)
{
    // Code and level must both match. A code that exists at another level counts 0 and answers
    // false.
    return db::scalar(db,
                      QStringLiteral("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_CODE = :DIVIDE_CODE"
                                     " AND DIVIDE_LEVEL = :DIVIDE_LEVEL"),
                      {{QStringLiteral("DIVIDE_CODE"), divideCode}, {QStringLiteral("DIVIDE_LEVEL"), level}})
               .toInt()
        > 0;
}

int childCount(db::Database& db, const QString& divideCode)
{
    // Children are found through PARENT_CODE, with the class code bound under the DIVIDE_CODE
    // parameter name.
    return count(db, QStringLiteral("SELECT COUNT(*) FROM OX030MS WHERE PARENT_CODE = :DIVIDE_CODE"), divideCode);
}

int itemCount(db::Database& db, const QString& divideCode)
{
    // Items refer to their class through OX010MS.DIVIDE_CODE. Any count above 0 means the class is
    // still in use by the item master.
    return count(db, QStringLiteral("SELECT COUNT(*) FROM OX010MS WHERE DIVIDE_CODE = :DIVIDE_CODE"), divideCode);
}

} // namespace itemclasses
