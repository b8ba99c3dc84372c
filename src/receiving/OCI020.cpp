/*
 * Confirms or cancels receiving documents (OC010MS), built on TConfirmScreen from the description
 * returned by declaration(). The class adds select-all and clear buttons, a progress bar and the
 * signed-in employee as the default confirmer. OnValidatePress rejects a closed day and sizes the
 * bar. For a row, NewStatus flips PUT_GUBUN, and Apply sends the receipt to receipts::confirm or
 * receipts::cancel, advancing the bar and turning a refusal into an exception. glSelect sets the
 * bar back after a search, and the focus handlers keep the vendor and employee lookups in step.
 */
#include "receiving/OCI020.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Session.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "receiving/sql/ReceiptPosting.h"
#include "receiving/sql/Receipts.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace decl;

namespace {

// PUT_GUBUN values for a confirmed and an unconfirmed receipt; NewStatus flips between them, and
// the status list filters on them.
const QString kConfirmed = QStringLiteral("Y");
const QString kUnconfirmed = QStringLiteral("N");
const QString kStatus = QStringLiteral("PUT_GUBUN");

// Describes the whole screen to TConfirmScreen: the search fields, the confirm action's date and
// employee, the receipt list and its lines, the key columns and the table OC010MS.
TConfirmDecl declaration()
{
    TConfirmDecl d;
    d.caption = QStringLiteral("입고 확정");
    d.searchCaption = QStringLiteral("[ 검수조회 ]");
    d.search = {
        Date(QStringLiteral("medINSP_DATE_S"), QStringLiteral("검수기간"), QStringLiteral("INSP_DATE_S"), 90),
        Date(QStringLiteral("medINSP_DATE_E"), QStringLiteral("~"), QStringLiteral("INSP_DATE_E"), 90).beside(),
        Name(QStringLiteral("edtC_CODE_NM_S"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 130)
            .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE_S"), {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("10")})
            .code(QStringLiteral("edtC_CODE_S"), QStringLiteral("C_CODE"), 70),
        Text(QStringLiteral("edtINSP_NO_S"), QStringLiteral("입고번호"), QStringLiteral("INSP_NO"), 110).length(15).upperCase(),
        confirmdecl::statusList(QStringLiteral("확정구분"), kStatus,
                                {{QStringLiteral("전  체"), QString()},
                                 {QStringLiteral("확  정"), kConfirmed},
                                 {QStringLiteral("미확정"), kUnconfirmed}}),
    };
    d.statusShown = 0; // "전  체"
    d.openEmptyBy = QStringLiteral("edtINSP_NO_S");
    d.todayFields = {QStringLiteral("medINSP_DATE_S"), QStringLiteral("medINSP_DATE_E")};
    d.actionCaption = QStringLiteral("[ 입고확인 ]");
    d.action = {
        Date(QStringLiteral("medPUT_DATE"), QStringLiteral("입고일자"), QStringLiteral("PUT_DATE"), 90),
        Code(QStringLiteral("edtPUT_EMP_NO"), QStringLiteral("확정사원"), QStringLiteral("PUT_EMP_NO"), 70)
            .length(8)
            .lookup(reference::employeeByNumber, QStringLiteral("pbtnPUT_EMP_NO"))
            .name(QStringLiteral("edtPUT_EMP_NO_NM"), QStringLiteral("PUT_EMP_NO_NM"), 100),
    };
    d.confirmCaption = QStringLiteral("입고확정");
    d.cancelCaption = QStringLiteral("입고취소");
    d.dateMissing = QStringLiteral("입고일자는 반드시 입력하세요");
    d.employeeMissing = QStringLiteral("입고확인자는 반드시 입력하세요");
    d.searchAfterPress = true;
    // The hidden columns STRG_CODE, STRG_GUBUN and PUT_GUBUN are still read by Apply and
    // NewStatus, so they must stay in the list even though they are not visible.
    d.listGrid = QStringLiteral("rgdOC010MS");
    d.listColumns = {
        TLineColumn(QStringLiteral("검수일자"), QStringLiteral("INSP_DATE"), 80),
        TLineColumn(QStringLiteral("거래처코드"), QStringLiteral("C_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("거래처명"), QStringLiteral("C_CODE_NM"), 130),
        TLineColumn(QStringLiteral("검수넘버"), QStringLiteral("INSP_NUM"), 40).hidden(),
        TLineColumn(QStringLiteral("입고번호"), QStringLiteral("INSP_NO"), 110),
        TLineColumn(QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 50).hidden(),
        TLineColumn(QStringLiteral("입고창고"), QStringLiteral("STRG_CODE_NM"), 110),
        TLineColumn(QStringLiteral("검수사번"), QStringLiteral("INSP_EMP_NO"), 70).hidden(),
        TLineColumn(QStringLiteral("검수자"), QStringLiteral("INSP_EMP_NO_NM"), 80),
        TLineColumn(QStringLiteral("업체검수자"), QStringLiteral("INSP_NAME"), 80),
        TLineColumn(QStringLiteral("입고일자"), QStringLiteral("PUT_DATE"), 80),
        TLineColumn(QStringLiteral("입고사번"), QStringLiteral("PUT_EMP_NO"), 70).hidden(),
        TLineColumn(QStringLiteral("입고사원"), QStringLiteral("PUT_EMP_NO_NM"), 80),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("PUT_AMT"), 100).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("부가세액"), QStringLiteral("TAX_AMT"), 90).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("합계금액"), QStringLiteral("SUM_AMT"), 100).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("입고즉시출고"), QStringLiteral("STRG_GUBUN"), 30).hidden(),
        TLineColumn(QStringLiteral("확정구분"), kStatus, 30).hidden(),
    };
    d.listCount = true;
    d.lineGrid = QStringLiteral("rgdOC010DT");
    d.lineColumns = {
        TLineColumn(QStringLiteral("순번"), QStringLiteral("INSP_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 200),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("PUT_QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 50),
        TLineColumn(QStringLiteral("단  가"), QStringLiteral("COST_AMT"), 100).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 100).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("부가세액"), QStringLiteral("TAX_AMT"), 90).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("비  고"), QStringLiteral("REMARK"), 160),
        TLineColumn(QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 100).hidden(),
        TLineColumn(QStringLiteral("발주품목순번"), QStringLiteral("ORDE_SEQ"), 40).hidden(),
    };
    // Index 2, counting from 0, is the ITEM_NAME column of lineColumns.
    d.lineCountColumn = 2;
    d.key = {QStringLiteral("INSP_DATE"), QStringLiteral("C_CODE"), QStringLiteral("INSP_NUM")};
    d.table = QStringLiteral("OC010MS");
    d.guard = changeguard::on({QStringLiteral("PUT_DATE"), QStringLiteral("PUT_EMP_NO")}, QStringLiteral("입고번호"), QStringLiteral("INSP_NO"));
    d.statusColumn = kStatus;
    d.confirmed = kConfirmed;
    // No status text is derived: every status maps to an empty string.
    d.statusName = [](const QString&) { return QString(); };
    // The list and its lines come from the receipts queries rather than from SQL held here.
    d.list = receipts::receiptRows;
    d.lines = receipts::lines;
    return d;
}

} // namespace

