/*
 * A viewer window for the works-and-repairs resolution, together with the registration of its
 * definition. The definition uses the same layout class as the plain resolution, with its own
 * title and column captions, and takes the request number from the first argument.
 */
#include "requests/OAP040.h"

#include "database/Database.h"
#include "requests/ResolutionLayout.h"

TfrmOAP040::TfrmOAP040(const QString& purcNo, QWidget* parent)
    : TfrmReportViewer(QStringLiteral("frmOAP040"), QString(), ReportFileName(), parent)
{
    SetArgumentText(QStringLiteral("/rp [") + purcNo + QStringLiteral("]"));
}

namespace oap040 {

void registerReport()
{
    RegisterReportDefinition(TfrmOAP040::ReportFileName(), [](const QStringList& args) {
        TResolutionLayout rpt({QStringLiteral("frmOAP041"), QStringLiteral("공사 및 수선 결의서"),
                               QStringLiteral("공사(수선) 품목"), QStringLiteral("공사내역")});
        return rpt.PrepareRequest(db::dbsDB(), args.value(0));
    });
}

} // namespace oap040
