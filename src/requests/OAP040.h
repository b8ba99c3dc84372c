#pragma once

#include "framework/reports/ReportViewer.h"

// The works-and-repairs resolution of one purchase request,
// "Cont_Acts.mrd" ("공사 및 수선 결의서"): a plain viewer window that builds
// its argument text from the request number ("/rp [" + PURC_NO + "]").
class TfrmOAP040 : public TfrmReportViewer {
    Q_OBJECT

public:
    explicit TfrmOAP040(const QString& purcNo, QWidget* parent = nullptr);

    static QString ReportFileName() { return QStringLiteral("Cont_Acts.mrd"); }
};

namespace oap040 {

// Registers the built-in definition of "Cont_Acts.mrd" (again does no
// harm). Its one argument is the request number: "/rp [PURC_NO]".
void registerReport();

} // namespace oap040
