// purchasing-db: creates and upgrades the purchasing database, loads the
// demonstration data, writes the scrambled database password, calls the
// database procedures, runs day and month closings and checks the stock
// ledger against the documents.

#include "common/Password.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/DemoData.h"
#include "database/demo/ScaleData.h"
#include "database/Schema.h"
#include "database/procedures/ClosedDayCheck.h"
#include "database/procedures/LedgerCheck.h"
#include "database/procedures/Procedures.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

const char* const kUsage =
    "Usage:\n"
    "  purchasing-db init DB [--user U] [--password P]\n"
    "      Create the schema in DB, or upgrade it to the current version.\n"
    "  purchasing-db demo DB [--scale N] [--user U] [--password P]\n"
    "      Load the demonstration data into DB (whose schema is current).\n"
    "      With --scale N, build a benchmark database instead: N times 5,000\n"
    "      items, 40 warehouses, 400 vendors and a year of documents (about\n"
    "      N million document lines), posted through the procedures; N may\n"
    "      be a fraction (0.05).\n"
    "  purchasing-db password --user U --password P [--dir D]\n"
    "      Write D/KXUpdate.ini (default: the current folder) with the\n"
    "      scrambled password of database user U.\n"
    "  purchasing-db call DB PROC [NAME=VALUE ...] [--user U] [--password P]\n"
    "      Call the database procedure PROC with the inputs given and print\n"
    "      its outputs as NAME=VALUE; committed only when it succeeds.\n"
    "  purchasing-db check DB [--user U] [--password P]\n"
    "      Recompute every stock ledger row from the documents and list each\n"
    "      difference; then list every closed day whose stored stock no longer\n"
    "      matches the ledger at the end of that day, with the items that\n"
    "      differ, to be closed again (exit status 1 when there is any).\n"
    "  purchasing-db close-day DB YYYY-MM-DD [--user U] [--password P]\n"
    "      Close the day: its month made complete, its costs computed.\n"
    "  purchasing-db close-month DB YYYYMM [--emp E] [--user U] [--password P]\n"
    "      Purchasing closing of the month: its average costs.\n"
    "  purchasing-db roll-forward DB [YYYYMM] [--user U] [--password P]\n"
    "      Carry the stock ledger forward to YYYYMM (default: this month).\n"
    "\n"
    "DB is a SQLite file (a path containing '/' or ending in .db) or a\n"
    "PostgreSQL service or database name; PostgreSQL connections take the\n"
    "usual PG* environment (PGHOST, PGPORT, PGUSER, PGPASSWORD, ...).\n";

struct Args {
    QString command;
    QStringList positional;
    QHash<QString, QString> options;
    QString error;
};

Args parse(const QStringList& argv)
{
    Args a;
    for (int i = 1; i < argv.size(); ++i) {
        const QString& s = argv.at(i);
        if (s.startsWith(QLatin1String("--"))) {
            if (i + 1 >= argv.size()) {
                a.error = QStringLiteral("option %1 needs a value").arg(s);
                return a;
            }
            a.options.insert(s.mid(2), argv.at(++i));
        } else if (a.command.isEmpty()) {
            a.command = s;
        } else {
            a.positional << s;
        }
    }
    return a;
}

QString envOr(const char* name, const QString& fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

QString userOf(const Args& a)
{
    return a.options.value(QStringLiteral("user"), envOr("PGUSER", QStringLiteral("purchasing")));
}

QString passwordOf(const Args& a)
{
    // Empty lets libpq find the password itself (PGPASSWORD, .pgpass).
    return a.options.value(QStringLiteral("password"));
}

// Creates a missing PostgreSQL database through the server's maintenance database.
void createPostgresDatabase(const QString& name, const QString& user, const QString& password)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw db::DbError(QStringLiteral("cannot create database \"%1\": use lower-case letters, digits and _ only").arg(name));
    db::Database admin(QStringLiteral("admin"));
    admin.open(QStringLiteral("postgres"), user, password, db::Database::SchemaCheck::Skip);
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
}

void openForInit(db::Database& con, const QString& name, const QString& user, const QString& password)
{
    try {
        con.open(name, user, password, db::Database::SchemaCheck::Skip, /*create=*/true);
    } catch (const db::DbError& e) {
        if (con.dialect().isSQLite() || !e.driverText().contains(QLatin1String("does not exist")))
            throw;
        createPostgresDatabase(name, user, password);
        out() << "Created database " << name << Qt::endl;
        con.open(name, user, password, db::Database::SchemaCheck::Skip);
    }
}

