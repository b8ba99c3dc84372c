/*
 * ocp010::layout() declares the landscape 미입고 현황 print over receiving::openOpenOrderLines. It has
 * three condition lines built from the search values by the receiving text helpers, and ten
 * columns. The ordered, received and not-yet-received quantities carry totals.
 */
#include "receiving/OCP010.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocp010 {

decl::Layout layout()
{
    decl::Layout l;
    l.formName = QStringLiteral("frmOCP010");
    l.landscape = true;
    l.title = QStringLiteral("미입고 현황");
    // Called with the search values; each label is joined to the text that receiving's helper
    // makes for that condition.
    l.conditionLines = [](const QVariantHash& v) {
        return QStringList{QStringLiteral("◆발주일자 : ") + receiving::periodText(v),
                           QStringLiteral("◆거 래 처 : ") + receiving::vendorText(v),
                           QStringLiteral("◆창    고 : ") + receiving::warehouseText(v)};
    };
    // One decimal with thousands separators, so 1234.5 prints as 1,234.5. Shared by the three
    // summed quantity columns.
    const QString qty = QStringLiteral("#,##0.0");
    l.columns = {decl::PrintCol(QStringLiteral("ORDE_DATE"), QStringLiteral("발주일자"), 70).center(),
                 decl::PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 120),
                 decl::PrintCol(QStringLiteral("STRG_CODE_NM"), QStringLiteral("창고명"), 100),
                 decl::PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품  목  명"), 170),
                 decl::PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규        격"), 120),
                 decl::PrintCol(QStringLiteral("QTY"), QStringLiteral("발주"), 60, qty).sum(),
                 decl::PrintCol(QStringLiteral("PUT_QTY"), QStringLiteral("입고"), 60, qty).sum(),
                 decl::PrintCol(QStringLiteral("MI_QTY"), QStringLiteral("미입고"), 60, qty).sum(),
                 decl::PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 40).center(),
                 decl::PrintCol(QStringLiteral("REMARK"), QStringLiteral("비    고"), 90)};
    // Label of the totals row under the summed quantity columns.
    l.summaryText = QStringLiteral("[ 합  계 ]");
    l.query = receiving::openOpenOrderLines;
    return l;
}

} // namespace ocp010
