/*
 * Builds the purchase-order confirmation screen on top of TConfirmScreen. declaration() describes
 * everything as data: the search strip, the order list and its line grid, the three-column order
 * key, the table, the guarded status columns and the functions that fetch rows and name status
 * codes. The class then fills in the screen-specific hooks. NewStatus picks each ticked row's
 * target status, and Apply writes it after checking receipts again. OnStyleCell colours confirmed
 * status names, and the enter and exit handlers keep the vendor lookup and the employee number and
 * name in step.
 */
#include "orders/OBI020.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "orders/sql/Orders.h"
#include "toolkit/RealGrid.h"

#include <QLineEdit>

using namespace decl;

namespace {

// One column name serves as the status filter's search field, the guarded column and the list cell
// that NewStatus reads, so the three stay in step.
const QString kStatus = QStringLiteral("APPR_GUBUN");

// A free function rather than a lambda so it can be stored in d.statusName and also used to build
// the filter choices and the blue-cell comparison.
QString status(const QString& code)
{
    return orders::statusName(code);
}

TConfirmDecl declaration()
{
    TConfirmDecl d;
    d.caption = QStringLiteral("구매발주 확정");
    d.searchCaption = QStringLiteral("[ 발주조회 ]");
    // The status filter's first entry carries an empty code; the others pair each status's display
    // name with its code, both taken from orders.
    d.search = {
        Date(QStringLiteral("medORDE_DATE_S"), QStringLiteral("발주기간"), QStringLiteral("ORDE_DATE_S"), 90),
        Date(QStringLiteral("medORDE_DATE_E"), QStringLiteral("~"), QStringLiteral("ORDE_DATE_E"), 90).beside(),
        Text(QStringLiteral("edtORDE_NO_S"), QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 110).length(15),
        confirmdecl::statusList(QStringLiteral("확정구분"), kStatus,
                                {{QStringLiteral("전    체"), QString()},
                                 {status(orders::Cancelled), orders::Cancelled},
                                 {status(orders::Confirmed), orders::Confirmed},
                                 {status(orders::Pending), orders::Pending}}),
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 130)
            .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE"), {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("10")})
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 70),
    };
    d.openEmptyBy = QStringLiteral("edtORDE_NO_S");
    d.todayFields = {QStringLiteral("medORDE_DATE_S"), QStringLiteral("medORDE_DATE_E")};
    d.actionCaption = QStringLiteral("[ 발주확정 ]");
    d.action = confirmdecl::approver();
    d.confirmCaption = QStringLiteral("발주확정");
    d.cancelCaption = QStringLiteral("발주취소");
    // The grid names are the object names by which the constructor gets its rgdOB010MS and
    // rgdOB010DT pointers back from ListGrid() and LineGrid().
    d.listGrid = QStringLiteral("rgdOB010MS");
    d.listColumns = {
        TLineColumn(QStringLiteral("발주일자"), QStringLiteral("ORDE_DATE"), 80),
        TLineColumn(QStringLiteral("발주넘버"), QStringLiteral("ORDE_NUM"), 50),
        TLineColumn(QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 110),
        TLineColumn(QStringLiteral("거래처코드"), QStringLiteral("C_CODE"), 70),
        TLineColumn(QStringLiteral("거래처명"), QStringLiteral("C_CODE_NM"), 130),
        TLineColumn(QStringLiteral("창고명"), QStringLiteral("STRG_CODE_NM"), 110),
        TLineColumn(QStringLiteral("구 분"), QStringLiteral("APPR_GUBUN_NM"), 70),
        TLineColumn(QStringLiteral("일 자"), QStringLiteral("APPR_DATE"), 80),
        TLineColumn(QStringLiteral("확정사번"), QStringLiteral("APPR_EMP_NO"), 70),
        TLineColumn(QStringLiteral("사 원"), QStringLiteral("APPR_EMP_NO_NM"), 80),
        TLineColumn(QStringLiteral("납    기"), QStringLiteral("GIVE_TERM"), 80).hidden(),
        TLineColumn(QStringLiteral("지불조건"), QStringLiteral("PAYM_TERM"), 90),
        TLineColumn(QStringLiteral("인도조건"), QStringLiteral("DELI_TERM"), 90),
        TLineColumn(QStringLiteral("하자조건"), QStringLiteral("REPA_TERM"), 80).hidden(),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("ORDE_AMT"), 100).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("납기예정"), QStringLiteral("PUT_DATE"), 80),
        TLineColumn(QStringLiteral("담 당"), QStringLiteral("ORDE_CHAR"), 70).hidden(),
        TLineColumn(QStringLiteral("연락처"), QStringLiteral("ORDE_TEL"), 100),
        TLineColumn(QStringLiteral("비고"), QStringLiteral("REMARK"), 160),
        TLineColumn(QStringLiteral("확정구분CD"), QStringLiteral("APPR_GUBUN"), 40),
    };
    d.lineGrid = QStringLiteral("rgdOB010DT");
    d.lineColumns = {
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 200),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 50),
        TLineColumn(QStringLiteral("단  가"), QStringLiteral("COST_AMT"), 100).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 100).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("비    고"), QStringLiteral("REMARK"), 180),
    };
    // The three columns that identify an order row; KeyOf(row) in NewStatus and Apply is built
    // from them. They are the same key TfrmOBP010::Open reads an order form by.
    d.key = {QStringLiteral("ORDE_DATE"), QStringLiteral("C_CODE"), QStringLiteral("ORDE_NUM")};
    d.table = QStringLiteral("OB010MS");
    // Status, confirmation date and confirming employee are the columns the guard compares, and
    // the order is named by 발주번호 (ORDE_NO) when it reports one.
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE"), QStringLiteral("APPR_EMP_NO")}, QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"));
    d.confirmed = orders::Confirmed;
    d.statusName = status;
    d.list = orders::orderRows;
    d.lines = orders::lines;
    return d;
}

} // namespace

