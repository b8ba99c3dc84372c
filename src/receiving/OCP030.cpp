#include "receiving/OCP030.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocp030 {

// ocp030::layout() declares the receiving statement print over receiving::openStatementLines. It
// is portrait because landscape is left unset. It has five condition lines, a 구매부서 sign-off
// heading with three boxes, and one row per receiving line. Amount and VAT carry totals.
decl::Layout layout()
{
    decl::Layout l;
    l.formName = QStringLiteral("frmOCP030");
    l.title = QStringLiteral("입 고 명 세 서");
    l.caption = QStringLiteral("검수 명세서");
    // DIVIDE_TEXT is printed as it stands in the search values. The other lines go through
    // receiving's text helpers.
    l.conditionLines = [](const QVariantHash& v) {
        return QStringList{QStringLiteral("◆기    간 : ") + receiving::periodText(v),
                           QStringLiteral("◆거 래 처 : ") + receiving::vendorText(v),
                           QStringLiteral("◆창    고 : ") + receiving::warehouseText(v),
                           QStringLiteral("◆품목유형 : ") + v.value(QStringLiteral("DIVIDE_TEXT")).toString(),
                           QStringLiteral("◆품    목 : ") + receiving::itemText(v)};
    };
    // The heading is printed above the three sign-off boxes, which appear in the order listed.
    l.signOffHeading = QStringLiteral("구 매 부 서");
    l.signOff = {QStringLiteral("담   당"), QStringLiteral("팀   장"), QStringLiteral("본 부 장")};
    const QString amt = QStringLiteral("#,##0");
    // Quantity and unit cost allow two decimals. Amount and VAT are whole numbers and are the only
    // summed columns.
    l.columns = {decl::PrintCol(QStringLiteral("INSP_DATE"), QStringLiteral("검수일자"), 72).center(),
                 decl::PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 80),
                 decl::PrintCol(QStringLiteral("STRG_CODE_NM"), QStringLiteral("입고창고"), 70),
                 decl::PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품  목  명"), 100),
                 decl::PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 56),
                 decl::PrintCol(QStringLiteral("PUT_QTY"), QStringLiteral("수량"), 40, QStringLiteral("#,##0.##")),
                 decl::PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 30).center(),
                 decl::PrintCol(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 55, QStringLiteral("#,##0.##")),
                 decl::PrintCol(QStringLiteral("AMT"), QStringLiteral("금  액"), 65, amt).sum(),
                 decl::PrintCol(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 55, amt).sum()};
    l.summaryText = QStringLiteral("[ 합  계 ]");
    l.query = receiving::openStatementLines;
    return l;
}

} // namespace ocp030
