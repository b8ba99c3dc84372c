/*
 * Declares the issue confirmation list used by TIssueConfirmScreen. It searches OD010MS by period,
 * warehouse, number and status, lists each header with its confirmation columns, and shows the
 * chosen issue's OD010DT lines. For each ticked row, the apply callback first writes the
 * confirmation columns through issues::setConfirmation. It then posts the issue to stock with flag
 * INS when the new status is confirmed, and reverses the posting with DEL for any other status.
 * The procedure's O_CHK answer decides whether the transaction goes on.
 */
#include "issues/ODI011.h"

#include "database/procedures/Procedures.h"
#include "issues/sql/Issues.h"

using namespace decl;

namespace {

TIssueConfirmDecl declaration()
{
    TIssueConfirmDecl d;
    TConfirmDecl& c = d.confirm;
    c.caption = QStringLiteral("출고확정");
    c.searchCaption = QStringLiteral("[ 의뢰조회 ]");
    c.search = {
        Date(QStringLiteral("medDELI_DATE_S"), QStringLiteral("기    간"), QStringLiteral("DELI_DATE_S"), 90),
        Date(QStringLiteral("medDELI_DATE_E"), QStringLiteral("~"), QStringLiteral("DELI_DATE_E"), 90).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("창    고"), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE_S"))
            .name(QStringLiteral("edtSTRG_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
        Text(QStringLiteral("edtDELI_NO_S"), QStringLiteral("출고번호"), QStringLiteral("DELI_NO"), 110).length(15).upperCase(),
        issueconfirm::statusList(),
    };
    c.openEmptyBy = QStringLiteral("edtDELI_NO_S");
    c.todayFields = {QStringLiteral("medDELI_DATE_S"), QStringLiteral("medDELI_DATE_E")};
    c.actionCaption = QStringLiteral("[ 출고확정 ]");
    c.listGrid = QStringLiteral("rgdOD010MS");
    c.listColumns = {
        TLineColumn(QStringLiteral("의뢰일자"), QStringLiteral("DELI_DATE"), 80),
        TLineColumn(QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 60),
        TLineColumn(QStringLiteral("창 고 명"), QStringLiteral("STRG_CODE_NM"), 120),
        TLineColumn(QStringLiteral("출고넘버"), QStringLiteral("DELI_NUM"), 40).hidden(),
        TLineColumn(QStringLiteral("출고번호"), QStringLiteral("DELI_NO"), 110),
        TLineColumn(QStringLiteral("확정구분CD"), QStringLiteral("APPR_GUBUN"), 40).hidden(),
        TLineColumn(QStringLiteral("확정구분"), QStringLiteral("APPR_GUBUN_NM"), 70),
        TLineColumn(QStringLiteral("확정일자"), QStringLiteral("APPR_DATE"), 80),
        TLineColumn(QStringLiteral("확정사번"), QStringLiteral("APPR_EMP_NO"), 70).hidden(),
        TLineColumn(QStringLiteral("확정사원"), QStringLiteral("APPR_EMP_NO_NM"), 80),
    };
    c.lineGrid = QStringLiteral("rgdOD010DT");
    c.lineColumns = {
        TLineColumn(QStringLiteral("No"), QStringLiteral("DELI_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 200),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("현재고"), QStringLiteral("STOCK_QTY"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 50),
        TLineColumn(QStringLiteral("비고"), QStringLiteral("REMARK"), 180),
    };
    c.lineCountColumn = 2;
    // The key is the same three columns that ODI010 fills at insert, with DELI_NUM numbered per
    // date and warehouse.
    c.key = {QStringLiteral("DELI_DATE"), QStringLiteral("STRG_CODE"), QStringLiteral("DELI_NUM")};
    c.table = QStringLiteral("OD010MS");
    // Unlike the entry screen's guard, this one also covers APPR_EMP_NO, which this screen writes.
    c.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE"), QStringLiteral("APPR_EMP_NO")}, QStringLiteral("출고번호"), QStringLiteral("DELI_NO"));
    c.list = issues::confirmRows;
    c.lines = issues::lines;
    d.numberColumn = QStringLiteral("DELI_NO");
    // The confirmation columns are written before the posting, in the caller's transaction. Any
    // status other than Confirmed, such as a cancel, sends DEL to reverse the posting.
    d.apply = [](db::Database& db, const QString& deliNo, const QString& status, const QString& empNo, const QString& apprDate) {
        issues::setConfirmation(db, deliNo, status, empNo, apprDate);
        return db::procedures::postIssue(db, deliNo, status == issues::Confirmed ? QStringLiteral("INS") : QStringLiteral("DEL"));
    };
    return d;
}

} // namespace

TfrmODI011::TfrmODI011(QWidget* parent)
    : TIssueConfirmScreen(QStringLiteral("frmODI011"), declaration(), parent)
{
}
