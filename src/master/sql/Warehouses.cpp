/*
 * Builds the statements of the warehouse master over OX060MS and its view OX060MS_VIEW. subtree
 * wraps SubtreeCte, so openList can show a node with everything below it and wouldCloseCycle can
 * test a new parent. drawTree feeds the tree widget. isClass and exists check fields of a save.
 * deleteRefusal walks a fixed table of references and answers with the message of the first one
 * that still holds the warehouse.
 */
#include "master/sql/Warehouses.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"

namespace warehouses {

namespace {

// The subtree below the rows matching `start`, as SUB (STRG_CODE).
QString subtree(const QString& start)
{
    return SubtreeCte(QStringLiteral("OX060MS"), QStringLiteral("STRG_CODE"), QStringLiteral("PARENT_CODE"), start);
}

// A null result converts to 0, so a failed count reads as none.
int count(db::Database& db, const QString& sql, const QVariantHash& params)
{
    return db::scalar(db, sql, params).toInt();
}

} // namespace

void drawTree(QTreeWidget* tree, db::Database& db)
{
    // The view delivers the rows in tree order, each node after its parent,
    // with one leading tab per level.
    FillTree(tree, db, QStringLiteral("SELECT STRG_CODE, STRG_TREE FROM OX060MS_VIEW ORDER BY ROWCNT"));
}

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // Reads the view rather than the table, so each row carries the view's position columns.
    QString sql = QStringLiteral("SELECT A.*, ") + reference::decodeDepartment() + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("O0002"), QStringLiteral("BUSI_GUBUN")) + QStringLiteral(", ")
        + reference::decodeBusinessSite() + QStringLiteral(" FROM OX060MS_VIEW A WHERE ");
    QVariantHash params;
    const QString node = search.value(QStringLiteral("NODE_CODE")).toString();
    if (!node.isEmpty()) {
        // The CTE must stand before the SELECT, so it is prepended to the statement built so far.
        // The WHERE then takes the IN condition, and the prefix fields are not used in this
        // branch.
        sql = subtree(QStringLiteral("STRG_CODE = :NODE_CODE")) + sql
            + QStringLiteral("A.STRG_CODE IN (SELECT STRG_CODE FROM SUB)");
        params.insert(QStringLiteral("NODE_CODE"), node);
    } else {
        sql += PrefixMatch(QStringLiteral("A.STRG_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.STRG_NAME"));
        // The search values are bound as they come; a missing key binds a null QVariant.
        params.insert(QStringLiteral("STRG_CODE"), search.value(QStringLiteral("STRG_CODE")));
        params.insert(QStringLiteral("STRG_NAME"), search.value(QStringLiteral("STRG_NAME")));
    }
    // Both branches leave the WHERE complete, so the ordering can be appended here once.
    OpenDataSet(cds, db, sql + QStringLiteral(" ORDER BY A.STRG_CODE"), params);
}

bool isClass(db::Database& db, const QString& busiGubun)
{
    // DETAIL <> ' ' excludes the group's blank entry, so a one-space BUSI_GUBUN never counts as a
    // class.
    return count(db,
                 QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' "
                                "AND DETAIL = :BUSI_GUBUN"),
                 {{QStringLiteral("BUSI_GUBUN"), busiGubun}})
        > 0;
}

bool exists(db::Database& db, const QString& strgCode)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM OX060MS WHERE STRG_CODE = :STRG_CODE"),
                 {{QStringLiteral("STRG_CODE"), strgCode}})
        > 0;
}

bool wouldCloseCycle(db::Database& db, const QString& strgCode, const QString& parent)
{
    // Choosing the warehouse itself as its parent is refused without a query.
    if (parent == strgCode)
        return true;
    // Below it are also warehouses that wait for it as their parent before
    // it exists.
    const QString below = subtree(QStringLiteral("PARENT_CODE = :STRG_CODE"))
        + QStringLiteral("SELECT COUNT(*) FROM SUB WHERE STRG_CODE = :PARENT_CODE");
    // The recursion starts from the direct children of strgCode. If A is the parent of B and B of
    // C, SUB holds B and C, so choosing C as A's parent counts 1 and answers true.
    return count(db, below, {{QStringLiteral("STRG_CODE"), strgCode}, {QStringLiteral("PARENT_CODE"), parent}}) > 0;
}

QString deleteRefusal(db::Database& db, const QString& strgCode)
{
    // One reference: the table, the column that holds the warehouse code, and the message returned
    // when a row is found.
    struct Use {
        const char* table;
        const char* column;
        const char* message;
    };
    static const char* const documents = "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다";
    static const char* const stock = "재고 수불 자료가 있는 창고는 삭제할 수 없습니다";
    static const char* const settings = "적정재고나 타계정이 등록된 창고는 삭제할 수 없습니다";
    // Checked in this order, so when several references hold, the message of the earliest entry
    // wins. OD020MS appears twice so that both ends of a transfer count.
    static const Use uses[] = {
        {"OX060MS", "PARENT_CODE", "하위 창고가 있는 창고는 삭제할 수 없습니다"},
        {"OZ010MS", "STRG_CODE", stock},
        {"OZ020MS", "STRG_CODE", stock},
        {"OA010MS", "STRG_CODE", documents},
        {"OC010MS", "STRG_CODE", documents},
        {"OD010MS", "STRG_CODE", documents},
        {"OD020MS", "FROM_STRG_CODE", documents},
        {"OD020MS", "TO_STRG_CODE", documents},
        {"OD030MS", "STRG_CODE", documents},
        {"OP040MS", "STRG_CODE", documents},
        {"OX070MS", "STRG_CODE", "승인권자가 등록된 창고는 삭제할 수 없습니다"},
        {"OX050MS", "STRG_CODE", settings},
        {"OX040MS", "STRG_CODE", settings},
    };
    for (const Use& use : uses) {
        // Table and column come from the list above only.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :STRG_CODE LIMIT 1")
                                .arg(QLatin1String(use.table), QLatin1String(use.column));
        // LIMIT 1 with isValid treats any single row as a reference. The loop stops at the first
        // match.
        if (db::scalar(db, sql, {{QStringLiteral("STRG_CODE"), strgCode}}).isValid())
            return QString::fromUtf8(use.message);
    }
    // No reference was found, so the answer is empty and the delete may go ahead.
    return {};
}

} // namespace warehouses
