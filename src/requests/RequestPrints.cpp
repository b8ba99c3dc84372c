/*
 * Entry points for the three prints of a request. The request form is built on the stack for each
 * call and opened before it is previewed or printed. The resolution windows are created without a
 * parent after both definitions are registered, and they free themselves when closed.
 */
#include "requests/RequestPrints.h"

#include "database/Database.h"
#include "requests/OAP010.h"
#include "requests/OAP030.h"
#include "requests/OAP040.h"
#include "toolkit/ReportPreview.h"

namespace requestprints {

void registerReports()
{
    oap030::registerReport();
    oap040::registerReport();
}

bool previewRequest(const QString& purcNo)
{
    TfrmOAP010 rpt;
    if (!rpt.Open(db::dbsDB(), purcNo))
        return false;
    // The preview caption is the program id, two spaces and the form's caption.
    ShowReportPreview(rpt.PrepareRequest(), rpt.ProgramId() + QStringLiteral("  ") + TfrmOAP010::Caption());
    return true;
}

bool printRequest(const QString& purcNo)
{
    TfrmOAP010 rpt;
    if (!rpt.Open(db::dbsDB(), purcNo))
        return false;
    return PrintReportWithDialog(*rpt.PrepareRequest());
}

QWidget* openResolution(const QString& purcNo)
{
    // Registration comes first because the window opens the definition by file name when it is
    // shown.
    registerReports();
    auto* w = new TfrmOAP030(purcNo);
    w->show();
    return w;
}

QWidget* openWorksResolution(const QString& purcNo)
{
    registerReports();
    auto* w = new TfrmOAP040(purcNo);
    w->show();
    return w;
}

} // namespace requestprints
