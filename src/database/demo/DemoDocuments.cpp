#include "database/demo/Demo.h"
#include "database/demo/Documents.h"

#include "database/Database.h"
#include "database/DbError.h"
#include "database/procedures/Procedures.h"

#include <QDate>

// The resort's last few months of stock documents: opening stock at the
// start, then every day's receipts, transfers to the kitchens and outlets,
// issues, the odd return, disposal and loss, and a count of some
// warehouses at each month's end, all posted through the procedures. The
// first month is closed (every day, then the purchasing closing) and so is
// the first week of the month after; the rest is open for the screens.

namespace db::demo {

void loadDocuments(Database& db, const Audit& audit)
{
    const docs::Catalogue catalogue = docs::readCatalogue(db);
    if (catalogue.items.empty())
        return;

    docs::Volume volume;
    volume.receipts = {1.3, 2, 6};
    volume.transfers = {0.6, 2, 6};
    volume.issues = {1.2, 2, 7};
    volume.others = {0.15, 1, 3};
    volume.countedPerWarehouse = 8;
    volume.remarkShare = 0.6;
    volume.adminNumbers = true;

    const QDate today = QDate::fromString(audit.date.left(10), Qt::ISODate);
    const QDate start(today.year(), today.month(), 1);
    const QDate first = start.addMonths(-3);
    docs::Generator generator(db, catalogue, volume, audit, 20240901u);
    generator.postOpening(first);
    for (QDate day = first; day <= today; day = day.addDays(1))
        generator.postDay(day);

    const auto require = [](const QString& what, const QString& answer) {
        if (!procedures::succeeded(answer))
            throw DbError(QStringLiteral("데모 마감(%1): %2").arg(what, answer));
    };
    // As the closing screens do: the month made complete, then each day.
    const auto closeDay = [&](const QDate& day) {
        const QString d = day.toString(Qt::ISODate);
        require(d, procedures::resetMonth(db, day.toString(QStringLiteral("yyyyMM"))));
        require(d, procedures::closeDay(db, d));
    };
    const QDate second = first.addMonths(1);
    for (QDate day = first; day < second; day = day.addDays(1))
        closeDay(day);
    const QString month = first.toString(QStringLiteral("yyyyMM"));
    require(month, procedures::closeMonth(db, month, audit.empNo));
    for (QDate day = second; day < second.addDays(7); day = day.addDays(1))
        closeDay(day);
}

} // namespace db::demo