int runInit(const Args& a)
{
    if (a.positional.size() != 1)
        throw std::invalid_argument("init needs exactly one database");
    const QString name = a.positional.first();
    if (db::engineForDatabaseName(name) == db::Engine::SQLite)
        QDir().mkpath(QFileInfo(name).absolutePath());
    db::Database con(QStringLiteral("tool"));
    openForInit(con, name, userOf(a), passwordOf(a));
    const QList<int> applied = db::schema::upgrade(con);
    if (applied.isEmpty())
        out() << name << ": schema is current (version " << db::schema::currentVersion() << ")" << Qt::endl;
    for (int v : applied)
        out() << name << ": applied schema version " << v << Qt::endl;
    return 0;
}

int runDemo(const Args& a)
{
    if (a.positional.size() != 1)
        throw std::invalid_argument("demo needs exactly one database");
    double scale = 0;
    const bool scaled = a.options.contains(QStringLiteral("scale"));
    if (scaled) {
        bool ok = false;
        scale = a.options.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || !(scale > 0 && scale <= 10))
            throw std::invalid_argument("--scale needs a number above 0 and at most 10");
    }
    db::Database con(QStringLiteral("tool"));
    con.open(a.positional.first(), userOf(a), passwordOf(a));
    if (!scaled) {
        db::loadDemoData(con);
        out() << a.positional.first() << ": demo data loaded" << Qt::endl;
        return 0;
    }
    const db::demo::ScaleSummary s =
        db::demo::loadScaleData(con, scale, [](const QString& line) { out() << line << Qt::endl; });
    out() << a.positional.first() << ": benchmark data loaded: " << s.items << " items, " << s.warehouses
          << " warehouses, " << s.vendors << " vendors, " << s.documents << " documents with " << s.lines
          << " lines from " << s.firstDay << " to " << s.lastDay << Qt::endl;
    return 0;
}

