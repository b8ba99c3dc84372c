/*
 * Declares the per-item inspection totals screen with a period search, the item class filter, rows
 * from receiving::openItemTotals and an export title. No print layout is set. The constructor
 * gives the period check a message that names the inspection period instead of the default text.
 */
#include "receiving/OCS060.h"

#include "receiving/sql/ReceivingReports.h"

namespace ocs060 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS060");
    r.caption = QStringLiteral("품목별 검수 집계표");
    r.search = receiving::periodFields(QStringLiteral("검수기간"));
    r.classFilter = true;
    r.classCaption = QStringLiteral("품목유형 [대]");
    r.today = receiving::periodComponents();
    const QString qty = QStringLiteral("#,##0.##");
    const QString amt = QStringLiteral("#,##0");
    // Item name carries the row count. The unit column reads SOOBUL_UNIT_NM, where the vendor
    // screens show GUMAE_UNIT_NM.
    r.list = {QStringLiteral("rgdOC010DT"), QStringLiteral("cdsOC010DT"),
              {TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품 목 명"), 220).footerCount(),
               TDBGridColumn(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 150),
               TDBGridColumn(QStringLiteral("NORM_QTY"), QStringLiteral("정상"), 75).format(qty),
               TDBGridColumn(QStringLiteral("BAD_QTY"), QStringLiteral("불량"), 75).format(qty),
               TDBGridColumn(QStringLiteral("PUT_QTY"), QStringLiteral("입고"), 75).format(qty),
               TDBGridColumn(QStringLiteral("SOOBUL_UNIT_NM"), QStringLiteral("단위"), 50),
               TDBGridColumn(QStringLiteral("AMT"), QStringLiteral("금  액"), 110).format(amt),
               TDBGridColumn(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 100).format(amt)},
              receiving::openItemTotals};
    r.exportTitle = QStringLiteral("품목별 검수 집계표");
    return r;
}

} // namespace ocs060

TfrmOCS060::TfrmOCS060(QWidget* parent)
    : TfrmReceivingReport(ocs060::screen(), receiving::periodComponents(), parent,
                          QStringLiteral("검수기간을 정확히 입력하세요"))
{
}
