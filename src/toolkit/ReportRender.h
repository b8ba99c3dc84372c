#pragma once

#include "toolkit/ReportPaginator.h"

#include <QImage>
#include <QString>

#include <utility>

class QPainter;
class QPrinter;

// Draws prepared pages. One painter routine serves the preview, the printer,
// PDF files and images, so that they all show the same page.

// Draws a page with its top left at the painter's origin, `scale` device
// pixels per report unit (device dpi / 96 for actual size). Fonts keep their
// point sizes whatever the device's resolution.
void RenderReportPage(QPainter& painter, const TReportPage& page, qreal scale);

// Writes the pages `firstPage` to `lastPage` (from 1; 0 for the last page),
// every page by default, into a PDF file (paper and orientation of the
// report). False when the file cannot be written; `errorText` then says why.
bool SaveReportPdf(const TPreparedReport& report, const QString& fileName, QString* errorText = nullptr,
                   int firstPage = 1, int lastPage = 0);

// The first and last page (from 1) of the printer's page range, every page
// when none is set.
std::pair<int, int> PrinterPages(const TPreparedReport& report, const QPrinter& printer);

// Prints the pages in the printer's page range (all when none is set),
// drawing from the paper's edge. False when the printer cannot be opened.
bool PrintReport(const TPreparedReport& report, QPrinter& printer);

// A page on a white image at `dpi` dots per inch; a null image for a page
// that does not exist.
QImage RenderReportPageImage(const TPreparedReport& report, int pageIndex, qreal dpi = 96);
