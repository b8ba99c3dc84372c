#pragma once

#include "database/Query.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Database;
}

// The pieces of the resort demonstration data, loaded by db::loadDemoData()
// inside its one transaction.
namespace db::demo {

// Employees the demo signs in with (the launcher offers them).
inline const QString kAdmin = QStringLiteral("P0001");       // 관리자: every screen
inline const QString kStorekeeper = QStringLiteral("P1001"); // 자재 창고 담당
inline const QString kKitchen = QStringLiteral("P2001");     // 조리팀
inline const QString kFacility = QStringLiteral("P3001");    // 시설팀
inline const QString kBuyer = QStringLiteral("P4001");       // 구매팀
inline const QString kTrainee = QStringLiteral("P5001");     // 신입: no level, single grants only

// The client's program ID in the menu tables.
inline const QString kProject = QStringLiteral("PURCHASING");

// Audit values of every row the demo writes.
struct Audit {
    QString empNo;
    QString date; // server time, "YYYY-MM-DD HH:MM:SS"
    QString ip;
};

// The columns the demo writes into `table`: `columns` as given, each
// checked against the table's descriptor, followed by the audit columns
// U_EMP_NO, U_DATE and U_IP when the table has them. Throws DbError for a
// column the table lacks (or an audit column named by hand).
QStringList writtenColumns(const QString& table, const QStringList& columns);

// Inserts rows into one table, every value bound. When the table has audit
// columns they are added and filled.
class Rows {
public:
    Rows(Database& db, const Audit& audit, const QString& table, const QStringList& columns);
    Rows& add(const QVariantList& values);
    int count() const { return m_count; }

private:
    QStringList m_columns;
    bool m_audit;
    const Audit& m_values;
    Query m_query;
    int m_count = 0;
};

// Search index of an item name: the initial consonant of every Hangul
// syllable, other letters and digits as they are ("양파" -> "ㅇㅍ").
QString initialConsonants(const QString& name, int maxLength = 20);

void loadReference(Database& db, const Audit& audit);
void loadMenus(Database& db, const Audit& audit);
void loadItems(Database& db, const Audit& audit);
void loadStores(Database& db, const Audit& audit);
void loadDocuments(Database& db, const Audit& audit);
void loadRequests(Database& db, const Audit& audit);

} // namespace db::demo
