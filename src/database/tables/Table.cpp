/*
 * Describes database tables as ordered column lists and turns those descriptions into
 * parameterized INSERT, UPDATE and DELETE statements. insertRow, updateRow and deleteRows first
 * pass caller values through storedValues, which keeps only the table's own columns and converts
 * numbers with Table::stored. They then build SQL whose column order follows the declaration
 * through Table::ordered. duplicateKeyOf reads a driver's unique-violation message to name the
 * columns that clashed. A process-wide registry, built on first use from the six table groups,
 * maps upper-cased table names to their descriptors.
 */
#include "database/tables/Table.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace db {

ColumnDecl Text(const QString& name, int size)
{
    ColumnDecl c;
    c.name = name;
    c.kind = ColumnKind::Text;
    c.size = size;
    return c;
}

// Integer columns carry no size or scale; stored() rounds their values to whole numbers and yields
// a qint64.
ColumnDecl Int(const QString& name)
{
    ColumnDecl c;
    c.name = name;
    c.kind = ColumnKind::Integer;
    return c;
}

// digits is the total precision and scale the decimals that stored() rounds to, so Num("QTY", 18,
// 5) keeps five places.
ColumnDecl Num(const QString& name, int digits, int scale)
{
    ColumnDecl c;
    c.name = name;
    c.kind = ColumnKind::Number;
    c.size = digits;
    c.scale = scale;
    return c;
}

// Audit columns are appended after the declared ones, so they come last in every statement built
// through ordered().
Table::Table(const QString& name, std::initializer_list<ColumnDecl> columns, bool audit)
    : m_name(name), m_audit(audit)
{
    for (const ColumnDecl& c : columns)
        m_columns << c;
    if (audit) {
        m_columns << Text(QStringLiteral("U_EMP_NO"), 8) << Text(QStringLiteral("U_DATE"), 19)
                  << Text(QStringLiteral("U_IP"), 15);
    }
}

