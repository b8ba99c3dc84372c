/*
 * Confirmation screen driven by a TConfirmDecl. The constructor hides the entry buttons and builds
 * the search strip, the action strip with bbtAppr, and the two grids. glSelect reads the documents
 * through the declaration's list function with the search values plus the chosen status and fills
 * the grid with unticked rows; showLines loads the selected document's lines. A press checks date
 * and employee, asks NewStatus for each ticked row, then inside one transaction checks each row
 * with the change guard and calls Apply. After the commit the list is either read again or the
 * rows done take their new state locally.
 */
#include "framework/screens/ConfirmScreen.h"

#include "common/Messages.h"
#include "common/Reference.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/DateEdit.h"
#include "toolkit/GridSort.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace confirmdecl {

// Each entry's text is its label padded to 100 characters with its code appended, so ChosenStatus
// can read the code as the last character: label "확정" with code "Y" gives "확정", 98 blanks, then
// "Y". An empty code becomes a blank, which trims to "" (all).
decl::Field statusList(const QString& caption, const QString& column, const QList<QPair<QString, QString>>& entries)
{
    QList<decl::Choice> choices;
    for (const auto& [label, code] : entries)
        choices.append({QString(), label.leftJustified(100, QLatin1Char(' ')) + (code.isEmpty() ? QStringLiteral(" ") : code), code});
    return decl::Combo(QStringLiteral("cobAPPR_GUBUN"), caption, column, choices, 90);
}

// The order matters: build() takes the date control from position 0 and the employee from position
// 1 of the built action fields.
QList<decl::Field> approver()
{
    return {
        decl::Date(QStringLiteral("medAPPR_DATE"), QStringLiteral("확정일자"), QStringLiteral("APPR_DATE"), 90),
        decl::Code(QStringLiteral("edtAPPR_EMP_NO"), QStringLiteral("확정사원"), QStringLiteral("APPR_EMP_NO"), 70)
            .length(8)
            .lookup(reference::employeeByNumber, QStringLiteral("pbtnAPPR_EMP_NO"))
            .name(QStringLiteral("edtAPPR_EMP_NO_NM"), QStringLiteral("APPR_EMP_NO_NM"), 100),
    };
}

} // namespace confirmdecl

namespace {

const QString kTick = QStringLiteral("CHK");
const QString kStatusName = QStringLiteral("APPR_GUBUN_NM");

} // namespace

TConfirmScreen::TConfirmScreen(const QString& formName, TConfirmDecl declaration, QWidget* parent)
    : TfrmZOI010(formName, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    // Documents are confirmed here, never entered.
    for (QWidget* w : {static_cast<QWidget*>(bbtAdd), static_cast<QWidget*>(bbtEdit), static_cast<QWidget*>(bbtDelete),
                       static_cast<QWidget*>(bbtSave), static_cast<QWidget*>(bbtCancel), static_cast<QWidget*>(panInput)})
        w->hide();
    build();
    buildGrids();
}

void TConfirmScreen::build()
{
    m_search.build(panSearch, m_decl.search);
    // The caption label and an 8-unit spacing take positions 0 and 1, so the search strip is
    // inserted from position 2.
    searchLayout->insertWidget(0, NewLabel(panSearch, QStringLiteral("lblSearchCaption"), m_decl.searchCaption));
    searchLayout->insertSpacing(1, 8);
    m_search.layoutStrip(searchLayout, 2);
    lookupfields::bindAll(m_search);
    // No status chosen reads as all.
    if (auto* box = qobject_cast<QComboBox*>(m_search.control(m_decl.statusList)))
        box->setCurrentIndex(m_decl.statusShown);

    m_action.build(panMaster, m_decl.action);
    auto* box = new QHBoxLayout(panMaster);
    box->setContentsMargins(8, 4, 8, 4);
    box->setSpacing(6);
    box->addWidget(NewLabel(panMaster, QStringLiteral("lblApprCaption"), m_decl.actionCaption));
    box->addSpacing(8);
    // The action strip follows the caption and its spacing, at whatever position the layout has
    // reached.
    m_action.layoutStrip(box, box->count());
    box->addSpacing(12);
    bbtAppr = new QPushButton(m_decl.confirmCaption, panMaster);
    bbtAppr->setObjectName(QStringLiteral("bbtAppr"));
    bbtAppr->setFixedSize(80, 25);
    bbtAppr->setAutoDefault(false);
    box->addWidget(bbtAppr);
    box->addStretch(1);
    lookupfields::bindAll(m_action);
    const QList<TBuiltField>& action = m_action.fields();
    // A missing field yields an empty TBuiltField, so the pointer stays null instead of failing
    // here.
    m_date = qobject_cast<TDateEdit*>(action.value(0).control);
    m_employee = qobject_cast<QLineEdit*>(action.value(1).control);
    m_employeeName = action.value(1).partner;
    panMaster->show();
    connect(bbtAppr, &QPushButton::clicked, this, &TConfirmScreen::bbtApprClick);
}

