/*
 * TfrmOCP080 is a report viewer window for store_list.mrd. The constructor registers the report
 * definition under that file name. When the viewer asks for it, the registered lambda builds a
 * layout grouped by warehouse code. That layout is handed with the viewer's arguments and
 * receiving::openFoodByWarehouse to receiving::prepareViewerReport.
 */
#include "receiving/OCP080.h"

#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

TfrmOCP080::TfrmOCP080(QWidget* parent)
    : TfrmReportViewer(QStringLiteral("frmOCP080"), QStringLiteral("집계자료(식자재)"), ReportFileName(), parent)
{
    RegisterReport();
}

void TfrmOCP080::RegisterReport()
{
    // The lambda runs with the viewer's argument list and returns what prepareViewerReport
    // prepares.
    RegisterReportDefinition(ReportFileName(), [](const QStringList& args) {
        decl::Layout l;
        l.formName = QStringLiteral("frmOCP081");
        l.title = QStringLiteral("식자재 입고 집계");
        const QString amt = QStringLiteral("#,##0");
        // Count and all three money columns are summed.
        l.columns = {decl::PrintCol(QStringLiteral("STRG_CODE_NM"), QStringLiteral("입고창고"), 110),
                     decl::PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 140),
                     decl::PrintCol(QStringLiteral("CNT"), QStringLiteral("건수"), 45, amt).sum(),
                     decl::PrintCol(QStringLiteral("AMT"), QStringLiteral("금    액"), 80, amt).sum(),
                     decl::PrintCol(QStringLiteral("TAX_AMT"), QStringLiteral("부가세액"), 70, amt).sum(),
                     decl::PrintCol(QStringLiteral("SUM_AMT"), QStringLiteral("합    계"), 80, amt).sum()};
        // Rows are grouped on STRG_CODE, so each warehouse's vendors print together.
        l.groupField = QStringLiteral("STRG_CODE");
        return receiving::prepareViewerReport(l, args, receiving::openFoodByWarehouse);
    });
}
