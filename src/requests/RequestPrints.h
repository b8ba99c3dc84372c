#pragma once

// The three prints of a purchase request, each for the request's document
// number PURC_NO: the request form (preview or printer) and the two
// resolutions in viewer windows of their own.

#include <QString>

class QWidget;

namespace requestprints {

// Registers "Acts.mrd" and "Cont_Acts.mrd"; again does no harm.
void registerReports();

// The request form "구매의뢰서" in the preview window. False (nothing
// shown) when no request has that number.
bool previewRequest(const QString& purcNo);
// The request form to the printer, without preview (the print dialog
// first). False when no request has that number, the dialog was cancelled
// or the printer failed.
bool printRequest(const QString& purcNo);

// The resolution ("Acts.mrd", TfrmOAP030) and the works-and-repairs
// resolution ("Cont_Acts.mrd", TfrmOAP040) in a new viewer window, shown
// and not modal; the window frees itself when closed.
QWidget* openResolution(const QString& purcNo);
QWidget* openWorksResolution(const QString& purcNo);

} // namespace requestprints
