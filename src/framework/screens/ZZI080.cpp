/*
 * Implements an editable grid screen backed by qryQuery and the procedure prcProc. A search builds
 * the grid's columns from the result fields once, adds a hidden RowID column, and loads every row
 * as rsLoaded. Each row that is posted or block-copied is mirrored into the hidden rgrLog grid,
 * keyed by RowID. A deleted loaded row is logged as rsDeleted, while a deleted new row just loses
 * its log entry. Save calls prcProc once per log row inside a transaction and clears the log only
 * when every call succeeds. Ctrl+Right and Ctrl+Down mark a block of cells and copy it from one
 * row into another.
 */
#include "framework/screens/ZZI080.h"

#include "common/Fonts.h"
#include "common/Messages.h"
#include "common/Session.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "toolkit/GridSort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Background for read-only grid columns.
const QColor kReadOnlyColour(236, 236, 236);
// Background of a bound edit field while it has the focus.
const QColor kFieldEnterColour(255, 255, 204);
// Dynamic property that marks fields bound by BindEditField; eventFilter looks for it.
const char* const kEditField = "_zzi080EditField";

// The hourglass while a search or a save runs.
class WaitCursor {
public:
    // The override cursor is restored on scope exit, including when a search or save throws or
    // aborts.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The AEDITSTATUS of a state; a row never marked counts as inserted.
QString stateDigit(int state)
{
    // For example, a log row in state rsNew or rsInserted is sent with AEDITSTATUS "2".
    switch (state) {
    case TfrmZZI080::rsLoaded: return QStringLiteral("1");
    case TfrmZZI080::rsDeleted: return QStringLiteral("3");
    default: return QStringLiteral("2");
    }
}

} // namespace

TfrmZZI080::TfrmZZI080(const QString& formName, QWidget* parent)
    : TfrmZZI010(formName, parent)
{
    panSearch->setFixedHeight(49);
    bbtSearch->setText(QStringLiteral("Search(F3)"));
    bbtSave->setText(QStringLiteral("Save(F2)"));
    bbtCancel->setText(QStringLiteral("Cancel(F8)"));
    bbtClose->setText(QStringLiteral("Close(F12)"));

    // The grid fills the working area; the log lies hidden beside it.
    auto* box = new QVBoxLayout(panMain);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    rgrGrid = new TRealGrid(panMain);
    rgrGrid->setObjectName(QStringLiteral("rgrGrid"));
    rgrGrid->setFont(FormFont());
    rgrGrid->setEditing(true);
    rgrGrid->setAlwaysShowEditor(true);
    rgrGrid->setEnterMovesToNextCell(true);
    rgrGrid->setRowHeight(25);
    rgrGrid->setTitleHeight(30);
    rgrGrid->setIndicatorWidth(30);
    rgrGrid->setFooterFontColor(QColor(0, 0, 255));
    box->addWidget(rgrGrid);
    rgrLog = new TRealGrid(panMain);
    // The log grid is never added to the layout and stays hidden; it only holds pending changes.
    rgrLog->setObjectName(QStringLiteral("rgrLog"));
    rgrLog->hide();

    GridSort::attachTitleSort(rgrGrid, GridSort::Variant::AscendingFirst);
    rgrGrid->setCellStyler([this](int col, int row, TCellStyle& style) { CellStyle(col, row, style); });
    // Logging runs inside Run, so a failure there ends like any handler failure.
    connect(rgrGrid, &TRealGrid::rowPosted, this, [this](int row) { Run([this, row] { LogRow(row); }); });
    // Once the user leaves a row, an untouched new row in the old position is removed.
    connect(rgrGrid, &TRealGrid::rowChanged, this, [this](int, int old) {
        Run([this, old] { dropNewRowIfEmpty(old); });
    });
    connect(rgrGrid, &TRealGrid::cellEdited, this, [this] { m_changed = true; });
    connect(rgrGrid, &TRealGrid::keyPressed, this, [this](QKeyEvent* e) { gridKeyPressed(e); });
    connect(rgrGrid, &TRealGrid::keyReleased, this, [this](QKeyEvent* e) { gridKeyReleased(e); });
    // In-cell editors are children of the view's viewport; their arrow
    // keys are watched as they are created.
    rgrGrid->view()->viewport()->installEventFilter(this);

    // Navigation at the left edge; New and Delete before Save.
    const auto nav = AddNavigationButtons();
    sbtFirst = nav[0];
    sbtPrior = nav[1];
    sbtNext = nav[2];
    sbtLast = nav[3];
    connect(sbtFirst, &QToolButton::clicked, this, [this] { navigate(0); });
    connect(sbtPrior, &QToolButton::clicked, this, [this] { navigate(1); });
    connect(sbtNext, &QToolButton::clicked, this, [this] { navigate(2); });
    connect(sbtLast, &QToolButton::clicked, this, [this] { navigate(3); });

    bbtAdd = AddBarButtonBeforeSave(QStringLiteral("bbtAdd"), QStringLiteral("New(F4)"));
    bbtDelete = AddBarButtonBeforeSave(QStringLiteral("bbtDelete"), QStringLiteral("Delete(F9)"));
    connect(bbtAdd, &QPushButton::clicked, this, &TfrmZZI080::bbtAddClick);
    connect(bbtDelete, &QPushButton::clicked, this, &TfrmZZI080::bbtDeleteClick);
    AddHotkey(QStringLiteral("popHotkeyAdd"), QStringLiteral("신규"), Qt::Key_F4, [this] { bbtAddClick(); });
    AddHotkey(QStringLiteral("popHotkeyDelete"), QStringLiteral("삭제"), Qt::Key_F9, [this] { bbtDeleteClick(); });

    // Called again because the navigation, Add and Delete buttons were created after the base
    // constructor's call.
    SetSearchMode(true);
}

