/*
 * Loads the warehouse tree and the master data that ties warehouses to items: warehouses with
 * parents and classes, numbered approvers per warehouse, proper stock levels, per-warehouse
 * accounts for item classes, and dated purchase prices. The item-driven loaders query OX010MS for
 * stock-kept items in use by class-code prefix, so items must already exist. loadStores writes
 * warehouses first, because the approver, proper-stock and account rows refer to their codes.
 */
#include "database/demo/Demo.h"

#include <QDate>
#include <algorithm>
#include <cmath>

// Warehouses and their approvers, and the per-warehouse and per-item master
// data that refers to the items: proper stock, other accounts and confirmed
// prices.

namespace db::demo {

namespace {

// PARENT_CODE is empty for the seven roots 100, 200, 300, 400, 500, 600 and 900, and 910 is the
// only warehouse out of use. BUSI_GUBUN is an O0002 detail, and UPJANG_CODE, when set, is a site
// code. In the document generator, a warehouse's class and whether it has children decide its
// role.
void loadWarehouses(Database& db, const Audit& audit)
{
    struct Warehouse {
        const char *code, *name, *dept, *parent, *busi, *site, *use;
    };
    // Codes: 1xx stores, 2xx kitchens, 3xx facility materials (the materials
    // ledger works with these), 4xx outlets, 5xx rooms division, 6xx golf,
    // 9xx storage of disused goods.
    static const Warehouse warehouses[] = {
        {"100", "본관 중앙창고", "1200", "", "01", "", "Y"},
        {"110", "식자재 창고", "1200", "100", "01", "", "Y"},
        {"111", "식자재 냉장실", "1200", "110", "01", "", "Y"},
        {"112", "식자재 냉동실", "1200", "110", "01", "", "Y"},
        {"120", "음료/주류 창고", "1200", "100", "01", "", "Y"},
        {"130", "소모품 창고", "1200", "100", "01", "", "Y"},
        {"200", "조리부", "2000", "", "02", "", "Y"},
        {"210", "한식당 주방", "2000", "200", "02", "2010", "Y"},
        {"220", "양식당 주방", "2000", "200", "02", "2020", "Y"},
        {"230", "중식당 주방", "2000", "200", "02", "2030", "Y"},
        {"240", "연회 주방", "2200", "200", "02", "2060", "Y"},
        {"250", "베이커리", "2000", "200", "02", "", "Y"},
        {"260", "직원식당 주방", "2000", "200", "02", "2080", "Y"},
        {"300", "시설자재 창고", "4000", "", "05", "", "Y"},
        {"310", "전기 자재실", "4100", "300", "05", "", "Y"},
        {"320", "설비 자재실", "4000", "300", "05", "", "Y"},
        {"330", "영선 자재실", "4000", "300", "05", "", "Y"},
        {"400", "식음 영업장", "2100", "", "03", "", "Y"},
        {"410", "한식당 수라", "2100", "400", "03", "2010", "Y"},
        {"420", "양식당 라테라스", "2100", "400", "03", "2020", "Y"},
        {"430", "라운지바 오로라", "2100", "400", "03", "2040", "Y"},
        {"440", "커피숍 포레스트", "2100", "400", "03", "2050", "Y"},
        {"450", "룸서비스", "2100", "400", "03", "2070", "Y"},
        {"500", "객실부 창고", "3000", "", "04", "1010", "Y"},
        {"510", "하우스키핑 린넨실", "3100", "500", "04", "1010", "Y"},
        {"520", "객실 미니바", "3000", "500", "04", "1010", "Y"},
        {"600", "골프장 창고", "5000", "", "20", "3010", "Y"},
        {"610", "클럽하우스 매점", "5000", "600", "20", "3010", "Y"},
        {"900", "불용품 보관창고", "1200", "", "99", "", "Y"},
        {"910", "(구)별관 창고", "1200", "900", "90", "", "N"},
    };
    Rows rows(db, audit, QStringLiteral("OX060MS"),
              {QStringLiteral("STRG_CODE"), QStringLiteral("STRG_NAME"), QStringLiteral("DEPT_CODE"),
               QStringLiteral("PARENT_CODE"), QStringLiteral("BUSI_GUBUN"), QStringLiteral("UPJANG_CODE"),
               QStringLiteral("USE_YN")});
    for (const Warehouse& w : warehouses)
        rows.add({w.code, w.name, w.dept, w.parent, w.busi, w.site, w.use});
}

// APPR_NUM counts from 1 within each warehouse, in array order: 110 gets P1001 as 1 and P0001 as
// 2, while 220 gets P2002 and then P2001.
void loadApprovers(Database& db, const Audit& audit)
{
    static const char* const approvers[][2] = {
        {"110", "P1001"},    {"110", "P0001"},    {"111", "P1001"}, {"112", "P1001"},    {"120", "P1001"},
        {"130", "P1002"},    {"210", "P2001"},    {"220", "P2002"}, {"220", "P2001"},    {"240", "P2001"},
        {"310", "P3002"},    {"320", "P3001"},    {"330", "P3001"}, {"410", "20190301"}, {"430", "20190301"},
        {"510", "20210701"}, {"520", "20180412"},
    };
    Rows rows(db, audit, QStringLiteral("OX070MS"),
              {QStringLiteral("STRG_CODE"), QStringLiteral("APPR_NUM"), QStringLiteral("EMP_NO")});
    // A warehouse's counter starts at 0 on first lookup, so the pre-increment gives its first
    // approver the number 1.
    QHash<QString, int> next;
    for (const auto& a : approvers)
        rows.add({a[0], ++next[QString::fromLatin1(a[0])], a[1]});
}

// An item code with its class code and CHANGE_QTY as a number; the loaders multiply by change to
// turn purchase units into stock units.
struct ItemRow {
    QString code;
    QString divideCode;
    double change;
};

// Items in use of the classes whose codes begin with one of the prefixes.
QList<ItemRow> itemsOf(Database& db, const QStringList& prefixes)
{
    QList<ItemRow> out;
    // One query per prefix, with results appended in prefix order, so an item whose class matches
    // two of the prefixes would appear twice.
    for (const QString& prefix : prefixes) {
        Query q(db, QStringLiteral("SELECT ITEM_CODE, DIVIDE_CODE, CHANGE_QTY FROM OX010MS "
                                   "WHERE DIVIDE_CODE LIKE :PREFIX || '%' AND USE_YN = 'Y' AND SOOBUL_YN = 'Y' "
                                   "ORDER BY ITEM_CODE"));
        q.bind(QStringLiteral("PREFIX"), prefix).exec();
        while (q.next())
            out.append({q.text(QStringLiteral("ITEM_CODE")), q.text(QStringLiteral("DIVIDE_CODE")),
                        q.number(QStringLiteral("CHANGE_QTY"))});
    }
    return out;
}

// Gives four stores proper stock: 110 for four food classes, 120 for LB classes, 130 for classes
// starting with 1, and 310 for classes starting with 301.
void loadProperStock(Database& db, const Audit& audit)
{
    const QList<QPair<QString, QStringList>> stores = {
        {QStringLiteral("110"),
         {QStringLiteral("LL101"), QStringLiteral("LL103"), QStringLiteral("LL401"), QStringLiteral("LL402")}},
        {QStringLiteral("120"), {QStringLiteral("LB")}},
        {QStringLiteral("130"), {QStringLiteral("1")}},
        {QStringLiteral("310"), {QStringLiteral("301")}},
    };
    Rows rows(db, audit, QStringLiteral("OX050MS"),
              {QStringLiteral("STRG_CODE"), QStringLiteral("ITEM_CODE"), QStringLiteral("LIMI_STOCK")});
    for (const auto& store : stores) {
        int i = 0;
        for (const ItemRow& item : itemsOf(db, store.second)) {
            // Two to five purchase units' worth, in stock units.
            const double qty = (2 + i++ % 4) * std::max(1.0, item.change);
            rows.add({store.first, item.code, qty});
        }
    }
}

// Each rule writes one OX040MS row, for its warehouse and account, per item whose class starts
// with its prefix; a warehouse may have several rules, as 260 does.
void loadOtherAccounts(Database& db, const Audit& audit)
{
    struct Rule {
        const char* store;
        const char* prefix;
        const char* account;
    };
    static const Rule rules[] = {
        {"260", "LL103", "5150101"}, // staff canteen: welfare
        {"260", "LL401", "5150101"},
        {"430", "LB2", "5160101"},   // lounge bar: entertainment
        {"440", "LB103", "5180101"}, // coffee shop: sales promotion
        {"510", "101", "5170101"},   // linen room: laundry
    };
    Rows rows(db, audit, QStringLiteral("OX040MS"),
              {QStringLiteral("STRG_CODE"), QStringLiteral("ITEM_CODE"), QStringLiteral("ACCT_CODE")});
    for (const Rule& r : rules)
        for (const ItemRow& item : itemsOf(db, {QString::fromLatin1(r.prefix)}))
            rows.add({r.store, item.code, r.account});
}

// Registers prices for the items of the 20 listed classes. Items take 80, 90, 100, 110 and 120 %
// of their class base in turn, rounded to 10, and each row names the item's own vendor.
void loadPrices(Database& db, const Audit& audit)
{
    // Typical price of one purchase unit per class, in won.
    static const QHash<QString, double> base = {
        {"LL101", 18000}, {"LL102", 42000}, {"LL103", 52000},  {"LL104", 14000}, {"LL201", 98000},
        {"LL202", 21000}, {"LL203", 9500},  {"LL204", 8200},   {"LL301", 26000}, {"LL302", 31000},
        {"LL401", 36000}, {"LL402", 29000}, {"LB101", 11000},  {"LB102", 19000}, {"LB201", 42000},
        {"LB202", 118000}, {"10101", 95000}, {"10201", 38000}, {"10202", 41000}, {"30101", 52000},
    };
    const QDate today = QDate::fromString(audit.date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString vendorSql = QStringLiteral("SELECT C_CODE FROM OX010MS WHERE ITEM_CODE = :ITEM_CODE");
    Rows rows(db, audit, QStringLiteral("OX020MS"),
              {QStringLiteral("ADD_DATE"), QStringLiteral("ITEM_CODE"), QStringLiteral("C_CODE"),
               QStringLiteral("USE_DATE"), QStringLiteral("COST_AMT")});
    // Sorted because QHash key order is not fixed; this keeps the item order, and with it the
    // i-based price steps, the same on every run.
    QStringList prefixes = base.keys();
    prefixes.sort();
    int i = 0;
    for (const ItemRow& item : itemsOf(db, prefixes)) {
        // i is used, then incremented: with base 18000, the third item (i = 2) gets 18000 × 1.0 =
        // 18000, and the fourth gets 19800.
        const double price = std::round(base.value(item.divideCode) * (0.8 + 0.1 * (i++ % 5)) / 10.0) * 10.0;
        // Looks up the item's own vendor, so the price row names the same supplier as the item.
        const QString vendor = scalar(db, vendorSql, {{QStringLiteral("ITEM_CODE"), item.code}}).toString();
        // A registration last quarter and, for every other item, a newer one
        // with a changed price two weeks ago.
        const QDate first = today.addDays(-90);
        // ADD_DATE is 90 days back and USE_DATE the day after, 89 days back.
        rows.add({first.toString(Qt::ISODate), item.code, vendor, first.addDays(1).toString(Qt::ISODate), price});
        // i has already been incremented here, so the second, fourth and later even-numbered items
        // get the newer row, 5 % up, e.g. 19800 becomes 20790.
        if (i % 2 == 0) {
            const QDate second = today.addDays(-14);
            rows.add({second.toString(Qt::ISODate), item.code, vendor, second.addDays(1).toString(Qt::ISODate),
                      std::round(price * 1.05 / 10.0) * 10.0});
        }
    }
}

} // namespace

// Warehouses first, then the tables keyed by warehouse code, and prices last, since they depend
// only on items and vendors.
void loadStores(Database& db, const Audit& audit)
{
    loadWarehouses(db, audit);
    loadApprovers(db, audit);
    loadProperStock(db, audit);
    loadOtherAccounts(db, audit);
    loadPrices(db, audit);
}

} // namespace db::demo
