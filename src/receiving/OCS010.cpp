/*
 * Declares the open-order screen and hands it to the shared receiving report base. The search
 * holds the order period, a requesting warehouse and a vendor, the grid is filled by
 * receiving::openOpenOrderLines, and printing uses the OCP010 layout. The same period component
 * names fill r.today and go to the base constructor, so the period starts filled and is checked
 * before any search or print.
 */
#include "receiving/OCS010.h"

#include "receiving/OCP010.h"
#include "receiving/sql/ReceivingReports.h"

namespace ocs010 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS010");
    r.caption = QStringLiteral("미입고 현황");
    r.search = receiving::periodFields(QStringLiteral("발주기간"));
    r.search << receiving::warehouseField(QStringLiteral("의뢰창고")) << receiving::vendorField();
    r.today = receiving::periodComponents();
    // One mask for the ordered, received and outstanding columns, so all three show up to two
    // decimals with thousands separators.
    const QString qty = QStringLiteral("#,##0.##");
    // Grid name, data set name, columns in display order and the query that fills them; the first
    // column counts rows in the footer.
    r.list = {QStringLiteral("rgdOB010DT"), QStringLiteral("cdsOB010DT"),
              {TDBGridColumn(QStringLiteral("ORDE_DATE"), QStringLiteral("발주일자"), 84).footerCount(),
               TDBGridColumn(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 140),
               TDBGridColumn(QStringLiteral("STRG_CODE_NM"), QStringLiteral("의뢰창고"), 110),
               TDBGridColumn(QStringLiteral("ORDE_SEQ"), QStringLiteral("순번"), 40),
               TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품 목 명"), 200),
               TDBGridColumn(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 140),
               TDBGridColumn(QStringLiteral("QTY"), QStringLiteral("발주"), 70).format(qty),
               TDBGridColumn(QStringLiteral("PUT_QTY"), QStringLiteral("입고"), 70).format(qty),
               TDBGridColumn(QStringLiteral("MI_QTY"), QStringLiteral("미입고"), 70).format(qty),
               TDBGridColumn(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 50)},
              receiving::openOpenOrderLines};
    r.print = ocp010::layout();
    return r;
}

} // namespace ocs010

TfrmOCS010::TfrmOCS010(QWidget* parent)
    : TfrmReceivingReport(ocs010::screen(), receiving::periodComponents(), parent)
{
}
