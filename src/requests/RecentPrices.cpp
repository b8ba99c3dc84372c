/*
 * Adds a captioned, read-only grid of recent receipts under a panel's layout and refills it for
 * one item. addUnder builds the grid once, and show clears it and appends one row per record from
 * requests::recentPrices.
 */
#include "requests/RecentPrices.h"

#include "requests/sql/Requests.h"
#include "toolkit/RealGrid.h"

#include <QLabel>
#include <QVBoxLayout>

namespace recentprices {

TRealGrid* addUnder(QVBoxLayout* box, QWidget* parent)
{
    auto* caption = new QLabel(QStringLiteral("[ 최근 입고단가 정보 ]"), parent);
    caption->setObjectName(QStringLiteral("lblRecentPrice"));
    auto* grid = new TRealGrid(parent);
    grid->setObjectName(QStringLiteral("rgdRecentPrice"));
    grid->AddColumn(QStringLiteral("입고일자"), QStringLiteral("INSP_DATE"), 80).setReadOnly(true);
    grid->AddColumn(QStringLiteral("거래처명"), QStringLiteral("C_NAME"), 130).setReadOnly(true);
    grid->AddColumn(QStringLiteral("입고단가"), QStringLiteral("COST_AMT"), 100)
        .setDisplayFormat(QStringLiteral("#,##0.0000"))
        .setReadOnly(true);
    grid->setRowSelect(true);
    // A trailing spacer would keep the grid from taking the spare height, so it is taken out and
    // freed. Stretch 1 then gives the grid the rest of the height.
    if (box->count() > 0 && box->itemAt(box->count() - 1)->spacerItem())
        delete box->takeAt(box->count() - 1);
    box->addWidget(caption);
    box->addWidget(grid, 1);
    return grid;
}

void show(TRealGrid* grid, db::Database& db, const QString& itemCode)
{
    // Cleared first, so a blank code leaves an empty grid instead of the previous item's prices.
    grid->Clear();
    const QString item = itemCode.trimmed();
    if (item.isEmpty())
        return;
    for (const QVariantHash& r : requests::recentPrices(db, item)) {
        const int row = grid->AddRow();
        grid->setCells(QStringLiteral("INSP_DATE"), row, r.value(QStringLiteral("INSP_DATE")).toString());
        grid->setCells(QStringLiteral("C_NAME"), row, r.value(QStringLiteral("C_NAME")).toString());
        grid->setNumber(QStringLiteral("COST_AMT"), row, r.value(QStringLiteral("COST_AMT")).toDouble());
    }
}

} // namespace recentprices
