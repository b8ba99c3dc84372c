/*
 * Builds the printed resolution of one purchase request on the TfrmZZP010 report form and fills
 * it. The constructor lays out two title bands: the summary beside two sign-off blocks, then the
 * request's terms. It also adds the line table and its total row. PrepareRequest opens the header
 * into cdsHeader and the lines into cdsQuery and sums the line amounts itself. It then writes each
 * header value into the element named "qrl" plus the field name and hands cdsQuery to Prepare. The
 * element names created in buildHeader must match the names PrepareRequest writes to.
 */
#include "requests/ResolutionLayout.h"

#include "requests/PrintForms.h"
#include "requests/sql/RequestPrint.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"

using namespace printforms;

namespace {

// One pattern for the PRICE and AMT columns and for both total labels, so all money on the form
// prints alike.
const QString kMoney = QStringLiteral("#,##0");
// Captions of the sign-off boxes; each block has one box per entry, so its width follows from this
// list's size.
const QStringList kSignOff{QStringLiteral("담 당"), QStringLiteral("팀  장"), QStringLiteral("본부장")};

// Width of every caption cell; each value cell starts right where its caption ends.
constexpr qreal kCaptionWidth = 80;
constexpr qreal kSignBoxWidth = 56;
// Space between the two sign-off blocks in the top band.
constexpr qreal kBlockGap = 8;

// "A: name  B: name  C: name" over the vendors that quoted.
QString quotingVendors(const TClientDataSet& header)
{
    QStringList parts;
    // Letters are checked in the order A, B, C and a vendor with an empty name is skipped, so if
    // only A and C quoted the result is "A: x    C: y"; if none quoted it is an empty string.
    for (const char* letter : {"A", "B", "C"}) {
        const QString name = header.AsString(QString::fromLatin1(letter) + QStringLiteral("_ESTI_NAME"));
        if (!name.isEmpty())
            parts << QString::fromLatin1(letter) + QStringLiteral(": ") + name;
    }
    return parts.join(QStringLiteral("    "));
}

QString contact(const QString& name, const QString& tel)
{
    // With only one of the two present, the plain concatenation below returns that one alone; both
    // empty gives an empty string.
    if (!name.isEmpty() && !tel.isEmpty())
        return name + QStringLiteral(" / ") + tel;
    return name + tel;
}

} // namespace

TResolutionLayout::TResolutionLayout(const Texts& texts, QObject* parent)
    : TfrmZZP010(texts.formName, parent)
{
    qrlTitle->text = texts.title;
    // Parented to this object, which owns it; PrepareRequest opens it on every call.
    cdsHeader = new TClientDataSet(this);
    cdsHeader->setObjectName(QStringLiteral("cdsHeader"));
    buildHeader(texts);
    buildLines(texts);
}

void TResolutionLayout::buildHeader(const Texts& texts)
{
    // Every x offset below is measured within this content width, and every row is one cell height
    // tall.
    const qreal w = qrpReport.ContentWidth();
    const qreal h = kCellHeight;

    // The amount, number and dates beside the two sign-off blocks.
    const qreal block = signOffBlockWidth(kSignBoxWidth, int(kSignOff.size()));
    // Four summary rows plus 10 units of spacing below them.
    TReportBand* top = qrpReport.AddBand(TReportBandKind::Title, 4 * h + 10, QStringLiteral("qrbSignOff"));
    // The summary takes what is left after both sign-off blocks, the gap and a 16-unit margin;
    // e.g. with w 700 and block 200 it is 700 - 400 - 8 - 16 = 276.
    const qreal leftWidth = w - 2 * block - kBlockGap - 16;
    const struct {
        const char* caption;
        const char* name;
    } summary[] = {{"결의금액", "qrlS_AMT_HEAD"}, {"의뢰번호", "qrlPURC_NO"}, {"의뢰일자", "qrlPURC_DATE"},
                   {"입고예정", "qrlPLAN_DATE"}};
    for (int i = 0; i < 4; ++i) {
        captionCell(top, {0, i * h, kCaptionWidth, h}, QString::fromUtf8(summary[i].caption));
        valueCell(top, {kCaptionWidth, i * h, leftWidth - kCaptionWidth, h}, QString::fromLatin1(summary[i].name));
    }
    // Only the amount is bold; the element exists because the loop above just created it.
    top->Element(QStringLiteral("qrlS_AMT_HEAD"))->setBold();
    // The second block ends flush with the right edge at w, and the first ends kBlockGap before
    // it.
    addSignOffBlock(top, {w - 2 * block - kBlockGap, 0}, 4 * h, kSignBoxWidth, QStringLiteral("qrlSignRequest"),
                    QStringLiteral("신청부서"), kSignOff);
    addSignOffBlock(top, {w - block, 0}, 4 * h, kSignBoxWidth, QStringLiteral("qrlSignPurchase"),
                    QStringLiteral("구매부서"), kSignOff);

    // The request: two pairs a row, then the rows that take the whole width.
    TReportBand* band = qrpReport.AddBand(TReportBandKind::Title, 5 * h + 18, QStringLiteral("qrbRequest"));
    // Two caption/value pairs fill each row: 2 * (kCaptionWidth + valueWidth) = w.
    const qreal valueWidth = (w - 2 * kCaptionWidth) / 2;
    const struct {
        const char* caption;
        const char* name;
    } pairs[] = {{"의뢰창고", "qrlSTRG_NAME"},   {"의뢰부서", "qrlDEPT_NAME"},      {"현업담당", "qrlCHAR_NAME"},
                 {"납품기일", "qrlDELI_DATE"},   {"인도조건", "qrlDELI_CONDITION"}, {"대금결제조건", "qrlPAY_CONDITION"}};
    for (int i = 0; i < 6; ++i) {
        // Even entries go left and odd ones right, and i / 2 picks the row; e.g. i = 3 lands at x
        // = kCaptionWidth + valueWidth, y = h.
        const qreal x = (i % 2) * (kCaptionWidth + valueWidth);
        const qreal y = (i / 2) * h;
        captionCell(band, {x, y, kCaptionWidth, h}, QString::fromUtf8(pairs[i].caption));
        valueCell(band, {x + kCaptionWidth, y, valueWidth, h}, QString::fromLatin1(pairs[i].name));
    }
    // Rows 3 and 4 give their value the whole width after the caption.
    captionCell(band, {0, 3 * h, kCaptionWidth, h}, QStringLiteral("견적업체"));
    valueCell(band, {kCaptionWidth, 3 * h, w - kCaptionWidth, h}, QStringLiteral("qrlQUOTES"));
    captionCell(band, {0, 4 * h, kCaptionWidth, h}, texts.remarkCaption);
    valueCell(band, {kCaptionWidth, 4 * h, w - kCaptionWidth, h}, QStringLiteral("qrlREMARK"));
    // A right-aligned note, 160 wide, placed at y = 5h inside the band's extra 18 units.
    band->AddLabel({w - 160, 5 * h, 160, 16}, QStringLiteral("(단위:원)"), Qt::AlignRight | Qt::AlignVCenter)
        .setName(QStringLiteral("qrlUnit"))
        .setFont(ReportFont(8.5));
}