void TConfirmScreen::buildGrids()
{
    // The tick column is always column 0, which confirm() relies on when it reads Checked(0, row).
    QList<TLineColumn> listColumns{TLineColumn(QStringLiteral("선택"), kTick, 40).checkBox()};
    listColumns += m_decl.listColumns;
    m_list = gridcolumns::newGrid(panDisplay, m_decl.listGrid, listColumns);
    // Only the tick is changed in place.
    m_list->setEditing(true);
    m_list->setRowSelect(false);
    // The document count is shown under column 0, the tick column.
    if (m_decl.listCount)
        m_list->setFooterCount(0);
    // Confirmed rows get the button background and all others white; OnStyleCell runs afterwards
    // so a screen can override either.
    m_list->setCellStyler([this](int col, int row, TCellStyle& style) {
        style.background = m_list->Cells(m_decl.statusColumn, row) == m_decl.confirmed ? palette().color(QPalette::Button)
                                                                           : QColor(Qt::white);
        OnStyleCell(col, row, style);
    });

    m_lines = gridcolumns::newGrid(panDisplay, m_decl.lineGrid, m_decl.lineColumns);
    m_lines->setRowSelect(true);
    m_lines->setFooterCount(m_decl.lineCountColumn);

    auto* display = static_cast<QVBoxLayout*>(panDisplay->layout());
    display->addWidget(m_list, 3);
    display->addSpacing(2);
    display->addWidget(m_lines, 2);

    // The selected document's lines, and the navigation buttons for where
    // it now stands (a sort moves it).
    connect(m_list, &TRealGrid::rowChanged, this, [this] {
        // While glSelect fills the grid each added row can move the current row; this skips a line
        // query per row, and glSelect shows the lines once at the end.
        if (m_loading)
            return;
        UpdateNavigation();
        RunAction([this] { showLines(); });
    });
    // A sort moves the selected document, so the navigation and lines are refreshed from where it
    // now stands.
    GridSort::attachTitleSort(m_list, GridSort::Variant::AscendingFirst);
    connect(m_list, &TRealGrid::sorted, this, [this] {
        UpdateNavigation();
        RunAction([this] { showLines(); });
    });
    BindList(m_list->view());
}

void TConfirmScreen::Start()
{
    // The server date goes into each search date listed in todayFields and into the confirmation
    // date; todayFields must name date controls because of the unchecked cast.
    const QString today = GetSystemDate();
    for (const QString& name : m_decl.todayFields)
        static_cast<TDateEdit*>(m_search.control(name))->setText(today);
    m_date->setText(today);
    // The field named by openEmptyBy, or null when it is not a line edit or absent.
    InitialSearch(qobject_cast<QLineEdit*>(m_search.control(m_decl.openEmptyBy)));
}

QString TConfirmScreen::ChosenStatus() const
{
    const auto* box = qobject_cast<QComboBox*>(m_search.control(m_decl.statusList));
    // For "확정" padded with "Y" at the end this gives "Y"; an all entry ends in a blank and gives
    // ""; with no entry chosen the text is empty and so is the result.
    return box ? box->currentText().right(1).trimmed() : QString();
}

QVariantHash TConfirmScreen::KeyOf(int row) const
{
    QVariantHash key;
    // The key is read from the list row, so it holds the values as shown since the last search.
    for (const QString& c : m_decl.key)
        key.insert(c, m_list->Cells(c, row));
    return key;
}

// Both grids, the record count and the button caption are reset before the query, so a failing
// query leaves nothing stale on screen.
void TConfirmScreen::glSelect()
{
    TfrmZOI010::glSelect();
    m_list->Clear();
    m_lines->Clear();
    SetRecordCount(0);
    showCaption();
    QVariantHash search = m_search.values();
    // The status filter goes in under the status column's name alongside the search field values.
    search.insert(m_decl.statusColumn, ChosenStatus());
    const QList<QVariantHash> rows = m_decl.list(Db(), search);
    m_loading = true;
    m_list->BeginUpdate();
    for (const QVariantHash& values : rows) {
        const int row = m_list->AddRow();
        // Each row starts unticked before its values are filled in.
        m_list->setCells(kTick, row, QStringLiteral("0"));
        gridcolumns::fillRow(m_list, row, values);
    }
    m_list->EndUpdate();
    m_loading = false;
    SetRecordCount(m_list->RowCount());
    // Lines are loaded once for whichever row is current after filling.
    showLines();
}

void TConfirmScreen::showLines()
{
    m_lines->Clear();
    showCaption();
    const int row = m_list->Row();
    // With no current row the line grid stays empty.
    if (row < 0)
        return;
    const QList<QVariantHash> lines = m_decl.lines(Db(), KeyOf(row));
    m_lines->BeginUpdate();
    for (const QVariantHash& values : lines)
        gridcolumns::fillRow(m_lines, m_lines->AddRow(), values);
    m_lines->EndUpdate();
}

