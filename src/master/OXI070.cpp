/*
 * Keeps the approvers of each warehouse as a declarative entry screen backed by approvers queries.
 * The lookups fill the names beside the warehouse and employee codes. OnValidate rejects codes the
 * database does not know, and OnBeforeWrite numbers a new approver within its warehouse.
 * DeleteCondition finds the row to delete by warehouse and employee.
 */
#include "master/OXI070.h"

#include "master/sql/Approvers.h"

using namespace decl;

namespace {

TEntryDecl declaration()
{
    TEntryDecl d;
    d.caption = QStringLiteral("승인권자 등록");
    d.table = QStringLiteral("OX070MS");
    d.dataSet = QStringLiteral("cdsOX070MS");
    d.grid = QStringLiteral("rdgOX070MS");
    d.search = {
        Text(QStringLiteral("edtStrg_code"), QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 50).length(3),
        Text(QStringLiteral("edtEmp_no"), QStringLiteral("사원번호"), QStringLiteral("EMP_NO"), 80).length(8),
    };
    d.columns = {
        TDBGridColumn("STRG_CODE", "창고코드", 64).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "창 고 명", 170},
        TDBGridColumn("APPR_NUM", "번호", 44).align(Qt::AlignCenter),
        TDBGridColumn("EMP_NO", "사원번호", 80).align(Qt::AlignCenter),
        {"EMP_NO_NM", "사 원 명", 110},
    };
    // The warehouse is fixedOnEdit, so an edit can change only the employee of an approver.
    d.input = {
        Code(QStringLiteral("dbeSTRG_CODE"), QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 44)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE"))
            .name(QStringLiteral("dbeSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"))
            .fixedOnEdit()
            .required(QStringLiteral("창고코드는 반드시 입력하세요")),
        Code(QStringLiteral("dbeEMP_NO"), QStringLiteral("사원번호"), QStringLiteral("EMP_NO"), 76)
            .lookup(reference::employeeByNumber, QStringLiteral("pbtnEMP_NO"))
            .name(QStringLiteral("dbeEMP_NO_NM"), QStringLiteral("EMP_NO_NM"))
            .required(QStringLiteral("사원번호는 반드시 입력하세요")),
    };
    d.list = approvers::openList;
    return d;
}

} // namespace

TfrmOXI070::TfrmOXI070(QWidget* parent)
    : TEntryScreen(QStringLiteral("frmOXI070"), declaration(), parent)
{
    Start();
}

// The warehouse is checked only on insert, since it cannot change afterwards; the employee is
// checked on every save.
void TfrmOXI070::OnValidate()
{
    // Codes typed over and never resolved by their lookups are refused: only
    // a warehouse of this client and a known employee can be approvers.
    if (EditState == esInsert)
        RequireThat(approvers::isClientWarehouse(Db(), Value(QStringLiteral("STRG_CODE")).toString().trimmed()),
                    Control(QStringLiteral("dbeSTRG_CODE")), QStringLiteral("창고코드를 정확히 입력하세요"));
    // Both codes are trimmed, so surrounding spaces are not part of the code that is checked.
    RequireThat(approvers::isEmployee(Db(), Value(QStringLiteral("EMP_NO")).toString().trimmed()),
                Control(QStringLiteral("dbeEMP_NO")), QStringLiteral("사원번호를 정확히 입력하세요"));
}

void TfrmOXI070::OnBeforeWrite(QVariantHash& row, bool inserting)
{
    // The number is taken at write time from the row's own warehouse and only on insert, so an
    // edit keeps the approver's number.
    if (inserting)
        row.insert(QStringLiteral("APPR_NUM"), approvers::nextNumber(Db(), row.value(QStringLiteral("STRG_CODE")).toString()));
}

QVariantHash TfrmOXI070::DeleteCondition() const
{
    // APPR_NUM is not part of the condition; the row is identified by its warehouse and employee.
    return approvers::deleteCondition(Value(QStringLiteral("STRG_CODE")).toString(), Value(QStringLiteral("EMP_NO")).toString());
}
