/*
 * Generates purchase requests from data already in the database. It reads the in-use warehouses
 * whose class is flagged with ITEM2 'Y' in the O0002 code group, and the in-use items. It then
 * writes one OA010MS header and two to four OA010DT lines per request, numbering each request
 * through getAdminNo. Reference tables, warehouses and items must be loaded first; without a
 * requesting warehouse, or with fewer than 40 items, nothing is written.
 */
#include "database/demo/Demo.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"

#include <QDate>

// A dozen purchase requests of the last weeks from the storerooms and
// kitchens, the older ones approved (one approval withdrawn), the latest
// still waiting; none dated today, so that a new request of the day starts
// at number 1.

namespace db::demo {

namespace {

struct Warehouse {
    QString code;
    QString dept;
};

// Selects warehouses in use whose BUSI_GUBUN is an O0002 detail with ITEM2 'Y', ordered by code so
// that the round-robin assignment below is the same on every run.
QList<Warehouse> requestingWarehouses(Database& db)
{
    Query q(db, QStringLiteral("SELECT STRG_CODE, DEPT_CODE FROM OX060MS WHERE USE_YN = 'Y' AND BUSI_GUBUN IN "
                               "(SELECT DETAIL FROM ZX010MS WHERE HEAD = 'O0002' AND ITEM2 = 'Y') ORDER BY STRG_CODE"));
    q.exec();
    QList<Warehouse> out;
    while (q.next())
        out << Warehouse{q.value(0).toString(), q.value(1).toString()};
    return out;
}

// Item codes in use, sorted, so that the index arithmetic in loadRequests picks the same items
// from the same item table.
QStringList itemsInUse(Database& db)
{
    Query q(db, QStringLiteral("SELECT ITEM_CODE FROM OX010MS WHERE USE_YN = 'Y' ORDER BY ITEM_CODE"));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

void loadRequests(Database& db, const Audit& audit)
{
    const QList<Warehouse> warehouses = requestingWarehouses(db);
    const QStringList items = itemsInUse(db);
    if (warehouses.isEmpty() || items.size() < 40)
        return;
    const QStringList contacts{QStringLiteral("김민수"), QStringLiteral("이지은"), QStringLiteral("박정호"), QStringLiteral("최유리")};
    const QStringList reasons{QStringLiteral("재고 부족"), QStringLiteral("연회 행사"), QStringLiteral("주간 보충"), QString()};
    Rows headers(db, audit, QStringLiteral("OA010MS"),
                 {QStringLiteral("PURC_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("PURC_NUM"), QStringLiteral("PURC_NO"),
                  QStringLiteral("PLAN_DATE"), QStringLiteral("CHAR_NAME"), QStringLiteral("CHAR_TEL"), QStringLiteral("REMARK"),
                  QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_EMP_NO"), QStringLiteral("APPR_DATE"),
                  QStringLiteral("DEPT_CODE")});
    Rows lines(db, audit, QStringLiteral("OA010DT"),
               {QStringLiteral("PURC_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("PURC_NUM"), QStringLiteral("PURC_SEQ"),
                QStringLiteral("PURC_NO"), QStringLiteral("ITEM_CODE"), QStringLiteral("QTY"), QStringLiteral("NEED_QTY"),
                QStringLiteral("STOCK_QTY"), QStringLiteral("COST_AMT"), QStringLiteral("ESTI_AMT"), QStringLiteral("REMARK"),
                QStringLiteral("EMER_CHK"), QStringLiteral("ORDER_SET_YN")});
    // Only the first ten characters of audit.date are parsed, as an ISO date; every request is
    // dated relative to that day.
    const QDate today = QDate::fromString(audit.date.left(10), Qt::ISODate);
    for (int i = 0; i < 12; ++i) {
        // Request i lies 23 − 2i days back: i = 0 is 23 days ago and i = 11 is 1 day ago, one
        // request every other day.
        const QDate day = today.addDays(-(23 - 2 * i));
        // Warehouses are taken in turn; with fewer than twelve, some receive more than one
        // request.
        const Warehouse& w = warehouses.at(i % warehouses.size());
        const QString date = day.toString(Qt::ISODate);
        // Each request takes a new 'PU' number for the month of its own date; a reply starting
        // with ERR aborts the load with that text.
        const QString no = procedures::getAdminNo(db, QStringLiteral("PU"), day.toString(QStringLiteral("yyyyMM")));
        if (no.startsWith(QStringLiteral("ERR")))
            throw DbError(QStringLiteral("데모 구매의뢰: ") + no);
        // Approved up to the eighth, the fourth withdrawn again.
        const QString status = i == 3 ? QStringLiteral("1") : i < 8 ? QStringLiteral("2") : QStringLiteral("3");
        // Status '3' counts as undecided, so requests 8 to 11 get no approver and no approval
        // date; the others record kBuyer and the following day.
        const bool decided = status != QStringLiteral("3");
        // PURC_NUM is always 1. Contact, phone suffix and remark cycle with i, e.g. request 2 gets
        // the third contact, suffix 12 and the third reason.
        headers.add({date, w.code, 1, no, day.addDays(3).toString(Qt::ISODate), contacts.at(i % contacts.size()),
                     QStringLiteral("031-555-01%1").arg(10 + i), reasons.at(i % reasons.size()), status,
                     decided ? QVariant(kBuyer) : QVariant(), decided ? QVariant(day.addDays(1).toString(Qt::ISODate)) : QVariant(),
                     w.dept});
        // Two to four lines per request: i % 3 adds 0, 1 or 2 to 2.
        const int count = 2 + i % 3;
        for (int seq = 1; seq <= count; ++seq) {
            // The item index is (7i + 3·seq) modulo the item count, e.g. i = 1 and seq = 2 give
            // index 13.
            const QString item = items.at((i * 7 + seq * 3) % items.size());
            const int need = 5 * seq + i;
            // Price steps by 1000 from 1000 to 9000, plus 500 on odd seq, e.g. i = 1, seq = 2
            // gives 1000 × 4 = 4000.
            const double price = 1000.0 * (1 + (i + seq) % 9) + 500 * (seq % 2);
            // QTY and NEED_QTY both equal 5·seq + i, stock and cost are zero, and EMER_CHK is 'Y'
            // only on the first line of requests 0, 5 and 10.
            lines.add({date, w.code, 1, seq, no, item, need, need, 0, 0, price, reasons.at((i + seq) % reasons.size()),
                       seq == 1 && i % 5 == 0 ? QStringLiteral("Y") : QStringLiteral("N"), QStringLiteral("N")});
        }
    }
}

} // namespace db::demo