// The grid members can only be set after the base has built its grids from declaration(), which is
// why they are initialised from ListGrid() and LineGrid() here.
TfrmOBI020::TfrmOBI020(QWidget* parent)
    : TConfirmScreen(QStringLiteral("frmOBI020"), declaration(), parent), rgdOB010MS(ListGrid()), rgdOB010DT(LineGrid())
{
    panRecordCount->hide();
    // The signed-in user confirms unless another employee is chosen.
    EmployeeField()->setText(gEmpNo);
    // When QA010MS has no row for gEmpNo, the scalar is a null variant and toString() leaves the
    // name empty.
    EmployeeNameField()->setText(
        db::scalar(Db(), QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO = :EMP_NO"), {{QStringLiteral("EMP_NO"), gEmpNo}})
            .toString());
    // Start() comes last, after the employee fields are filled.
    Start();
}

// The confirmed orders' status name in blue.
void TfrmOBI020::OnStyleCell(int col, int row, TCellStyle& style)
{
    // The cell holds APPR_GUBUN_NM, the display name, so it is compared with the name of
    // orders::Confirmed rather than with the code.
    if (col == rgdOB010MS->ColumnIndex(QStringLiteral("APPR_GUBUN_NM")) && rgdOB010MS->Cells(col, row) == status(orders::Confirmed))
        style.font = Qt::blue;
}

QString TfrmOBI020::received(int row) const
{
    return QStringLiteral("[발주번호 : ") + rgdOB010MS->Cells(QStringLiteral("ORDE_NO"), row)
        + QStringLiteral("] 입고 처리된 발주는 확정취소할 수 없습니다.");
}

// Unconfirmed or cancelled orders are confirmed, confirmed ones cancelled;
// an order something was received against keeps its confirmation, and then
// nothing of the press is done.
QString TfrmOBI020::NewStatus(int row)
{
    // The toggle is decided from the status code column (APPR_GUBUN), not from the displayed name.
    const bool cancelling = rgdOB010MS->Cells(kStatus, row) == orders::Confirmed;
    // Receipts are checked only when cancelling; confirming an order never queries them.
    if (cancelling && orders::hasReceipts(Db(), KeyOf(row)))
        Refuse(received(row));
    // Any code other than Confirmed (Pending, Cancelled or an empty code) maps to Confirmed; only
    // a Confirmed row maps to Cancelled.
    return cancelling ? orders::Cancelled : orders::Confirmed;
}

// The framework has skipped an order whose status changed since the search.
bool TfrmOBI020::Apply(int row, const QString& newStatus, const QString& empNo, const QString& date)
{
    // The key is built once and reused for both the receipt check and the write.
    const QVariantHash key = KeyOf(row);
    // Received against since the search.
    if (newStatus == orders::Cancelled && orders::hasReceipts(Db(), key))
        throw EUserExcept(received(row));
    // Writes the new status together with the employee number and date that the framework passes
    // in.
    orders::setConfirmation(Db(), key, newStatus, empNo, date);
    return true;
}

void TfrmOBI020::glOnEnterEvent(QWidget* sender)
{
    // The base handler runs first, so the screen's own handling adds to the framework's.
    TConfirmScreen::glOnEnterEvent(sender);
    // Only the vendor name field of the search strip gets the lookup's enter handling.
    if (sender == SearchFields().control(QStringLiteral("edtC_CODE_NM")))
        lookupfields::enter(sender, true);
    // Clears the name when the number is entered, so an old name never stands beside a number that
    // is being retyped.
    if (sender == EmployeeField())
        EmployeeNameField()->clear();
}

// The dates follow the date rule; the vendor name as on the order screen;
// a typed employee number is looked up (cleared when none is found).
void TfrmOBI020::glOnExitEvent(QWidget* sender)
{
    TConfirmScreen::glOnExitEvent(sender);
    // LeaveDateField is called for every sender; the lookup and employee branches below are
    // additional.
    LeaveDateField(sender);
    if (sender == SearchFields().control(QStringLiteral("edtC_CODE_NM")))
        lookupfields::leave(sender, true);
    else if (sender == EmployeeField())
        leaveEmployee();
}

void TfrmOBI020::leaveEmployee()
{
    // Surrounding blanks are trimmed, so a number made only of spaces counts as empty and just
    // clears the name.
    const QString typed = EmployeeField()->text().trimmed();
    if (typed.isEmpty()) {
        EmployeeNameField()->clear();
        return;
    }
    const lookupfields::Binding b = lookupfields::bindingOf(EmployeeField());
    // A lookup button bound to the field that finds the number ends the handling here. Without a
    // button, or when LinkSearch() finds nothing, both fields are cleared, so an unknown number
    // never stays in the field.
    if (b.button && b.button->LinkSearch())
        return;
    EmployeeField()->clear();
    EmployeeNameField()->clear();
}
