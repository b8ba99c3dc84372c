/*
 * Shows a TClientDataSet in a QTableView through a TDataSetModel the grid creates with itself as
 * parent. TDBGridColumn definitions become the model's columns, and the grid applies their
 * visibility and widths and stores widths the user drags. TDBGridFooter paints a strip in a bottom
 * viewport margin that updateGeometries reserves. updateFooters recomputes its texts whenever the
 * model resets, inserts, removes or changes rows. With title sorting on, a header click reorders
 * the data set's own rows through GridSort and Reorder; the header's sort indicator is the mark,
 * cleared after the next reload.
 */
#include "toolkit/DBGrid.h"
#include "toolkit/GridSort.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DataSetModel.h"
#include "toolkit/NumberFormat.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

// The footer strip under the rows: one cell per visible column, lined up
// with the header's sections and scrolled with them.
class TDBGridFooter : public QWidget {
public:
    // A child of the grid, so it is deleted with it and placed in the grid's coordinates.
    explicit TDBGridFooter(TRealDBGrid* grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const QHeaderView* header = m_grid->horizontalHeader();
        // sectionViewportPosition already includes the horizontal scroll, so adding the viewport's
        // offset from the footer gives footer-local x positions.
        const int left = m_grid->viewport()->x() - x();
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        // Loops over logical columns; sectionViewportPosition follows moved sections, so footer
        // cells stay under their headers.
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QRect cell(left + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            // Cells scrolled entirely outside the strip are skipped.
            if (cell.right() < 0 || cell.left() > width())
                continue;
            p.setPen(palette().mid().color());
            p.drawLine(cell.topRight(), cell.bottomRight());
            const QString text = m_grid->m_footers.value(c);
            if (text.isEmpty())
                continue;
            // A column without a definition still gets a cell border but has no alignment or
            // footer kind.
            const TDBGridColumn* def = c < m_grid->m_columns.size() ? &m_grid->m_columns.at(c) : nullptr;
            Qt::Alignment align = def ? def->alignment : Qt::Alignment();
            // With no horizontal alignment set, Count and Sum footers sit right and all others
            // left.
            if (!(align & Qt::AlignHorizontal_Mask)) {
                const bool number = def && (def->footerKind == TFooterKind::Count || def->footerKind == TFooterKind::Sum);
                align = number ? Qt::AlignRight : Qt::AlignLeft;
            }
            p.setPen(palette().buttonText().color());
            // Keeps the text 3 pixels from the cell's left edge and 4 from its right edge.
            p.drawText(cell.adjusted(3, 0, -4, 0), int((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), text);
        }
    }

private:
    TRealDBGrid* m_grid;
};

// NULL shows empty. Numbers without a format show as plain text, and with a format through
// NumberFormat::format. Texts with a format go through NumberFormat::formatText.
QString TRealDBGrid::formatValue(const QVariant& value, const QString& displayFormat)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (IsNumberValue(value))
        return displayFormat.isEmpty() ? NumberFormat::plainText(value.toDouble())
                                       : NumberFormat::format(value.toDouble(), displayFormat);
    return displayFormat.isEmpty() ? value.toString() : NumberFormat::formatText(value.toString(), displayFormat);
}

TRealDBGrid::TRealDBGrid(QWidget* parent) : QTableView(parent), m_footer(new TDBGridFooter(this))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only, and a click selects one whole row.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->hide();
    // footerHeight reuses this row height, so the footer is always one row plus 2 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    m_footer->hide();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TRealDBGrid::titleClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit dblClick();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // m_applying keeps widths set by applyLayout from being written back. A zero size is not
        // stored, so a column keeps its last real width.
        if (!m_applying && logical < m_columns.size() && size > 0)
            m_columns[logical].width = size;
        m_footer->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

TRealDBGrid::~TRealDBGrid() = default;

void TRealDBGrid::setDataSet(TClientDataSet* dataSet)
{
    // Passing the same data set again does nothing, so the model and the stored layout are not
    // rebuilt.
    if (m_ds == dataSet)
        return;
    QAbstractItemModel* old = model();
    m_ds = dataSet;
    m_model = nullptr;
    if (dataSet) {
        m_model = new TDataSetModel(dataSet, this);
        m_model->setRowColors(m_rowColors);
        setModel(m_model);
        // setModel replaces the view's selection model, so binding has to come after it.
        m_model->bindSelection(selectionModel());
        // After a reset (reload, close, reorder, added field), hidden columns, widths and footers
        // are applied again.
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
            applyLayout();
            updateFooters();
        });
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &TRealDBGrid::updateFooters);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TRealDBGrid::updateFooters);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &TRealDBGrid::updateFooters);
        applyColumns();
    } else {
        setModel(nullptr);
    }
    // Only a model the grid created is deleted, and the deletion waits until the view has the new
    // model.
    if (old && old->parent() == this)
        old->deleteLater();
}

