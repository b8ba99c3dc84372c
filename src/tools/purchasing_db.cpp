// purchasing-db: creates and upgrades the purchasing database, loads the
// demonstration data, writes the scrambled database password, calls the
// database procedures, runs day and month closings and checks the stock
// ledger against the documents.

#include "common/DatabaseErrors.h"
#include "common/Password.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/DemoData.h"
#include "database/demo/ScaleData.h"
#include "database/Schema.h"
#include "database/procedures/DocumentCheck.h"
#include "database/procedures/ClosedDayCheck.h"
#include "database/procedures/LedgerCheck.h"
#include "database/procedures/Procedures.h"
#include "tools/PasswordFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace {

// A function-local stream built on the first call and shared by every later caller, so all
// standard output goes through one buffer in order; Qt::endl and Qt::flush empty that buffer.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Standard error gets its own shared stream, which carries the password prompt, refusals and
// errors, so standard output holds only results.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// Printed to standard output for --help or the help command, and to standard error after any usage
// error.
const char* const kUsage =
    "Usage:\n"
    "  purchasing-db init DB [--user U] [--password P]\n"
    "      Create the schema in DB, or upgrade it to the current version.\n"
    "      DB must be empty or a purchasing database; a new SQLite file is\n"
    "      readable by its owner only.\n"
    "  purchasing-db demo DB [--scale N] [--user U] [--password P]\n"
    "      Load the demonstration data into DB (whose schema is current).\n"
    "      With --scale N, build a benchmark database instead: N times 5,000\n"
    "      items, 40 warehouses, 400 vendors and a year of documents (about\n"
    "      N million document lines), posted through the procedures; N may\n"
    "      be a fraction (0.05).\n"
    "  purchasing-db password --user U [--password P] [--dir D]\n"
    "      Write D/KXUpdate.ini (default: the current folder), readable by\n"
    "      its owner only, with the scrambled password of database user U\n"
    "      (a new file renamed over the old one; a symbolic link is refused).\n"
    "      The password is --password P (other users see it in the process\n"
    "      list), else $PURCHASING_DB_PASSWORD, else one line read from\n"
    "      standard input (asked for without echo on a terminal).\n"
    "  purchasing-db call DB PROC [NAME=VALUE ...] [--user U] [--password P]\n"
    "      Call the database procedure PROC with the inputs given and print\n"
    "      its outputs as NAME=VALUE; committed only when it succeeds.\n"
    "  purchasing-db check DB [--user U] [--password P]\n"
    "      Recompute every stock ledger row of the posting window from the\n"
    "      documents and list each difference and each document row the\n"
    "      postings refuse (a date outside the window among them), then every\n"
    "      closed day whose stored stock no longer matches the ledger at the end\n"
    "      of that day, with the items that differ, to be closed again (exit\n"
    "      status 1 when there is any), all from one snapshot; a SQLite file is\n"
    "      opened read-only.\n"
    "  purchasing-db close-day DB YYYY-MM-DD [--user U] [--password P]\n"
    "      Close the day: its month made complete, its costs computed.\n"
    "  purchasing-db close-month DB YYYYMM [--emp E] [--user U] [--password P]\n"
    "      Purchasing closing of the month: its average costs.\n"
    "  purchasing-db roll-forward DB [YYYYMM] [--user U] [--password P]\n"
    "      Carry the stock ledger forward to YYYYMM (default: this month).\n"
    "  purchasing-db --help\n"
    "      Print this text.\n"
    "\n"
    "DB is a SQLite file (a path containing '/' or ending in .db) or a\n"
    "PostgreSQL service or database name; PostgreSQL connections take the\n"
    "usual PG* environment (PGHOST, PGPORT, PGUSER, PGPASSWORD, ...).\n"
    "Every command with a DB also takes --lock-timeout S: the seconds a\n"
    "statement waits for data another user has locked before it gives up\n"
    "(default $PURCHASING_LOCK_TIMEOUT, else 10).\n";

// What parse() finds. command is the first argument that is not an option, positional holds the
// later ones in order, and options are keyed by name without the two dashes. A non-empty error
// means parsing stopped there.
struct Args {
    QString command;
    QStringList positional;
    QHash<QString, QString> options;
    QString error;
    bool help = false; // --help or -h in place of an option
};

