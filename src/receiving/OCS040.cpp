/*
 * Declares the per-vendor purchase results screen: a period-only search, rows from
 * receiving::openVendorPurchases, an export title and the OCP040 print layout. The base class
 * checks the period before any search or print.
 */
#include "receiving/OCS040.h"

#include "receiving/OCP040.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocs040 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS040");
    r.caption = QStringLiteral("거래처별 구매실적");
    r.search = receiving::periodFields(QStringLiteral("기    간"));
    r.today = receiving::periodComponents();
    // The footer shows the number of vendors under the name column and the total amount under
    // PUT_AMT.
    r.list = {QStringLiteral("rgdOC010MS"), QStringLiteral("cdsOC010MS"),
              {TDBGridColumn(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 180).footerCount(),
               TDBGridColumn(QStringLiteral("LOCAL_NM"), QStringLiteral("지역명"), 100),
               TDBGridColumn(QStringLiteral("CNT"), QStringLiteral("건수"), 60).format(QStringLiteral("#,##0")),
               TDBGridColumn(QStringLiteral("PUT_AMT"), QStringLiteral("금  액"), 120)
                   .format(QStringLiteral("#,##0"))
                   .footerSum()},
              receiving::openVendorPurchases};
    r.exportTitle = QStringLiteral("거래처별 구매 실적");
    r.print = ocp040::layout();
    return r;
}

} // namespace ocs040

TfrmOCS040::TfrmOCS040(QWidget* parent)
    : TfrmReceivingReport(ocs040::screen(), receiving::periodComponents(), parent)
{
}