// Linear, case-insensitive search. The pointer addresses an element of m_columns and stays valid
// only while this Table lives and its column list is unchanged.
const Column* Table::column(const QString& name) const
{
    for (const Column& c : m_columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QStringList Table::columnNames() const
{
    QStringList out;
    for (const Column& c : m_columns)
        out << c.name;
    return out;
}

// Declaration order, which is also the order of the WHERE terms in updateSql().
QStringList Table::keyColumns() const
{
    QStringList out;
    for (const Column& c : m_columns) {
        if (c.key)
            out << c.name;
    }
    return out;
}

// Unknown names, Text columns and null values come back as given. A string is trimmed first, so "
// " becomes NULL. "2.6" into an Int column gives roundScale(2.6, 0) as a qint64, and "1,234" fails
// to parse and throws DbError.
QVariant Table::stored(const QString& name, const QVariant& value) const
{
    const Column* c = column(name);
    if (!c || c->kind == ColumnKind::Text || value.isNull())
        return value;
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        number = text.toDouble(&ok); // plain decimals only: no group or decimal commas
    } else {
        number = value.toDouble(&ok);
    }
    // A result that is infinite or NaN is refused along with text that does not parse.
    if (!ok || !std::isfinite(number))
        throw DbError(QStringLiteral("숫자가 아닌 값은 저장할 수 없습니다: %1.%2 = '%3'")
                          .arg(m_name, c->name, value.toString()));
    if (c->kind == ColumnKind::Integer)
        return QVariant(qint64(roundScale(number, 0)));
    return QVariant(roundScale(number, c->scale));
}

// Follows declaration order and declared spelling, drops names that are not columns, and lists
// each column once: on OX010MS, {"item_name", "ITEM_CODE", "X"} gives ["ITEM_CODE", "ITEM_NAME"].
QStringList Table::ordered(const QStringList& names) const
{
    QStringList out;
    for (const Column& c : m_columns) {
        for (const QString& n : names) {
            if (c.name.compare(n, Qt::CaseInsensitive) == 0) {
                out << c.name;
                break;
            }
        }
    }
    return out;
}

// Each column is bound as a parameter of its own name: ["ITEM_CODE"] on OX010MS gives INSERT INTO
// OX010MS (ITEM_CODE) VALUES (:ITEM_CODE).
QString Table::insertSql(const QStringList& columns) const
{
    const QStringList cols = ordered(columns);
    QStringList params;
    for (const QString& c : cols)
        params << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(m_name, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString Table::updateSql(const QStringList& columns) const
{
    QStringList sets;
    for (const QString& c : ordered(columns))
        sets << QStringLiteral("%1 = :%1").arg(c);
    QStringList where;
    // The WHERE clause matches the key through OLD_-prefixed parameters. A key column can
    // therefore appear in SET with a new value while the row is still found by its old one.
    for (const QString& k : keyColumns())
        where << QStringLiteral("%1 = :OLD_%1").arg(k);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(m_name, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
}

// Every given column becomes an equality term joined by AND, so the caller must pass at least one
// column.
QString Table::deleteSql(const QStringList& columns) const
{
    QStringList where;
    for (const QString& c : ordered(columns))
        where << QStringLiteral("%1 = :%1").arg(c);
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_name, where.join(QStringLiteral(" AND ")));
}

namespace {

// The values of the table's columns among `values`, as stored.
QVariantHash storedValues(const Table& t, const QVariantHash& values, const QString& prefix = {})
{
    QVariantHash out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Names the table does not have are dropped silently; the kept ones take the declared
        // spelling, after the prefix.
        if (const Column* c = t.column(it.key()))
            out.insert(prefix + c->name, t.stored(c->name, it.value()));
    }
    return out;
}

} // namespace

std::optional<DuplicateKey> duplicateKeyOf(const Database& db, const Table& t, const DbError& e)
{
    // Only unique violations, as classified by the database's dialect, are examined; any other
    // failure yields nullopt.
    if (db.dialect().failureOf(e) != Failure::UniqueViolation)
        return std::nullopt;
    // Starts with this table and no columns; the columns stay empty when the message cannot be
    // read.
    DuplicateKey out{t.name(), {}};
    const QString& text = e.driverText();
    // Trims a reported name, strips one pair of surrounding double quotes, and maps it to the
    // declared spelling, upper-casing names the table lacks: ' "item_code"' becomes ITEM_CODE.
    auto add = [&](QString name) {
        name = name.trimmed();
        if (name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        const Column* c = t.column(name);
        out.columns << (c ? c->name : name.toUpper());
    };
    if (db.dialect().isSQLite()) {
        // Matches SQLite's "UNIQUE constraint failed: t.a, t.b" and captures the first column's
        // table plus the rest of the list.
        static const QRegularExpression failed(
            QStringLiteral("UNIQUE constraint failed: (\\w+)\\.\\w+((?:, \\w+\\.\\w+)*)"));
        const QRegularExpressionMatch m = failed.match(text);
        if (!m.hasMatch())
            return out;
        // The statement may have been refused in a different table it wrote; that table's name,
        // upper-cased, replaces this one.
        if (m.captured(1).compare(t.name(), Qt::CaseInsensitive) != 0)
            out.table = m.captured(1).toUpper(); // refused in another table the statement wrote
        static const QRegularExpression column(QStringLiteral("\\w+\\.(\\w+)"));
        // Cuts the match from the table name onward. For "UNIQUE constraint failed:
        // oz091ms.admin_gubun, oz091ms.admin_yymm" this is "oz091ms.admin_gubun,
        // oz091ms.admin_yymm", whose column parts give ADMIN_GUBUN and ADMIN_YYMM.
        const QString list = m.captured(0).mid(m.capturedStart(1) - m.capturedStart(0));
        for (auto it = column.globalMatch(list); it.hasNext();)
            add(it.next().captured(1));
        return out;
    }
    // Otherwise expects a detail of the form Key (a, b)=(...) and takes the comma-separated names
    // inside the parentheses.
    static const QRegularExpression detail(QStringLiteral("Key \\(([^)]*)\\)="));
    const QRegularExpressionMatch m = detail.match(text);
    if (m.hasMatch()) {
        for (const QString& name : m.captured(1).split(QLatin1Char(',')))
            add(name);
        return out;
    }
    static const QRegularExpression constraint(QStringLiteral("unique constraint \"([^\"]+)\""));
    const QString name = constraint.match(text).captured(1).toLower();
    // Without such a detail, only a constraint named <table>_pkey or pk_<table> can be attributed,
    // and then to all key columns; any other name leaves the columns empty.
    if (name == t.name().toLower() + QStringLiteral("_pkey") || name == QStringLiteral("pk_") + t.name().toLower())
        out.columns = t.keyColumns();
    return out;
}

void insertRow(Database& db, const Table& t, const QVariantHash& values)
{
    // Values for names the table lacks never reach the statement.
    const QVariantHash row = storedValues(t, values);
    Query(db, t.insertSql(row.keys())).bindAll(row).exec();
}

int updateRow(Database& db, const Table& t, const QVariantHash& values, const QVariantHash& key)
{
    const QVariantHash set = storedValues(t, values);
    // When none of the values names a column, no statement runs and 0 is returned.
    if (set.isEmpty())
        return 0;
    QVariantHash params = set;
    const QVariantHash old = storedValues(t, key, QStringLiteral("OLD_"));
    // updateSql() names every key column in its WHERE clause, so each needs an OLD_ value. This
    // check throws a DbError naming the missing column before any statement is built.
    for (const QString& k : t.keyColumns()) {
        if (!old.contains(QStringLiteral("OLD_") + k))
            throw DbError(QStringLiteral("%1: the key column %2 has no value").arg(t.name(), k));
    }
    params.insert(old);
    Query q(db, t.updateSql(set.keys()));
    q.bindAll(params).exec();
    // The number of rows changed, 0 when no row has the old key.
    return q.numRowsAffected();
}

int deleteRows(Database& db, const Table& t, const QVariantHash& where)
{
    const QVariantHash params = storedValues(t, where);
    // Refuses a delete with no recognized column, so names the table lacks never turn into a
    // delete without condition.
    if (params.isEmpty())
        throw DbError(QStringLiteral("%1: a delete needs a condition").arg(t.name()));
    Query q(db, t.deleteSql(params.keys()));
    q.bindAll(params).exec();
    return q.numRowsAffected();
}

} // namespace db

#include "database/tables/Tables.h"

#include <QHash>

namespace db {

namespace {

// Holds every descriptor in one list, in group order, with byName mapping each upper-cased table
// name to its index.
struct Registry {
    QList<Table> tables;
    QHash<QString, int> byName;
    Registry()
    {
        for (const auto& part : {tables::referenceTables(), tables::masterTables(), tables::documentTables(),
                                 tables::inventoryTables(), tables::operationTables(), tables::engineTables()})
            tables << part;
        // A name declared twice keeps the index of its later declaration, since insert()
        // overwrites.
        for (int i = 0; i < tables.size(); ++i)
            byName.insert(tables.at(i).name().toUpper(), i);
    }
};

const Registry& registry()
{
    // Constructed once on first use; C++ runs a function-local static's construction once, even
    // with concurrent first callers.
    static const Registry r;
    return r;
}

} // namespace

// The lookup ignores letter case through toUpper(); an unknown name throws std::out_of_range, not
// DbError.
const Table& table(const QString& name)
{
    const Registry& r = registry();
    const auto it = r.byName.find(name.toUpper());
    if (it == r.byName.end())
        throw std::out_of_range("no descriptor for table " + name.toStdString());
    return r.tables.at(*it);
}

// Pointers into the registry's list, which lives until program exit, so they stay valid for the
// rest of the run.
QList<const Table*> allTables()
{
    QList<const Table*> out;
    for (const Table& t : registry().tables)
        out << &t;
    return out;
}

} // namespace db
