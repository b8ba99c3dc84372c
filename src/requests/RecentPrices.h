#pragma once

// The item's recent receipts under a line panel: the caption
// "[ 최근 입고단가 정보 ]" and a grid of receipt date, vendor and unit price.

#include <QString>

class QVBoxLayout;
class QWidget;
class TRealGrid;

namespace db {
class Database;
}

namespace recentprices {

// The caption and the grid (rgdRecentPrice) at the end of `box`, taking
// the place of the stretch the box ends with; the grid takes the rest of
// the height.
TRealGrid* addUnder(QVBoxLayout* box, QWidget* parent);

// The item's recent receipt prices in the grid; an empty grid without an item.
void show(TRealGrid* grid, db::Database& db, const QString& itemCode);

} // namespace recentprices
