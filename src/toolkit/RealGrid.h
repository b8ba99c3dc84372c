#pragma once

#include "toolkit/GridSort.h"

#include <QColor>
#include <QFrame>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;
class QScrollBar;
class QTableView;
class TRealGrid;

namespace realgrid_detail {
class Model;
class View;
class Header;
class Delegate;
class Footer;
} // namespace realgrid_detail

// Colours of a cell as painted. An invalid colour leaves the one underneath
// (cell over row over column over the grid's palette).
struct TCellStyle {
    QColor background;
    QColor font;
    bool bold = false;
};

// A handle on one column of a TRealGrid: cheap to copy, valid while the
// column exists. Setters return the handle so that a column is configured in
// one statement:
//   rgd->AddColumn("구매수량", "QTY", 70).setDisplayFormat("#,##0.0").setReadOnly(true);
class TRealColumn {
public:
    enum Kind {
        Text,   // shown as stored, left-aligned
        Number, // display format applied, right-aligned, sorts numerically
        Check   // a check box holding "1" (ticked) or "0", centred
    };

    int Index() const { return m_index; }

    QString Title() const;
    TRealColumn& setTitle(const QString& title);
    QString FieldName() const;
    TRealColumn& setFieldName(const QString& name);
    Kind ColumnKind() const;
    TRealColumn& setKind(Kind kind);
    bool Visible() const;
    TRealColumn& setVisible(bool visible);
    int Width() const;
    TRealColumn& setWidth(int width);
    // Default: by kind (left, right, centre).
    Qt::Alignment Alignment() const;
    TRealColumn& setAlignment(Qt::Alignment alignment);
    // "#,##0", "#,##0.0000", ... (NumberFormat). Setting one on a Text
    // column makes it a Number column.
    QString DisplayFormat() const;
    TRealColumn& setDisplayFormat(const QString& format);
    // Read-only columns are never edited in place, also with Editing on.
    bool ReadOnly() const;
    TRealColumn& setReadOnly(bool readOnly);
    QColor Color() const;
    TRealColumn& setColor(const QColor& background);
    QColor FontColor() const;
    TRealColumn& setFontColor(const QColor& font);
    // In-cell editing picks one of these texts instead of typing.
    QStringList PickList() const;
    TRealColumn& setPickList(const QStringList& items);
    // Longest text typed in place (0: no limit).
    int MaxLength() const;
    TRealColumn& setMaxLength(int length);
    GridSort::Mark SortMark() const;
    TRealColumn& setSortMark(GridSort::Mark mark);

private:
    friend class TRealGrid;
    TRealColumn(TRealGrid* grid, int index) : m_grid(grid), m_index(index) {}
    TRealGrid* m_grid;
    int m_index;
};

// The unbound grid (`rgd`): rows of text cells under typed columns.
//
//   auto* rgdOA010DT = new TRealGrid(panel);
//   rgdOA010DT->setObjectName("rgdOA010DT");
//   rgdOA010DT->AddColumn("순번", "PURC_SEQ", 40).setVisible(false);
//   rgdOA010DT->AddCheckColumn("선택", "CHK");
//   rgdOA010DT->AddColumn("품 목 명", "ITEM_NAME", 160);
//   rgdOA010DT->AddColumn("구매수량", "QTY", 70).setDisplayFormat("#,##0.0");
//   rgdOA010DT->AddColumn("금    액", "AMT", 90).setDisplayFormat("#,##0");
//   rgdOA010DT->AddTitleGroup("구    매", 3, 4);    // a band over two titles
//   rgdOA010DT->setFooterCount(2);                  // "12"
//   rgdOA010DT->setFooterSum(4);                    // "1,234,500", kept up to date
//
//   int r = rgdOA010DT->AddRow();
//   rgdOA010DT->setCells("ITEM_NAME", r, "쌀");
//   rgdOA010DT->setNumber("QTY", r, 2.5);
//   double qty = rgdOA010DT->Number(3, r);
//   connect(rgdOA010DT, &TRealGrid::rowChanged, this, &TfrmOAI010::rgdOA010DTRowChange);
//
// Cells hold text: Cells() returns what was stored ("1234.5"), DisplayText()
// what is shown ("1,234.5"). Number columns store numbers without commas.
// A column index or row outside the grid, or an unknown field name, throws
// std::out_of_range. Field names match without regard to case.
//
// Current row: Row() is -1 on an empty grid; the first row becomes current
// when rows arrive. rowChanged(new, old) fires whenever the current row
// number changes, by the user or by code.
//
// Fixed columns (setFixedCols) stay in place while the others scroll. They
// are reached with the mouse; the keyboard moves through all columns.
class TRealGrid : public QFrame {
    Q_OBJECT

public:
    explicit TRealGrid(QWidget* parent = nullptr);
    ~TRealGrid() override;

