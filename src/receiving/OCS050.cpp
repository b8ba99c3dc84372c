/*
 * Declares the per-warehouse purchase screen. Unlike the other receiving screens, it searches by a
 * single month field with the value PUT_MONTH. That field is the only date component passed to the
 * base check, together with its own refusal message.
 */
#include "receiving/OCS050.h"

#include "receiving/OCP050.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocs050 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS050");
    r.caption = QStringLiteral("창고별 구매실적");
    r.search = {decl::Month(QStringLiteral("medINSP_DATE"), QStringLiteral("년    월"), QStringLiteral("PUT_MONTH"), 70)};
    // The month field starts filled.
    r.today = {QStringLiteral("medINSP_DATE")};
    r.list = {QStringLiteral("rgdOC010MS"), QStringLiteral("cdsOC010MS"),
              {TDBGridColumn(QStringLiteral("STRG_CODE_NM"), QStringLiteral("창 고 명"), 200).footerCount(),
               TDBGridColumn(QStringLiteral("PUT_AMT"), QStringLiteral("금  액"), 140)
                   .format(QStringLiteral("#,##0"))
                   .footerSum()},
              receiving::openWarehousePurchases};
    r.exportTitle = QStringLiteral("창고별 구매실적");
    r.print = ocp050::layout();
    return r;
}

} // namespace ocs050

// The month field replaces the period components, and the message replaces the default period
// wording.
TfrmOCS050::TfrmOCS050(QWidget* parent)
    : TfrmReceivingReport(ocs050::screen(), {QStringLiteral("medINSP_DATE")}, parent,
                          QStringLiteral("년월을 정확히 입력하세요"))
{
}
