// bench-stocktaking: a stock-taking of many lines saved and posted through
// the adjustment screen's own save path (OEI010, offscreen): the lines put
// into its grid, F2 as the user presses it, the question answered Yes.
//
//   bench-stocktaking DB [--lines N] [--rounds R] [--strg CODE] [--date yyyy-mm-dd (the ledger's last month's 15th)]
//                        [--clock wall|cpu] [--user U] [--password P]
//
// Each round saves the lines new (rows written, adjustments posted), saves
// them again changed (the posting taken back and replaced) and deletes
// them, so that the database ends as it began. Meant for a benchmark
// database: purchasing-db demo DB --scale 1.

#include "Harness.h"

#include "common/Messages.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "inventory/OEI010.h"
#include "toolkit/RealGrid.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>

using bench::out;

namespace {

// Answers every question Yes and keeps the texts shown.
class YesMessages : public MessageService {
public:
    void information(const QString& text) override { shown << text; }
    void error(const QString& text) override { shown << text; }
    bool question(const QString&) override { return true; }
    QStringList shown;
};

struct Line {
    QString item;
    QString name;
    double book = 0;
};

// The warehouse with the most ledger rows in the month, of those the screen offers.
QString busiestWarehouse(db::Database& con, const QString& yymm)
{
    return db::scalar(con, QStringLiteral("SELECT STRG_CODE FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE IN "
                                          "(SELECT STRG_CODE FROM OX060MS WHERE BUSI_GUBUN IN (SELECT DETAIL FROM ZX010MS "
                                          "WHERE HEAD = 'O0002' AND ITEM2 = 'Y')) "
                                          "GROUP BY STRG_CODE ORDER BY COUNT(*) DESC, STRG_CODE LIMIT 1"),
                      {{QStringLiteral("M"), yymm}})
        .toString();
}

std::vector<Line> countedItems(db::Database& con, const QString& yymm, const QString& strg, int count)
{
    db::Query q(con, QStringLiteral("SELECT A.ITEM_CODE, A.ITEM_NAME, COALESCE(L.STOC_QTY, 0) AS STOC_QTY FROM OX010MS A "
                                    "LEFT JOIN OZ010MS L ON L.STOC_YYMM = :M AND L.STRG_CODE = :S AND L.ITEM_CODE = A.ITEM_CODE "
                                    "ORDER BY A.ITEM_CODE LIMIT :N"));
    q.bind(QStringLiteral("M"), yymm).bind(QStringLiteral("S"), strg).bind(QStringLiteral("N"), count).exec();
    std::vector<Line> lines;
    while (q.next())
        lines.push_back({q.text(QStringLiteral("ITEM_CODE")), q.text(QStringLiteral("ITEM_NAME")),
                         q.number(QStringLiteral("STOC_QTY"))});
    return lines;
}

// The lines as the take-over leaves them, counted = book + `delta`.
void putLines(TfrmOEI010& w, const std::vector<Line>& lines, const QString& strg, double delta)
{
    TRealGrid* g = w.Lines();
    g->BeginUpdate();
    g->Clear();
    for (const Line& l : lines) {
        const int r = g->AddRow();
        g->setCells(QStringLiteral("STRG_CODE"), r, strg);
        g->setCells(QStringLiteral("ITEM_CODE"), r, l.item);
        g->setCells(QStringLiteral("ITEM_NAME"), r, l.name);
        g->setNumber(QStringLiteral("STOC_QTY"), r, l.book);
        g->setNumber(QStringLiteral("SILS_QTY"), r, std::max(0.0, l.book + delta));
        g->setNumber(QStringLiteral("GG_QTY"), r, std::max(0.0, l.book + delta) - l.book);
    }
    g->AddRow();
    g->EndUpdate();
}

int rowsOf(db::Database& con, const QString& date, const QString& strg)
{
    return db::scalar(con, QStringLiteral("SELECT COUNT(*) FROM OZ020MS WHERE SILS_DATE = :D AND STRG_CODE = :S "
                                          "AND SILS_GUBUN = '2'"),
                      {{QStringLiteral("D"), date}, {QStringLiteral("S"), strg}})
        .toInt();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const bench::Args a = bench::parse(app.arguments());
        db::Database& con = db::dbsDB();
        bench::open(con, a);
        gEmpNo = QStringLiteral("P0001");
        gUserName = QStringLiteral("bench");
        gLocalIP = QStringLiteral("127.0.0.1");
        YesMessages messages;
        setMessageService(&messages);

        const int count = std::max(1, a.number(QStringLiteral("lines"), 5000));
        const int rounds = std::max(1, a.number(QStringLiteral("rounds"), 3));
        // By default the 15th of the ledger's latest month: the benchmark
        // data ends with the month before the current one.
        const QString lastMonth = db::scalar(con, QStringLiteral("SELECT MAX(STOC_YYMM) FROM OZ010MS")).toString();
        if (lastMonth.isEmpty())
            throw std::runtime_error("the stock ledger is empty: load the benchmark data first");
        const QString date = a.option(QStringLiteral("date"), lastMonth.left(4) + QLatin1Char('-') + lastMonth.mid(4)
                                                                  + QStringLiteral("-15"));
        const QString yymm = date.left(4) + date.mid(5, 2);
        const QString strg = a.option(QStringLiteral("strg"), busiestWarehouse(con, yymm));
        if (strg.isEmpty())
            throw std::runtime_error("no warehouse has ledger rows in the month: load the benchmark data first");
        const std::vector<Line> lines = countedItems(con, yymm, strg, count);
        if (rowsOf(con, date, strg) > 0)
            throw std::runtime_error("the warehouse has a stock-taking on that day already: give another --date or --strg");
        out() << "bench-stocktaking on " << (con.dialect().isSQLite() ? "SQLite" : "PostgreSQL") << " " << a.database
              << ": " << lines.size() << " lines, warehouse " << strg << ", " << date << Qt::endl;

        TfrmOEI010 w;
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("edtSTRG_CODE_S"))->setText(strg);
        w.findChild<QLineEdit*>(QStringLiteral("medSILS_DATE_S"))->setText(date);
        std::vector<double> fresh, again, removed;
        const auto saved = [&](int expected) {
            if (w.EditState != TfrmZOI010::esBrowse || rowsOf(con, date, strg) != expected)
                throw std::runtime_error(("the save did not go through: " + messages.shown.join(QStringLiteral(" / ")))
                                             .toStdString());
        };
        for (int r = 0; r < rounds; ++r) {
            w.bbtAddClick();
            putLines(w, lines, strg, -1);
            fresh.push_back(bench::timeMs([&] { w.bbtSaveClick(); }));
            saved(int(lines.size()));
            w.bbtEditClick();
            putLines(w, lines, strg, 2);
            again.push_back(bench::timeMs([&] { w.bbtSaveClick(); }));
            saved(int(lines.size()));
            removed.push_back(bench::timeMs([&] { w.bbtDeleteClick(); }));
            saved(0);
        }
        bench::report(QStringLiteral("save new (write + post)"), fresh);
        bench::report(QStringLiteral("save changed (take back + replace)"), again);
        bench::report(QStringLiteral("delete (take back + delete)"), removed);
        bench::verdict(QStringLiteral("save new, seconds"), bench::median(fresh) / 1000, 5, QStringLiteral(" s"));
        bench::verdict(QStringLiteral("save changed, seconds"), bench::median(again) / 1000, 5, QStringLiteral(" s"));
        setMessageService(nullptr);
        return 0;
    } catch (const std::exception& e) {
        out() << "bench-stocktaking: " << e.what() << Qt::endl;
        return 1;
    }
}
