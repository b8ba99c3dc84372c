#include "database/DemoData.h"
#include "database/Database.h"

namespace db {

void loadDemoData(Database& db)
{
    TransactionGuard tx(db);
    tx.commit();
}

} // namespace db
