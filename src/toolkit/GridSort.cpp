/*
 * Sorts grid rows when a column title is clicked. stableOrder ranks a column's text values, and
 * nextOrder picks the direction from the column's current mark. For a TRealGrid, a helper child
 * object holds the click connection. For any QTableView, a ViewTitleSort helper holds the marks
 * and reorders the vertical header's sections, leaving the model untouched. Both helpers share one
 * object name, so attaching again finds and deletes the earlier one.
 */
#include "toolkit/GridSort.h"

#include "toolkit/NumberFormat.h"
#include "toolkit/RealGrid.h"

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace GridSort {

// For DescendingFirst, None and Ascending give Descending, and Descending gives Ascending.
// AscendingFirst is the mirror image.
Qt::SortOrder nextOrder(Variant variant, Mark current)
{
    if (variant == Variant::AscendingFirst)
        return current == Mark::Ascending ? Qt::DescendingOrder : Qt::AscendingOrder;
    return current == Mark::Descending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

// A single non-empty value that does not parse turns Auto into Text. A column of only blanks also
// resolves to Text.
Compare resolve(const QStringList& values, Compare compare)
{
    if (compare != Compare::Auto)
        return compare;
    bool any = false;
    for (const QString& v : values) {
        if (v.trimmed().isEmpty())
            continue;
        if (!NumberFormat::parse(v))
            return Compare::Text;
        any = true;
    }
    return any ? Compare::Numeric : Compare::Text;
}

QVector<int> stableOrder(const QStringList& values, Qt::SortOrder order, Compare compare)
{
    const Compare mode = resolve(values, compare);
    struct Key {
        int index;
        int rank; // 0 number, 1 text, 2 empty
        double number;
        QString text;
    };
    QVector<Key> keys;
    keys.reserve(values.size());
    // The rank groups values so numbers come before non-numeric text, and text comes before
    // blanks. Under Text mode every non-blank value has rank 1.
    for (int i = 0; i < values.size(); ++i) {
        const QString& v = values.at(i);
        Key k{i, 1, 0.0, v};
        if (v.trimmed().isEmpty()) {
            k.rank = 2;
        } else if (mode == Compare::Numeric) {
            if (const auto n = NumberFormat::parse(v)) {
                k.rank = 0;
                k.number = *n;
            }
        }
        keys.append(k);
    }
    // Empty values last in both directions; the rest compare in the asked
    // direction. std::stable_sort keeps equal keys in their previous order.
    const bool descending = order == Qt::DescendingOrder;
    // For example, {"3","","10","2"} sorted ascending gives {3,0,2,1}, and sorted descending gives
    // {2,0,3,1}. The blank stays last either way because blanks are tested before the direction is
    // applied.
    std::stable_sort(keys.begin(), keys.end(), [descending](const Key& a, const Key& b) {
        if ((a.rank == 2) != (b.rank == 2))
            return b.rank == 2;
        if (a.rank == 2)
            return false;
        int c = 0;
        if (a.rank != b.rank)
            c = a.rank < b.rank ? -1 : 1;
        else if (a.rank == 0)
            c = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        else
            c = QString::compare(a.text, b.text, Qt::CaseSensitive);
        return descending ? c > 0 : c < 0;
    });
    QVector<int> out;
    out.reserve(keys.size());
    for (const Key& k : keys)
        out.append(k.index);
    return out;
}

// ---------------------------------------------------------------- TRealGrid

QMetaObject::Connection attachTitleSort(TRealGrid* grid, Variant variant, const QList<int>& columns)
{
    // The connection lives with a helper child of the grid: attaching again
    // deletes the old helper, and with it the old connection.
    static const QString kHelper = QStringLiteral("_gridSortHelper");
    // Only a direct child with this name is removed, so helpers of nested widgets are left alone.
    delete grid->findChild<QObject*>(kHelper, Qt::FindDirectChildrenOnly);
    auto* helper = new QObject(grid);
    helper->setObjectName(kHelper);
    return QObject::connect(grid, &TRealGrid::titleClicked, helper, [grid, variant, columns](int col) {
        // An empty list makes every column sortable.
        if (!columns.isEmpty() && !columns.contains(col))
            return;
        const Mark current = grid->SortMark(col);
        // The clicked column's mark was read first, so clearing the other columns' marks cannot
        // change this click's direction.
        if (variant == Variant::AscendingFirst) {
            for (int other = 0; other < grid->ColumnCount(); ++other)
                if (other != col)
                    grid->setSortMark(other, Mark::None);
        }
        grid->Sort(col, nextOrder(variant, current), true);
    });
}

// ---------------------------------------------------------------- any table view

namespace {

// Owned by the view and found again by its object name. It keeps one Mark per clicked column.
class ViewTitleSort : public QObject {
public:
    ViewTitleSort(QTableView* view, Variant variant, CompareForColumn compareFor)
        : QObject(view), m_view(view), m_variant(variant), m_compareFor(std::move(compareFor))
    {
        setObjectName(QStringLiteral("_gridSortHelper"));
        QHeaderView* header = view->horizontalHeader();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(false);
        connect(header, &QHeaderView::sectionClicked, this, &ViewTitleSort::onClick);
        watchModel();
    }

    Mark mark(int column) const { return m_marks.value(column, Mark::None); }

private:
    // The view's model may be replaced after attaching, so each click re-checks it. A different
    // model starts with no marks.
    void watchModel()
    {
        if (m_model == m_view->model())
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = m_view->model();
        m_marks.clear();
        if (m_model)
            connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
                m_marks.clear();
                m_view->horizontalHeader()->setSortIndicatorShown(false);
            });
    }

    void onClick(int column)
    {
        watchModel();
        QAbstractItemModel* model = m_view->model();
        if (!model)
            return;
        if (m_view->indexWidget(m_view->currentIndex()))
            m_view->setFocus(); // the editor loses the focus: its delegate commits and closes it
        const Mark current = mark(column);
        if (m_variant == Variant::AscendingFirst)
            m_marks.clear();
        const Qt::SortOrder order = nextOrder(m_variant, current);

        // The values are collected in displayed order, so equal values keep the arrangement they
        // had before this click.
        QHeaderView* rows = m_view->verticalHeader();
        const int n = model->rowCount();
        QVector<int> visualOrder(n); // logical rows as displayed
        QStringList values;
        values.reserve(n);
        for (int v = 0; v < n; ++v) {
            visualOrder[v] = rows->logicalIndex(v);
            values.append(model->index(visualOrder.at(v), column).data(Qt::DisplayRole).toString());
        }
        const Compare compare = m_compareFor ? m_compareFor(column) : Compare::Auto;
        const QVector<int> perm = stableOrder(values, order, compare);
        // Each pass places the right row at position k. moveSection only shifts sections at k and
        // beyond, so positions already filled stay put.
        for (int k = 0; k < n; ++k) {
            const int logical = visualOrder.at(perm.at(k));
            const int from = rows->visualIndex(logical);
            if (from != k)
                rows->moveSection(from, k);
        }
        m_marks[column] = markOf(order);
        QHeaderView* header = m_view->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, order);
        // Rows have moved visually, so the current row is brought back into view.
        if (m_view->currentIndex().isValid())
            m_view->scrollTo(m_view->currentIndex());
    }

    QTableView* m_view;
    QPointer<QAbstractItemModel> m_model;
    Variant m_variant;
    CompareForColumn m_compareFor;
    QHash<int, Mark> m_marks;
};

// Matches by name only, which is why both attach functions use the same name.
ViewTitleSort* helperOf(QTableView* view)
{
    for (QObject* child : view->children())
        if (child->objectName() == QLatin1String("_gridSortHelper"))
            return static_cast<ViewTitleSort*>(child);
    return nullptr;
}

} // namespace

QObject* attachTitleSort(QTableView* view, Variant variant, CompareForColumn compareFor)
{
    delete helperOf(view);
    return new ViewTitleSort(view, variant, std::move(compareFor));
}

Mark viewSortMark(QTableView* view, int column)
{
    const ViewTitleSort* helper = helperOf(view);
    return helper ? helper->mark(column) : Mark::None;
}

} // namespace GridSort
