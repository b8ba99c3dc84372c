#pragma once

#include "framework/screens/ZZI010.h"
#include "toolkit/RealGrid.h"

#include <QStringList>
#include <QVariantHash>

class QKeyEvent;
class QToolButton;

// The generic editable grid: one unbound grid `rgrGrid` filled by a read
// statement and saved row by row through a database procedure.
//
//   class TfrmOXI090 : public TfrmZZI080 {
//   public:
//       TfrmOXI090() : TfrmZZI080("frmOXI090")
//       {
//           rgrGrid->AddColumn("코드", "DETAIL", 60).setReadOnly(true);
//           rgrGrid->AddColumn("코드명", "DETAIL_NAME", 200);
//           rgrGrid->AddColumn("단가", "PRICE", 90).setDisplayFormat("#,##0");
//           SetFooterSum(2);
//           qryQuery.SQL = "SELECT DETAIL, DETAIL_NAME, PRICE FROM ... WHERE HEAD = :HEAD";
//           prcProc = "PR_OX090_SAVE";
//       }
//   protected:
//       void DoSearch() override { qryQuery.Params["HEAD"] = edtHEAD->text(); TfrmZZI080::DoSearch(); }
//   };
//
// Field k of the read statement fills column k of the grid; columns the
// screen did not define are added at the first search, titled by their field
// name. The first search also adds the hidden column "RowID" at the end.
//
// Every row carries a state (TRealGrid::RowState): rsLoaded for rows read,
// rsInserted for rows added by the user. Changes are kept in the hidden
// grid `rgrLog`, one row per changed grid row (found by its "RowID"), with
// the grid's columns titled "A" + field name and the state of the change
// (rsLoaded: update, rsInserted: insert, rsDeleted: delete). Save runs the
// procedure once per log row, in one transaction, with the inputs
// "A" + field name (cell text), AU_EMP_NO, AU_IP and AEDITSTATUS ("1",
// "2", "3").
//
// A new row that is left with every cell empty disappears; an inserted row
// that is deleted again before saving leaves nothing to send.
class TfrmZZI080 : public TfrmZZI010 {
    Q_OBJECT

public:
    enum RowStates { rsNew = 0, rsLoaded = 1, rsInserted = 2, rsDeleted = 3 };

    // A statement with its named parameters (":HEAD" -> Params["HEAD"]).
    struct Statement {
        QString SQL;
        QVariantHash Params;
    };

    // The Ctrl-arrow copy block; every member is -1 when there is none.
    struct CopyBlock {
        int anchorRow = -1;
        int firstCol = -1;
        int lastCol = -1;
        int targetRow = -1;
    };

    explicit TfrmZZI080(const QString& formName, QWidget* parent = nullptr);

    TRealGrid* rgrGrid;
    TRealGrid* rgrLog; // the change log, never shown
    QToolButton* sbtFirst;
    QToolButton* sbtPrior;
    QToolButton* sbtNext;
    QToolButton* sbtLast;
    QPushButton* bbtAdd;
    QPushButton* bbtDelete;

    // The read statement; set by the screen (parameters before each search).
    Statement qryQuery;
    // The procedure that saves one changed row (called by name).
    QString prcProc;

    // The read statement's field names (upper case), known after the first search.
    const QStringList& FieldNames() const { return m_fieldNames; }
    // Rows read or added so far; the last "RowID" given.
    int RowCounter() const { return m_rowCounter; }
    // Something was edited since the last search or save.
    bool Changed() const { return m_changed; }
    // The "RowID" column, -1 before the first search.
    int RowIdCol() const { return m_rowIdCol; }
    // The row's "RowID", empty for a new row not yet posted.
    QString RowID(int row) const;
    const CopyBlock& Block() const { return m_block; }

    // A footer showing the column's sum as "#,##0", kept up to date.
    void SetFooterSum(int col);

    // The grid keeps the rows it reads: no New or Delete button, and Down
    // on the last row does not start a new one.
    void SetFixedRows(bool fixed);

    // Edit-field behaviour for the screen's own fields (search conditions
    // and the like): light yellow while focused, Enter moves to the next
    // control, F1 clicks the button "sbt" or "bbt" + the field's name from
    // its fourth character (edtITEM_CODE -> sbtITEM_CODE).
    void BindEditField(QWidget* field);

public slots:
    void bbtAddClick();
    void bbtDeleteClick();

protected:
    void DoSearch() override;
    void DoSave() override;
    void DoCancel() override;

    // Runs ExecuteRow for every log row, in order. Inside the save's
    // transaction; a failure ends the save and rolls everything back.
    virtual void SaveChangeLog();
    // Whether there is anything to save: by default a logged change of a
    // row. A screen with fields of its own counts their changes too.
    virtual bool HasChanges() const;
    // Saves one change: calls prcProc with the inputs. A refusal (an O_CHK
    // other than "Y") fails with the procedure's text.
    virtual void ExecuteRow(const QVariantHash& inputs);
    // The procedure inputs of a log row.
    QVariantHash RowInputs(int logRow) const;

    // Records a grid row in the log as a post does (a new row with data
    // receives its "RowID" here).
    void LogRow(int row);
    // The log row of a "RowID", -1 when none.
    int LogRowOf(const QString& rowId) const;

    // The colours of a grid cell; the base paints the copy block with the
    // selection colours. Overrides call the base first.
    virtual void CellStyle(int col, int row, TCellStyle& style);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareColumns(const QStringList& fields);
    bool rowIsEmpty(int row) const;
    bool isNewRow(int row) const;
    void appendRow();
    void deleteRow(int row);
    void logDeletion(int row);
    void dropNewRowIfEmpty(int row);
    void navigate(int where);
    void gridKeyPressed(QKeyEvent* event);
    void gridKeyReleased(QKeyEvent* event);
    void copyBlockInto(int target);
    void clearBlock();
    bool editorKey(QWidget* editor, QEvent* event);
    bool fieldEvent(QWidget* field, QEvent* event);

    QStringList m_fieldNames;
    int m_rowCounter = 0;
    int m_rowIdCol = -1;
    bool m_changed = false;
    bool m_rowsBusy = false; // the screen itself is removing rows
    bool m_fixedRows = false;
    CopyBlock m_block;
};