void TRealDBGrid::setColumns(const QList<TDBGridColumn>& columns)
{
    m_columns = columns;
    // Stale footer texts are dropped until updateFooters recomputes them.
    m_footers = QStringList();
    bool anyFooter = false;
    for (const TDBGridColumn& c : columns)
        anyFooter = anyFooter || c.footerKind != TFooterKind::None;
    // A footer kind shows the strip, but nothing here ever hides it.
    if (anyFooter)
        setFooterVisible(true);
    applyColumns();
}

void TRealDBGrid::applyColumns()
{
    // Without a data set, the definitions wait in m_columns until setDataSet calls this again.
    if (!m_model)
        return;
    // An empty list leaves the model's columns as they are.
    if (!m_columns.isEmpty()) {
        QList<TDataSetColumn> defs;
        for (const TDBGridColumn& c : std::as_const(m_columns)) {
            TDataSetColumn d{c.field, c.title, c.alignment, c.formatter};
            // An explicit formatter takes precedence over displayFormat; the format text is
            // captured by value.
            if (!d.formatter && !c.displayFormat.isEmpty()) {
                const QString f = c.displayFormat;
                d.formatter = [f](const QVariant& v) { return formatValue(v, f); };
            }
            defs << d;
        }
        m_model->setColumns(defs);
    }
    applyLayout();
    updateFooters();
}

void TRealDBGrid::applyLayout()
{
    m_applying = true;
    // Definition i stands for view column i.
    for (int i = 0; i < m_columns.size(); ++i) {
        setColumnHidden(i, !m_columns.at(i).visible);
        if (m_columns.at(i).width > 0)
            setColumnWidth(i, m_columns.at(i).width);
    }
    m_applying = false;
}

int TRealDBGrid::columnOfField(const QString& field) const
{
    const QString upper = field.trimmed().toUpper();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.trimmed().toUpper() == upper)
            return i;
    // Falls back to the model's own lookup only when no columns are defined. With definitions, an
    // unlisted field gives -1.
    return m_model && m_columns.isEmpty() ? m_model->columnOfField(field) : -1;
}

void TRealDBGrid::setColumnVisible(int column, bool visible)
{
    // Storing the flag lets the next applyLayout keep it. Columns beyond the definitions are only
    // hidden in the view.
    if (column >= 0 && column < m_columns.size())
        m_columns[column].visible = visible;
    setColumnHidden(column, !visible);
    m_footer->update();
}

void TRealDBGrid::setRowColors(std::function<QColor(int row)> colorOf)
{
    m_rowColors = std::move(colorOf);
    if (m_model)
        m_model->setRowColors(m_rowColors);
}

QString TRealDBGrid::cellText(int row, int column) const
{
    return m_model ? m_model->displayText(row, column) : QString();
}

// --- Footers ------------------------------------------------------------------------

void TRealDBGrid::setFooter(int column, const QString& text)
{
    // Columns without a definition cannot have a footer and are ignored.
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].footer(text);
    setFooterVisible(true);
    updateFooters();
}

QString TRealDBGrid::footerText(int column) const
{
    return m_footers.value(column);
}

void TRealDBGrid::setFooterVisible(bool visible)
{
    if (m_footerVisible == visible)
        return;
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    // Reruns the layout so the viewport's bottom margin grows or shrinks by the footer height.
    updateGeometries();
}

