/*
 * A tool window around a report viewer for the resolution, plus the registration of the definition
 * it opens. The constructor hides the inherited search panel and buttons and lets the viewer fill
 * the main panel. The report is opened only on the first show, with the argument text built from
 * the request number. registerReport maps the file name to a layout that prepares the resolution
 * for the first argument.
 */
#include "requests/OAP030.h"

#include "database/Database.h"
#include "framework/reports/ReportViewer.h"
#include "requests/ResolutionLayout.h"
#include "toolkit/ReportPreview.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmOAP030::TfrmOAP030(const QString& purcNo, QWidget* parent)
    : TfrmZZS010(QStringLiteral("frmOAP030"), parent),
      m_argumentText(QStringLiteral("/rp [") + purcNo + QStringLiteral("]"))
{
    setWindowFlags(Qt::Tool);
    // The window deletes itself on close, so a held pointer is dangling after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FileName());
    panSearch->hide();
    for (QPushButton* own : {bbtSearch, bbtPrint, bbtPreview})
        own->hide();

    auto* box = new QVBoxLayout(panMain);
    box->setContentsMargins(0, 0, 0, 0);
    Rdviewer401 = new TReportViewer(panMain);
    box->addWidget(Rdviewer401);
    resize(952, 700);
}

void TfrmOAP030::showEvent(QShowEvent* event)
{
    TfrmZZS010::showEvent(event);
    // showEvent runs on every show; the flag keeps later shows from reopening the report or
    // resetting the zoom.
    if (m_opened)
        return;
    m_opened = true;
    Rdviewer401->Preview()->SetZoom(0.9);
    Rdviewer401->Open(FileName(), m_argumentText);
}

namespace oap030 {

void registerReport()
{
    RegisterReportDefinition(TfrmOAP030::FileName(), [](const QStringList& args) {
        TResolutionLayout rpt({QStringLiteral("frmOAP031"), QStringLiteral("결   의   서"),
                               QStringLiteral("품        명"), QStringLiteral("비    고")});
        // args.value(0) yields an empty string when no argument was passed.
        return rpt.PrepareRequest(db::dbsDB(), args.value(0));
    });
}

} // namespace oap030
