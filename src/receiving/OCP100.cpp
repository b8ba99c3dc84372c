/*
 * TfrmOCP100 is a report viewer for item_list.mrd. The constructor registers a definition that
 * prints food receipts summed by item, over receiving::openFoodByItem. The viewer's arguments pass
 * through to receiving::prepareViewerReport.
 */
#include "receiving/OCP100.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

TfrmOCP100::TfrmOCP100(QWidget* parent)
    : TfrmReportViewer(QStringLiteral("frmOCP100"), QStringLiteral("품목별집계자료(식자재)"), ReportFileName(), parent)
{
    RegisterReport();
}

void TfrmOCP100::RegisterReport()
{
    // Built each time the definition is requested, from the arguments the viewer passes.
    RegisterReportDefinition(ReportFileName(), [](const QStringList& args) {
        decl::Layout l;
        l.formName = QStringLiteral("frmOCP101");
        l.title = QStringLiteral("식자재 품목별 입고 집계");
        const QString amt = QStringLiteral("#,##0");
        // Quantity allows two decimals and is not summed, while amount, VAT and total are summed.
        l.columns = {decl::PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품  목  명"), 150),
                     decl::PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규    격"), 100),
                     decl::PrintCol(QStringLiteral("PUT_QTY"), QStringLiteral("수량"), 55, QStringLiteral("#,##0.##")),
                     decl::PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 35).center(),
                     decl::PrintCol(QStringLiteral("AMT"), QStringLiteral("금    액"), 80, amt).sum(),
                     decl::PrintCol(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 70, amt).sum(),
                     decl::PrintCol(QStringLiteral("SUM_AMT"), QStringLiteral("합    계"), 80, amt).sum()};
        // The layout has no group field, so items print as one list.
        return receiving::prepareViewerReport(l, args, receiving::openFoodByItem);
    });
}