// The button reads what a press does to the selected document.
void TConfirmScreen::showCaption()
{
    // With the selected row's status equal to the confirmed code the button offers cancelling;
    // with no row it offers confirming.
    const int row = m_list->Row();
    const bool confirmed = row >= 0 && m_list->Cells(m_decl.statusColumn, row) == m_decl.confirmed;
    bbtAppr->setText(confirmed ? m_decl.cancelCaption : m_decl.confirmCaption);
}

// Inside the press's transaction: the document's row, locked, still holds
// what the list shows of it.
bool TConfirmScreen::unchanged(int row)
{
    // Without an active guard every row counts as unchanged.
    if (!m_decl.guard.active)
        return true;
    QVariantHash shown;
    for (const QString& c : m_decl.guard.columns)
        shown.insert(c, m_list->Cells(c, row));
    // Compares the shown guarded columns against the table row named by the document's key.
    return changeguard::unchanged(Db(), m_decl.table, KeyOf(row), shown);
}

void TConfirmScreen::bbtApprClick()
{
    Run([this] {
        BeginButton(bbtAppr);
        confirm();
    });
}

void TConfirmScreen::confirm()
{
    // Ends any cell edit in progress so a tick just clicked counts below.
    m_list->EndEdit();
    // The date needs eight digits and a real calendar date; these refusals come before any
    // transaction is opened.
    if (m_date->Digits().size() != 8 || !m_date->isValidDate())
        Refuse(m_decl.dateMissing, m_date);
    const QString empNo = m_employee->text().trimmed();
    if (empNo.isEmpty() || !reference::isRegisteredEmployee(Db(), empNo))
        Refuse(m_decl.employeeMissing, m_employee);
    const QString date = m_date->Text();
    OnValidatePress(date);

    QList<QPair<int, QString>> ticked; // row, its new status
    // Rows for which NewStatus returns "" are left out of the press.
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (!m_list->Checked(0, row))
            continue;
        const QString status = NewStatus(row);
        if (!status.isEmpty())
            ticked.append({row, status});
    }
    // Nothing to write: no transaction is opened, and the list is read again only when the
    // declaration asks for it.
    if (ticked.isEmpty()) {
        if (m_decl.searchAfterPress)
            glSelect();
        return;
    }

    QList<QPair<int, QString>> done;
    QStringList changed; // documents changed elsewhere since the search
    try {
        db::TransactionGuard tx(Db());
        for (const auto& [row, status] : ticked) {
            // A document changed or gone since the search is skipped with the guard's message
            // built from its number column; the other rows still go ahead in the same transaction.
            if (!unchanged(row)) {
                changed << m_decl.guard.message(m_list->Cells(m_decl.guard.numberColumn, row));
                continue;
            }
            // Only rows Apply reports as written are updated on screen afterwards.
            if (Apply(row, status, empNo, date))
                done.append({row, status});
        }
        tx.commit();
    } catch (const EAbort&) {
        // A refusal inside the press (already shown): rolled back, so the
        // list is read again as it stands.
        glSelect();
        // The list is read again so no row shows a state that was rolled back, then the refusal
        // travels on to the caller.
        glEnabledCheck();
        throw;
    } catch (const std::exception&) {
        // The guard has rolled back by now.
        ShowErrorMsg(FailureText(std::current_exception()));
        glSelect();
        glEnabledCheck();
        // The error has already been shown, so the press ends through Abort after the list is read
        // again.
        Abort();
    }
    for (const QString& message : std::as_const(changed))
        ShowInfoMsg(message);
    // Any skipped row means the list no longer matches the table, so it is read again even when
    // searchAfterPress is off.
    if (m_decl.searchAfterPress || !changed.isEmpty()) {
        glSelect();
        OnConfirmed();
        return;
    }
    OnConfirmed();
    for (const auto& [row, status] : done) {
        // A row done is no longer ticked: a second press would undo it.
        m_list->setCells(kTick, row, QStringLiteral("0"));
        m_list->setCells(m_decl.statusColumn, row, status);
        m_list->setCells(kStatusName, row, m_decl.statusName(status));
        // A cancellation overwrites the date too unless cancelKeepsDate is set; a confirmation
        // always records it.
        if (status == m_decl.confirmed || !m_decl.cancelKeepsDate)
            m_list->setCells(QStringLiteral("APPR_DATE"), row, date);
        m_list->setCells(QStringLiteral("APPR_EMP_NO"), row, empNo);
        m_list->setCells(QStringLiteral("APPR_EMP_NO_NM"), row, m_employeeName->text());
    }
    // Repaints so the styler gives the changed rows their new backgrounds.
    m_list->Invalidate();
    // The selected row may have changed state, so the button caption is recomputed.
    showCaption();
}