// ---------------------------------------------------------------- rows and the log

QString TfrmZZI080::RowID(int row) const
{
    // RowID is empty until a search has created the RowID column.
    return m_rowIdCol < 0 ? QString() : rgrGrid->Cells(m_rowIdCol, row);
}

bool TfrmZZI080::isNewRow(int row) const
{
    const int state = rgrGrid->RowState(row);
    return state == rsNew || state == rsInserted;
}

bool TfrmZZI080::rowIsEmpty(int row) const
{
    // The RowID column, blank cells and unchecked check columns ("0") are ignored, so a new row
    // with only an unticked check box counts as empty.
    for (int c = 0; c < rgrGrid->ColumnCount(); ++c) {
        if (c == m_rowIdCol)
            continue;
        const QString text = rgrGrid->Cells(c, row).trimmed();
        if (text.isEmpty())
            continue;
        if (text == QLatin1String("0") && rgrGrid->Column(c).ColumnKind() == TRealColumn::Check)
            continue;
        return false;
    }
    return true;
}

int TfrmZZI080::LogRowOf(const QString& rowId) const
{
    // An empty ID or unprepared columns never match a log row.
    if (rowId.isEmpty() || m_rowIdCol < 0)
        return -1;
    for (int r = 0; r < rgrLog->RowCount(); ++r)
        if (rgrLog->Cells(m_rowIdCol, r) == rowId)
            return r;
    return -1;
}

void TfrmZZI080::LogRow(int row)
{
    if (m_rowIdCol < 0 || row < 0 || row >= rgrGrid->RowCount())
        return;
    QString id = RowID(row);
    // A new row whose cells are all empty is never logged.
    if (isNewRow(row) && rowIsEmpty(row)) {
        // Nothing to insert: an earlier entry of the row goes, and the row
        // itself disappears once the user leaves it.
        const int old = LogRowOf(id);
        if (old >= 0)
            rgrLog->DeleteRow(old);
        return;
    }
    int logRow = LogRowOf(id);
    // The first posting of a row without an ID gives it the next counter value. The counter is
    // shared with loaded rows and is reset only by Cancel.
    if (id.isEmpty()) {
        id = QString::number(++m_rowCounter);
        rgrGrid->setCells(m_rowIdCol, row, id);
    }
    if (logRow < 0)
        logRow = rgrLog->AddRow();
    for (int c = 0; c < rgrGrid->ColumnCount(); ++c)
        rgrLog->setCells(c, logRow, rgrGrid->Cells(c, row));
    // The grid row's state goes with it; RowInputs turns it into AEDITSTATUS.
    rgrLog->setRowState(logRow, rgrGrid->RowState(row));
    m_changed = true;
}

