/*
 * Prints an issue sheet through the generic TfrmZZP010 report. prepare turns the declaration into
 * a Layout whose extend hook draws the number and the caption/value label pairs into the sign-off
 * band, then builds the report over the rows and prepares it once. show sends that prepared result
 * to the preview or to the printer.
 */
#include "issues/IssueSheet.h"

#include "framework/reports/ZZP010.h"
#include "toolkit/ReportPreview.h"

namespace issuesheet {

namespace {

constexpr qreal kCaptionWidth = 60;
constexpr qreal kValueWidth = 260;
constexpr qreal kLineHeight = 18;

} // namespace

std::shared_ptr<const TPreparedReport> prepare(const TIssueSheetDecl& sheet, const TClientDataSet& rows,
                                               const QHash<QString, QString>& values, const QDateTime& printTime)
{
    decl::Layout layout;
    layout.formName = sheet.formName;
    layout.title = sheet.title;
    layout.columns = sheet.columns;
    layout.summaryText = QStringLiteral("[ 합    계 ]");
    layout.signOff = sheet.signOff;
    // sheet and values are captured by reference; the hook is used only by the layout built inside
    // this call, while both are still alive.
    layout.extend = [&sheet, &values](TfrmZZP010& rpt) {
        TReportBand* band = rpt.qrpReport.Band(QStringLiteral("qrbSignOff"));
        const QFont font = TfrmZZP010::ReportFont(10);
        qreal y = 0;
        band->AddLabel({0, y, kCaptionWidth, kLineHeight}, QStringLiteral("No. ")).setFont(font);
        band->AddLabel({kCaptionWidth, y, kValueWidth, kLineHeight}, values.value(sheet.numberLabel))
            .setName(sheet.numberLabel)
            .setFont(font);
        for (const auto& [caption, name] : sheet.labels) {
            y += kLineHeight;
            band->AddLabel({0, y, kCaptionWidth, kLineHeight}, caption).setFont(font);
            band->AddLabel({kCaptionWidth, y, kValueWidth, kLineHeight}, values.value(name)).setName(name).setFont(font);
        }
        // The band grows to fit the labels. With two labels, y ends at 36, so the band needs at
        // least 36 + 18 + 6 = 60.
        band->height = qMax(band->height, y + kLineHeight + 6);
    };
    const std::unique_ptr<TfrmZZP010> rpt = MakeLayout(layout, rows);
    return rpt->Prepare(rows, QString(), printTime);
}

bool show(const std::shared_ptr<const TPreparedReport>& prepared, bool preview, const QString& caption)
{
    if (preview) {
        ShowReportPreview(prepared, caption);
        return true;
    }
    return PrintReportWithDialog(*prepared);
}

} // namespace issuesheet
