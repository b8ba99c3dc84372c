/*
 * Shows a prepared report one page at a time, with page navigation, zoom and print and PDF
 * buttons. Also provides a top-level window around it and helpers that print or save through
 * dialogs. PageView sits inside a scroll area and reads the preview's report, page index and zoom
 * directly. It paints the current page with RenderReportPage, and every zoom change calls relayout
 * to resize it. The zoom combo holds fixed steps, two fit modes and at most one extra entry; fit
 * modes are applied again on resize and on a new report. The PDF file dialog and the error box are
 * process-wide callbacks that fall back to the standard dialogs when empty.
 */
#include "toolkit/ReportPreview.h"

#include "toolkit/FileDialog.h"
#include "toolkit/PrintDialog.h"
#include "toolkit/ReportRender.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

// --- replaceable dialogs ------------------------------------------------------

namespace {

TReportPdfFileDialog& pdfDialog()
{
    // One replaceable callback per process, created on first use.
    static TReportPdfFileDialog dialog;
    return dialog;
}

TReportErrorBox& errorBox()
{
    static TReportErrorBox box;
    return box;
}

} // namespace

void SetReportPdfFileDialog(TReportPdfFileDialog dialog)
{
    // An empty callback brings back the default dialog, because the callers test it before use.
    pdfDialog() = std::move(dialog);
}

QString AskReportPdfFileName(QWidget* parent, const QString& proposedPath)
{
    if (pdfDialog())
        return pdfDialog()(parent, proposedPath);
    const QFileInfo proposed(proposedPath);
    // The proposed path is split into its directory and file name for the save dialog.
    return AskSaveFileName(parent, QStringLiteral("PDF로 저장"), proposed.absolutePath(), proposed.fileName(),
                           QStringLiteral("PDF 파일 (*.pdf)"));
}

void SetReportErrorBox(TReportErrorBox box)
{
    errorBox() = std::move(box);
}

void ShowReportError(QWidget* parent, const QString& text)
{
    if (errorBox()) {
        errorBox()(parent, text);
        return;
    }
    // Without a replacement, the error shows in a message box titled with the application's
    // display name.
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

// --- the page view ------------------------------------------------------------

namespace report_detail {

// The current page on a grey desk, with a shadow, at the preview's zoom.
class PageView : public QWidget {
public:
    // Pixels of desk on each side of the page; the shadow adds Shadow pixels more on the right and
    // bottom.
    static constexpr int Desk = 16; // grey around the page
    static constexpr int Shadow = 4;

    explicit PageView(TReportPreview* preview) : QWidget(preview), m_preview(preview)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
    }

    // Pixels per report unit: the zoom times the logical DPI, divided by units per inch. Zoom 1.5
    // at 96 DPI gives 144 divided by units per inch.
    qreal scale() const { return m_preview->m_zoom * logicalDpiX() / report::UnitsPerInch; }

    QSize pagePixels() const
    {
        if (!m_preview->m_report)
            return {};
        return (m_preview->m_report->pageSize * scale()).toSize();
    }

    void relayout()
    {
        const QSize page = pagePixels();
        // A fixed size larger than the viewport makes the scroll area show scroll bars.
        setFixedSize(page.width() + 2 * Desk + Shadow, page.height() + 2 * Desk + Shadow);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& report = m_preview->m_report;
        // Index -1 means the report has no pages.
        if (!report || m_preview->m_page < 0)
            return;
        QPainter p(this);
        const QSize page = pagePixels();
        const QRect paper(Desk, Desk, page.width(), page.height());
        // The shadow is filled first, offset down and right, so the paper covers all of it except
        // two strips.
        p.fillRect(paper.translated(Shadow, Shadow), QColor(60, 60, 60));
        p.fillRect(paper, Qt::white);
        p.translate(paper.topLeft());
        // Clipping keeps primitives that run past the paper, such as bands that overran the page,
        // off the desk.
        p.setClipRect(QRect(QPoint(), page));
        RenderReportPage(p, report->pages.at(m_preview->m_page), scale());
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (event->modifiers() & Qt::ControlModifier) {
            // One zoom step per wheel event, whatever the size of the delta. Without Ctrl the
            // event passes on, so the scroll area scrolls.
            m_preview->wheelZoom(event->angleDelta().y() > 0 ? 1 : -1);
            event->accept();
            return;
        }
        QWidget::wheelEvent(event);
    }

private:
    TReportPreview* m_preview;
};

} // namespace report_detail