void TfrmZZI080::logDeletion(int row)
{
    const QString id = RowID(row);
    // A row without an ID was never loaded or posted, so there is nothing to log.
    if (id.isEmpty())
        return;
    int logRow = LogRowOf(id);
    if (isNewRow(row)) {
        // Never saved: its pending insert goes, nothing is sent for it.
        if (logRow >= 0)
            rgrLog->DeleteRow(logRow);
        return;
    }
    // A loaded row: one delete, replacing an update logged before.
    if (logRow < 0)
        logRow = rgrLog->AddRow();
    for (int c = 0; c < rgrGrid->ColumnCount(); ++c)
        rgrLog->setCells(c, logRow, rgrGrid->Cells(c, row));
    rgrLog->setRowState(logRow, rsDeleted);
}

void TfrmZZI080::dropNewRowIfEmpty(int row)
{
    // m_rowsBusy blocks this while rows are being cleared or deleted in code, and the row that is
    // current again is never dropped.
    if (m_rowsBusy || row < 0 || row >= rgrGrid->RowCount() || row == rgrGrid->Row())
        return;
    if (!isNewRow(row) || !rowIsEmpty(row))
        return;
    const int logRow = LogRowOf(RowID(row));
    if (logRow >= 0)
        rgrLog->DeleteRow(logRow);
    // The flag stays set during the delete, so the rowChanged signal the delete may raise does not
    // come back here.
    QScopedValueRollback busy(m_rowsBusy, true);
    rgrGrid->DeleteRow(row);
}

void TfrmZZI080::appendRow()
{
    const int row = rgrGrid->AddRow();
    // rsInserted makes isNewRow true, so the row can be dropped while still empty and is sent with
    // AEDITSTATUS 2.
    rgrGrid->setRowState(row, rsInserted);
    rgrGrid->setRow(row);
    // The cursor goes to the first column that is visible and editable; if none exists, the column
    // is left as it is.
    for (int c = 0; c < rgrGrid->ColumnCount(); ++c) {
        const TRealColumn column = rgrGrid->Column(c);
        if (column.Visible() && !column.ReadOnly()) {
            rgrGrid->setCol(c);
            break;
        }
    }
}

void TfrmZZI080::deleteRow(int row)
{
    // The edit is ended before the row's cells are copied into the log.
    rgrGrid->EndEdit();
    logDeletion(row);
    {
        QScopedValueRollback busy(m_rowsBusy, true);
        rgrGrid->DeleteRow(row);
    }
    // Row indices shift after the delete, so any marked block is dropped.
    clearBlock();
    m_changed = true;
}

void TfrmZZI080::SetFixedRows(bool fixed)
{
    m_fixedRows = fixed;
    bbtAdd->setVisible(!fixed);
    bbtDelete->setVisible(!fixed);
}

void TfrmZZI080::SetFooterSum(int col)
{
    rgrGrid->setFooterSum(col, QStringLiteral("#,##0"));
}

// ---------------------------------------------------------------- search

void TfrmZZI080::prepareColumns(const QStringList& fields)
{
    // Columns a descendant defined beforehand keep their titles; those without a field name take
    // the field at the same position, and extra fields get new columns. With 3 predefined columns
    // and 5 fields, columns 3 and 4 are added.
    for (int k = 0; k < fields.size(); ++k) {
        if (k >= rgrGrid->ColumnCount())
            rgrGrid->AddColumn(fields.at(k), fields.at(k));
        else if (rgrGrid->Column(k).FieldName().isEmpty())
            rgrGrid->Column(k).setFieldName(fields.at(k));
    }
    // RowID goes after every other column, at width 0 and hidden. Its index therefore equals the
    // number of columns before it.
    m_rowIdCol = rgrGrid->AddColumn(QStringLiteral("RowID"), QStringLiteral("RowID"), 0)
                     .setKind(TRealColumn::Number)
                     .setVisible(false)
                     .Index();
    // The log is rebuilt with one column per grid column, titled "A" plus the field name. For
    // example, CUST_NO becomes ACUST_NO, and these titles become the procedure's input names.
    rgrLog->ClearColumns();
    for (int c = 0; c < rgrGrid->ColumnCount(); ++c) {
        const TRealColumn column = rgrGrid->Column(c);
        const QString title = c == m_rowIdCol ? QStringLiteral("RowID")
                                              : QStringLiteral("A") + (c < fields.size() ? fields.at(c)
                                                                                         : column.FieldName());
        rgrLog->AddColumn(title, title, 80).setMaxLength(column.MaxLength());
        if (column.ReadOnly())
            rgrGrid->Column(c).setColor(kReadOnlyColour);
    }
    // A non-empty m_fieldNames marks the columns as prepared, so later searches reuse them.
    m_fieldNames = fields;
}

