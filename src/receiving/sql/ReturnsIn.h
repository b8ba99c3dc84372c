#pragma once

// Statements of the returns of issued goods: issue documents of kind "3"
// (OD010MS, OD010DT) whose line quantities are stored negative, posted with
// the issue posting.

#include "common/Reference.h"

#include <QList>
#include <QString>
#include <QVariantHash>

class TClientDataSet;
namespace db {
class Database;
}

namespace returnsin {

inline const QString Kind = QStringLiteral("3");

// Items in use by code prefix: code, name, standard, purchase unit name.
reference::Lookup itemLookup();

// The returns of a period (DELI_DATE_S..DELI_DATE_E), of one warehouse
// when STRG_CODE is given, with the warehouse name and the kind's name; by
// date, warehouse and number.
void openList(TClientDataSet& cds, db::Database& db, const QVariantHash& search);

// The lines of a return (DELI_DATE, STRG_CODE, DELI_NUM) by DELI_SEQ, with
// the quantity as entered (positive), item name, standard and purchase
// unit name.
QList<QVariantHash> lines(db::Database& db, const QVariantHash& key);

// The next DELI_NUM of a day and warehouse, inside the saving transaction;
// two clerks saving at once take turns on the warehouse.
int nextNumber(db::Database& db, const QString& deliDate, const QString& strgCode);

// Inside the saving transaction: the earlier posting taken back, the lines
// rewritten (DELI_SEQ 1..n, quantities negated) and the return posted. A
// refusal of the posting is thrown as EUserExcept, so the save rolls back.
void replaceLines(db::Database& db, const QVariantHash& header, const QList<QVariantHash>& lines);
// Inside the deleting transaction (the condition carries DELI_NO): the
// posting taken back and the lines deleted; a refusal is thrown.
void deleteLines(db::Database& db, const QVariantHash& condition);

} // namespace returnsin
