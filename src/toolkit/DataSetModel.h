#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QItemSelectionModel;
class TClientDataSet;

// One column of a data-set model: the field it shows, its title, its
// alignment and how a value becomes text.
struct TDataSetColumn {
    TDataSetColumn(const QString& field = {}, const QString& title = {}, Qt::Alignment alignment = {},
                   std::function<QString(const QVariant&)> formatter = {})
        : field(field), title(title), alignment(alignment), formatter(std::move(formatter)) {}

    QString field;
    QString title;
    Qt::Alignment alignment;                             // none: numbers right, text left
    std::function<QString(const QVariant&)> formatter;   // none: the value as text
};

// A Qt table model over a TClientDataSet: one row per record, one column per
// configured field (every field, titled by its name, until columns are set).
// DisplayRole gives the formatted text, EditRole the stored value.
//
//   auto* model = new TDataSetModel(cdsOA010MS, this);
//   model->setColumns({{"PURC_DATE", "의뢰일자"},
//                      {"QTY", "구매수량", Qt::AlignRight | Qt::AlignVCenter,
//                       [](const QVariant& v) { return v.toString(); }}});
//   view->setModel(model);
//   model->bindSelection(view->selectionModel());   // current row <-> current record
//
// The model follows the data set's notifications: single rows are inserted,
// removed and repainted as they change, a reload or the end of a
// DisableControls() block resets the model once, and nothing is signalled to
// views while the data set's controls are disabled.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetModel(TClientDataSet* dataSet, QObject* parent = nullptr);

    TClientDataSet* dataSet() const { return m_ds; }

    void setColumns(const QList<TDataSetColumn>& columns);
    const QList<TDataSetColumn>& columns() const { return m_columns; }
    // -1 when no column shows the field.
    int columnOfField(const QString& field) const;
    QString fieldOfColumn(int column) const;

    // The text a cell shows (as DisplayRole).
    QString displayText(int row, int column) const;

    // The background of each row (BackgroundRole), asked for the row from 0
    // whenever a view paints it; an invalid colour leaves the view's own.
    void setRowColors(std::function<QColor(int row)> colorOf);

    // Keeps the selection's current row and the data set's current record
    // together, both ways. One selection model at a time.
    void bindSelection(QItemSelectionModel* selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void resetFromDataSet();
    void resolveFields();
    void selectCurrentRecord();
    void currentRowChanged(const QModelIndex& current);

    TClientDataSet* m_ds;
    QList<TDataSetColumn> m_columns;
    bool m_autoColumns = true;
    QList<int> m_fieldIndex;   // data set field of each column, -1 when missing
    std::function<QColor(int row)> m_rowColor;
    int m_rows = 0;            // rows as last announced to views
    QPointer<QItemSelectionModel> m_selection;
    bool m_syncing = false;
};
