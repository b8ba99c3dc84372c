#include "receiving/OCP040.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocp040 {

// ocp040::layout() declares the vendor purchase print. It has one period condition line and four
// columns: name, region, count and amount. Count and amount are summed.
decl::Layout layout()
{
    decl::Layout l;
    l.formName = QStringLiteral("frmOCP040");
    l.title = QStringLiteral("거래처별 구매실적");
    // Only the period is printed as a condition.
    l.condition = [](const QVariantHash& v) { return QStringLiteral("◆기    간 : ") + receiving::periodText(v); };
    l.columns = {decl::PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 180),
                 decl::PrintCol(QStringLiteral("LOCAL_NM"), QStringLiteral("지역명"), 100),
                 decl::PrintCol(QStringLiteral("CNT"), QStringLiteral("건수"), 60, QStringLiteral("#,##0")).sum(),
                 decl::PrintCol(QStringLiteral("PUT_AMT"), QStringLiteral("금    액"), 120, QStringLiteral("#,##0")).sum()};
    // Label of the totals row for the count and amount.
    l.summaryText = QStringLiteral("[ 합  계]");
    // The screen's own statement: print and screen show the same figures.
    l.query = receiving::openVendorPurchases;
    return l;
}

} // namespace ocp040
