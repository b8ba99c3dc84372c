#pragma once

// Document rows written straight into the tables, and readers of the stock
// ledger, for the procedure tests.

#include "TestDatabase.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/ClosedDayCheck.h"
#include "database/procedures/LedgerCheck.h"
#include "database/procedures/Procedures.h"

#include <QStringList>
#include <QtTest>

#include <atomic>

namespace fixture {

struct Line {
    QString item;
    double qty;
    double amt = 0;
};

inline void exec(db::Database& d, const QString& sql, const QVariantHash& params = {})
{
    db::Query q(d, sql);
    q.bindAll(params);
    q.exec();
}

inline int nextSerial()
{
    static std::atomic<int> serial{0};
    return ++serial;
}

// Puts the warehouses and the lines' items into the master data (the
// postings refuse codes that are not there); empty codes are left out.
inline void master(db::Database& d, const QStringList& warehouses, const QList<Line>& lines = {})
{
    for (const QString& w : warehouses)
        if (!w.isEmpty())
            exec(d, "INSERT INTO OX060MS (STRG_CODE, STRG_NAME) VALUES (:S, :S) ON CONFLICT (STRG_CODE) DO NOTHING",
                 {{"S", w}});
    for (const Line& l : lines)
        if (!l.item.isEmpty())
            exec(d, "INSERT INTO OX010MS (ITEM_CODE, ITEM_NAME) VALUES (:I, :I) ON CONFLICT (ITEM_CODE) DO NOTHING",
                 {{"I", l.item}});
}

// A receiving document; `putDate` empty leaves it unconfirmed.
inline void receipt(db::Database& d, const QString& no, const QString& strg, const QString& putDate,
                    const QList<Line>& lines)
{
    master(d, {strg}, lines);
    const int num = nextSerial();
    exec(d,
         "INSERT INTO OC010MS (INSP_DATE, C_CODE, INSP_NUM, INSP_NO, STRG_CODE, PUT_DATE) "
         "VALUES ('2024-01-01', 'V001', :NUM, :NO, :STRG, :PUT_DATE)",
         {{"NUM", num}, {"NO", no}, {"STRG", strg}, {"PUT_DATE", putDate}});
    int seq = 0;
    for (const Line& l : lines)
        exec(d,
             "INSERT INTO OC010DT (INSP_DATE, C_CODE, INSP_NUM, INSP_SEQ, INSP_NO, ITEM_CODE, PUT_QTY, AMT) "
             "VALUES ('2024-01-01', 'V001', :NUM, :SEQ, :NO, :ITEM, :QTY, :AMT)",
             {{"NUM", num}, {"SEQ", ++seq}, {"NO", no}, {"ITEM", l.item}, {"QTY", l.qty}, {"AMT", l.amt}});
}

// An issue document of any kind. Kind "1" posts at APPR_DATE (when given)
// once APPR_GUBUN is "2".
inline void issue(db::Database& d, const QString& no, const QString& strg, const QString& date, const QString& kind,
                  const QList<Line>& lines, const QString& apprGubun = "2", const QString& apprDate = {},
                  const QString& inspNo = {})
{
    master(d, {strg}, lines);
    const int num = nextSerial();
    exec(d,
         "INSERT INTO OD010MS (DELI_DATE, STRG_CODE, DELI_NUM, DELI_NO, DELI_GUBUN, APPR_GUBUN, APPR_DATE, INSP_NO) "
         "VALUES (:DATE, :STRG, :NUM, :NO, :KIND, :APPR, :APPR_DATE, :INSP_NO)",
         {{"DATE", date}, {"STRG", strg}, {"NUM", num}, {"NO", no}, {"KIND", kind}, {"APPR", apprGubun},
          {"APPR_DATE", apprDate}, {"INSP_NO", inspNo}});
    int seq = 0;
    for (const Line& l : lines)
        exec(d,
             "INSERT INTO OD010DT (DELI_DATE, STRG_CODE, DELI_NUM, DELI_SEQ, ITEM_CODE, QTY) "
             "VALUES (:DATE, :STRG, :NUM, :SEQ, :ITEM, :QTY)",
             {{"DATE", date}, {"STRG", strg}, {"NUM", num}, {"SEQ", ++seq}, {"ITEM", l.item}, {"QTY", l.qty}});
}

inline void transfer(db::Database& d, const QString& no, const QString& from, const QString& to, const QString& date,
                     const QString& kind, const QList<Line>& lines, const QString& apprGubun = "2",
                     const QString& apprDate = {})
{
    master(d, {from, to}, lines);
    const int num = nextSerial();
    exec(d,
         "INSERT INTO OD020MS (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_GUBUN, MOVE_NO, APPR_GUBUN, "
         "APPR_DATE) VALUES (:DATE, :FROM, :TO, :NUM, :KIND, :NO, :APPR, :APPR_DATE)",
         {{"DATE", date}, {"FROM", from}, {"TO", to}, {"NUM", num}, {"KIND", kind}, {"NO", no}, {"APPR", apprGubun},
          {"APPR_DATE", apprDate.isEmpty() ? date : apprDate}});
    int seq = 0;
    for (const Line& l : lines)
        exec(d,
             "INSERT INTO OD020DT (MOVE_DATE, FROM_STRG_CODE, TO_STRG_CODE, MOVE_NUM, MOVE_SEQ, ITEM_CODE, QTY) "
             "VALUES (:DATE, :FROM, :TO, :NUM, :SEQ, :ITEM, :QTY)",
             {{"DATE", date}, {"FROM", from}, {"TO", to}, {"NUM", num}, {"SEQ", ++seq}, {"ITEM", l.item},
              {"QTY", l.qty}});
}

// A vendor return; each line's kind in `kinds` ("1" exchange, "2" return).
inline void vendorReturn(db::Database& d, const QString& date, const QString& vendor, int num, const QString& strg,
                         const QList<Line>& lines, const QStringList& kinds = {})
{
    master(d, {strg}, lines);
    exec(d, "INSERT INTO OD030MS (RETU_DATE, C_CODE, RETU_NUM, STRG_CODE) VALUES (:DATE, :C, :NUM, :STRG)",
         {{"DATE", date}, {"C", vendor}, {"NUM", num}, {"STRG", strg}});
    int seq = 0;
    for (const Line& l : lines) {
        const QString kind = kinds.value(seq, "2");
        exec(d,
             "INSERT INTO OD030DT (RETU_DATE, C_CODE, RETU_NUM, RETU_SEQ, ITEM_CODE, QTY, RETU_GUBUN) "
             "VALUES (:DATE, :C, :NUM, :SEQ, :ITEM, :QTY, :KIND)",
             {{"DATE", date}, {"C", vendor}, {"NUM", num}, {"SEQ", ++seq}, {"ITEM", l.item}, {"QTY", l.qty},
              {"KIND", kind}});
    }
}

// Opening stock (kind "1": quantity, unit cost, amount).
inline void opening(db::Database& d, const QString& date, const QString& strg, const QString& item, double qty,
                    double cost)
{
    master(d, {strg}, {{item, 0}});
    exec(d,
         "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, SILS_AMT) "
         "VALUES (:DATE, :STRG, :ITEM, '1', :QTY, :COST, :AMT)",
         {{"DATE", date}, {"STRG", strg}, {"ITEM", item}, {"QTY", qty}, {"COST", cost}, {"AMT", qty * cost}});
}

// A stock-taking adjustment (kind "2": counted, counted - book, book).
inline void counted(db::Database& d, const QString& date, const QString& strg, const QString& item, double count,
                    double book)
{
    master(d, {strg}, {{item, 0}});
    exec(d,
         "INSERT INTO OZ020MS (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN, SILS_QTY, SILS_COST, SILS_AMT) "
         "VALUES (:DATE, :STRG, :ITEM, '2', :QTY, :ADJ, :BOOK)",
         {{"DATE", date}, {"STRG", strg}, {"ITEM", item}, {"QTY", count}, {"ADJ", count - book}, {"BOOK", book}});
}

inline QString num(double v)
{
    return QString::number(v, 'f', 5).remove(QRegularExpression("\\.?0+$"));
}

const char* const kColumns[] = {"OVER_QTY",      "OVER_AMT",      "CURR_PUT_QTY", "CURR_DELI_QTY",
                                "CURR_RETU_QTY", "TAGE_DELI_QTY", "LOSS_DELI_QTY", "MOVE_PUT_QTY",
                                "MOVE_DELI_QTY", "STOC_ACTU_QTY", "STOC_QTY",     "STOC_COST",
                                "STOC_AMT"};

// The non-zero columns of one ledger row ("OVER_QTY=10 STOC_QTY=10"), "-"
// when the row does not exist, "0" when every column is zero.
inline QString ledger(db::Database& d, const QString& yymm, const QString& strg, const QString& item)
{
    db::Query q(d, "SELECT * FROM OZ010MS WHERE STOC_YYMM = :M AND STRG_CODE = :S AND ITEM_CODE = :I");
    q.bind("M", yymm).bind("S", strg).bind("I", item).exec();
    if (!q.next())
        return "-";
    QStringList parts;
    for (const char* c : kColumns) {
        if (q.isNull(c))
            parts << QString(c) + "=NULL";
        else if (q.number(c) != 0.0)
            parts << QString(c) + "=" + num(q.number(c));
    }
    return parts.isEmpty() ? "0" : parts.join(' ');
}

// Every ledger row with every column, for before/after comparisons.
inline QStringList snapshot(db::Database& d, const QString& table = "OZ010MS")
{
    db::Query q(d, "SELECT * FROM " + table);
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (const QString& f : q.fieldNames())
            cells << f + "=" + (q.isNull(f) ? QString("NULL") : q.text(f));
        rows << cells.join(' ');
    }
    rows.sort();
    return rows;
}

