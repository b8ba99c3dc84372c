/*
 * Builds two confirmation screens for warehouse transfers from one declaration function that takes
 * the transfer kind and returns a TIssueConfirmDecl for the TIssueConfirmScreen base. The
 * declaration sets the search fields, the OD020MS request list, its line grid, the key of one
 * request, the change guard and the list and line queries. Its apply callback first writes the
 * confirmation state, then calls the transfer posting procedure, and returns that procedure's
 * result to the screen.
 */
#include "issues/ODI021.h"

#include "database/procedures/Procedures.h"
#include "issues/sql/Issues.h"
#include "issues/sql/Transfers.h"

using namespace decl;

namespace {

TIssueConfirmDecl declaration(const QString& kind)
{
    // Only captions and the list columns depend on withIssue, while the list query below is handed
    // kind itself.
    const bool withIssue = kind == transfers::TransferAndIssue;
    TIssueConfirmDecl d;
    TConfirmDecl& c = d.confirm;
    c.caption = withIssue ? QStringLiteral("이동불출확정") : QStringLiteral("이동출고확정");
    c.searchCaption = QStringLiteral("[ 의뢰조회 ]");
    c.search = {
        Date(QStringLiteral("medMOVE_DATE_S"), QStringLiteral("기    간"), QStringLiteral("MOVE_DATE_S"), 90),
        Date(QStringLiteral("medMOVE_DATE_E"), QStringLiteral("~"), QStringLiteral("MOVE_DATE_E"), 90).beside(),
        Code(QStringLiteral("edtFROM_STRG_CODE_S"), withIssue ? QStringLiteral("불출창고") : QStringLiteral("From창고"),
             QStringLiteral("FROM_STRG_CODE"), 44)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnFROM_STRG_CODE_S"))
            .name(QStringLiteral("edtFROM_STRG_CODE_NM_S"), QStringLiteral("FROM_STRG_CODE_NM"), 120),
        issueconfirm::statusList(),
        Text(QStringLiteral("edtMOVE_NO_S"), withIssue ? QStringLiteral("이동번호") : QStringLiteral("출고번호"),
             QStringLiteral("MOVE_NO"), 110)
            .length(15)
            .upperCase(),
    };
    c.openEmptyBy = QStringLiteral("edtMOVE_NO_S");
    c.todayFields = {QStringLiteral("medMOVE_DATE_S"), QStringLiteral("medMOVE_DATE_E")};
    c.actionCaption = withIssue ? QStringLiteral("[ 불출확정 ]") : QStringLiteral("[ 이동확정 ]");
    c.listGrid = QStringLiteral("rgdOD020MS");
    // A transfer-and-issue hides both warehouse codes and adds a DELI_NO column for the
    // accompanying issue's number. A plain transfer shows the codes beside the warehouse names.
    if (withIssue) {
        c.listColumns = {
            TLineColumn(QStringLiteral("의뢰일자"), QStringLiteral("MOVE_DATE"), 80),
            TLineColumn(QStringLiteral("FROM창고코드"), QStringLiteral("FROM_STRG_CODE"), 60).hidden(),
            TLineColumn(QStringLiteral("불출창고"), QStringLiteral("FROM_STRG_CODE_NM"), 110),
            TLineColumn(QStringLiteral("TO창고코드"), QStringLiteral("TO_STRG_CODE"), 60).hidden(),
            TLineColumn(QStringLiteral("출고창고"), QStringLiteral("TO_STRG_CODE_NM"), 110),
            TLineColumn(QStringLiteral("출고넘버"), QStringLiteral("MOVE_NUM"), 40).hidden(),
            TLineColumn(QStringLiteral("이동번호"), QStringLiteral("MOVE_NO"), 110),
            TLineColumn(QStringLiteral("출고번호"), QStringLiteral("DELI_NO"), 110),
        };
    } else {
        c.listColumns = {
            TLineColumn(QStringLiteral("의뢰일자"), QStringLiteral("MOVE_DATE"), 80),
            TLineColumn(QStringLiteral("FROM창고코드"), QStringLiteral("FROM_STRG_CODE"), 60),
            TLineColumn(QStringLiteral("FROM창고"), QStringLiteral("FROM_STRG_CODE_NM"), 110),
            TLineColumn(QStringLiteral("TO창고코드"), QStringLiteral("TO_STRG_CODE"), 60),
            TLineColumn(QStringLiteral("TO창고"), QStringLiteral("TO_STRG_CODE_NM"), 110),
            TLineColumn(QStringLiteral("출고넘버"), QStringLiteral("MOVE_NUM"), 40).hidden(),
            TLineColumn(QStringLiteral("출고번호"), QStringLiteral("MOVE_NO"), 110),
        };
    }
    // These are appended to whichever column list was chosen above, so both kinds end with the
    // same five confirmation columns, two of them hidden.
    c.listColumns += {
        TLineColumn(QStringLiteral("확정구분CD"), QStringLiteral("APPR_GUBUN"), 40).hidden(),
        TLineColumn(QStringLiteral("확정구분"), QStringLiteral("APPR_GUBUN_NM"), 70),
        TLineColumn(QStringLiteral("확정일자"), QStringLiteral("APPR_DATE"), 80),
        TLineColumn(QStringLiteral("확정사번"), QStringLiteral("APPR_EMP_NO"), 70).hidden(),
        TLineColumn(QStringLiteral("확정사원"), QStringLiteral("APPR_EMP_NO_NM"), 80),
    };
    c.lineGrid = QStringLiteral("rgdOD020DT");
    c.lineColumns = {
        TLineColumn(QStringLiteral("No"), QStringLiteral("MOVE_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 200),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 150),
        TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("현재고"), QStringLiteral("STOCK_QTY"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 50),
        TLineColumn(QStringLiteral("비고"), QStringLiteral("REMARK"), 180),
    };
    // Counted from zero, index 2 is ITEM_NAME in lineColumns (MOVE_SEQ 0, ITEM_CODE 1).
    c.lineCountColumn = 2;
    // These four columns together identify one OD020MS request row. MOVE_NO, the number shown to
    // the user, is not among them.
    c.key = {QStringLiteral("MOVE_DATE"), QStringLiteral("FROM_STRG_CODE"), QStringLiteral("TO_STRG_CODE"),
             QStringLiteral("MOVE_NUM")};
    c.table = QStringLiteral("OD020MS");
    // The guard watches the three confirmation columns, and its caption for the number follows the
    // kind, just as the search field's caption does.
    c.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE"), QStringLiteral("APPR_EMP_NO")},
                              withIssue ? QStringLiteral("이동번호") : QStringLiteral("출고번호"), QStringLiteral("MOVE_NO"));
    // The lambda captures kind by value, so each screen's list query filters on the kind its own
    // declaration was built for.
    c.list = [kind](db::Database& db, const QVariantHash& search) { return transfers::confirmRows(db, search, kind); };
    c.lines = transfers::lines;
    d.numberColumn = QStringLiteral("MOVE_NO");
    // setConfirmation runs before postTransfer, so the procedure sees the state just written.
    // issues::Confirmed posts with INS, and any other status reverses the posting with DEL.
    d.apply = [](db::Database& db, const QString& moveNo, const QString& status, const QString& empNo, const QString& apprDate) {
        transfers::setConfirmation(db, moveNo, status, empNo, apprDate);
        return db::procedures::postTransfer(db, moveNo, status == issues::Confirmed ? QStringLiteral("INS") : QStringLiteral("DEL"));
    };
    return d;
}

} // namespace

// ODI021 declares plain transfers, and ODI031 below declares transfers-and-issues with its own
// form name.
TfrmODI021::TfrmODI021(QWidget* parent)
    : TIssueConfirmScreen(QStringLiteral("frmODI021"), declaration(transfers::Transfer), parent)
{
}

TfrmODI031::TfrmODI031(QWidget* parent)
    : TIssueConfirmScreen(QStringLiteral("frmODI031"), declaration(transfers::TransferAndIssue), parent)
{
}
