#pragma once

// A small measuring harness for the benchmarks: wall-clock samples,
// medians, and one printed line per measurement.

#include "database/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace bench {

inline QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// What the measurements count: elapsed time, or the CPU time of this
// process (steadier on a busy machine, and complete for SQLite, which runs
// in the process; a server's work is not in it).
enum class Clock { Wall, Cpu };

inline Clock& clock()
{
    static Clock c = Clock::Wall;
    return c;
}

inline double nowMs()
{
    timespec ts{};
    clock_gettime(clock() == Clock::Cpu ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Milliseconds that `f` takes.
template <class F>
double timeMs(F&& f)
{
    const double start = nowMs();
    f();
    return nowMs() - start;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline QString ms(double v)
{
    return v >= 100 ? QString::number(v, 'f', 0) : v >= 1 ? QString::number(v, 'f', 2) : QString::number(v, 'f', 4);
}

// "name: median X ms (samples a..b)".
inline void report(const QString& name, const std::vector<double>& samples, const QString& extra = {},
                   const QString& unit = QStringLiteral("ms"))
{
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    out() << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << " median " << ms(median(samples))
          << " " << unit;
    if (samples.size() > 1)
        out() << " (" << samples.size() << " runs, " << ms(*lo) << ".." << ms(*hi) << ")";
    if (!extra.isEmpty())
        out() << "  " << extra;
    out() << Qt::endl;
}

// "ratio: a / b = r (target <= t): met".
inline void verdict(const QString& name, double value, double target, const QString& unit = QStringLiteral("x"))
{
    out() << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << " " << QString::number(value, 'f', 2)
          << unit << " (target <= " << QString::number(target, 'f', 2) << unit << "): "
          << (value <= target ? "met" : "NOT met") << Qt::endl;
}

// "name: v (target >= t): met", for figures where more is better.
inline void atLeast(const QString& name, double value, double target, const QString& unit = {})
{
    out() << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << " " << QString::number(value, 'f', 0)
          << unit << " (target >= " << QString::number(target, 'f', 0) << unit << "): "
          << (value >= target ? "met" : "NOT met") << Qt::endl;
}

inline void ratio(const QString& name, double value)
{
    out() << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << " " << QString::number(value, 'f', 2) << "x"
          << Qt::endl;
}

// Command line: DB first, then --name value options.
struct Args {
    QString database;
    QHash<QString, QString> options;

    QString option(const QString& name, const QString& fallback = {}) const { return options.value(name, fallback); }
    int number(const QString& name, int fallback) const
    {
        bool ok = false;
        const int v = options.value(name).toInt(&ok);
        return ok ? v : fallback;
    }
    bool flag(const QString& name) const { return options.contains(name); }
};

// Flags (options without a value) are listed in `flags`. Every program
// takes --clock wall|cpu.
inline Args parse(const QStringList& argv, const QStringList& flags = {})
{
    Args a;
    for (int i = 1; i < argv.size(); ++i) {
        const QString& s = argv.at(i);
        if (s.startsWith(QLatin1String("--"))) {
            const QString name = s.mid(2);
            if (flags.contains(name))
                a.options.insert(name, QStringLiteral("1"));
            else if (i + 1 < argv.size())
                a.options.insert(name, argv.at(++i));
            else
                throw std::invalid_argument(("option " + s + " needs a value").toStdString());
        } else if (a.database.isEmpty()) {
            a.database = s;
        } else {
            throw std::invalid_argument(("unexpected argument " + s).toStdString());
        }
    }
    if (a.database.isEmpty())
        throw std::invalid_argument("no database given");
    const QString c = a.options.value(QStringLiteral("clock"), QStringLiteral("wall"));
    if (c != QLatin1String("wall") && c != QLatin1String("cpu"))
        throw std::invalid_argument("--clock is wall or cpu");
    clock() = c == QLatin1String("cpu") ? Clock::Cpu : Clock::Wall;
    return a;
}

// Opens the database the way the tools do: --user, else PGUSER, else "purchasing".
inline void open(db::Database& con, const Args& a)
{
    const QByteArray pgUser = qgetenv("PGUSER");
    const QString user = a.option(QStringLiteral("user"), pgUser.isEmpty() ? QStringLiteral("purchasing")
                                                                             : QString::fromLocal8Bit(pgUser));
    con.open(a.database, user, a.option(QStringLiteral("password")));
}

} // namespace bench
