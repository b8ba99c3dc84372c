/*
 * Builds the report layout that print layouts derive from. The constructor sets the A4 page,
 * orientation, margins, font and document name, creates cdsQuery, then build() places the title
 * band and page footer and keeps a pointer to each element. Descendants add their column header
 * and detail bands afterwards through AddColumnHeader and AddDetail. Prepare writes the condition
 * and program ID into their labels and hands qrpReport with a dataset source to the paginator,
 * recording the page count. Print chooses between the preview window and the print dialog, and its
 * SQL overload first fills cdsQuery from the statement.
 */
#include "framework/reports/ZZP010.h"

#include "common/DataSetQuery.h"
#include "database/Database.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportSource.h"

#include <QImage>

namespace {

// The Korean and English company names printed in every page footer.
const QString kCompanyName = QStringLiteral("벨드리조트 주식회사");
const QString kCompanyNameEn = QStringLiteral("VELD RESORT");

// Title band and footer, in report units.
constexpr qreal kHeaderHeight = 70;
constexpr qreal kTitleWidth = 330;
constexpr qreal kTitleHeight = 33;
constexpr qreal kTitleTop = 4;
// The shadow is the title box moved this far right and down, leaving a grey strip 4 units wide
// along the box's right and bottom edges.
constexpr qreal kShadowOffset = 4;
constexpr qreal kFooterHeight = 44;

// The static is initialised on the first call only, so the resource file is read once however many
// layouts are built.
QImage logo()
{
    static const QImage image(QStringLiteral(":/report/logo.png"));
    return image;
}

} // namespace

// Portrait is the default; the landscape layout reaches the protected constructor below directly.
TfrmZZP010::TfrmZZP010(const QString& formName, QObject* parent)
    : TfrmZZP010(formName, QPageLayout::Portrait, parent)
{
}

TfrmZZP010::TfrmZZP010(const QString& formName, QPageLayout::Orientation orientation, QObject* parent)
    : QObject(parent)
{
    // The object name must be set first, because ProgramId() reads it: for "frmOBP010" the
    // document name below becomes "OBP010".
    setObjectName(formName);
    qrpReport.orientation = orientation;
    qrpReport.pageSize = QPageSize(QPageSize::A4);
    qrpReport.marginsMm = QMarginsF(15, 10, 15, 10);
    qrpReport.printHeaderOnFirstPage = true;
    qrpReport.printFooterOnLastPage = true;
    qrpReport.documentName = ProgramId();
    qrpReport.font = ReportFont(9);
    // cdsQuery is a child of the layout, so it is freed with it and can be filled again for each
    // print.
    cdsQuery = new TClientDataSet(this);
    cdsQuery->setObjectName(QStringLiteral("cdsQuery"));
    // build() comes last because it places everything against ContentWidth(), which depends on the
    // page size, orientation and margins set above.
    build();
}

TfrmZZP010::~TfrmZZP010() = default;

