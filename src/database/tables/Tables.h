#pragma once

// The descriptor lists of the table registry, one per part of the schema.

#include "database/tables/Table.h"

namespace db::tables {

QList<Table> referenceTables();
QList<Table> masterTables();
QList<Table> documentTables();
QList<Table> inventoryTables();
QList<Table> operationTables();
QList<Table> engineTables();

} // namespace db::tables
