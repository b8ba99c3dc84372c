/*
 * Writes the receipt fixture described in ReceiptFixture.h straight into the order, receipt and
 * return tables, then posts the confirmed receipts and the vendor returns to stock through the
 * database procedures. It first inserts its own item classes, items, warehouses and vendors, so
 * the figures never mix with demo documents of the same days. The helpers insertOrder,
 * insertReceipt and insertReturn derive header totals and per-line unit costs from plain line
 * data, and every write goes through exec on db::dbsDB(). A demo class clash or a refused posting
 * stops the whole process with qFatal.
 */
#include "ReceiptFixture.h"

#include "ScreenTest.h"

#include "database/Database.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"

#include <QDate>
#include <tuple>
#include <QtTest>

using namespace testsupport;

namespace {

// Binds every named value in values to the statement's placeholders and executes it once.
void exec(const QString& sql, const QVariantHash& values)
{
    db::Query(db::dbsDB(), sql).bindAll(values).exec();
}

// putQty is the quantity already received on the line. putEnd and cancel are "Y"/"N" flags stored
// as PUT_END and ORDE_CANCEL.
struct OrderLine {
    QString item;
    double qty, putQty;
    QString putEnd, cancel;
};

// Order numbers are "OT" plus four zero-padded digits. COST_AMT is fixed at 100, so AMT is qty x
// 100, e.g. 2.5 gives 250. PURC_NO is written on the master row only.
void insertOrder(const ReceiptFixture& f, int num, const QString& vendor, const QString& purcNo,
                 const QString& status, const QList<OrderLine>& lines)
{
    const QString no = QStringLiteral("OT%1").arg(num, 4, 10, QLatin1Char('0'));
    exec("INSERT INTO OB010MS (ORDE_DATE, C_CODE, ORDE_NUM, ORDE_NO, PURC_NO, APPR_GUBUN) "
         "VALUES (:D, :C, :N, :NO, :P, :A)",
         {{"D", f.today}, {"C", vendor}, {"N", num}, {"NO", no},
          {"P", purcNo.isEmpty() ? QVariant() : QVariant(purcNo)}, {"A", status}});
    int seq = 0;
    for (const OrderLine& l : lines) {
        ++seq;
        exec("INSERT INTO OB010DT (ORDE_DATE, C_CODE, ORDE_NUM, ORDE_SEQ, ORDE_NO, ITEM_CODE, QTY, COST_AMT, AMT, "
             "PUT_QTY, PUT_END, ORDE_CANCEL) VALUES (:D, :C, :N, :S, :NO, :I, :Q, 100, :AMT, :PQ, :PE, :OC)",
             {{"D", f.today}, {"C", vendor}, {"N", num}, {"S", seq}, {"NO", no}, {"I", l.item}, {"Q", l.qty},
              {"AMT", l.qty * 100}, {"PQ", l.putQty}, {"PE", l.putEnd}, {"OC", l.cancel}});
    }
}

// ordeQty is the bought quantity, normQty and badQty split it into good and bad, and putQty is the
// stock quantity entered. amt and tax are the line's amount and VAT.
struct ReceiptLine {
    QString item, ordeNo;
    int ordeSeq; // 0: no order line
    double ordeQty, normQty, badQty, putQty, amt, tax;
};

// Header amounts are the sums of the lines. For RT0001, that is 1000 + 300.25 = 1300.25 and 100 +
// 30 = 130, with SUM_AMT 1430.25. A confirmed receipt gets PUT_DATE = date, and an unconfirmed one
// gets NULL.
void insertReceipt(const QString& insNo, const QString& date, const QString& vendor, int num, const QString& strg,
                   bool confirmed, const QList<ReceiptLine>& lines)
{
    double amt = 0, tax = 0;
    for (const ReceiptLine& l : lines) {
        amt += l.amt;
        tax += l.tax;
    }
    exec("INSERT INTO OC010MS (INSP_DATE, C_CODE, INSP_NUM, INSP_NO, STRG_CODE, PUT_AMT, TAX_AMT, SUM_AMT, "
         "STRG_GUBUN, PUT_DATE) VALUES (:D, :C, :N, :NO, :S, :A, :T, :SUM, 'N', :PD)",
         {{"D", date}, {"C", vendor}, {"N", num}, {"NO", insNo}, {"S", strg}, {"A", amt}, {"T", tax},
          {"SUM", amt + tax}, {"PD", confirmed ? QVariant(date) : QVariant()}});
    int seq = 0;
    for (const ReceiptLine& l : lines) {
        ++seq;
        // COST_AMT is amt / ordeQty, or 0 when ordeQty is 0, e.g. 1000 / 10 = 100. With ordeSeq 0,
        // both order columns are NULL and ordeNo is ignored.
        exec("INSERT INTO OC010DT (INSP_DATE, C_CODE, INSP_NUM, INSP_SEQ, INSP_NO, ITEM_CODE, ORDE_QTY, NORM_QTY, "
             "BAD_QTY, PUT_QTY, COST_AMT, AMT, TAX_AMT, SUM_AMT, ORDE_NO, ORDE_SEQ) "
             "VALUES (:D, :C, :N, :S, :NO, :I, :OQ, :NQ, :BQ, :PQ, :CA, :A, :T, :SUM, :ONO, :OSEQ)",
             {{"D", date}, {"C", vendor}, {"N", num}, {"S", seq}, {"NO", insNo}, {"I", l.item}, {"OQ", l.ordeQty},
              {"NQ", l.normQty}, {"BQ", l.badQty}, {"PQ", l.putQty},
              {"CA", l.ordeQty != 0 ? l.amt / l.ordeQty : 0.0}, {"A", l.amt}, {"T", l.tax},
              {"SUM", l.amt + l.tax}, {"ONO", l.ordeSeq ? QVariant(l.ordeNo) : QVariant()},
              {"OSEQ", l.ordeSeq ? QVariant(l.ordeSeq) : QVariant()}});
    }
}

// kind is stored as RETU_GUBUN on each line.
struct ReturnLine {
    QString item, kind;
    double qty, amt, tax;
};

// RETU_NUM is fixed at 1, so each date and vendor pair gets at most one return. COST_AMT is amt /
// qty, e.g. 100 / 1.
void insertReturn(const QString& date, const QString& vendor, const QString& strg, const QList<ReturnLine>& lines)
{
    exec("INSERT INTO OD030MS (RETU_DATE, C_CODE, RETU_NUM, STRG_CODE) VALUES (:D, :C, 1, :S)",
         {{"D", date}, {"C", vendor}, {"S", strg}});
    int seq = 0;
    for (const ReturnLine& l : lines) {
        ++seq;
        exec("INSERT INTO OD030DT (RETU_DATE, C_CODE, RETU_NUM, RETU_SEQ, ITEM_CODE, QTY, COST_AMT, AMT, TAX_AMT, "
             "RETU_GUBUN) VALUES (:D, :C, 1, :S, :I, :Q, :CA, :A, :T, :K)",
             {{"D", date}, {"C", vendor}, {"S", seq}, {"I", l.item}, {"Q", l.qty}, {"CA", l.amt / l.qty},
              {"A", l.amt}, {"T", l.tax}, {"K", l.kind}});
    }
}

// A missing row or a NULL value comes back as an empty string, which the class check relies on.
QString text(const QString& sql, const QVariantHash& params = {})
{
    return scalar(sql, params).toString();
}

} // namespace