void TfrmZZI080::DoSearch()
{
    TfrmZZI010::DoSearch();
    if (qryQuery.SQL.trimmed().isEmpty()) {
        ShowErrorMsg(QStringLiteral("qryQuery의 쿼리문이 없습니다."));
        Abort();
    }
    WaitCursor wait;
    db::Query query(db::dbsDB(), qryQuery.SQL);
    query.bindAll(qryQuery.Params);
    query.exec();
    const QStringList fields = query.fieldNames();
    // Columns are built only on the first search whose result has fields.
    if (m_fieldNames.isEmpty())
        prepareColumns(fields);

    clearBlock();
    rgrLog->Clear(); // changes to rows no longer shown are not saved
    {
        // The busy flag keeps the rowChanged signals raised by clearing and filling from dropping
        // rows.
        QScopedValueRollback busy(m_rowsBusy, true);
        rgrGrid->BeginUpdate();
        // The local destructor calls EndUpdate even if reading the result throws.
        struct EndUpdate {
            TRealGrid* grid;
            ~EndUpdate() { grid->EndUpdate(); }
        } end{rgrGrid};
        rgrGrid->Clear();
        // Only the first n values are read: with 5 fields and RowID at index 7, five values go in
        // and columns 5 and 6 stay empty.
        const int n = qMin(int(fields.size()), m_rowIdCol);
        QStringList values;
        while (query.next()) {
            values.clear();
            for (int k = 0; k < n; ++k) {
                const QVariant v = query.value(k);
                // NULL values become empty cells.
                values << (v.isNull() ? QString() : v.toString());
            }
            const int row = rgrGrid->AddRow(values);
            rgrGrid->setRowState(row, rsLoaded);
            rgrGrid->setCells(m_rowIdCol, row, QString::number(++m_rowCounter));
        }
    }
    rgrGrid->setFocus();
    if (rgrGrid->RowCount() == 0)
        SetStatusMsg(QStringLiteral("조회할 내용이 없습니다."));
    // A fresh load has nothing to save.
    m_changed = false;
}

// ---------------------------------------------------------------- save

QVariantHash TfrmZZI080::RowInputs(int logRow) const
{
    QVariantHash inputs;
    for (int c = 0; c < rgrLog->ColumnCount(); ++c) {
        const QString title = rgrLog->Column(c).Title();
        // Log titles longer than one character become input names; the RowID column is left out.
        if (c != m_rowIdCol && title.size() > 1)
            inputs.insert(title, rgrLog->Cells(c, logRow));
    }
    // The audit values and AEDITSTATUS are inserted last and replace any column of the same name.
    inputs.insert(QStringLiteral("AU_EMP_NO"), gEmpNo);
    inputs.insert(QStringLiteral("AU_IP"), gLocalIP);
    inputs.insert(QStringLiteral("AEDITSTATUS"), stateDigit(rgrLog->RowState(logRow)));
    return inputs;
}

void TfrmZZI080::ExecuteRow(const QVariantHash& inputs)
{
    // Only an output named O_CHK is checked; a procedure with any other output name is never
    // treated as failed here.
    const db::procedures::Outputs out = db::procedures::call(db::dbsDB(), prcProc, inputs);
    const QString output = db::procedures::outputName(prcProc);
    if (output == QLatin1String("O_CHK") && !db::procedures::succeeded(out.value(output)))
        throw EUserExcept(out.value(output).trimmed());
}