    // ---- columns
    TRealColumn AddColumn(const QString& title, const QString& fieldName = {}, int width = 80);
    TRealColumn AddCheckColumn(const QString& title, const QString& fieldName = {}, int width = 40);
    TRealColumn Column(int col);
    TRealColumn Column(const QString& fieldName);
    int ColumnCount() const;
    // -1 when no column has that field name.
    int ColumnIndex(const QString& fieldName) const;
    // Removes every column, row, title group and footer.
    void ClearColumns();

    // A band drawn above the titles of columns first..last.
    void AddTitleGroup(const QString& text, int firstCol, int lastCol);
    void ClearTitleGroups();
    int TitleGroupCount() const;
    // The text of the band over a column, "" when none.
    QString TitleGroupOf(int col) const;

    void setFixedCols(int count);
    int FixedCols() const { return m_fixedCols; }

    // ---- rows
    int RowCount() const;
    void setRowCount(int count);
    int AddRow();
    int AddRow(const QStringList& values);
    void InsertRow(int at); // 0..RowCount()
    void DeleteRow(int at);
    void Clear();            // all rows; columns stay
    // Bulk loading: views repaint once at EndUpdate. Nests.
    void BeginUpdate();
    void EndUpdate();

    // ---- cells
    QString Cells(int col, int row) const;
    QString Cells(const QString& fieldName, int row) const;
    void setCells(int col, int row, const QString& text);
    void setCells(const QString& fieldName, int row, const QString& text);
    // 0 for an empty or non-numeric cell.
    double Number(int col, int row) const;
    double Number(const QString& fieldName, int row) const;
    void setNumber(int col, int row, double value);
    void setNumber(const QString& fieldName, int row, double value);
    bool Checked(int col, int row) const; // "1"
    void setChecked(int col, int row, bool checked);
    QString DisplayText(int col, int row) const;
    // A number the screen keeps per row (a load/insert/delete state, say);
    // 0 for new rows. It travels with its row when rows are sorted.
    int RowState(int row) const;
    void setRowState(int row, int state);

    // ---- current position
    int Row() const;
    void setRow(int row); // -1: none
    int Col() const;
    void setCol(int col);

    // ---- in-cell editing
    // Grid-level switch; a column edits when this is on and it is not ReadOnly.
    void setEditing(bool editing);
    bool Editing() const { return m_editing; }
    // The editor opens as soon as an editable cell becomes current.
    void setAlwaysShowEditor(bool always);
    // Enter moves to the next editable visible cell (then the next row).
    void setEnterMovesToNextCell(bool enabled);
    bool isEditorOpen() const;
    // Writes an open in-cell editor into its cell and closes it.
    void EndEdit();
    // EndEdit, then rowPosted for the current row when it was edited in place.
    void Post();

    // ---- appearance
    void setRowSelect(bool wholeRows);
    void setRowHeight(int height);
    int RowHeight() const { return m_rowHeight; }
    void setTitleHeight(int height);
    int TitleHeight() const { return m_titleHeight; }
    // The row indicator column at the left; 0 hides it (the default).
    void setIndicatorWidth(int width);

    void setRowColor(int row, const QColor& background, const QColor& font = {});
    TCellStyle RowColor(int row) const;
    void setCellColor(int col, int row, const QColor& background, const QColor& font = {});
    void ClearCellColors(int row);
    // Called while painting each cell, after the stored colours are applied:
    //   rgd->setCellStyler([rgd](int col, int row, TCellStyle& s) {
    //       if (col == 4 && rgd->Cells(4, row) == "N") s.font = Qt::red; });
    void setCellStyler(std::function<void(int col, int row, TCellStyle& style)> styler);
    // Repaints; use after the styler's inputs changed.
    void Invalidate();

