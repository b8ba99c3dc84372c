#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QObject;
class QTableView;
class TRealGrid;

// Title-click sorting of grids.
//
// Two variants of the click:
//   DescendingFirst (list grids): sort descending unless the column is marked
//     descending, then ascending; the other columns keep their marks.
//   AscendingFirst (the generic editable grid): clear the other columns'
//     marks; sort ascending unless the column is marked ascending, then
//     descending.
// Sorting is stable: rows with equal values keep the order they had before
// the click. Empty values go after all others in both directions, so a blank
// entry row stays at the end.
//
//   GridSort::attachTitleSort(rgdOD010MS, GridSort::Variant::DescendingFirst);
//   GridSort::attachTitleSort(rgdOrde, GridSort::Variant::DescendingFirst, {0, 2, 4, 9});
//   GridSort::attachTitleSort(rgrGrid, GridSort::Variant::AscendingFirst);
//
// A screen that must react to the new order (a master list whose current row
// fed a detail list) connects to TRealGrid::sorted.
namespace GridSort {

enum class Mark { None, Ascending, Descending };
enum class Variant { DescendingFirst, AscendingFirst };

// How the values of a column compare. Auto: numerically when every non-empty
// value is a number (commas allowed), as text otherwise.
enum class Compare { Auto, Numeric, Text };

// The direction a click on a column marked `current` sorts in.
Qt::SortOrder nextOrder(Variant variant, Mark current);

inline Mark markOf(Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? Mark::Ascending : Mark::Descending;
}

// The stable order of `values`: result[k] is the index in `values` of the
// value that goes to position k. Numeric compare puts texts that are not
// numbers after the numbers (by text); empty values come last either way.
QVector<int> stableOrder(const QStringList& values, Qt::SortOrder order,
                         Compare compare = Compare::Auto);

// Resolves Auto for a column of values.
Compare resolve(const QStringList& values, Compare compare);

// Title clicks of an unbound grid sort it. `columns` limits the sortable
// columns (empty: all). Attaching again replaces the earlier attachment.
QMetaObject::Connection attachTitleSort(TRealGrid* grid, Variant variant,
                                        const QList<int>& columns = {});

// Title clicks of any table view sort its rows as displayed, without touching
// the model: the rows are reordered through the vertical header's visual
// order (model rows, and so any data-set record behind them, stay where they
// are). Values are the model's display texts; `compareFor` chooses the
// compare per column (default Auto). The marks live in a helper object owned
// by the view; the header shows the arrow of the column clicked last. A model
// reset brings back the model's order and clears the marks. Returns the
// helper; attaching again replaces it.
using CompareForColumn = std::function<Compare(int column)>;
QObject* attachTitleSort(QTableView* view, Variant variant, CompareForColumn compareFor = {});

// The mark a view attached above holds for a column.
Mark viewSortMark(QTableView* view, int column);

} // namespace GridSort
