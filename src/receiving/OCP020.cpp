/*
 * ocp020::layout() declares the landscape vendor-item inspection totals print over
 * receiving::openVendorItemTotals. It has one condition line with the period and vendor. Rows are
 * grouped by vendor code, and only the amount carries a total.
 */
#include "receiving/OCP020.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocp020 {

decl::Layout layout()
{
    decl::Layout l;
    l.formName = QStringLiteral("frmOCP020");
    l.landscape = true;
    l.title = QStringLiteral("거래처별 검수 집계표");
    l.caption = QStringLiteral("거래처별 검수 집게표");
    // The period and the vendor share a single line, separated by five spaces.
    l.condition = [](const QVariantHash& v) {
        return QStringLiteral("◆검수기간 : ") + receiving::periodText(v) + QStringLiteral("     ◆거 래 처 : ")
            + receiving::vendorText(v);
    };
    // Quantities show up to two decimals and amounts show none, both with thousands separators.
    const QString qty = QStringLiteral("#,##0.##");
    const QString amt = QStringLiteral("#,##0");
    l.columns = {decl::PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 130),
                 decl::PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품  목  명"), 170),
                 decl::PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 120),
                 decl::PrintCol(QStringLiteral("ORDE_QTY"), QStringLiteral("발주"), 55, qty),
                 decl::PrintCol(QStringLiteral("NORM_QTY"), QStringLiteral("정상"), 55, qty),
                 decl::PrintCol(QStringLiteral("BAD_QTY"), QStringLiteral("불량"), 55, qty),
                 decl::PrintCol(QStringLiteral("PUT_QTY"), QStringLiteral("입고"), 55, qty),
                 decl::PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 40).center(),
                 decl::PrintCol(QStringLiteral("AMT"), QStringLiteral("금  액"), 90, amt).sum(),
                 decl::PrintCol(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 80, amt)};
    // Rows are grouped on C_CODE. With subtotals off, only the grand total of AMT is printed.
    l.groupField = QStringLiteral("C_CODE");
    l.groupSubtotals = false;
    l.summaryText = QStringLiteral("[ 합  계 ]");
    l.query = receiving::openVendorItemTotals;
    return l;
}

} // namespace ocp020