    // ---- footer (a row under the grid; shown once any footer is set)
    void setFooterVisible(bool visible);
    bool FooterVisible() const { return m_footerVisible; }
    // The text of the footer row's title, in the indicator (or the first
    // visible column when it has no footer of its own).
    void setFooterTitle(const QString& title);
    void setFooterText(int col, const QString& text);
    // A fixed number; format: "" gives the column's format, else "#,##0".
    void setFooterNumber(int col, double value, const QString& format = {});
    // The number of rows, "#,##0"; kept up to date.
    void setFooterCount(int col);
    // The sum of the column's numbers; kept up to date.
    void setFooterSum(int col, const QString& format = {});
    void ClearFooter(int col);
    void setFooterFontColor(const QColor& color);
    QString FooterText(int col) const;
    double FooterValue(int col) const;

    // ---- sorting (title clicks: GridSort::attachTitleSort)
    // Ends editing and reorders all rows, stably, by the column's values
    // (numbers for Number and Check columns, Auto for Text columns). The
    // current row stays on its record.
    void Sort(int col, Qt::SortOrder order, bool setMark = true);
    GridSort::Mark SortMark(int col) const;
    void setSortMark(int col, GridSort::Mark mark);
    void ClearSortMarks();

    // ---- inner widgets (tests, event filters of the framework)
    // The scrolling view: it holds the keyboard focus; the grid is its focus proxy.
    QTableView* view() const;
    // The view of the fixed columns, or nullptr without fixed columns.
    QTableView* fixedView() const;
    QScrollBar* horizontalScrollBar() const { return m_hbar; }
    QWidget* footerWidget() const;
    // The grid that a widget (an inner view, an in-cell editor) belongs to.
    static TRealGrid* fromWidget(QWidget* widget);

signals:
    void rowChanged(int newRow, int oldRow);
    void cellClicked(int col, int row);
    void cellDoubleClicked(int col, int row);
    // A cell changed by in-cell editing or a check-box click (not by code).
    void cellEdited(int col, int row, const QString& oldText, const QString& newText);
    // The user left a row (or Post was called) after editing it in place;
    // emitted before rowChanged.
    void rowPosted(int row);
    // A click on a column title (not on a title group band).
    void titleClicked(int col);
    void sorted(int col, Qt::SortOrder order);
    // Every key pressed in the grid, before the grid acts on it. The event
    // arrives ignored; a handler that takes the key calls event->accept()
    // and the grid leaves it alone.
    void keyPressed(QKeyEvent* event);
    // Every key released in the grid (the same convention).
    void keyReleased(QKeyEvent* event);

private:
    friend class TRealColumn;
    friend class realgrid_detail::Model;
    friend class realgrid_detail::View;
    friend class realgrid_detail::Header;
    friend class realgrid_detail::Delegate;
    friend class realgrid_detail::Footer;

    struct TitleGroup {
        QString text;
        int first;
        int last;
    };

    void checkColumn(int col) const;
    void checkRow(int row) const;
    void checkCell(int col, int row) const;
    int columnOrThrow(const QString& fieldName) const;
    void applyColumn(int col);
    void applyEditTriggers();
    void layoutParts();
    void updateFixedView();
    void syncCurrentRow();
    void selectFirstRowIfNone();
    void moveToNextEditableCell();
    bool cellEditable(int col) const;
    void footerChanged();
    void computeFooters() const;
    void headerClicked(int logical, int pressY, int headerHeight);
    int groupIndexOf(int col) const;
    void reapplyColumns();
    void repaintHeaders();

    realgrid_detail::Model* m_model = nullptr;
    realgrid_detail::View* m_view = nullptr;
    realgrid_detail::View* m_fixed = nullptr;
    realgrid_detail::Footer* m_footer = nullptr;
    QScrollBar* m_hbar = nullptr;

    QList<TitleGroup> m_groups;
    std::function<void(int, int, TCellStyle&)> m_styler;
    QString m_footerTitle;
    QColor m_footerFontColor;
    mutable bool m_footerDirty = true;
    int m_fixedCols = 0;
    int m_rowHeight = 22;
    int m_titleHeight = 24;
    int m_indicatorWidth = 0;
    QPersistentModelIndex m_editedRow; // a cell of the current row edited in place
    int m_lastRow = -1;
    int m_updateDepth = 0;
    int m_rowBeforeUpdate = -1;
    bool m_clearedInUpdate = false;
    bool m_editing = false;
    bool m_alwaysShowEditor = false;
    bool m_enterNext = false;
    bool m_footerVisible = false;
};
