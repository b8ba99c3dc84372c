#pragma once

#include "toolkit/ReportPaginator.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report_detail {
class PageView;
}

// The file name a PDF is saved under: asked by a file dialog. Replaceable, so
// that the client's message service can take it over and tests can answer;
// an empty answer cancels the save.
using TReportPdfFileDialog = std::function<QString(QWidget* parent, const QString& proposedPath)>;
void SetReportPdfFileDialog(TReportPdfFileDialog dialog); // empty: the standard dialog
QString AskReportPdfFileName(QWidget* parent, const QString& proposedPath);

// How the preview reports a failure (a PDF that cannot be written, a printer
// that cannot be opened). Replaceable like the file dialog.
using TReportErrorBox = std::function<void(QWidget* parent, const QString& text)>;
void SetReportErrorBox(TReportErrorBox box); // empty: a standard message box
void ShowReportError(QWidget* parent, const QString& text);

// The preview of a prepared report: a tool bar with page navigation, the
// page "n / N", zoom, print and "save as PDF", over the page on grey.
// Keys: PgUp / PgDn, Ctrl+Home / Ctrl+End, Ctrl+wheel zooms.
//
//   auto* preview = new TReportPreview(window);
//   preview->SetReport(TReportPaginator::Prepare(rpt, &source));
//
// Children by objectName: btnFirst, btnPrior, btnNext, btnLast, lblPage,
// cboZoom, btnPrint, btnSavePdf.
class TReportPreview : public QWidget {
    Q_OBJECT

public:
    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    void SetReport(std::shared_ptr<const TPreparedReport> report);
    std::shared_ptr<const TPreparedReport> Report() const { return m_report; }

    int PageCount() const;
    // The page shown, from 0 (-1 without a report).
    int PageIndex() const { return m_page; }
    void SetPageIndex(int index);
    void First();
    void Prior();
    void Next();
    void Last();

    // 1.0 is actual size.
    qreal Zoom() const { return m_zoom; }
    void SetZoom(qreal zoom);
    void FitWidth();
    void FitPage();

    // Asks for a file name and writes the PDF; true when written.
    bool SaveAsPdf();
    // The print dialog, then the printer; true when printed.
    bool Print();

signals:
    void pageChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class report_detail::PageView;
    void updateControls();
    void zoomChosen(int index);
    void wheelZoom(int steps);

    std::shared_ptr<const TPreparedReport> m_report;
    int m_page = -1;
    qreal m_zoom = 1.0;
    enum class Fit { None, Width, Page } m_fit = Fit::None;

    QToolButton* btnFirst;
    QToolButton* btnPrior;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QLabel* lblPage;
    QComboBox* cboZoom;
    QToolButton* btnPrint;
    QToolButton* btnSavePdf;
    QScrollArea* m_scroll;
    report_detail::PageView* m_view;
};

// A window of its own around a preview; frees itself when closed.
class TReportPreviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit TReportPreviewWindow(std::shared_ptr<const TPreparedReport> report, const QString& caption = {},
                                  QWidget* parent = nullptr);
    TReportPreview* Preview() const { return m_preview; }

private:
    TReportPreview* m_preview;
};

// The print dialog (all pages or a range), then the printer. False when the
// dialog was cancelled or the printer could not be opened (shown in the
// error box). Printing to a file goes through SaveReportPdfWithDialog().
bool PrintReportWithDialog(const TPreparedReport& report, QWidget* parent = nullptr);

// The PDF save of the client: asks for the file name (AskReportPdfFileName)
// and writes the pages `firstPage` to `lastPage` (0 for the last); true
// when written. A failure is shown in the error box.
bool SaveReportPdfWithDialog(const TPreparedReport& report, QWidget* parent, int firstPage = 1, int lastPage = 0);

// Shows a prepared report in a new preview window (not modal) and answers it.
TReportPreviewWindow* ShowReportPreview(std::shared_ptr<const TPreparedReport> report, const QString& caption = {});