// The ledger without rows that carry nothing (a posting and its reversal may
// leave an all-zero row behind), and without the rows of `skipWarehouse`.
inline QStringList ledgerFigures(db::Database& d, const QString& skipWarehouse = {})
{
    db::Query q(d, "SELECT STOC_YYMM, STRG_CODE, ITEM_CODE FROM OZ010MS");
    q.exec();
    QList<QStringList> keys;
    while (q.next())
        keys.append({q.text("STOC_YYMM"), q.text("STRG_CODE"), q.text("ITEM_CODE")});
    QStringList rows;
    for (const QStringList& k : keys) {
        const QString figures = ledger(d, k[0], k[1], k[2]);
        if (figures != "0" && k[1] != skipWarehouse)
            rows << k.join(' ') + ": " + figures;
    }
    rows.sort();
    return rows;
}

inline QString call(db::Database& d, const QString& proc, const QVariantHash& inputs)
{
    const auto out = db::procedures::call(d, proc, inputs);
    return out.value(db::procedures::outputName(proc));
}

inline QString put(db::Database& d, const QString& no, const QString& flag = "INS")
{
    return call(d, "PR_O_DATE_STOCK_PUT_UPDATE", {{"I_PUT_NO", no}, {"I_FLAG", flag}});
}

inline QString deli(db::Database& d, const QString& no, const QString& flag = "INS")
{
    return call(d, "PR_O_DATE_STOCK_DELI_UPDATE", {{"I_DELI_NO", no}, {"I_FLAG", flag}});
}

inline QString move(db::Database& d, const QString& no, const QString& flag = "INS")
{
    return call(d, "PR_O_DATE_STOCK_MOVE_UPDATE", {{"I_MOVE_NO", no}, {"I_FLAG", flag}});
}

inline QString sil(db::Database& d, const QString& date, const QString& strg, const QString& flag = "INS")
{
    return call(d, "PR_O_DATE_STOCK_SIL_UPDATE",
                {{"I_SILS_DATE", date}, {"I_STRG_CODE", strg}, {"I_FLAG", flag}, {"I_DIVE_CODE", ""}});
}

// What purchasing-db check reports: the ledger's differences and the
// closed days left stale, one text each.
inline QStringList differences(db::Database& d)
{
    QStringList out;
    for (const auto& diff : db::procedures::checkLedger(d).differences)
        out << diff.text();
    for (const auto& day : db::procedures::staleClosedDays(d))
        out << day.text();
    return out;
}

} // namespace fixture
