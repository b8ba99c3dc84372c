#include "master/sql/Items.h"

#include "common/DataSetQuery.h"
#include "database/Database.h"
#include "database/Query.h"

namespace items {

QVariant classPath(db::Database& db, const QString& divideCode)
{
    return db::scalar(db, QStringLiteral("SELECT DIVIDE_PATH FROM OX030MS_VIEW WHERE DIVIDE_CODE = :DIVIDE_CODE"),
                      {{QStringLiteral("DIVIDE_CODE"), divideCode}});
}

void openRecentReceipts(TClientDataSet& cds, db::Database& db, const QString& itemCode)
{
    OpenDataSet(cds, db,
                QStringLiteral("SELECT A.INSP_DATE, B.C_CODE, B.C_NAME, A.COST_AMT FROM OC010DT A "
                               "JOIN VA050MS B ON B.C_CODE = A.C_CODE WHERE A.ITEM_CODE = :ITEM_CODE "
                               "ORDER BY A.INSP_NO DESC, A.INSP_SEQ DESC LIMIT 5"),
                {{QStringLiteral("ITEM_CODE"), itemCode}});
}

} // namespace items
