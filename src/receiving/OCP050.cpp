#include "receiving/OCP050.h"

#include "receiving/sql/ReceivingReports.h"

namespace ocp050 {

// ocp050::layout() declares the warehouse purchase print for one month over
// receiving::openWarehousePurchases. The amount column is summed.
decl::Layout layout()
{
    decl::Layout l;
    l.formName = QStringLiteral("frmOCP050");
    l.title = QStringLiteral("창고별 구매실적");
    l.condition = [](const QVariantHash& v) {
        // PUT_MONTH is cut as six digits: YYYYMM prints as YYYY-MM.
        const QString m = v.value(QStringLiteral("PUT_MONTH")).toString();
        return QStringLiteral("◆기준년월 : ") + m.left(4) + QLatin1Char('-') + m.mid(4, 2);
    };
    l.columns = {decl::PrintCol(QStringLiteral("STRG_CODE_NM"), QStringLiteral("창 고 명"), 200),
                 decl::PrintCol(QStringLiteral("PUT_AMT"), QStringLiteral("금    액"), 120, QStringLiteral("#,##0")).sum(),
                 decl::PrintCol(QStringLiteral("REMARK"), QStringLiteral("비      고"), 150)};
    l.summaryText = QStringLiteral("[ 합  계]");
    l.query = receiving::openWarehousePurchases;
    return l;
}

} // namespace ocp050
