/*
 * TfrmOCP090 views input_total.mrd with the ocp060 layout under its own form name, over
 * receiving::openStatementSummary.
 */
#include "receiving/OCP090.h"

#include "receiving/OCP060.h"
#include "receiving/ReceivingReport.h"
#include "receiving/sql/ReceivingReports.h"

TfrmOCP090::TfrmOCP090(QWidget* parent)
    : TfrmReportViewer(QStringLiteral("frmOCP090"), QStringLiteral("입고명세서(합계)"), ReportFileName(), parent)
{
    RegisterReport();
}

void TfrmOCP090::RegisterReport()
{
    RegisterReportDefinition(ReportFileName(), [](const QStringList& args) {
        decl::Layout l = ocp060::layout();
        l.formName = QStringLiteral("frmOCP091");
        // The condition lines are cleared, so this print shows none of ocp060's period, vendor and
        // warehouse lines.
        l.conditionLines = {};
        return receiving::prepareViewerReport(l, args, receiving::openStatementSummary);
    });
}
