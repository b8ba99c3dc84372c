#pragma once

// Grid columns declared as a list, and rows moved between a grid and a
// record by field name.

#include <QList>
#include <QString>
#include <QVariantHash>

class QWidget;
class TRealGrid;

// A grid column:
//   TLineColumn("적정재고", "LIMI_STOCK", 80).number("#,##0").entry()
struct TLineColumn {
    TLineColumn(const QString& t, const QString& f, int w) : title(t), field(f), width(w) {}
    QString title;
    QString field;
    int width = 80;
    QString format;        // a number column: its display format
    bool shown = true;
    bool entered = false;  // light yellow: a value the user gives
    bool editable = false; // typed into in the grid while editing
    bool summed = false;   // its footer shows the sum of the lines
    bool tick = false;     // a check box column ("1"/"0")

    TLineColumn& number(const QString& displayFormat) { format = displayFormat; return *this; }
    TLineColumn& hidden() { shown = false; return *this; }
    TLineColumn& entry() { entered = true; return *this; }
    TLineColumn& inGrid() { editable = true; return *this; }
    TLineColumn& sum() { summed = true; return *this; }
    TLineColumn& checkBox() { tick = true; return *this; }
};

namespace gridcolumns {

// Adds the columns to the grid in their order: check boxes, hidden ones,
// number formats, the entry colour, read-only unless typed into.
void add(TRealGrid* grid, const QList<TLineColumn>& columns);

// A new grid named `name` with the columns.
TRealGrid* newGrid(QWidget* parent, const QString& name, const QList<TLineColumn>& columns);

// Writes a record into the grid's row by field; numbers go into number
// columns, fields without a column are left out. A NULL stays empty (a
// NULL number would read as "0").
void fillRow(TRealGrid* grid, int row, const QVariantHash& values);

// The row as a record of the columns' fields: numbers for number columns,
// text for the others.
QVariantHash rowValues(const TRealGrid* grid, int row, const QList<TLineColumn>& columns);

} // namespace gridcolumns