// Scans argv from index 1, since index 0 is the program. Each "--name" takes the next argument as
// its value, even one that starts with "--". For example, "check db.db --user u x" gives command
// "check", positional ["db.db", "x"] and options {user: u}. A single-dash argument other than -h
// counts as the command or a positional.
Args parse(const QStringList& argv)
{
    Args a;
    for (int i = 1; i < argv.size(); ++i) {
        const QString& s = argv.at(i);
        if (s == QLatin1String("--help") || s == QLatin1String("-h")) {
            a.help = true;
        } else if (s.startsWith(QLatin1String("--"))) {
            // An option with no value after it ends parsing, so nothing after it is read.
            if (i + 1 >= argv.size()) {
                a.error = QStringLiteral("option %1 needs a value").arg(s);
                return a;
            }
            // A repeated option is refused instead of letting the later value win.
            if (a.options.contains(s.mid(2))) {
                a.error = QStringLiteral("option %1 given twice").arg(s);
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

// An unset variable and one set to the empty text both give the fallback.
QString envOr(const char* name, const QString& fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

// Takes --lock-timeout first, then $PURCHASING_LOCK_TIMEOUT, then the database default.
// ParseLockTimeout answers milliseconds, or a negative number for text it refuses.
int lockTimeoutOf(const Args& a)
{
    const QString text = a.options.value(QStringLiteral("lock-timeout"), envOr("PURCHASING_LOCK_TIMEOUT", {}));
    if (text.isEmpty())
        return db::Database::kDefaultLockTimeoutMs;
    const int ms = ParseLockTimeout(text);
    if (ms < 0)
        throw std::invalid_argument(
            QStringLiteral("lock timeout %1 is not a number of seconds above 0 (at most 86400)").arg(text).toStdString());
    return ms;
}

// The options each command takes; any other is refused.
QStringList optionsOf(const QString& command)
{
    // The connection options every database command takes. The password command opens no database,
    // so its list leaves out lock-timeout and adds dir.
    const QStringList connection = {QStringLiteral("user"), QStringLiteral("password"),
                                    QStringLiteral("lock-timeout")};
    if (command == QLatin1String("password"))
        return {QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("dir")};
    if (command == QLatin1String("demo"))
        return connection + QStringList{QStringLiteral("scale")};
    if (command == QLatin1String("close-month"))
        return connection + QStringList{QStringLiteral("emp")};
    return connection;
}

// Runs before dispatch. An unknown command returns here untouched so that main reports it as
// unknown, not as a wrong option. Options are checked only against the command's own list from
// optionsOf().
void requireKnownOptions(const Args& a)
{
    static const QStringList commands = {
        QStringLiteral("init"),      QStringLiteral("demo"),      QStringLiteral("password"),
        QStringLiteral("call"),      QStringLiteral("check"),     QStringLiteral("close-day"),
        QStringLiteral("close-month"), QStringLiteral("roll-forward")};
    if (!commands.contains(a.command))
        return; // refused as an unknown command
    const QStringList known = optionsOf(a.command);
    for (auto it = a.options.cbegin(); it != a.options.cend(); ++it)
        if (!known.contains(it.key()))
            throw std::invalid_argument(
                QStringLiteral("%1 does not take the option --%2").arg(a.command, it.key()).toStdString());
    if (known.contains(QStringLiteral("lock-timeout")))
        lockTimeoutOf(a); // a bad value is refused before anything is done
}

// Uses --user, else $PGUSER, else "purchasing".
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
    // The name is pasted unquoted into the CREATE DATABASE text, so only a lower-case identifier
    // is let through. "stock_2" passes; "Stock" and "a-b" are refused before any connection is
    // made.
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw db::DbError(QStringLiteral("cannot create database \"%1\": use lower-case letters, digits and _ only").arg(name));
    // Connects to the server's "postgres" database with the schema check skipped, since that
    // database holds no purchasing schema.
    db::Database admin(QStringLiteral("admin"));
    admin.open(QStringLiteral("postgres"), user, password, db::Database::SchemaCheck::Skip);
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
}

// First tries to open with create set. Only a PostgreSQL error whose driver text says the database
// does not exist leads to creating it and opening again. Every SQLite error and every other
// PostgreSQL error is rethrown unchanged.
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

// The lock timeout is set before open so that it already applies to the first statements. Callers
// have checked that a database name is present.
void openExisting(db::Database& con, const Args& a)
{
    con.setLockTimeout(lockTimeoutOf(a));
    con.open(a.positional.first(), userOf(a), passwordOf(a));
}

// Needs exactly one database. Both a new database and an older schema end in schema::upgrade().
int runInit(const Args& a)
{
    if (a.positional.size() != 1)
        throw std::invalid_argument("init needs exactly one database");
    const QString name = a.positional.first();
    // For a SQLite path, the parent folder is created and a missing file is created empty with
    // owner-only permissions before the driver opens it. NewOnly makes the open fail instead of
    // truncating a file that appears between the exists check and the open.
    if (db::engineForDatabaseName(name) == db::Engine::SQLite) {
        QDir().mkpath(QFileInfo(name).absolutePath());
        // The file holds every document and the password-free data of the
        // site: only its owner reads it (SQLite gives its -wal and -shm
        // files the same permissions).
        if (!QFileInfo::exists(name)) {
            QFile f(name);
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw std::runtime_error(QStringLiteral("cannot create %1: %2").arg(name, f.errorString()).toStdString());
        }
    }
    db::Database con(QStringLiteral("tool"));
    con.setLockTimeout(lockTimeoutOf(a));
    openForInit(con, name, userOf(a), passwordOf(a));
    // The versions just applied, in the order printed. An empty list means the schema was already
    // current.
    const QList<int> applied = db::schema::upgrade(con);
    if (applied.isEmpty())
        out() << name << ": schema is current (version " << db::schema::currentVersion() << ")" << Qt::endl;
    for (int v : applied)
        out() << name << ": applied schema version " << v << Qt::endl;
    return 0;
}

// The scale is checked before any connection, so a bad value costs no database work.
int runDemo(const Args& a)
{
    if (a.positional.size() != 1)
        throw std::invalid_argument("demo needs exactly one database");
    double scale = 0;
    const bool scaled = a.options.contains(QStringLiteral("scale"));
    if (scaled) {
        bool ok = false;
        scale = a.options.value(QStringLiteral("scale")).toDouble(&ok);
        // The negated range test also refuses NaN. "0.05" and "10" pass; "0" and "11" are refused.
        if (!ok || !(scale > 0 && scale <= 10))
            throw std::invalid_argument("--scale needs a number above 0 and at most 10");
    }
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    // Without --scale the fixed demonstration data is loaded. With it, loadScaleData prints each
    // progress line it reports through the callback.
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

// One line of standard input; on a terminal asked for without echo.
QString readPasswordLine(const QString& user)
{
    // Echo is turned off only when standard input is a terminal. Piped input is read as it comes,
    // with no prompt.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        // The prompt goes to standard error and is flushed at once, because getline blocks before
        // any newline would flush it.
        err() << "Password of " << user << ": " << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // A newline is needed because the Enter the user typed was not echoed.
        err() << Qt::endl;
    }
    // Drops a trailing carriage return from input with Windows line ends. At end of input the line
    // stays empty, and the caller refuses it.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// --password (seen by every user in the process list), else the
// environment, else standard input.
QString passwordToScramble(const Args& a)
{
    if (a.options.contains(QStringLiteral("password")))
        return a.options.value(QStringLiteral("password"));
    // An empty $PURCHASING_DB_PASSWORD counts as unset and falls through to standard input. That
    // read prompts with the --user value.
    const QString fromEnv = envOr("PURCHASING_DB_PASSWORD", {});
    const QString password = fromEnv.isEmpty() ? readPasswordLine(a.options.value(QStringLiteral("user"))) : fromEnv;
    if (password.isEmpty())
        throw std::invalid_argument("password: no password given (--password, $PURCHASING_DB_PASSWORD or a line "
                                    "on standard input)");
    return password;
}

int runPassword(const Args& a)
{
    // The command takes no database argument, only --user, which names the user in the prompt and
    // the message.
    if (!a.positional.isEmpty() || !a.options.contains(QStringLiteral("user")))
        throw std::invalid_argument("password needs --user");
    const QString dir = a.options.value(QStringLiteral("dir"), QDir::currentPath());
    if (!QFileInfo(dir).isDir())
        throw std::invalid_argument("--dir is not a folder");
    const QString password = passwordToScramble(a);
    // The scrambling settings come from the same folder the file is written to.
    const PasswordScrambler s = PasswordScrambler::fromSettings(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("KXUpdate.ini"));
    writePasswordFile(path, EncodeIniPassword(password, s.startKey, s));
    out() << "Wrote the password of " << a.options.value(QStringLiteral("user")) << " to " << path << Qt::endl;
    return 0;
}

// Runs `body` in a transaction that is committed only when it answers true.
template <class Body>
bool inTransaction(db::Database& con, Body&& body)
{
    // A false answer or an exception leaves the guard without a commit.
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
    // The procedure name is trimmed and upper-cased, so " close_day" and "CLOSE_DAY" name the same
    // procedure.
    const QString proc = a.positional.at(1).trimmed().toUpper();
    if (!db::procedures::exists(proc))
        throw std::invalid_argument(QStringLiteral("unknown procedure %1 (known: %2)")
                                        .arg(proc, db::procedures::names().join(QLatin1String(", ")))
                                        .toStdString());
    const QStringList known = db::procedures::inputNames(proc);
    QVariantHash inputs;
    for (const QString& arg : a.positional.mid(2)) {
        // eq <= 0 refuses both a missing '=' and an empty name such as "=5". The value is
        // everything after the first '=', so "A=b=c" gives A the value "b=c".
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw std::invalid_argument(QStringLiteral("input %1 is not NAME=VALUE").arg(arg).toStdString());
        const QString name = arg.left(eq).trimmed().toUpper();
        if (!known.contains(name))
            throw std::invalid_argument(QStringLiteral("%1 has no input %2 (inputs: %3)")
                                            .arg(proc, arg.left(eq), known.join(QLatin1String(", ")))
                                            .toStdString());
        // Duplicates are found after upper-casing, so "qty=1 QTY=2" is refused. The earlier
        // message shows the name as typed.
        if (inputs.contains(name))
            throw std::invalid_argument(QStringLiteral("input %1 given twice").arg(name).toStdString());
        inputs.insert(name, arg.mid(eq + 1));
    }
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    db::procedures::Outputs outputs;
    // Decides whether to commit. A procedure with no output name succeeds once the call returns.
    // With the output O_NO, any answer not starting with ERR succeeds. Otherwise
    // procedures::succeeded() judges the answer.
    const bool ok = inTransaction(con, [&] {
        outputs = db::procedures::call(con, proc, inputs);
        const QString answer = outputs.value(db::procedures::outputName(proc));
        if (db::procedures::outputName(proc).isEmpty())
            return true; // no output: a failure was thrown
        return db::procedures::outputName(proc) == QLatin1String("O_NO")
            ? !answer.trimmed().startsWith(QLatin1String("ERR"))
            : db::procedures::succeeded(answer);
    });
    // Outputs are printed sorted by name so their order does not follow the hash. They are printed
    // even when nothing was committed, so the refusal shows. Exit status 1 marks a call that was
    // not committed.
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
    // Each stale day is printed with its own text before the count. The count feeds runCheck's
    // exit status.
    const QList<db::procedures::StaleDay> stale = db::procedures::staleClosedDays(con);
    for (const db::procedures::StaleDay& s : stale)
        out() << s.text() << Qt::endl;
    if (!stale.isEmpty())
        out() << name << ": " << stale.size() << " closed day(s) to close again" << Qt::endl;
    return int(stale.size());
}

// Opens read-only with the lock timeout. It reports bad document rows, then ledger differences,
// the summaries and the stale closed days.
int runCheck(const Args& a)
{
    if (a.positional.size() != 1)
        throw std::invalid_argument("check needs exactly one database");
    db::Database con(QStringLiteral("tool"));
    con.setLockTimeout(lockTimeoutOf(a));
    con.openForReading(a.positional.first(), userOf(a), passwordOf(a));
    // Every part of the check reads the same snapshot, so that postings
    // committed meanwhile show nowhere instead of half.
    db::ReadSnapshot snapshot(con);
    // Every document row is listed before the ledger differences. Its count is printed only in the
    // summary after them.
    const QStringList badRows = db::procedures::checkDocuments(con);
    for (const QString& row : badRows)
        out() << "bad document row: " << row << Qt::endl;
    const db::procedures::LedgerCheckResult r = db::procedures::checkLedger(con);
    for (const db::procedures::LedgerDifference& d : r.differences)
        out() << d.text() << Qt::endl;
    if (!badRows.isEmpty())
        out() << a.positional.first() << ": " << badRows.size() << " document row(s) the postings refuse" << Qt::endl;
    if (r.differences.isEmpty())
        out() << a.positional.first() << ": the stock ledger agrees with the documents (" << r.rowsChecked
              << " rows)" << Qt::endl;
    else
        out() << a.positional.first() << ": " << r.differences.size() << " difference(s) in " << r.rowsChecked
              << " ledger rows" << Qt::endl;
    const int stale = reportStaleDays(con, a.positional.first());
    // The status is 0 only when there are no differences, no refused rows and no stale days.
    return r.differences.isEmpty() && badRows.isEmpty() && stale == 0 ? 0 : 1;
}

// Prints a procedure's refusal and answers whether it succeeded.
bool reportAnswer(const QString& what, const QString& answer)
{
    // A refusal goes to standard error, prefixed with what was being done, here the day or month
    // typed.
    if (db::procedures::succeeded(answer))
        return true;
    err() << "purchasing-db: " << what << ": " << answer << Qt::endl;
    return false;
}

int runCloseDay(const Args& a)
{
    if (a.positional.size() != 2)
        throw std::invalid_argument("close-day needs a database and a day YYYY-MM-DD");
    // The size test together with the two-digit pattern keeps left(6) right. "2024-03-15" loses
    // its dashes to become "20240315", which gives the month "202403".
    const QString day = a.positional.at(1).trimmed();
    // The month is taken from the day: a text that is not a day is refused
    // as typed, before any month is made of it.
    if (day.size() != 10 || !QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid())
        throw std::invalid_argument(
            QStringLiteral("close-day: '%1' is not a day YYYY-MM-DD").arg(a.positional.at(1)).toStdString());
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    // As the day closing screen does: the month first, then the day, in one
    // transaction.
    const bool ok = inTransaction(con, [&] {
        // The && skips closeDay when the month reset is refused. Either refusal leaves the
        // transaction uncommitted, so neither step is kept.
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
    // The month text goes to the procedure as typed. --emp is passed as empty when it was not
    // given.
    const QString month = a.positional.at(1);
    db::Database con(QStringLiteral("tool"));
    openExisting(con, a);
    const bool ok = inTransaction(con, [&] {
        // Committed only when closeMonth's answer counts as success.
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
    // A missing month reaches the procedure as empty text. The answer is the months carried
    // forward; an empty answer means there was nothing to do.
    const QStringList months = db::procedures::rollForward(con, a.positional.value(1));
    if (months.isEmpty())
        out() << a.positional.first() << ": the stock ledger is already carried forward" << Qt::endl;
    for (const QString& m : months)
        out() << a.positional.first() << ": carried the stock ledger forward to " << m << Qt::endl;
    return 0;
}

// The handler that was installed before quietDriverNoise. Every message it does not drop is passed
// on to it.
QtMessageHandler g_defaultHandler = nullptr;

// After a failed statement in a PostgreSQL transaction the driver cannot
// free the statement until the rollback, and says so on standard error
// ("Unable to free statement: ... current transaction is aborted"). The
// failure itself is reported in plain words; the session's end frees the
// statement.
void quietDriverNoise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only warnings with this exact prefix are dropped. Every other message keeps its default
    // handling.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Unable to free statement:")))
        return;
    // Assumes main has stored the earlier handler, which it does right after installing this one.
    g_defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Installed before any database work, so the driver's warnings pass through the filter from
    // the start.
    g_defaultHandler = qInstallMessageHandler(quietDriverNoise);
    const Args a = parse(app.arguments());
    // Help is checked before parse errors, but parse stops at its first error, so -h counts only
    // when it came before that error.
    if (a.help || a.command == QLatin1String("help")) {
        out() << kUsage;
        return 0;
    }
    // Usage errors exit with status 2; failures while running a command exit with 1.
    if (!a.error.isEmpty() || a.command.isEmpty()) {
        if (!a.error.isEmpty())
            err() << "purchasing-db: " << a.error << "\n";
        err() << kUsage;
        return 2;
    }
    try {
        // Wrong options and a bad lock timeout throw invalid_argument here, before any file or
        // connection is touched.
        requireKnownOptions(a);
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
        // Lock waits, deadlocks and overflows in words that say what to do.
        const db::Dialect dialect(db::engineForDatabaseName(a.positional.value(0)));
        // Carriage returns in the error text become line breaks.
        err() << "purchasing-db: " << DatabaseErrorText(e, dialect).replace(QLatin1Char('\r'), QLatin1Char('\n'))
              << Qt::endl;
        return 1;
    } catch (const EConvertError& e) {
        err() << "purchasing-db: " << e.text() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err() << "purchasing-db: " << e.what() << Qt::endl;
        return 1;
    }
}