// --- TReportPreview -----------------------------------------------------------

namespace {

const qreal kZoomSteps[] = {0.5, 0.75, 0.9, 1.0, 1.25, 1.5, 2.0};
// Stored as combo item data; being negative, they cannot be mistaken for a real zoom.
constexpr int kFitWidth = -1;
constexpr int kFitPage = -2;
// The fixed steps plus the two fit entries; it is also the index of the one extra entry.
constexpr int kFixedZoomItems = int(std::size(kZoomSteps)) + 2;

QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip,
                        const QString& text = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // Buttons take no focus, so page keys keep reaching the preview.
    b->setFocusPolicy(Qt::NoFocus);
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

QString safeFileName(QString name)
{
    // Path separators, characters many file systems reject, and control characters all become '_'.
    // For example "a/b" becomes "a_b", and a name that is empty after trimming becomes "report".
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name)
        if (bad.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("report") : name;
}

} // namespace

TReportPreview::TReportPreview(QWidget* parent) : QWidget(parent)
{
    // Strong focus lets the preview receive the page keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("panPreviewBar"));
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(6, 3, 6, 3);
    tools->setSpacing(2);
    btnFirst = toolButton(this, "btnFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("처음 쪽 (Ctrl+Home)"));
    btnPrior = toolButton(this, "btnPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("이전 쪽 (PgUp)"));
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    lblPage->setMinimumWidth(70);
    btnNext = toolButton(this, "btnNext", QStyle::SP_MediaSeekForward, QStringLiteral("다음 쪽 (PgDn)"));
    btnLast = toolButton(this, "btnLast", QStyle::SP_MediaSkipForward, QStringLiteral("마지막 쪽 (Ctrl+End)"));
    cboZoom = new QComboBox(this);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setFocusPolicy(Qt::NoFocus);
    for (qreal z : kZoomSteps)
        cboZoom->addItem(QString::number(qRound(z * 100)) + QLatin1Char('%'), z);
    cboZoom->addItem(QStringLiteral("폭 맞춤"), kFitWidth);
    cboZoom->addItem(QStringLiteral("쪽 맞춤"), kFitPage);
    btnPrint = toolButton(this, "btnPrint", QStyle::SP_DialogSaveButton, QStringLiteral("인쇄"), QStringLiteral("인쇄"));
    btnSavePdf = toolButton(this, "btnSavePdf", QStyle::SP_DialogSaveButton, QStringLiteral("PDF로 저장"),
                            QStringLiteral("PDF로 저장"));
    // Replaces the text-beside-icon style that toolButton set.
    btnPrint->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnSavePdf->setToolButtonStyle(Qt::ToolButtonTextOnly);

    tools->addWidget(btnFirst);
    tools->addWidget(btnPrior);
    tools->addWidget(lblPage);
    tools->addWidget(btnNext);
    tools->addWidget(btnLast);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("배율"), this));
    tools->addWidget(cboZoom);
    tools->addSpacing(12);
    tools->addWidget(btnPrint);
    tools->addWidget(btnSavePdf);
    tools->addStretch(1);
    root->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette pal = m_scroll->palette();
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    m_scroll->setPalette(pal);
    m_view = new report_detail::PageView(this);
    m_scroll->setWidget(m_view);
    root->addWidget(m_scroll, 1);

    connect(btnFirst, &QToolButton::clicked, this, &TReportPreview::First);
    connect(btnPrior, &QToolButton::clicked, this, &TReportPreview::Prior);
    connect(btnNext, &QToolButton::clicked, this, &TReportPreview::Next);
    connect(btnLast, &QToolButton::clicked, this, &TReportPreview::Last);
    connect(btnPrint, &QToolButton::clicked, this, &TReportPreview::Print);
    connect(btnSavePdf, &QToolButton::clicked, this, &TReportPreview::SaveAsPdf);
    // activated fires only for the user's choice, so setCurrentIndex in SetZoom does not feed back
    // into zoomChosen.
    connect(cboZoom, &QComboBox::activated, this, &TReportPreview::zoomChosen);

    // Sets the initial zoom and selects the matching combo entry.
    SetZoom(1.0);
    updateControls();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::SetReport(std::shared_ptr<const TPreparedReport> report)
{
    m_report = std::move(report);
    // Page 0 when the report has pages, otherwise -1.
    m_page = m_report && m_report->PageCount() > 0 ? 0 : -1;
    // The fit is applied again because the new report's page size may differ.
    if (m_fit == Fit::Width)
        FitWidth();
    else if (m_fit == Fit::Page)
        FitPage();
    m_view->relayout();
    updateControls();
    // Emitted even when the index did not change.
    emit pageChanged(m_page);
}

int TReportPreview::PageCount() const
{
    return m_report ? m_report->PageCount() : 0;
}

void TReportPreview::SetPageIndex(int index)
{
    if (!m_report || PageCount() == 0)
        return;
    // Clamping turns Prior on the first page and Next on the last into no-ops through the equality
    // check below.
    index = std::clamp(index, 0, PageCount() - 1);
    if (index == m_page)
        return;
    m_page = index;
    // Each new page is shown from its top.
    m_scroll->verticalScrollBar()->setValue(0);
    m_view->update();
    updateControls();
    emit pageChanged(m_page);
}

void TReportPreview::First()
{
    SetPageIndex(0);
}

void TReportPreview::Prior()
{
    SetPageIndex(m_page - 1);
}

void TReportPreview::Next()
{
    SetPageIndex(m_page + 1);
}

void TReportPreview::Last()
{
    SetPageIndex(PageCount() - 1);
}

void TReportPreview::SetZoom(qreal zoom)
{
    // Clamped to 10%–800%.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->relayout();
    int found = -1;
    for (int i = 0; i < cboZoom->count(); ++i) {
        const qreal z = cboZoom->itemData(i).toReal();
        // In a fit mode the fit entry is selected. Otherwise an entry within 0.001 of the zoom
        // matches, and the last match wins.
        if ((m_fit == Fit::Width && z == kFitWidth) || (m_fit == Fit::Page && z == kFitPage)
            || (m_fit == Fit::None && qAbs(z - m_zoom) < 0.001))
            found = i;
    }
    if (found < 0) {
        // One extra entry for a zoom off the list (Ctrl+wheel).
        const QString text = QString::number(qRound(m_zoom * 100)) + QLatin1Char('%');
        // A single extra entry is reused. Zooming from 125% with Ctrl+wheel gives 1.5625, shown as
        // "156%".
        if (cboZoom->count() > kFixedZoomItems) {
            cboZoom->setItemText(kFixedZoomItems, text);
            cboZoom->setItemData(kFixedZoomItems, m_zoom);
        } else {
            cboZoom->addItem(text, m_zoom);
        }
        found = kFixedZoomItems;
    }
    cboZoom->setCurrentIndex(found);
}

void TReportPreview::FitWidth()
{
    // The mode is set before the null check, so SetReport applies it once a report arrives.
    m_fit = Fit::Width;
    if (!m_report)
        return;
    // Room for the page: the viewport width minus both desks, the shadow and the width a vertical
    // scroll bar would take.
    const qreal avail = m_scroll->viewport()->width() - 2 * report_detail::PageView::Desk
                        - report_detail::PageView::Shadow - m_scroll->verticalScrollBar()->sizeHint().width();
    // The page width in pixels at zoom 1. With 800 pixels free and a 700-pixel page, the zoom
    // becomes about 1.14.
    const qreal pageAt1 = m_report->pageSize.width() * logicalDpiX() / report::UnitsPerInch;
    SetZoom(std::max(0.1, avail / pageAt1));
}

void TReportPreview::FitPage()
{
    m_fit = Fit::Page;
    if (!m_report)
        return;
    const QSize vp = m_scroll->viewport()->size();
    const qreal margin = 2 * report_detail::PageView::Desk + report_detail::PageView::Shadow;
    const qreal dpiScale = logicalDpiX() / report::UnitsPerInch;
    const qreal zx = (vp.width() - margin) / (m_report->pageSize.width() * dpiScale);
    const qreal zy = (vp.height() - margin) / (m_report->pageSize.height() * dpiScale);
    // The smaller of the two ratios keeps the whole page in view.
    SetZoom(std::max(0.1, std::min(zx, zy)));
}

void TReportPreview::zoomChosen(int index)
{
    const qreal z = cboZoom->itemData(index).toReal();
    if (z == kFitWidth) {
        FitWidth();
    } else if (z == kFitPage) {
        FitPage();
    } else {
        // A fixed step leaves fit mode first, so SetZoom selects the step rather than the fit
        // entry.
        m_fit = Fit::None;
        SetZoom(z);
    }
}

void TReportPreview::wheelZoom(int steps)
{
    m_fit = Fit::None;
    // Each step multiplies or divides by 1.25, and any fit mode is left.
    SetZoom(steps > 0 ? m_zoom * 1.25 : m_zoom / 1.25);
}

void TReportPreview::updateControls()
{
    const int count = PageCount();
    // With no pages the label is empty and every button is disabled.
    lblPage->setText(count ? QStringLiteral("%1 / %2").arg(m_page + 1).arg(count) : QString());
    btnFirst->setEnabled(m_page > 0);
    btnPrior->setEnabled(m_page > 0);
    // With m_page at -1, Next and Last stay disabled.
    btnNext->setEnabled(m_page >= 0 && m_page < count - 1);
    btnLast->setEnabled(m_page >= 0 && m_page < count - 1);
    btnPrint->setEnabled(count > 0);
    btnSavePdf->setEnabled(count > 0);
}

bool TReportPreview::SaveAsPdf()
{
    // Returns false without a report.
    return m_report && SaveReportPdfWithDialog(*m_report, this);
}

bool TReportPreview::Print()
{
    return m_report && PrintReportWithDialog(*m_report, this);
}

void TReportPreview::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        Prior();
        return;
    case Qt::Key_PageDown:
        Next();
        return;
    case Qt::Key_Home:
        if (ctrl) {
            First();
            return;
        }
        // Home and End without Ctrl go to the base class.
        break;
    case Qt::Key_End:
        if (ctrl) {
            Last();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TReportPreview::resizeEvent(QResizeEvent* event)
{
    // Refitting comes after the base handler so the viewport size used is current.
    QWidget::resizeEvent(event);
    if (m_fit == Fit::Width)
        FitWidth();
    else if (m_fit == Fit::Page)
        FitPage();
}

// --- TReportPreviewWindow -----------------------------------------------------

TReportPreviewWindow::TReportPreviewWindow(std::shared_ptr<const TPreparedReport> report, const QString& caption,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    // The window deletes itself on close, so the pointer from ShowReportPreview is not valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    // An empty caption falls back to the document name; with neither, only the fixed title shows.
    const QString title = caption.isEmpty() && report ? report->documentName : caption;
    setWindowTitle(title.isEmpty() ? QStringLiteral("미리보기") : QStringLiteral("미리보기 - ") + title);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_preview = new TReportPreview(this);
    m_preview->setObjectName(QStringLiteral("qrpPreview"));
    box->addWidget(m_preview);
    m_preview->SetReport(std::move(report));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    resize(900, 1000);
    // Focus goes to the preview so the page keys work at once.
    m_preview->setFocus();
}

bool SaveReportPdfWithDialog(const TPreparedReport& report, QWidget* parent, int firstPage, int lastPage)
{
    // The proposal is in the home directory, named after the cleaned document name.
    const QString proposed = QDir::home().filePath(safeFileName(report.documentName) + QStringLiteral(".pdf"));
    QString fileName = AskReportPdfFileName(parent, proposed);
    // An empty answer means the dialog was cancelled.
    if (fileName.isEmpty())
        return false;
    // Only a name without any suffix gets ".pdf"; "a.txt" stays as it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");
    QString error;
    if (!SaveReportPdf(report, fileName, &error, firstPage, lastPage)) {
        ShowReportError(parent, error);
        return false;
    }
    return true;
}

bool PrintReportWithDialog(const TPreparedReport& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout);
    printer.setDocName(report.documentName);
    TPrintDialog dialog(&printer, parent);
    // Page numbers in the dialog run from 1 to the page count.
    dialog.setMinMax(1, report.PageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Printing to a file goes through the PDF save dialog, using the range the user chose in the
    // printer settings.
    if (dialog.ToFile()) {
        const auto [first, last] = PrinterPages(report, printer);
        return SaveReportPdfWithDialog(report, parent, first, last);
    }
    if (!PrintReport(report, printer)) {
        ShowReportError(parent, QStringLiteral("인쇄할 수 없습니다. 프린터를 확인하십시오."));
        return false;
    }
    return true;
}

TReportPreviewWindow* ShowReportPreview(std::shared_ptr<const TPreparedReport> report, const QString& caption)
{
    // The window has no parent, so it is top-level, and it deletes itself when closed.
    auto* w = new TReportPreviewWindow(std::move(report), caption);
    w->show();
    return w;
}