// Static, so descendants can use it for their own labels; every report text uses the same face and
// only size and weight change.
QFont TfrmZZP010::ReportFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void TfrmZZP010::build()
{
    // w is the usable width between the margins, so the same positions fit both portrait and
    // landscape pages.
    const qreal w = qrpReport.ContentWidth();

    // ---- title band: the boxed title over its shadow, the condition below
    qrbHeader = qrpReport.AddBand(TReportBandKind::Title, kHeaderHeight, QStringLiteral("qrbHeader"));
    // The title box is centred across the content width: with w = 500 its left edge is (500 - 330)
    // / 2 = 85, so it spans 85 to 415 across and 4 to 37 down.
    const QRectF box((w - kTitleWidth) / 2, kTitleTop, kTitleWidth, kTitleHeight);
    // The shadow is added before the box; with the box at (85, 4) the shadow rectangle starts at
    // (89, 8).
    qrsTitleShadow = &qrbHeader->AddShape(box.translated(kShadowOffset, kShadowOffset), TShape::Rectangle,
                                          QPen(QColor(128, 128, 128), 1), QColor(128, 128, 128))
                          .setName(QStringLiteral("qrsTitleShadow"));
    qrsTitleBox = &qrbHeader->AddShape(box, TShape::Rectangle, QPen(Qt::black, 1.5), Qt::white)
                       .setName(QStringLiteral("qrsTitleBox"));
    // The title label uses the same rectangle as the box and is centred in it; "제목" stays only
    // until a descendant sets qrlTitle->text.
    qrlTitle = &qrbHeader->AddLabel(box, QStringLiteral("제목"), Qt::AlignCenter)
                    .setName(QStringLiteral("qrlTitle"))
                    .setFont(ReportFont(14, true));
    // The condition line starts at 47, below the box's bottom edge at 37, and spans the full
    // width; its text is left empty until Prepare sets it.
    qrlCondition = &qrbHeader->AddLabel(QRectF(0, 47, w, 19), QString(), Qt::AlignLeft | Qt::AlignVCenter)
                        .setName(QStringLiteral("qrlCondition"))
                        .setFont(ReportFont(10));

    // ---- page footer
    qrbFooter = qrpReport.AddBand(TReportBandKind::PageFooter, kFooterHeight, QStringLiteral("qrbFooter"));
    qrsFooterLine = &qrbFooter->AddLine(QPointF(0, 4), QPointF(w, 4), QPen(Qt::black, 1))
                         .setName(QStringLiteral("qrsFooterLine"));
    // The 32 x 32 logo sits at the left edge; both company-name labels start at 38, six units to
    // its right.
    qriLogo = &qrbFooter->AddImage(QRectF(0, 9, 32, 32), logo()).setName(QStringLiteral("qriLogo"));
    qrlCompanyName = &qrbFooter->AddLabel(QRectF(38, 9, 220, 18), kCompanyName)
                          .setName(QStringLiteral("qrlCompanyName"))
                          .setFont(ReportFont(9.5, true));
    QFont en = ReportFont(7);
    // Absolute letter spacing widens the small English name.
    en.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    qrlCompanyNameEn = &qrbFooter->AddLabel(QRectF(38, 26, 220, 14), kCompanyNameEn)
                            .setName(QStringLiteral("qrlCompanyNameEn"))
                            .setFont(en)
                            .setColor(QColor(60, 60, 60));

    // Page "n / N" is centred on mid: the number is right-aligned in mid - 56 to mid - 6, the
    // slash centred in mid - 6 to mid + 6 and the total left-aligned in mid + 6 to mid + 56, so
    // the slash stays centred whatever the digit counts.
    const qreal mid = w / 2;
    qrsPageNumber = &qrbFooter->AddSystem(QRectF(mid - 56, 15, 50, 18), TSystemField::PageNumber, QString(),
                                          Qt::AlignRight | Qt::AlignVCenter)
                         .setName(QStringLiteral("qrsPageNumber"))
                         .setFont(ReportFont(9));
    qrlPageSlash = &qrbFooter->AddLabel(QRectF(mid - 6, 15, 12, 18), QStringLiteral("/"), Qt::AlignCenter)
                        .setName(QStringLiteral("qrlPageSlash"))
                        .setFont(ReportFont(9));
    qrlPageTotal = &qrbFooter->AddSystem(QRectF(mid + 6, 15, 50, 18), TSystemField::PageCount, QString(),
                                         Qt::AlignLeft | Qt::AlignVCenter)
                        .setName(QStringLiteral("qrlPageTotal"))
                        .setFont(ReportFont(9));

    // The date line and the program ID share a 240-wide block ending at the right margin, both
    // right-aligned.
    qrsDateTime = &qrbFooter->AddSystem(QRectF(w - 240, 9, 240, 16), TSystemField::DateTime,
                                        QStringLiteral("Date : "), Qt::AlignRight | Qt::AlignVCenter)
                       .setName(QStringLiteral("qrsDateTime"))
                       .setFont(ReportFont(8));
    qrlProgramID = &qrbFooter->AddLabel(QRectF(w - 240, 25, 240, 15), ProgramId(), Qt::AlignRight | Qt::AlignVCenter)
                        .setName(QStringLiteral("qrlProgramID"))
                        .setFont(ReportFont(8));
}

// Thin wrapper so descendants add bands without reaching into qrpReport's band kinds.
TReportBand* TfrmZZP010::AddColumnHeader(qreal height, const QString& name)
{
    return qrpReport.AddBand(TReportBandKind::ColumnHeader, height, name);
}

TReportBand* TfrmZZP010::AddDetail(qreal height, const QString& name)
{
    return qrpReport.AddBand(TReportBandKind::Detail, height, name);
}

std::shared_ptr<const TPreparedReport> TfrmZZP010::Prepare(const TClientDataSet& data, const QString& condition,
                                                           const QDateTime& printTime)
{
    // The condition is written on every call, so a layout prepared again shows only the latest
    // condition.
    qrlCondition->text = condition;
    // Read again from the object name, which can be changed after construction.
    qrlProgramID->text = ProgramId();
    // The source is local to this call, so pagination over the data must finish inside Prepare;
    // the returned prepared report is what outlives it.
    TDataSetReportSource source(data);
    auto prepared = TReportPaginator::Prepare(qrpReport, &source, printTime);
    // Overwritten by each preparation, so PageTotal() always reports the last one.
    m_pageTotal = prepared->PageCount();
    return prepared;
}

bool TfrmZZP010::Print(const TClientDataSet& data, const QString& condition, TPrintTarget target)
{
    auto prepared = Prepare(data, condition);
    // The preview path reports success as soon as the window is shown; its title is the program
    // ID, two blanks and the title, for example "OBP010  발 주 현 황".
    if (target == ptPreview) {
        ShowReportPreview(prepared, ProgramId() + QStringLiteral("  ") + qrlTitle->text);
        return true;
    }
    // Only the printer path can return false, through the print dialog's outcome.
    return PrintReportWithDialog(*prepared);
}

bool TfrmZZP010::Print(const QString& sql, const QVariantHash& params, const QString& condition, TPrintTarget target)
{
    // cdsQuery is filled from the statement and its parameters on the dbsDB connection, then
    // printed like any other dataset.
    OpenDataSet(*cdsQuery, db::dbsDB(), sql, params);
    return Print(*cdsQuery, condition, target);
}
