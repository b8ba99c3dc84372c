/*
 * Declares the per-vendor inspection totals screen with a period and vendor search, rows from
 * receiving::openVendorItemTotals, an export title and the OCP020 print layout. The period
 * component names go both to r.today and to the base check.
 */
#include "receiving/OCS020.h"

#include "receiving/OCP020.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocs020 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS020");
    r.caption = QStringLiteral("거래처별 검수 집계표");
    r.search = receiving::periodFields(QStringLiteral("검수기간"));
    r.search << receiving::vendorField();
    r.today = receiving::periodComponents();
    // Quantities keep up to two decimals.
    const QString qty = QStringLiteral("#,##0.##");
    // Amount and tax columns show whole numbers.
    const QString amt = QStringLiteral("#,##0");
    // The vendor name column carries the footer row count, and no column sums in the footer.
    r.list = {QStringLiteral("rgdOC010DT"), QStringLiteral("cdsOC010DT"),
              {TDBGridColumn(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 140).footerCount(),
               TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품 목 명"), 200),
               TDBGridColumn(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 140),
               TDBGridColumn(QStringLiteral("ORDE_QTY"), QStringLiteral("발주"), 70).format(qty),
               TDBGridColumn(QStringLiteral("NORM_QTY"), QStringLiteral("정상"), 70).format(qty),
               TDBGridColumn(QStringLiteral("BAD_QTY"), QStringLiteral("불량"), 70).format(qty),
               TDBGridColumn(QStringLiteral("PUT_QTY"), QStringLiteral("입고"), 70).format(qty),
               TDBGridColumn(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 50),
               TDBGridColumn(QStringLiteral("AMT"), QStringLiteral("금  액"), 100).format(amt),
               TDBGridColumn(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 90).format(amt)},
              receiving::openVendorItemTotals};
    r.exportTitle = QStringLiteral("거래처별 검수 집계표");
    r.print = ocp020::layout();
    return r;
}

} // namespace ocs020

TfrmOCS020::TfrmOCS020(QWidget* parent)
    : TfrmReceivingReport(ocs020::screen(), receiving::periodComponents(), parent)
{
}