// The grid members are taken from the base only after it has been built from declaration().
TfrmOCI020::TfrmOCI020(QWidget* parent)
    : TConfirmScreen(QStringLiteral("frmOCI020"), declaration(), parent), rgdOC010MS(ListGrid()), rgdOC010DT(LineGrid())
{
    panRecordCount->hide();
    bbtSelectAll = new QPushButton(QStringLiteral("전체선택"), panMaster);
    bbtSelectAll->setObjectName(QStringLiteral("bbtSelectAll"));
    bbtSelectAll->setAutoDefault(false);
    bbtSelectCancel = new QPushButton(QStringLiteral("선택취소"), panMaster);
    bbtSelectCancel->setObjectName(QStringLiteral("bbtSelectCancel"));
    bbtSelectCancel->setAutoDefault(false);
    pbIng = new QProgressBar(panMaster);
    pbIng->setObjectName(QStringLiteral("pbIng"));
    pbIng->setFixedWidth(200);
    // An empty range would show the bar busy while nothing runs.
    pbIng->setRange(0, 1);
    pbIng->setValue(0);
    // The extra buttons and the bar go right after bbtAppr, and only when panMaster uses a box
    // layout; otherwise they are created but not placed.
    if (auto* box = qobject_cast<QBoxLayout*>(panMaster->layout())) {
        const int at = box->indexOf(bbtAppr) + 1;
        box->insertWidget(at, bbtSelectAll);
        box->insertWidget(at + 1, bbtSelectCancel);
        box->insertWidget(at + 2, pbIng);
    }
    connect(bbtSelectAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(bbtSelectCancel, &QPushButton::clicked, this, [this] { tickAll(false); });
    // The signed-in user confirms unless another employee is chosen.
    EmployeeField()->setText(gEmpNo);
    // The name is read from QA010MS for the signed-in employee number.
    EmployeeNameField()->setText(
        db::scalar(Db(), QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO = :EMP_NO"), {{QStringLiteral("EMP_NO"), gEmpNo}})
            .toString());
    // Start runs last, after the extra controls and the default employee are in place.
    Start();
}

void TfrmOCI020::tickAll(bool ticked)
{
    // An open cell editor is committed first so that it cannot overwrite the new tick afterwards.
    rgdOC010MS->EndEdit();
    for (int row = 0; row < rgdOC010MS->RowCount(); ++row)
        rgdOC010MS->setChecked(0, row, ticked);
}

// Nothing is posted on, or taken back from, a closed day.
void TfrmOCI020::OnValidatePress(const QString& date)
{
    // Apply sets the bar to the row index, 0 to count-1, so the maximum is count-1: five rows give
    // 0..4. With one row or none the maximum stays 1.
    pbIng->setRange(0, qMax(1, rgdOC010MS->RowCount() - 1));
    pbIng->setValue(0);
    QString message;
    // A result of 1 from CheckDayClose means the day is closed, and its message goes to Refuse
    // together with the date field.
    if (CheckDayClose(Db(), date, message) == 1)
        Refuse(message, DateField());
}

QString TfrmOCI020::NewStatus(int row)
{
    // Toggles the status: a confirmed row becomes unconfirmed, and any other value, blank
    // included, becomes confirmed.
    return rgdOC010MS->Cells(kStatus, row) == kConfirmed ? kUnconfirmed : kConfirmed;
}

bool TfrmOCI020::Apply(int row, const QString& status, const QString& empNo, const QString& date)
{
    // The row index drives the progress bar that OnValidatePress sized.
    pbIng->setValue(row);
    receipts::Receipt receipt;
    receipt.key = KeyOf(row);
    // Cells are trimmed before they reach the posting queries.
    receipt.inspNo = rgdOC010MS->Cells(QStringLiteral("INSP_NO"), row).trimmed();
    receipt.strgCode = rgdOC010MS->Cells(QStringLiteral("STRG_CODE"), row).trimmed();
    // Only an exact Y, after trimming, in STRG_GUBUN (입고즉시출고) sets outlet.
    receipt.outlet = rgdOC010MS->Cells(QStringLiteral("STRG_GUBUN"), row).trimmed() == QLatin1String("Y");
    // Confirming needs the date and the employee, while cancelling uses only the receipt; either
    // call returns refusal text, which is empty when it went through.
    const QString refusal = status == kConfirmed ? receipts::confirm(Db(), receipt, date, empNo) : receipts::cancel(Db(), receipt);
    // A refusal becomes an EUserExcept, so the row fails with that message instead of returning
    // false.
    if (!refusal.isEmpty())
        throw EUserExcept(refusal);
    return true;
}

// Every search, also the one after a press, sets the progress back.
void TfrmOCI020::glSelect()
{
    TConfirmScreen::glSelect();
    pbIng->setValue(pbIng->minimum());
}

void TfrmOCI020::glOnEnterEvent(QWidget* sender)
{
    TConfirmScreen::glOnEnterEvent(sender);
    if (sender == SearchFields().control(QStringLiteral("edtC_CODE_NM_S")))
        lookupfields::enter(sender, true);
    // Entering the employee code clears the shown name, so an old name never stays beside a code
    // being retyped.
    if (sender == EmployeeField())
        EmployeeNameField()->clear();
}

void TfrmOCI020::glOnExitEvent(QWidget* sender)
{
    TConfirmScreen::glOnExitEvent(sender);
    // LeaveDateField is called for every control that loses focus, not only for date fields.
    LeaveDateField(sender);
    if (sender == SearchFields().control(QStringLiteral("edtC_CODE_NM_S")))
        lookupfields::leave(sender, true);
    else if (sender == EmployeeField())
        leaveEmployee();
}

// An empty code clears the name. Otherwise the popup button bound to the field gets LinkSearch.
// When it returns true the value stands; when there is no button or it returns false, both code
// and name are cleared, so no unmatched code is left behind.
void TfrmOCI020::leaveEmployee()
{
    const QString typed = EmployeeField()->text().trimmed();
    if (typed.isEmpty()) {
        EmployeeNameField()->clear();
        return;
    }
    const lookupfields::Binding b = lookupfields::bindingOf(EmployeeField());
    if (b.button && b.button->LinkSearch())
        return;
    EmployeeField()->clear();
    EmployeeNameField()->clear();
}
