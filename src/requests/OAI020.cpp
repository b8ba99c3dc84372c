/*
 * Describes the purchase request approval screen as data for TConfirmScreen: search fields, list
 * and line columns, the request key, the change guard, status names and the statements that list
 * requests and read their lines. The constructor hands that declaration to the base, takes its two
 * grids, adds the red urgent mark and the move after a warehouse pick, then calls Start. For each
 * ticked row the base asks NewStatus for the target status and Apply to write it. glOnExitEvent
 * handles the date fields and the typed-in warehouse and employee codes.
 */
#include "requests/OAI020.h"

#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "framework/support/LookupFields.h"
#include "requests/sql/Approval.h"
#include "requests/sql/RequestStatus.h"
#include "toolkit/RealGrid.h"

#include <QLineEdit>

using namespace decl;

namespace {

// Used both for the status filter's captions and as the declaration's statusName.
QString status(const QString& code)
{
    return requeststatus::name(code);
}

TConfirmDecl declaration()
{
    TConfirmDecl d;
    d.caption = QStringLiteral("구매의뢰 승인");
    d.searchCaption = QStringLiteral("[ 의뢰조회 ]");
    // Each field names the column it searches by; the warehouse code takes three characters and
    // its lookup fills the name field beside it.
    d.search = {
        Date(QStringLiteral("medPURC_DATE_S"), QStringLiteral("의뢰기간"), QStringLiteral("PURC_DATE_S"), 90),
        Date(QStringLiteral("medPURC_DATE_E"), QStringLiteral("~"), QStringLiteral("PURC_DATE_E"), 90).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("의뢰창고"), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"))
            .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
        Text(QStringLiteral("edtPURC_NO_S"), QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"), 110).length(15),
        confirmdecl::statusList(QStringLiteral("확정구분"), QStringLiteral("APPR_GUBUN"),
                                {{QStringLiteral("전    체"), QString()},
                                 {status(requeststatus::Cancelled), requeststatus::Cancelled},
                                 {status(requeststatus::Approved), requeststatus::Approved},
                                 {status(requeststatus::Pending), requeststatus::Pending}}),
    };
    d.openEmptyBy = QStringLiteral("edtPURC_NO_S");
    d.todayFields = {QStringLiteral("medPURC_DATE_S"), QStringLiteral("medPURC_DATE_E")};
    d.actionCaption = QStringLiteral("[ 의뢰확정 ]");
    d.action = confirmdecl::approver();
    d.confirmCaption = QStringLiteral("의뢰확정");
    d.cancelCaption = QStringLiteral("의뢰취소");
    d.listGrid = QStringLiteral("rgdOA010MS");
    d.listColumns = {
        TLineColumn(QStringLiteral("의뢰일자"), QStringLiteral("PURC_DATE"), 80),
        TLineColumn(QStringLiteral("부서코드"), QStringLiteral("DEPT_CODE"), 60),
        TLineColumn(QStringLiteral("부서명"), QStringLiteral("DEPT_CODE_NM"), 110),
        TLineColumn(QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 60),
        TLineColumn(QStringLiteral("의뢰창고"), QStringLiteral("STRG_CODE_NM"), 110),
        TLineColumn(QStringLiteral("의뢰넘버"), QStringLiteral("PURC_NUM"), 50).hidden(),
        TLineColumn(QStringLiteral("입고예정"), QStringLiteral("PLAN_DATE"), 80),
        TLineColumn(QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"), 110),
        TLineColumn(QStringLiteral("확정구분CD"), QStringLiteral("APPR_GUBUN"), 40).hidden(),
        TLineColumn(QStringLiteral("확정구분"), QStringLiteral("APPR_GUBUN_NM"), 70),
        TLineColumn(QStringLiteral("확정일자"), QStringLiteral("APPR_DATE"), 80),
        TLineColumn(QStringLiteral("확정사번"), QStringLiteral("APPR_EMP_NO"), 70).hidden(),
        TLineColumn(QStringLiteral("확정사원"), QStringLiteral("APPR_EMP_NO_NM"), 80),
        TLineColumn(QStringLiteral("비고"), QStringLiteral("REMARK"), 200),
    };
    d.listCount = true;
    d.lineGrid = QStringLiteral("rgdOA010DT");
    d.lineColumns = {
        TLineColumn(QStringLiteral("No"), QStringLiteral("PURC_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("긴급"), QStringLiteral("EMER_CHK"), 40),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 200),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("월소요량"), QStringLiteral("NEED_QTY"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 50),
        TLineColumn(QStringLiteral("예상단가"), QStringLiteral("ESTI_AMT"), 100).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("구매사유"), QStringLiteral("REMARK"), 180),
        TLineColumn(QStringLiteral("확정단가"), QStringLiteral("COST_AMT"), 100).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("거래처명"), QStringLiteral("C_CODE_NM"), 150),
        TLineColumn(QStringLiteral("처래처코드"), QStringLiteral("C_CODE"), 80).hidden(),
    };
    // A request is identified by these three columns.
    d.key = {QStringLiteral("PURC_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("PURC_NUM")};
    d.table = QStringLiteral("OA010MS");
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE"), QStringLiteral("APPR_EMP_NO")}, QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"));
    // The status the base treats as confirmed.
    d.confirmed = requeststatus::Approved;
    d.statusName = status;
    // approval::requests fills the list grid and approval::lines the lines of the selected
    // request.
    d.list = approval::requests;
    d.lines = approval::lines;
    return d;
}

} // namespace

TfrmOAI020::TfrmOAI020(QWidget* parent)
    : TConfirmScreen(QStringLiteral("frmOAI020"), declaration(), parent), rgdOA010MS(ListGrid()), rgdOA010DT(LineGrid())
{
    // An urgent line's "긴급" in red.
    const int urgent = rgdOA010DT->ColumnIndex(QStringLiteral("EMER_CHK"));
    // The column index is taken once; the styler compares each cell's column against it.
    rgdOA010DT->setCellStyler([this, urgent](int col, int row, TCellStyle& style) {
        // Only a line whose EMER_CHK is exactly "Y" turns red.
        if (col == urgent && rgdOA010DT->Cells(col, row) == QStringLiteral("Y"))
            style.background = Qt::red;
    });
    // A warehouse chosen in the list moves on to the request number (when
    // the field is left, the focus moves on by itself).
    connect(SearchFields().byColumn(QStringLiteral("STRG_CODE"))->button, &TPopupBtn::picked, this, [this] {
        // m_leaving is set while leaveCode runs the lookup; a pick made then leaves the focus to
        // the exit already under way rather than pulling it to the request number.
        if (!m_leaving)
            SearchFields().control(QStringLiteral("edtPURC_NO_S"))->setFocus(Qt::OtherFocusReason);
    });
    // Runs after the grids and the handlers above are in place.
    Start();
}

// Pending and cancelled requests are approved, approved ones cancelled.
QString TfrmOAI020::NewStatus(int row)
{
    // For example, a row at Pending or Cancelled gives Approved and one at Approved gives
    // Cancelled; any other code gives an empty string.
    const QString current = rgdOA010MS->Cells(QStringLiteral("APPR_GUBUN"), row);
    if (current == requeststatus::Pending || current == requeststatus::Cancelled)
        return requeststatus::Approved;
    if (current == requeststatus::Approved)
        return requeststatus::Cancelled;
    return QString();
}

bool TfrmOAI020::Apply(int row, const QString& status, const QString& empNo, const QString& date)
{
    // Returns true whenever setApproval returns.
    approval::setApproval(Db(), KeyOf(row), status, empNo, date);
    return true;
}

// The search and confirmation dates follow the date rule; the warehouse
// and employee numbers, once typed into, are looked up at their full
// length (3 and 8) and cleared otherwise, or when the lookup finds none.
void TfrmOAI020::glOnExitEvent(QWidget* sender)
{
    TConfirmScreen::glOnExitEvent(sender);
    LeaveDateField(sender);
    // The warehouse field is found among the search fields by object name, the employee field
    // through EmployeeField.
    if (sender == SearchFields().control(QStringLiteral("edtSTRG_CODE_S")))
        leaveCode(static_cast<QLineEdit*>(sender), 3);
    else if (sender == EmployeeField())
        leaveCode(EmployeeField(), 8);
}

void TfrmOAI020::leaveCode(QLineEdit* code, int length)
{
    if (!code->isModified())
        return; // untouched, or filled by the lookup
    // The flag is reset first, so leaving the field again without typing does not search again.
    code->setModified(false);
    const lookupfields::Binding b = lookupfields::bindingOf(code);
    m_leaving = true;
    // Short-circuits: a code of the wrong length, or one with no lookup button, is cleared without
    // a search; for example, a two-character warehouse code is cleared, and so is an
    // eight-character employee number the lookup does not find.
    const bool found = code->text().trimmed().size() == length && b.button && b.button->LinkSearch();
    m_leaving = false;
    if (found)
        return;
    code->clear();
    // The binding may have no name field.
    if (b.name)
        b.name->clear();
}