void TRealDBGrid::updateFooters()
{
    QStringList texts;
    // One text per definition, so m_footers lines up with m_columns and the footer's logical
    // columns.
    for (const TDBGridColumn& c : std::as_const(m_columns)) {
        QString text;
        switch (c.footerKind) {
        case TFooterKind::None:
            break;
        case TFooterKind::Text:
            text = c.footerText;
            break;
        case TFooterKind::Count:
            // RecordCount includes a pending insert.
            text = NumberFormat::format(m_ds ? m_ds->RecordCount() : 0, QStringLiteral("#,##0"));
            break;
        case TFooterKind::Sum: {
            double sum = 0;
            const int field = m_ds ? m_ds->FieldIndex(c.field) : -1;
            // A field the data set lacks sums to 0; NULL and unconvertible values add 0. For
            // example, 1.5 and 2 give 3.5, which is then formatted like a cell of the column.
            for (int r = 0; field >= 0 && r < m_ds->RecordCount(); ++r)
                sum += m_ds->ValueAt(r, field).toDouble();
            const QVariant total(sum);
            text = c.formatter ? c.formatter(total) : formatValue(total, c.displayFormat);
            break;
        }
        case TFooterKind::Function:
            // Runs from data-set notifications: a failure (such as a field the
            // data set has not got yet before its first load) leaves it empty.
            try {
                // Nothing runs before the data set is active, that is before its first load.
                if (m_ds && m_ds->Active() && c.footerFunction)
                    text = c.footerFunction(*m_ds);
            } catch (const std::exception& e) {
                qWarning("%s: footer of column %s: %s", qPrintable(objectName()), qPrintable(c.title), e.what());
            }
            break;
        }
        texts << text;
    }
    m_footers = texts;
    m_footer->update();
}

int TRealDBGrid::footerHeight() const
{
    return m_footerVisible ? verticalHeader()->defaultSectionSize() + 2 : 0;
}

void TRealDBGrid::updateGeometries()
{
    // The base layout runs first. The footer is then placed under the viewport's new geometry,
    // after the margin has been applied.
    QTableView::updateGeometries();
    const QMargins m = viewportMargins();
    const int h = footerHeight();
    // The margin is set only when it differs, since setting it changes the layout again.
    if (m.bottom() != h)
        setViewportMargins(m.left(), m.top(), m.right(), h);
    if (m_footerVisible) {
        const QRect vp = viewport()->geometry();
        // Spans the grid between its frame edges, directly below the viewport.
        m_footer->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), h);
        m_footer->raise();
    }
}

// --- Events -------------------------------------------------------------------------

void TRealDBGrid::keyPressEvent(QKeyEvent* event)
{
    // The event is ignored before the signal goes out. A keyDown handler takes the key by
    // accepting it; otherwise the table's own key handling runs.
    event->ignore();
    emit keyDown(event);
    if (event->isAccepted())
        return;
    QTableView::keyPressEvent(event);
}

void TRealDBGrid::enableTitleSort(bool descendingFirst)
{
    m_descendingFirst = descendingFirst;
    // A repeated call changes only the starting direction; the click connection is made once.
    if (m_titleSort)
        return;
    m_titleSort = true;
    // The header's own default would show an arrow on the first column.
    clearSortMark();
    horizontalHeader()->setSortIndicatorShown(true);
    connect(this, &TRealDBGrid::titleClicked, this, &TRealDBGrid::sortByTitle);
}

void TRealDBGrid::clearSortMark()
{
    m_sortColumn = -1;
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void TRealDBGrid::sortByTitle(int column)
{
    // Columns without a field, or whose field the data set lacks, do not sort.
    if (!m_ds || column < 0 || column >= m_columns.size() || m_columns.at(column).field.isEmpty())
        return;
    const QString field = m_columns.at(column).field;
    if (!m_ds->HasField(field))
        return;
    QStringList values;
    values.reserve(m_ds->RecordCount());
    for (int r = 0; r < m_ds->RecordCount(); ++r) {
        const QVariant v = m_ds->ValueAt(r, field);
        // Values are compared as text, with NULL as empty; the ordering rules belong to GridSort.
        values << (v.isNull() ? QString() : v.toString());
    }
    const GridSort::Variant variant =
        m_descendingFirst ? GridSort::Variant::DescendingFirst : GridSort::Variant::AscendingFirst;
    // Only a click on the column already sorted continues from its mark; another column starts
    // from no mark.
    const GridSort::Mark current = column == m_sortColumn ? GridSort::markOf(m_sortOrder) : GridSort::Mark::None;
    const Qt::SortOrder order = GridSort::nextOrder(variant, current);
    const QVector<int> permutation = GridSort::stableOrder(values, order);
    // The data set's own rows move, so ValueAt, RecNo and every other view of the data set follow
    // the new order. Reorder also posts a pending edit.
    m_ds->Reorder(permutation);
    // A reload shows the rows in the order they came; the mark goes.
    connect(m_ds, &TClientDataSet::afterReload, this, &TRealDBGrid::clearSortMark, Qt::UniqueConnection);
    m_sortColumn = column;
    m_sortOrder = order;
    horizontalHeader()->setSortIndicator(column, order);
}
