/*
 * Builds the statements of the item master screen. openList assembles a search over OX010MS whose
 * conditions grow with the filled search fields. isMinorClass, nextNumber and itemCode work
 * together when a new item is saved: the class is checked, the highest running number in it is
 * read, and the code is composed from the class code plus three digits. classPath and
 * openRecentReceipts supply display data for one item.
 */
#include "master/sql/Items.h"

#include "common/DataSetQuery.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/ClassFilter.h"

namespace items {

void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search)
{
    // The LEFT JOIN keeps items whose class is missing from the view, with a null DIVIDE_CODE_NM
    // and DIVIDE_PATH. Both unit columns decode through the same group Z0025.
    QString sql = QStringLiteral("SELECT A.*, ") + reference::decodeVendor() + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("Z0025"), QStringLiteral("GUMAE_UNIT")) + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("Z0025"), QStringLiteral("SOOBUL_UNIT")) + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("Z0001"), QStringLiteral("ORG_NATION")) + QStringLiteral(", ")
        + reference::decodeAccount() + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("O0001"), QStringLiteral("ITEM_TYPE"))
        + QStringLiteral(", B.DIVIDE_NAME DIVIDE_CODE_NM, B.DIVIDE_PATH"
                         " FROM OX010MS A LEFT JOIN OX030MS_VIEW B ON B.DIVIDE_CODE = A.DIVIDE_CODE WHERE ")
        + PrefixMatch(QStringLiteral("A.ITEM_CODE")) + QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ITEM_NAME"));
    QVariantHash params{{QStringLiteral("ITEM_CODE"), search.value(QStringLiteral("ITEM_CODE"))},
                        {QStringLiteral("ITEM_NAME"), search.value(QStringLiteral("ITEM_NAME"))}};
    // ITEM_INDEX joins the WHERE and the parameters only when filled. The code and name conditions
    // are always part of it.
    const QString index = search.value(QStringLiteral("ITEM_INDEX")).toString();
    if (!index.isEmpty()) {
        sql += QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ITEM_INDEX"));
        params.insert(QStringLiteral("ITEM_INDEX"), index);
    }
    // The class condition is appended after the other filters and before the ORDER BY, which must
    // stay last in the statement.
    sql += itemclass::PrefixCondition(QStringLiteral("A.DIVIDE_CODE"), search.value(QStringLiteral("DIVIDE_CODE")).toString(),
                                      params);
    sql += QStringLiteral(" ORDER BY A.ITEM_NAME, A.ITEM_CODE");
    OpenDataSet(cds, db, sql, params, {QStringLiteral("ITEM_CODE")});
}

bool isMinorClass(db::Database& db, const QString& divideCode)
{
    // Codes of four characters or fewer are refused without a query. Only longer codes reach the
    // database check.
    return divideCode.size() > 4 && reference::isMinorItemClass(db, divideCode);
}

int nextNumber(db::Database& db, const QString& divideCode)
{
    // The first five characters of an item code are its class code, as itemCode builds it. The
    // class code is therefore expected to be five characters long.
    const QString highest = db::scalar(db,
                                       QStringLiteral("SELECT MAX(ITEM_CODE) FROM OX010MS "
                                                      "WHERE SUBSTR(ITEM_CODE, 1, 5) = :DIVIDE_CODE"),
                                       {{QStringLiteral("DIVIDE_CODE"), divideCode}})
                                .toString();
    // Characters 6 to 8 hold the running number. For a highest code of "10101007", mid(5, 3) is
    // "007", giving 8. With no item yet, MAX is null, the string is empty and toInt gives 0, so
    // the first number is 1. After "10101999" the result is 1000.
    return highest.mid(5, 3).toInt() + 1;
}

QString itemCode(const QString& divideCode, int number)
{
    // Pads to at least three digits: 3 becomes "003". The padding never truncates, so 1000 gives a
    // four-digit suffix and an eight-plus-one-character code.
    return divideCode + QString::number(number).rightJustified(3, QLatin1Char('0'));
}

QVariant classPath(db::Database& db, const QString& divideCode)
{
    // The scalar is returned unconverted, so the caller can tell a missing class (no row) from an
    // empty path.
    return db::scalar(db, QStringLiteral("SELECT DIVIDE_PATH FROM OX030MS_VIEW WHERE DIVIDE_CODE = :DIVIDE_CODE"),
                      {{QStringLiteral("DIVIDE_CODE"), divideCode}});
}

void openRecentReceipts(TClientDataSet& cds, db::Database& db, const QString& itemCode)
{
    // Ordering by receipt number and sequence, both descending, then LIMIT 5, keeps the latest
    // five. The inner JOIN drops receipts whose vendor is missing from VA050MS.
    OpenDataSet(cds, db,
                QStringLiteral("SELECT A.INSP_DATE, B.C_CODE, B.C_NAME, A.COST_AMT FROM OC010DT A "
                               "JOIN VA050MS B ON B.C_CODE = A.C_CODE WHERE A.ITEM_CODE = :ITEM_CODE "
                               "ORDER BY A.INSP_NO DESC, A.INSP_SEQ DESC LIMIT 5"),
                {{QStringLiteral("ITEM_CODE"), itemCode}});
}

} // namespace items