void TResolutionLayout::buildLines(const Texts& texts)
{
    using decl::PrintCol;
    // Each field name must be a column alias of openResolutionLines (ITEM_STANDARD, UNIT_NAME,
    // PRICE, AMT, VENDOR_NAME), since these columns read cdsQuery.
    const QList<Placed> columns = addLineTable(
        *this, {decl::RowNumberCol(QStringLiteral("No"), 26), PrintCol(QStringLiteral("ITEM_NAME"), texts.itemTitle, 140),
                PrintCol(QStringLiteral("ITEM_STANDARD"), QStringLiteral("규    격"), 90),
                PrintCol(QStringLiteral("UNIT_NAME"), QStringLiteral("단위"), 36).center(),
                PrintCol(QStringLiteral("QTY"), QStringLiteral("수  량"), 52, QStringLiteral("#,##0.##")),
                PrintCol(QStringLiteral("PRICE"), QStringLiteral("단  가"), 66, kMoney),
                PrintCol(QStringLiteral("AMT"), QStringLiteral("금  액"), 76, kMoney),
                PrintCol(QStringLiteral("VENDOR_NAME"), QStringLiteral("거 래 처"), 112),
                PrintCol(QStringLiteral("REMARK"), QStringLiteral("구매사유"), 102)});
    // The placed columns tell addTotalRow where the AMT column sits, so the total lines up under
    // it.
    addTotalRow(*this, columns, QStringLiteral("합      계"), QStringLiteral("AMT"));
}

void TResolutionLayout::setText(const QString& element, const QString& text)
{
    // Looks the element up by name; every name passed in comes from buildHeader.
    qrpReport.Element(element)->text = text;
}

std::shared_ptr<const TPreparedReport> TResolutionLayout::PrepareRequest(db::Database& db, const QString& purcNo,
                                                                         const QDateTime& printTime)
{
    // Both queries and the form title use the trimmed number, so stray blanks around it do not
    // matter.
    const QString number = purcNo.trimmed();
    requestprint::openHeader(*cdsHeader, db, number);
    requestprint::openResolutionLines(*cdsQuery, db, number);
    // The total is summed from the opened lines rather than queried again, so it always matches
    // the printed AMT column; with no lines it stays 0.
    double total = 0;
    for (int row = 0; row < cdsQuery->RecordCount(); ++row)
        total += cdsQuery->ValueAt(row, QStringLiteral("AMT")).toDouble();
    // Rounded to 5 decimals before formatting.
    total = NumberFormat::round(total, 5);

    const auto value = [this](const char* field) { return cdsHeader->AsString(QString::fromLatin1(field)); };
    setText(QStringLiteral("qrlS_AMT_HEAD"), NumberFormat::format(total, kMoney) + QStringLiteral(" 원"));
    setText(QStringLiteral("qrlS_AMT"), NumberFormat::format(total, kMoney));
    // Each field goes into the element "qrl" plus its name; e.g. DELI_DATE goes into qrlDELI_DATE,
    // which buildHeader created.
    for (const char* field : {"PURC_NO", "PURC_DATE", "PLAN_DATE", "STRG_NAME", "DEPT_NAME", "DELI_DATE",
                              "DELI_CONDITION", "PAY_CONDITION", "REMARK"})
        setText(QStringLiteral("qrl") + QString::fromLatin1(field), value(field));
    // The contact element shows the name and the phone joined by contact().
    setText(QStringLiteral("qrlCHAR_NAME"), contact(value("CHAR_NAME"), value("CHAR_TEL")));
    // The vendor list is only built when the header has a row; otherwise it is left empty.
    setText(QStringLiteral("qrlQUOTES"), cdsHeader->RecordCount() ? quotingVendors(*cdsHeader) : QString());
    // The lines data set drives the table; the title carries "No. " and the trimmed number.
    return Prepare(*cdsQuery, QStringLiteral("No. ") + number, printTime);
}