int runPassword(const Args& a)
{
    if (!a.positional.isEmpty() || !a.options.contains(QStringLiteral("user"))
        || !a.options.contains(QStringLiteral("password")))
        throw std::invalid_argument("password needs --user and --password");
    const QString dir = a.options.value(QStringLiteral("dir"), QDir::currentPath());
    if (!QFileInfo(dir).isDir())
        throw std::invalid_argument("--dir is not a folder");
    const PasswordScrambler s = PasswordScrambler::fromSettings(dir);
    const QString scrambled = EncodeIniPassword(a.options.value(QStringLiteral("password")), s.startKey, s);
    QSettings ini(QDir(dir).filePath(QStringLiteral("KXUpdate.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("PROGRAM/PASS"), scrambled);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("could not write KXUpdate.ini");
    out() << "Wrote the password of " << a.options.value(QStringLiteral("user")) << " to "
          << QDir(dir).filePath(QStringLiteral("KXUpdate.ini")) << Qt::endl;
    return 0;
}

void openExisting(db::Database& con, const Args& a)
{
    con.open(a.positional.first(), userOf(a), passwordOf(a));
}

// Runs `body` in a transaction that is committed only when it answers true.
template <class Body>
bool inTransaction(db::Database& con, Body&& body)
{
    db::TransactionGuard tx(con);
    if (!body())
        return false;
    tx.commit();
    return true;
}

int runCall(const Args& a)
{
    if (a.positional.size() < 2)
        throw std::invalid_argument("call needs a database and a procedure");
    const QString proc = a.positional.at(1).trimmed().toUpper();
    if (!db::procedures::exists(proc))
        throw std::invalid_argument(QStringLiteral("unknown procedure %1 (known: %2)")
                                        .arg(proc, db::procedures::names().join(QLatin1String(", ")))
                                        .toStdString());
    QVariantHash inputs;
    for (const QString& arg : a.positional.mid(2)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw std::invalid_argument(QStringLiteral("input %1 is not NAME=VALUE").arg(arg).toStdString());
        inputs.insert(arg.left(eq), arg.mid(eq + 1));
    }
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    db::procedures::Outputs outputs;
    const bool ok = inTransaction(con, [&] {
        outputs = db::procedures::call(con, proc, inputs);
        const QString answer = outputs.value(db::procedures::outputName(proc));
        return db::procedures::outputName(proc) == QLatin1String("O_NO")
            ? !answer.trimmed().startsWith(QLatin1String("ERR"))
            : db::procedures::succeeded(answer);
    });
    QStringList keys = outputs.keys();
    keys.sort();
    for (const QString& k : keys)
        out() << k << '=' << outputs.value(k) << Qt::endl;
    return ok ? 0 : 1;
}

// Closed days whose stored stock a later back-dated posting has made
// stale; answers how many.
int reportStaleDays(db::Database& con, const QString& name)
{
    const QList<db::procedures::StaleDay> stale = db::procedures::staleClosedDays(con);
    for (const db::procedures::StaleDay& s : stale)
        out() << s.text() << Qt::endl;
    if (!stale.isEmpty())
        out() << name << ": " << stale.size() << " closed day(s) to close again" << Qt::endl;
    return int(stale.size());
}

int runCheck(const Args& a)
{
    if (a.positional.size() != 1)
        throw std::invalid_argument("check needs exactly one database");
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    const db::procedures::LedgerCheckResult r = db::procedures::checkLedger(con);
    for (const db::procedures::LedgerDifference& d : r.differences)
        out() << d.text() << Qt::endl;
    if (r.differences.isEmpty())
        out() << a.positional.first() << ": the stock ledger agrees with the documents (" << r.rowsChecked
              << " rows)" << Qt::endl;
    else
        out() << a.positional.first() << ": " << r.differences.size() << " difference(s) in " << r.rowsChecked
              << " ledger rows" << Qt::endl;
    const int stale = reportStaleDays(con, a.positional.first());
    return r.differences.isEmpty() && stale == 0 ? 0 : 1;
}

// Prints a procedure's refusal and answers whether it succeeded.
bool reportAnswer(const QString& what, const QString& answer)
{
    if (db::procedures::succeeded(answer))
        return true;
    err() << "purchasing-db: " << what << ": " << answer << Qt::endl;
    return false;
}

int runCloseDay(const Args& a)
{
    if (a.positional.size() != 2)
        throw std::invalid_argument("close-day needs a database and a day YYYY-MM-DD");
    const QString day = a.positional.at(1);
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    // As the day closing screen does: the month first, then the day, in one
    // transaction.
    const bool ok = inTransaction(con, [&] {
        return reportAnswer(day, db::procedures::resetMonth(con, QString(day).remove(QLatin1Char('-')).left(6)))
            && reportAnswer(day, db::procedures::closeDay(con, day));
    });
    if (ok)
        out() << day << ": day closed" << Qt::endl;
    return ok ? 0 : 1;
}

int runCloseMonth(const Args& a)
{
    if (a.positional.size() != 2)
        throw std::invalid_argument("close-month needs a database and a month YYYYMM");
    const QString month = a.positional.at(1);
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    const bool ok = inTransaction(con, [&] {
        return reportAnswer(month, db::procedures::closeMonth(con, month, a.options.value(QStringLiteral("emp"))));
    });
    if (ok)
        out() << month << ": purchasing closing done" << Qt::endl;
    return ok ? 0 : 1;
}

int runRollForward(const Args& a)
{
    if (a.positional.isEmpty() || a.positional.size() > 2)
        throw std::invalid_argument("roll-forward needs a database and at most one month YYYYMM");
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    const QStringList months = db::procedures::rollForward(con, a.positional.value(1));
    if (months.isEmpty())
        out() << a.positional.first() << ": the stock ledger is already carried forward" << Qt::endl;
    for (const QString& m : months)
        out() << a.positional.first() << ": carried the stock ledger forward to " << m << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Args a = parse(app.arguments());
    if (!a.error.isEmpty() || a.command.isEmpty() || a.command == QLatin1String("help")
        || a.command == QLatin1String("--help")) {
        if (!a.error.isEmpty())
            err() << "purchasing-db: " << a.error << "\n";
        err() << kUsage;
        return a.command == QLatin1String("help") ? 0 : 2;
    }
    try {
        if (a.command == QLatin1String("init"))
            return runInit(a);
        if (a.command == QLatin1String("demo"))
            return runDemo(a);
        if (a.command == QLatin1String("password"))
            return runPassword(a);
        if (a.command == QLatin1String("call"))
            return runCall(a);
        if (a.command == QLatin1String("check"))
            return runCheck(a);
        if (a.command == QLatin1String("close-day"))
            return runCloseDay(a);
        if (a.command == QLatin1String("close-month"))
            return runCloseMonth(a);
        if (a.command == QLatin1String("roll-forward"))
            return runRollForward(a);
        err() << "purchasing-db: unknown command " << a.command << "\n" << kUsage;
        return 2;
    } catch (const std::invalid_argument& e) {
        err() << "purchasing-db: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const db::DbError& e) {
        err() << "purchasing-db: " << e.driverText() << Qt::endl;
        return 1;
    } catch (const EConvertError& e) {
        err() << "purchasing-db: " << e.text() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err() << "purchasing-db: " << e.what() << Qt::endl;
        return 1;
    }
}