void TfrmZZI080::SaveChangeLog()
{
    // One call per log row, in log order; the first exception stops the rest.
    for (int r = 0; r < rgrLog->RowCount(); ++r)
        ExecuteRow(RowInputs(r));
}

bool TfrmZZI080::HasChanges() const
{
    // Both conditions must hold: an edit flag and at least one log row.
    return m_changed && rgrLog->RowCount() > 0;
}

void TfrmZZI080::DoSave()
{
    TfrmZZI010::DoSave();
    // Posting first logs the row being edited, so its change is counted.
    rgrGrid->Post();
    if (!HasChanges()) {
        ShowErrorMsg(QStringLiteral("변경된 데이타가 존재하지 않습니다."));
        Abort();
    }
    if (!AskYesNo(QStringLiteral("저장 하시겠습니까?")))
        Abort();

    // The exception is held until the block ends, so the transaction guard has rolled back and the
    // wait cursor is gone before any message appears.
    std::exception_ptr failure;
    {
        WaitCursor wait;
        // Joins a transaction that is already running; rolls back on leaving
        // this block unless committed.
        db::TransactionGuard tx(db::dbsDB());
        try {
            SaveChangeLog();
            tx.commit();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The log stays as it was, so that saving again after a correction
        // sends every change, the failed one included.
        try {
            // Rethrowing sorts the failure: a silent abort passes through unchanged, and every
            // other failure falls through to the error box.
            std::rethrow_exception(failure);
        } catch (const EAbort&) {
            throw;
        } catch (...) {
        }
        ShowErrorMsg(QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + FailureText(failure));
        Abort();
    }

    // After a commit, every row with an ID becomes rsLoaded; deleted rows have already left the
    // grid.
    for (int r = 0; r < rgrGrid->RowCount(); ++r)
        if (!RowID(r).isEmpty())
            rgrGrid->setRowState(r, rsLoaded);
    rgrLog->Clear();
    SetStatusMsg(QStringLiteral("자료를 저장했습니다."));
    m_changed = false;
}

// ---------------------------------------------------------------- other buttons

void TfrmZZI080::DoCancel()
{
    TfrmZZI010::DoCancel();
    rgrGrid->ClearSortMarks();
    clearBlock();
    {
        QScopedValueRollback busy(m_rowsBusy, true);
        rgrGrid->Clear();
    }
    rgrLog->Clear();
    // RowIDs start again from 1 after a cancel.
    m_rowCounter = 0;
    m_changed = false;
}

void TfrmZZI080::bbtAddClick()
{
    Run([this] {
        BeginButton(bbtAdd);
        if (m_rowIdCol < 0)
            Abort(); // no search has given the grid its columns yet
        rgrGrid->setFocus();
        appendRow();
    });
}

void TfrmZZI080::bbtDeleteClick()
{
    Run([this] {
        BeginButton(bbtDelete);
        // Without a current row, the handler ends quietly with no question asked.
        if (rgrGrid->RowCount() == 0 || rgrGrid->Row() < 0)
            return;
        if (!AskYesNo(QStringLiteral("현재 자료를 삭제하시겠습니까?")))
            return;
        deleteRow(rgrGrid->Row());
    });
}

// 0 is first, 1 prior, 2 next, anything else last; positions are clamped, so Prior on row 0 stays
// on row 0.
void TfrmZZI080::navigate(int where)
{
    SetStatusMsg(QString());
    const int n = rgrGrid->RowCount();
    if (n == 0)
        return;
    const int row = rgrGrid->Row();
    switch (where) {
    case 0: rgrGrid->setRow(0); break;
    case 1: rgrGrid->setRow(qMax(0, row - 1)); break;
    case 2: rgrGrid->setRow(qMin(n - 1, row + 1)); break;
    default: rgrGrid->setRow(n - 1); break;
    }
}

// ---------------------------------------------------------------- keys of the grid

void TfrmZZI080::gridKeyPressed(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Right:
        // Ctrl+Right starts a block at the current cell only when none exists; lastCol stays unset
        // until the key is released.
        if (ctrl && m_block.firstCol < 0 && rgrGrid->Row() >= 0) {
            m_block.anchorRow = rgrGrid->Row();
            m_block.firstCol = rgrGrid->Col();
            rgrGrid->Invalidate();
        }
        break;
    case Qt::Key_Down: {
        SetStatusMsg(QString());
        // Ctrl+Down starts a block one column wide at the current cell.
        if (ctrl && m_block.anchorRow < 0 && rgrGrid->Row() >= 0) {
            m_block.anchorRow = rgrGrid->Row();
            m_block.firstCol = m_block.lastCol = rgrGrid->Col();
            rgrGrid->Invalidate();
        }
        // Down on the last row starts a new one, unless that row is itself
        // an untouched new row.
        const int row = rgrGrid->Row();
        // Only a plain Down on the last row counts, outside fixed-rows mode, and only once columns
        // exist.
        if (!m_fixedRows && event->modifiers() == Qt::NoModifier && m_rowIdCol >= 0 && row >= 0
            && row == rgrGrid->RowCount() - 1) {
            // The edit is ended before the row is tested for emptiness.
            rgrGrid->EndEdit();
            if (!(isNewRow(row) && rowIsEmpty(row))) {
                Run([this] { appendRow(); });
                event->accept();
            } else {
                // On an untouched new row, no row is added; the editor is reopened on the current
                // cell.
                rgrGrid->view()->edit(rgrGrid->view()->currentIndex());
            }
        }
        break;
    }
    default:
        break;
    }
}

