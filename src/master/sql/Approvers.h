#pragma once

// Statements of the approvers (OX070MS): the list and the checks of a save.

#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace approvers {

// The approvers with warehouse and employee names, by warehouse and number;
// `search` filters STRG_CODE and EMP_NO by prefix.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);
// A warehouse of this client; an employee of the employee master.
bool isClientWarehouse(db::Database& db, const QString& strgCode);
bool isEmployee(db::Database& db, const QString& empNo);
// The next approver number of a warehouse (inside the saving transaction).
int nextNumber(db::Database& db, const QString& strgCode);
// Every number of the employee in the warehouse goes: an employee approves
// a warehouse once.
QVariantHash deleteCondition(const QString& strgCode, const QString& empNo);

} // namespace approvers