// today is the first ten characters of the database's today expression ("YYYY-MM-DD"), so it is
// the server's date. otherMonth is "01", or "02" when today is in January. zeroMonth is "05", or
// "06" in May. Neither can equal the current month or each other.
ReceiptFixture insertReceiptFixture()
{
    ReceiptFixture f;
    f.today = scalar("SELECT " + db::dbsDB().dialect().todayExpr()).toString().left(10);
    f.year = f.today.left(4);
    const QString month = f.today.mid(5, 2);
    f.otherMonth = month == "01" ? "02" : "01";
    f.zeroMonth = month == "05" ? "06" : "05";

    // Master rows of its own, so that the demo's documents of the same
    // days never mix into the figures.
    for (const char* major : {"X", "Y"}) {
        const QString m = QString::fromLatin1(major);
        // Classes X and Y must be unused by the demo. Otherwise the class-based figures would
        // include demo items, so the run stops.
        if (!text("SELECT DIVIDE_CODE FROM OX030MS WHERE DIVIDE_CODE = :M", {{"M", m}}).isEmpty())
            qFatal("the demo data use the class %s of the receipt fixture", major);
        // Each class gets a three-level chain, e.g. X, X01 and X0101, with the root stored with a
        // NULL parent.
        for (const auto& [code, parent, level] :
             QList<std::tuple<QString, QString, int>>{{m, "", 1}, {m + "01", m, 2}, {m + "0101", m + "01", 3}})
            exec("INSERT INTO OX030MS (DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE, DIVIDE_LEVEL) VALUES (:C, :N, :P, :L)",
                 {{"C", code}, {"N", "검수시험" + code}, {"P", parent.isEmpty() ? QVariant() : QVariant(parent)},
                  {"L", level}});
    }
    f.i1 = "ZT000001";
    f.i2 = "ZT000002";
    f.i1Name = "검수시험 식자재";
    f.i1Major = "X";
    f.i2Major = "Y";
    // I1 is bought in KG and stocked in GR, with type '02' and class X0101. I2 is counted in EA at
    // both levels, with type '01' and class Y0101.
    exec("INSERT INTO OX010MS (ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT, SOOBUL_UNIT, ITEM_TYPE, DIVIDE_CODE, "
         "USE_YN) VALUES (:I, :N, '1KG', 'KG', 'GR', '02', 'X0101', 'Y')",
         {{"I", f.i1}, {"N", f.i1Name}});
    exec("INSERT INTO OX010MS (ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT, SOOBUL_UNIT, ITEM_TYPE, DIVIDE_CODE, "
         "USE_YN) VALUES (:I, '검수시험 소모품', '대', 'EA', 'EA', '01', 'Y0101', 'Y')",
         {{"I", f.i2}});
    // The warehouses take the lowest warehouse class that has ITEM2 = 'Y', the same lookup the
    // order-status fixture uses.
    const QString busi =
        text("SELECT MIN(DETAIL) FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' AND ITEM2 = 'Y'");
    f.w1 = "Z91";
    f.w2 = "Z92";
    f.w1Name = "검수시험창고1";
    for (const auto& [code, name] : QList<QPair<QString, QString>>{{f.w1, f.w1Name}, {f.w2, "검수시험창고2"}})
        exec("INSERT INTO OX060MS (STRG_CODE, STRG_NAME, BUSI_GUBUN) VALUES (:S, :N, :B)",
             {{"S", code}, {"N", name}, {"B", busi}});
    f.v1 = "VT0001";
    f.v2 = "VT0002";
    f.v1Name = "검수시험상사";
    for (const auto& [code, name] : QList<QPair<QString, QString>>{{f.v1, f.v1Name}, {f.v2, "검수시험유통"}})
        exec("INSERT INTO VA050MS (C_CODE, C_NAME, USE_YN, LOCAL_INIT) VALUES (:C, :N, 'Y', '01')",
             {{"C", code}, {"N", name}});

    // Request RQT1, at W1 with number 99, is what gives OT0001 and OT0003 their requested
    // warehouse.
    exec("INSERT INTO OA010MS (PURC_DATE, STRG_CODE, PURC_NUM, PURC_NO, APPR_GUBUN) VALUES (:D, :S, 99, 'RQT1', '2')",
         {{"D", f.today}, {"S", f.w1}});
    // Line values are item, ordered, received, PUT_END and ORDE_CANCEL, in that order.
    insertOrder(f, 1, f.v1, "RQT1", "2",
                {{f.i1, 10, 10, "Y", "N"}, {f.i1, 5, 3, "N", "N"}, {f.i2, 4, 4, "Y", "N"},
                 {f.i2, 7, 0, "N", "Y"}, {f.i2, 2.5, 0, "N", "N"}, {f.i1, 6, 1, "Y", "N"}});
    insertOrder(f, 2, f.v2, "", "2", {{f.i2, 3, 0, "N", "N"}});
    insertOrder(f, 3, f.v1, "RQT1", "3", {{f.i1, 9, 0, "N", "N"}});

    insertReceipt("RT0001", f.today, f.v1, 1, f.w1, true,
                  {{f.i1, "OT0001", 1, 10, 9, 1, 20, 1000, 100}, {f.i1, "OT0001", 2, 3, 3, 0, 6, 300.25, 30}});
    insertReceipt("RT0002", f.today, f.v2, 1, f.w2, false, {{f.i2, "", 0, 2, 2, 0, 2, 0.35, 0.04}});
    insertReceipt("RT0003", f.today, f.v1, 2, f.w1, true, {{f.i2, "OT0001", 3, 4, 4, 0, 4, 400, 40}});
    // RT0004's unit costs come out as 1002 / 2 = 501 and 999 / 1 = 999. Its second line and
    // RT0005's line carry stock quantity 0.
    insertReceipt("RT0004", f.year + "-" + f.otherMonth + "-10", f.v1, 1, f.w1, false,
                  {{f.i1, "", 0, 2, 2, 0, 4, 1002, 100}, {f.i1, "", 0, 1, 1, 0, 0, 999, 99}});
    insertReceipt("RT0005", f.year + "-" + f.zeroMonth + "-10", f.v1, 1, f.w1, false,
                  {{f.i1, "", 0, 1, 1, 0, 0, 500, 50}});
    // The day's returns go to V1 with two lines of different RETU_GUBUN, and to V2 with one.
    insertReturn(f.today, f.v1, f.w1, {{f.i1, "2", 1, 100, 10}, {f.i1, "1", 1, 50, 5}});
    insertReturn(f.today, f.v2, f.w1, {{f.i1, "2", 1, 70, 7}});

    db::Database& db = db::dbsDB();
    // Only RT0001 and RT0003 are confirmed and posted. Any answer other than "Y" is printed with
    // the receipt number before aborting.
    for (const char* no : {"RT0001", "RT0003"}) {
        const QString r = db::procedures::postReceipt(db, QString::fromLatin1(no), "INS");
        if (r != "Y")
            qFatal("receipt %s not posted: %s", no, qPrintable(r));
    }
    // The day's returns of each vendor are posted after the receipts.
    for (const QString& vendor : {f.v1, f.v2}) {
        const QString r = db::procedures::postVendorReturn(db, f.today, vendor, "1", "INS");
        if (r != "Y")
            qFatal("return of %s not posted: %s", qPrintable(vendor), qPrintable(r));
    }
    return f;
}
