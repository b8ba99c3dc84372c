#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

class TClientDataSet;
class TDataSetModel;
class TDBGridFooter;

// What a column's footer shows.
enum class TFooterKind { None, Text, Count, Sum, Function };

// One column of a data-bound grid. Set the common parts in the constructor
// and the rest with the chainable setters:
//
//   {"PURC_NO", "의뢰번호", 110}
//   {"PURC_NUM", "번호", 40, false}                           // hidden, still in the model
//   TDBGridColumn("QTY", "구매수량", 80).format("#,##0.0").footerSum()
//   TDBGridColumn("PURC_DATE", "의뢰일자", 80).align(Qt::AlignCenter).footerCount()
struct TDBGridColumn {
    TDBGridColumn(const QString& field = {}, const QString& title = {}, int width = 80, bool visible = true)
        : field(field), title(title), width(width), visible(visible) {}
    TDBGridColumn(const char* field, const char* title, int width = 80, bool visible = true)
        : TDBGridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width, visible) {}

    QString field;
    QString title;
    int width;                                              // pixels
    bool visible;
    Qt::Alignment alignment = {};                           // none: numbers right, text left
    QString displayFormat;                                  // "#,##0", "#,##0.0000", ...
    std::function<QString(const QVariant&)> formatter;      // wins over displayFormat
    TFooterKind footerKind = TFooterKind::None;
    QString footerText;
    std::function<QString(const TClientDataSet&)> footerFunction;

    TDBGridColumn& align(Qt::Alignment a) { alignment = a; return *this; }
    TDBGridColumn& format(const QString& f) { displayFormat = f; return *this; }
    TDBGridColumn& formatWith(std::function<QString(const QVariant&)> f) { formatter = std::move(f); return *this; }
    TDBGridColumn& hide() { visible = false; return *this; }
    // Fixed footer text.
    TDBGridColumn& footer(const QString& text) { footerKind = TFooterKind::Text; footerText = text; return *this; }
    // The number of records, with thousands separators.
    TDBGridColumn& footerCount() { footerKind = TFooterKind::Count; return *this; }
    // The sum of the column's field over all records, in the column's format.
    TDBGridColumn& footerSum() { footerKind = TFooterKind::Sum; return *this; }
    // Any text computed from the data set, recomputed whenever its data change.
    TDBGridColumn& footerWith(std::function<QString(const TClientDataSet&)> f)
    {
        footerKind = TFooterKind::Function;
        footerFunction = std::move(f);
        return *this;
    }
};

// The data-bound grid (`rdg`): a read-only list of a data set's records.
// The selected row is the data set's current record, both ways.
//
//   rdgOA010MS = new TRealDBGrid(panDisplay);
//   rdgOA010MS->setObjectName("rdgOA010MS");
//   rdgOA010MS->setDataSet(cdsOA010MS);
//   rdgOA010MS->setColumns({
//       TDBGridColumn("PURC_DATE", "의뢰일자", 80).footerCount(),
//       {"PURC_NUM", "번호", 40, false},
//       {"PURC_NO", "의뢰번호", 110},
//       TDBGridColumn("QTY", "수량", 70).format("#,##0.0").footerSum(),
//   });
//   connect(rdgOA010MS, &TRealDBGrid::dblClick, this, [this] { bbtEditClick(); });
//   connect(rdgOA010MS, &TRealDBGrid::keyDown, this, [this](QKeyEvent* e) {
//       if (e->key() == Qt::Key_Return) { bbtEditClick(); e->accept(); }
//   });
//
// Hidden columns stay in the model, so column numbers always follow the
// definition list. Widths the user drags survive reloads. Footers are shown
// in a strip under the rows as soon as any column has one.
class TRealDBGrid : public QTableView {
    Q_OBJECT

public:
    explicit TRealDBGrid(QWidget* parent = nullptr);
    ~TRealDBGrid() override;

    void setDataSet(TClientDataSet* dataSet);
    TClientDataSet* dataSet() const { return m_ds; }
    TDataSetModel* dataModel() const { return m_model; }

    void setColumns(const QList<TDBGridColumn>& columns);
    const QList<TDBGridColumn>& columns() const { return m_columns; }
    int columnOfField(const QString& field) const;   // -1 when none
    void setColumnVisible(int column, bool visible);

    // The text a cell shows (row from 0).
    QString cellText(int row, int column) const;

    // The background of each row, asked for the row (from 0) while painting;
    // an invalid colour leaves the grid's own. viewport()->update() after
    // what it depends on changed outside the data set.
    //   rdgOX060MS->setRowColors([this](int row) {
    //       const bool disused = cdsOX060MS->ValueAt(row, "BUSI_GUBUN").toString() == "99";
    //       return disused ? palette().color(QPalette::Button) : QColor();
    //   });
    void setRowColors(std::function<QColor(int row)> colorOf);

    // A fixed footer text for a defined column, set after the definitions.
    void setFooter(int column, const QString& text);
    QString footerText(int column) const;
    void setFooterVisible(bool visible);
    bool footerVisible() const { return m_footerVisible; }
    // Recomputes count, sum and function footers (done on every data change).
    void updateFooters();

    // A value as a cell shows it with a display format such as "#,##0.0"
    // (through NumberFormat; text that is no number stays as it is). NULL
    // gives "", an empty format the plain value.
    static QString formatValue(const QVariant& value, const QString& displayFormat);

    // Title clicks sort the data set itself (stably), so that navigation
    // follows what the grid shows. List grids start descending; the
    // editable grid variant starts ascending. No column is marked until the
    // first click.
    void enableTitleSort(bool descendingFirst = true);
    // The column sorted last and its direction (-1 when none).
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

signals:
    // A record was double-clicked (it is already the current record).
    void dblClick();
    // Every key press reaches this first; accept() the event to keep the
    // grid's own handling from running.
    void keyDown(QKeyEvent* event);
    // A column title was clicked (sorting is left to the connected slot).
    void titleClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

private slots:
    void clearSortMark();

private:
    void sortByTitle(int column);

    bool m_descendingFirst = true;
    bool m_titleSort = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    void applyColumns();
    void applyLayout();
    int footerHeight() const;

    friend class TDBGridFooter;
    TClientDataSet* m_ds = nullptr;
    TDataSetModel* m_model = nullptr;
    QList<TDBGridColumn> m_columns;
    std::function<QColor(int row)> m_rowColors;
    QStringList m_footers;          // current footer text per column
    TDBGridFooter* m_footer;
    bool m_footerVisible = false;
    bool m_applying = false;
};
