#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The suite's shared reference tables: the standard lookup statements that
// the code lookup buttons use, the decodes that lists join in, and the menu
// permission rule of the main window. Statements live here once; screens
// take them from here instead of writing their own copies.
namespace reference {

// A lookup: the full list, the same list narrowed by the text typed into
// the linked field (its one parameter), and the column titles.
struct Lookup {
    QString sql;
    QString linkSql;
    QStringList titles;
};

// Codes of a common code group offered in lookups (ITEM1 = 'Y').
Lookup commonCode(const QString& group, const QStringList& titles);
Lookup unitCode();          // Z0025 "단위코드" / "단 위 명"
Lookup countryCode();       // Z0001 "국가코드" / "국 가 명"
Lookup itemTypeCode();      // O0001 "유형코드" / "유 형 명"
Lookup warehouseClassCode(); // O0002 "구분코드" / "구 분 명"
Lookup inspectionStatusCode(); // O0003

// Minor item classes, the only ones that take items (OX030MS level 3).
Lookup minorItemClass();
// Whether a code is a minor class.
bool isMinorItemClass(db::Database& db, const QString& code);

// Warehouses of the classes this client works with (ITEM2 = 'Y').
Lookup warehouse();
// The condition that keeps only those warehouses, for lists: "<column> IN (...)".
QString clientWarehouseCondition(const QString& column = QStringLiteral("STRG_CODE"));

Lookup vendorByCode();
// Entry screens offer vendors in use only; report screens every vendor.
enum class VendorScope { InUse, All };
Lookup vendorByName(VendorScope scope);
// The two scopes as lookups of their own, for field declarations.
inline Lookup allVendors() { return vendorByName(VendorScope::All); }
inline Lookup vendorsInUse() { return vendorByName(VendorScope::InUse); }

Lookup employeeByNumber();
Lookup employeeByName(); // work orders

enum class DepartmentScope { Requests, WorkOrders, Warehouses };
Lookup department(DepartmentScope scope);

Lookup account();
Lookup businessSite();

// Scalar sub-queries that decode a code into its name, aliased <column>_NM
// unless an alias is given. `table` is the alias of the row's table.
QString decodeCommonCode(const QString& group, const QString& column, const QString& alias = {},
                         const QString& table = QStringLiteral("A"));
QString decodeVendor(const QString& column = QStringLiteral("C_CODE"), const QString& alias = {},
                     const QString& table = QStringLiteral("A"));
QString decodeEmployee(const QString& column, const QString& alias,
                       const QString& table = QStringLiteral("A"));
QString decodeDepartment(const QString& column = QStringLiteral("DEPT_CODE"), const QString& alias = {},
                         const QString& table = QStringLiteral("A"));
QString decodeAccount(const QString& column = QStringLiteral("ACCT_CODE"), const QString& alias = {},
                      const QString& table = QStringLiteral("A"));
// The warehouse's name (OX060MS), of any class.
QString decodeWarehouse(const QString& column = QStringLiteral("STRG_CODE"), const QString& alias = {},
                        const QString& table = QStringLiteral("A"));
QString decodeBusinessSite(const QString& column = QStringLiteral("UPJANG_CODE"), const QString& alias = {},
                           const QString& table = QStringLiteral("A"));

// Whether the employee master (QA010MS) holds the employee number; the
// launcher signs in only such employees and the client starts only for them.
bool isRegisteredEmployee(db::Database& db, const QString& empNo);

// The label of a database user (Z9999), empty when there is none.
QString databaseLabel(db::Database& db, const QString& databaseUser);

// Menus and the programs an employee may open in a client.
struct MenuProgram {
    QString programId;
    QString programName;
};
struct Menu {
    QString menuId;
    QString menuName;
    QList<MenuProgram> programs;
};

// The statements of the menu bar: the visible menus of a project (:P0), and
// the programs of one menu (:P1) that the employee (:P2) is permitted.
QString menuSql();
QString menuProgramsSql();

// Visible menus with their permitted programs, in display order; menus
// without a permitted program are left out.
QList<Menu> permittedMenus(db::Database& db, const QString& projectId, const QString& empNo);

} // namespace reference