void TfrmZZI080::gridKeyReleased(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Right:
        if (ctrl && m_block.firstCol >= 0) {
            // Releasing Ctrl+Right fixes the block's last column at the cell reached.
            m_block.lastCol = rgrGrid->Col();
            rgrGrid->Invalidate();
        }
        break;
    case Qt::Key_Down:
        // Releasing Ctrl+Down copies the block into the row now current.
        if (ctrl && m_block.anchorRow >= 0)
            Run([this] { copyBlockInto(rgrGrid->Row()); });
        break;
    case Qt::Key_Control:
        // Releasing Ctrl alone ends the block.
        clearBlock();
        break;
    default:
        break;
    }
}

void TfrmZZI080::copyBlockInto(int target)
{
    if (target < 0 || target >= rgrGrid->RowCount() || m_block.anchorRow >= rgrGrid->RowCount())
        return;
    // The target row is set for the highlight even when no copy follows.
    m_block.targetRow = target;
    rgrGrid->Invalidate();
    // Nothing is copied into the anchor row itself or into a row that has no RowID yet.
    if (target == m_block.anchorRow || RowID(target).isEmpty())
        return;
    // Columns run from the smaller to the larger end and are clipped to the grid: first 4 and last
    // 2 give columns 2 to 4.
    const int last = m_block.lastCol < 0 ? m_block.firstCol : m_block.lastCol;
    const int from = qMin(m_block.firstCol, last);
    const int to = qMin(qMax(m_block.firstCol, last), rgrGrid->ColumnCount() - 1);
    for (int c = qMax(0, from); c <= to; ++c)
        if (c != m_rowIdCol && !rgrGrid->Column(c).ReadOnly())
            rgrGrid->setCells(c, target, rgrGrid->Cells(c, m_block.anchorRow));
    // A loaded target is set to rsLoaded, so LogRow logs it with that state and it is sent with
    // AEDITSTATUS 1.
    if (!isNewRow(target))
        rgrGrid->setRowState(target, rsLoaded);
    LogRow(target);
    m_changed = true;
}

void TfrmZZI080::clearBlock()
{
    // The grid is repainted only when a block was actually shown.
    const bool had = m_block.anchorRow >= 0 || m_block.firstCol >= 0;
    m_block = CopyBlock();
    if (had)
        rgrGrid->Invalidate();
}

