#include "receiving/OCP060.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocp060 {

// ocp060::layout() declares the per-receipt statement print over receiving::openStatementSummary.
// It has three condition lines, the purchasing sign-off boxes and a row number column. Amount, VAT
// and total each carry a sum. TfrmOCP090 reuses this layout.
decl::Layout layout()
{
    decl::Layout l;
    l.formName = QStringLiteral("frmOCP060");
    l.title = QStringLiteral("입고명세서(합계)");
    l.caption = QStringLiteral("종합 검수 명세서");
    l.conditionLines = [](const QVariantHash& v) {
        return QStringList{QStringLiteral("◆ 기    간: ") + receiving::periodText(v),
                           QStringLiteral("◆ 거 래 처: ") + receiving::vendorText(v),
                           QStringLiteral("◆ 창    고: ") + receiving::warehouseText(v)};
    };
    l.signOffHeading = QStringLiteral("구 매 부 서");
    l.signOff = {QStringLiteral("담    당"), QStringLiteral("팀    장"), QStringLiteral("본 부 장")};
    const QString amt = QStringLiteral("#,##0");
    // The first column is the running row number, not a field of the query.
    l.columns = {decl::RowNumberCol(QStringLiteral("No"), 28),
                 decl::PrintCol(QStringLiteral("INSP_DATE"), QStringLiteral("검수일자"), 64).center(),
                 decl::PrintCol(QStringLiteral("INSP_NO"), QStringLiteral("입고번호"), 80).center(),
                 decl::PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품    목"), 130),
                 decl::PrintCol(QStringLiteral("STRG_CODE_NM"), QStringLiteral("입고창고"), 70),
                 decl::PrintCol(QStringLiteral("PUT_AMT"), QStringLiteral("금    액"), 70, amt).sum(),
                 decl::PrintCol(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 60, amt).sum(),
                 decl::PrintCol(QStringLiteral("SUM_AMT"), QStringLiteral("합    계"), 70, amt).sum()};
    l.summaryText = QStringLiteral("[ 합    계 ]");
    l.query = receiving::openStatementSummary;
    return l;
}

} // namespace ocp060
