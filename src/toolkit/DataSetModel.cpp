/*
 * Presents a data set's records as a flat read-only table and keeps a view's current row and the
 * data set's current record in step. Columns are every field of the data set until setColumns
 * gives a list; each is resolved to a field index cached in m_fieldIndex, and cell values are read
 * from the data set on each data() call. Data set signals become model resets, single-row inserts,
 * removals and updates, and scrolls move the selection; m_syncing keeps selection changes and
 * record moves from feeding each other.
 */
#include "toolkit/DataSetModel.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"

#include <QBrush>
#include <QItemSelectionModel>

namespace {

QString plainText(const QVariant& v)
{
    // Invalid and NULL values show as empty text.
    if (!v.isValid() || v.isNull())
        return QString();
    // Doubles and floats go through NumberFormat::plainText; every other type uses QVariant's own
    // text.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return NumberFormat::plainText(v.toDouble());
    return v.toString();
}

} // namespace

TDataSetModel::TDataSetModel(TClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_ds(dataSet)
{
    Q_ASSERT(m_ds);
    connect(m_ds, &TClientDataSet::dataChanged, this, &TDataSetModel::resetFromDataSet);
    // Only rows already in the model are updated, across all of their columns.
    connect(m_ds, &TClientDataSet::rowChanged, this, [this](int row) {
        if (row < m_rows && !m_columns.isEmpty())
            emit QAbstractTableModel::dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(m_ds, &TClientDataSet::rowInserted, this, [this](int row) {
        // A view may move its current index while rows are inserted; m_syncing keeps that from
        // moving the record.
        m_syncing = true;
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
        m_syncing = false;
    });
    connect(m_ds, &TClientDataSet::rowRemoved, this, [this](int row) {
        m_syncing = true;
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
        m_syncing = false;
        // After a removal the view's current row may no longer be the current record, so the
        // selection is set again.
        selectCurrentRecord();
    });
    connect(m_ds, &TClientDataSet::afterScroll, this, &TDataSetModel::selectCurrentRecord);
    // m_rows is the model's own count, changed only together with the begin and end notifications,
    // so rowCount matches what the view was told.
    m_rows = m_ds->RecordCount();
    resolveFields();
}

void TDataSetModel::setColumns(const QList<TDataSetColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // Once a list is given, later resets keep it and only re-resolve its field indexes.
    m_autoColumns = false;
    resolveFields();
    endResetModel();
    selectCurrentRecord();
}

void TDataSetModel::resolveFields()
{
    if (m_autoColumns) {
        m_columns.clear();
        for (const QString& f : m_ds->FieldNames())
            m_columns.append(TDataSetColumn{f, f, {}, {}});
    }
    m_fieldIndex.clear();
    // Indexes are cached in column order and resolved again on every reset, since the data set's
    // fields may change with new data.
    for (const TDataSetColumn& c : std::as_const(m_columns))
        m_fieldIndex << m_ds->FieldIndex(c.field);
}

void TDataSetModel::resetFromDataSet()
{
    m_syncing = true;
    beginResetModel();
    resolveFields();
    m_rows = m_ds->RecordCount();
    endResetModel();
    m_syncing = false;
    selectCurrentRecord();
}

int TDataSetModel::columnOfField(const QString& field) const
{
    // Trimmed and case-insensitive, first match wins: " qty" finds a column of field "QTY".
    const QString upper = field.trimmed().toUpper();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.trimmed().toUpper() == upper)
            return i;
    return -1;
}

QString TDataSetModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).field : QString();
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString TDataSetModel::displayText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    const QVariant v = m_ds->ValueAt(row, m_fieldIndex.at(column));
    const auto& formatter = m_columns.at(column).formatter;
    // A column's formatter takes precedence over the plain text.
    return formatter ? formatter(v) : plainText(v);
}

void TDataSetModel::setRowColors(std::function<QColor(int row)> colorOf)
{
    m_rowColor = std::move(colorOf);
    // Only the background role is signalled, over the whole table.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit QAbstractTableModel::dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1),
                                              {Qt::BackgroundRole});
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return m_ds->ValueAt(index.row(), m_fieldIndex.at(index.column()));
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = m_columns.at(index.column()).alignment;
        // An explicit alignment wins; otherwise numbers are right-aligned and other values
        // left-aligned, both vertically centred.
        if (a != Qt::Alignment())
            return int(a);
        const QVariant v = m_ds->ValueAt(index.row(), m_fieldIndex.at(index.column()));
        return int((IsNumberValue(v) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        const QColor c = m_rowColor ? m_rowColor(index.row()) : QColor();
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    // Rows show no numbers in the vertical header.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- Current record <-> selection ---------------------------------------------------

void TDataSetModel::bindSelection(QItemSelectionModel* selection)
{
    // Only one selection model is followed at a time; the old one's connections are removed.
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { currentRowChanged(current); });
    selectCurrentRecord();
}

void TDataSetModel::selectCurrentRecord()
{
    // Nothing is synced while the data set's controls are disabled or while a sync is already
    // running.
    if (!m_selection || m_syncing || m_ds->ControlsDisabled())
        return;
    const int row = m_ds->RecNo() - 1;
    m_syncing = true;
    // With no valid record, e.g. RecNo 0 giving row -1, the selection is cleared.
    if (row < 0 || row >= m_rows || m_columns.isEmpty()) {
        m_selection->clear();
    } else {
        const QModelIndex old = m_selection->currentIndex();
        // The current column is kept so that moving between records keeps the horizontal position.
        const int column = old.isValid() ? old.column() : 0;
        // The row is reselected only when it is not already current and selected, avoiding
        // needless selection signals.
        if (old.row() != row || !m_selection->isRowSelected(row, {}))
            m_selection->setCurrentIndex(index(row, column),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

void TDataSetModel::currentRowChanged(const QModelIndex& current)
{
    if (m_syncing || m_ds->ControlsDisabled() || !current.isValid())
        return;
    // Rows are 0-based and records 1-based: row 4 sets RecNo 5; the current record and rows past
    // the record count are skipped.
    if (current.row() == m_ds->RecNo() - 1 || current.row() >= m_ds->RecordCount())
        return;
    m_ds->SetRecNo(current.row() + 1);
}