void TfrmZZI080::CellStyle(int col, int row, TCellStyle& style)
{
    // Highlights the rectangle from the anchor row to the target row (the anchor alone before any
    // copy) across the block's columns. Anchor 2, target 5 and columns 1 to 3 light rows 2 to 5 in
    // columns 1 to 3.
    if (m_block.anchorRow < 0 || m_block.firstCol < 0)
        return;
    const int target = m_block.targetRow < 0 ? m_block.anchorRow : m_block.targetRow;
    const int last = m_block.lastCol < 0 ? m_block.firstCol : m_block.lastCol;
    if (row < qMin(m_block.anchorRow, target) || row > qMax(m_block.anchorRow, target))
        return;
    if (col < qMin(m_block.firstCol, last) || col > qMax(m_block.firstCol, last))
        return;
    style.background = palette().color(QPalette::Highlight);
    style.font = palette().color(QPalette::HighlightedText);
}

// ---------------------------------------------------------------- editors and fields

// The in-cell editor keeps Left and Right for its text; Ctrl with them, the
// edge of the text, Up and Down go to the grid.
bool TfrmZZI080::editorKey(QWidget* editor, QEvent* event)
{
    // Only line-edit editors are handled; any other editor keeps all its keys.
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool release = event->type() == QEvent::KeyRelease;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // True when nothing is selected or the whole text is selected.
    const bool wholeOrNone = !edit->hasSelectedText() || edit->selectedText() == edit->text();
    bool toGrid = false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        toGrid = true;
        break;
    case Qt::Key_Left:
        // Left goes to the grid on release, with Ctrl, or at position 0 with no partial selection.
        // For example, with the cursor at 0 in "abc", the grid moves to the previous cell.
        toGrid = release || ctrl || (edit->cursorPosition() == 0 && wholeOrNone);
        break;
    case Qt::Key_Right:
        toGrid = release || ctrl || (edit->cursorPosition() == edit->text().size() && wholeOrNone);
        break;
    case Qt::Key_Control:
        // Only the release of Ctrl goes to the grid, so its block handling sees Ctrl let go.
        toGrid = release;
        break;
    default:
        break;
    }
    if (!toGrid)
        return false;
    // Returning true keeps the editor from handling the forwarded key itself.
    QCoreApplication::sendEvent(rgrGrid->view(), event);
    return true;
}

void TfrmZZI080::BindEditField(QWidget* field)
{
    field->setProperty(kEditField, true);
    // Removing the filter before installing it leaves a single installation when a field is bound
    // twice.
    field->removeEventFilter(this);
    field->installEventFilter(this);
}

bool TfrmZZI080::fieldEvent(QWidget* field, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        QPalette pal = field->palette();
        // On focus out, the field takes the screen's Base colour.
        pal.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? kFieldEnterColour
                                                                      : palette().color(QPalette::Base));
        field->setPalette(pal);
        // false lets the field still handle its focus change.
        return false;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return or Enter moves to the next widget in the focus chain that lies in this
            // screen, takes tab focus, is enabled and visible, and has no focus proxy. The key is
            // consumed even when no such widget is found.
            for (QWidget* w = field->nextInFocusChain(); w && w != field; w = w->nextInFocusChain()) {
                if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()
                    && !w->focusProxy()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
            return true;
        }
        if (key == Qt::Key_F1) {
            // F1 clicks the button named by the field's name after its first three characters. For
            // example, "edtCust" looks for "sbtCust" and then "bbtCust"; a name of three
            // characters or fewer does nothing.
            const QString rest = field->objectName().mid(3);
            for (const QString& prefix : {QStringLiteral("sbt"), QStringLiteral("bbt")}) {
                auto* button = findChild<QAbstractButton*>(prefix + rest);
                if (button && !rest.isEmpty()) {
                    button->click();
                    return true;
                }
            }
        }
        return false;
    }
    default:
        return false;
    }
}

bool TfrmZZI080::eventFilter(QObject* watched, QEvent* event)
{
    // Each new widget in the viewport, meaning an in-cell editor, gets this filter.
    if (watched == rgrGrid->view()->viewport() && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys are forwarded only from direct children of the viewport.
        if (w && w->parentWidget() == rgrGrid->view()->viewport() && editorKey(w, event))
            return true;
    }
    // Fields bound with BindEditField get the focus colouring, Enter and F1 handling.
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->property(kEditField).toBool())
        if (fieldEvent(w, event))
            return true;
    return TfrmZZI010::eventFilter(watched, event);
}
