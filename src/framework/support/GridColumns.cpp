/*
 * Turns a list of TLineColumn declarations into grid columns, and moves single rows between a grid
 * and a record keyed by field. fillRow picks text or number by the grid column's kind; rowValues
 * picks by whether the declaration has a format.
 */
#include "GridColumns.h"

#include "toolkit/RealGrid.h"

#include <QColor>

namespace gridcolumns {

void add(TRealGrid* grid, const QList<TLineColumn>& columns)
{
    for (const TLineColumn& c : columns) {
        // A check box column takes only its title, field and width; hidden, format, colour and
        // editable are not applied to it.
        if (c.tick) {
            grid->AddCheckColumn(c.title, c.field, c.width);
            continue;
        }
        TRealColumn col = grid->AddColumn(c.title, c.field, c.width).setVisible(c.shown).setReadOnly(!c.editable);
        if (!c.format.isEmpty())
            col.setDisplayFormat(c.format);
        if (c.entered)
            col.setColor(QColor(255, 255, 128));
    }
}

TRealGrid* newGrid(QWidget* parent, const QString& name, const QList<TLineColumn>& columns)
{
    auto* grid = new TRealGrid(parent);
    grid->setObjectName(name);
    add(grid, columns);
    return grid;
}

void fillRow(TRealGrid* grid, int row, const QVariantHash& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int col = grid->ColumnIndex(it.key());
        if (col < 0)
            continue;
        // A NULL is written as empty text even into a number column, so it does not show as 0.
        if (it.value().isNull())
            grid->setCells(col, row, QString());
        else if (grid->Column(col).ColumnKind() == TRealColumn::Number)
            grid->setNumber(col, row, it.value().toDouble());
        else
            grid->setCells(col, row, it.value().toString());
    }
}

QVariantHash rowValues(const TRealGrid* grid, int row, const QList<TLineColumn>& columns)
{
    QVariantHash values;
    for (const TLineColumn& c : columns)
        values.insert(c.field, c.format.isEmpty() ? QVariant(grid->Cells(c.field, row)) : QVariant(grid->Number(c.field, row)));
    return values;
}

} // namespace gridcolumns
