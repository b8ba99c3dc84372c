/*
 * Builds the purchase request form once, in the constructor, and fills it for one request at a
 * time. The title band holds a grid of caption and value cells for the header, with two sign-off
 * blocks at its right. Below it come the line table, stretched over the page width, and a summary
 * row with the total. Open reads the header, lines and total for one number and copies the header
 * fields into the value cells. PrepareRequest lays out whatever cdsQuery holds, so Open has to
 * succeed first.
 */
#include "requests/OAP010.h"

#include "requests/PrintForms.h"
#include "requests/sql/RequestPrint.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"

using namespace printforms;

namespace {

// Whole won with thousands grouping and no decimals. Used by the price and amount columns and by
// both total labels.
const QString kMoney = QStringLiteral("#,##0");
// Captions of the three signature boxes in each sign-off block. Their count also sets the width of
// both blocks.
const QStringList kSignOff{QStringLiteral("담 당"), QStringLiteral("팀  장"), QStringLiteral("본부장")};

// Layout sizes in report units: the header caption column, one signature box, the height of a
// sign-off block and the gap between the two blocks.
constexpr qreal kCaptionWidth = 72;
constexpr qreal kSignBoxWidth = 66;
constexpr qreal kSignHeight = 88;
constexpr qreal kBlockGap = 12;

// "name / tel", or whichever of the two is there.
QString contact(const QString& name, const QString& tel)
{
    // Adds the separator only when both parts are present. Otherwise plain concatenation yields
    // whichever part is there, or an empty string when neither is.
    if (!name.isEmpty() && !tel.isEmpty())
        return name + QStringLiteral(" / ") + tel;
    return name + tel;
}

} // namespace

// The title, datasets and bands are all set up here, before any request is opened. Open later
// changes only the texts of the value cells.
TfrmOAP010::TfrmOAP010(QObject* parent)
    : TfrmZZP020(QStringLiteral("frmOAP010"), parent)
{
    qrlTitle->text = QStringLiteral("구 매 의 뢰 서");
    cdsHeader = new TClientDataSet(this);
    cdsHeader->setObjectName(QStringLiteral("cdsHeader"));
    buildRequestBand();
    buildLines();
}

void TfrmOAP010::buildRequestBand()
{
    const qreal w = qrpReport.ContentWidth();
    // Room taken by the two sign-off blocks and the gap between them. With three boxes of 66 and a
    // label of 24, each block is 222 wide, so blocks = 2*222 + 12 = 456.
    const qreal blocks = 2 * signOffBlockWidth(kSignBoxWidth, int(kSignOff.size())) + kBlockGap;
    // The header table gets the remaining width less a 24-unit margin. Each of its two value
    // columns is half of what is left after the two caption columns: a table of 600 gives (600 -
    // 144) / 2 = 228.
    const qreal tableWidth = w - blocks - 24;
    const qreal valueWidth = (tableWidth - 2 * kCaptionWidth) / 2;
    const qreal h = kCellHeight;
    // Five header rows plus 10 of height (120 at h = 22). The sign-off blocks, 88 tall, sit in
    // this same band.
    qrbRequest = qrpReport.AddBand(TReportBandKind::Title, 5 * h + 10, QStringLiteral("qrbRequest"));

    // The header: two pairs a row, then the rows that take the whole width.
    const qreal x2 = kCaptionWidth + valueWidth;
    // x3 is the left edge of the second value column. The contact and remark rows instead span
    // from the first caption's right edge to the table's right edge, using spanWidth.
    const qreal x3 = x2 + kCaptionWidth;
    const qreal spanWidth = tableWidth - kCaptionWidth;
    captionCell(qrbRequest, {0, 0, kCaptionWidth, h}, QStringLiteral("의뢰일자"));
    qrlPURC_DATE = &valueCell(qrbRequest, {kCaptionWidth, 0, valueWidth, h}, QStringLiteral("qrlPURC_DATE"));
    captionCell(qrbRequest, {x2, 0, kCaptionWidth, h}, QStringLiteral("입고예정"));
    qrlPLAN_DATE = &valueCell(qrbRequest, {x3, 0, valueWidth, h}, QStringLiteral("qrlPLAN_DATE"));
    captionCell(qrbRequest, {0, h, kCaptionWidth, h}, QStringLiteral("의뢰부서"));
    qrlDEPT_NAME = &valueCell(qrbRequest, {kCaptionWidth, h, valueWidth, h}, QStringLiteral("qrlDEPT_NAME"));
    captionCell(qrbRequest, {x2, h, kCaptionWidth, h}, QStringLiteral("의뢰창고"));
    qrlSTRG_NAME = &valueCell(qrbRequest, {x3, h, valueWidth, h}, QStringLiteral("qrlSTRG_NAME"));
    captionCell(qrbRequest, {0, 2 * h, kCaptionWidth, h}, QStringLiteral("현업담당"));
    qrlCHAR_NAME = &valueCell(qrbRequest, {kCaptionWidth, 2 * h, spanWidth, h}, QStringLiteral("qrlCHAR_NAME"));
    captionCell(qrbRequest, {0, 3 * h, kCaptionWidth, h}, QStringLiteral("비    고"));
    qrlREMARK = &valueCell(qrbRequest, {kCaptionWidth, 3 * h, spanWidth, h}, QStringLiteral("qrlREMARK"));
    captionCell(qrbRequest, {0, 4 * h, kCaptionWidth, h}, QStringLiteral("합    계"));
    // The header total is right-aligned and bold, matching the total in the summary row.
    qrlS_AMT_HEAD = &valueCell(qrbRequest, {kCaptionWidth, 4 * h, valueWidth, h}, QStringLiteral("qrlS_AMT_HEAD"),
                               Qt::AlignRight | Qt::AlignVCenter);
    qrlS_AMT_HEAD->setBold();

    // The sign-off blocks at the right, the unit under them.
    const qreal block = signOffBlockWidth(kSignBoxWidth, int(kSignOff.size()));
    // The requesting department's block sits kBlockGap to the left of the purchasing block. The
    // purchasing block ends at the content's right edge w, and both start at the top of the band.
    addSignOffBlock(qrbRequest, {w - 2 * block - kBlockGap, 0}, kSignHeight, kSignBoxWidth,
                    QStringLiteral("qrlSignRequest"), QStringLiteral("신청부서"), kSignOff);
    addSignOffBlock(qrbRequest, {w - block, 0}, kSignHeight, kSignBoxWidth, QStringLiteral("qrlSignPurchase"),
                    QStringLiteral("구매부서"), kSignOff);
    // The unit note shares the height of the total row and is right-aligned within the last 160
    // units of the band.
    qrbRequest->AddLabel({w - 160, 4 * h, 160, h}, QStringLiteral("(단위:원)"), Qt::AlignRight | Qt::AlignVCenter)
        .setName(QStringLiteral("qrlUnit"))
        .setFont(ReportFont(9));
}

void TfrmOAP010::buildLines()
{
    using decl::PrintCol;
    // Declared widths are only relative: addLineTable scales them to the content width. Here they
    // sum to 964, so on a page of that width they print as given.
    const QList<Placed> columns = addLineTable(
        *this, {decl::RowNumberCol(QStringLiteral("No"), 32),
                PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품        명"), 190),
                PrintCol(QStringLiteral("ITEM_STANDARD"), QStringLiteral("규        격"), 140),
                PrintCol(QStringLiteral("STOCK_QTY"), QStringLiteral("현재고"), 70, QStringLiteral("#,##0.0")),
                PrintCol(QStringLiteral("NEED_QTY"), QStringLiteral("필요수량"), 70, QStringLiteral("#,##0")),
                PrintCol(QStringLiteral("QTY"), QStringLiteral("구매수량"), 70, QStringLiteral("#,##0.0")),
                PrintCol(QStringLiteral("UNIT_NAME"), QStringLiteral("단위"), 46).center(),
                PrintCol(QStringLiteral("ESTI_AMT"), QStringLiteral("예상단가"), 80, kMoney),
                PrintCol(QStringLiteral("AMT"), QStringLiteral("금  액"), 96, kMoney),
                PrintCol(QStringLiteral("REMARK"), QStringLiteral("구매사유"), 170)});
    // The total caption covers the columns before AMT, and the label returned here is filled with
    // the total by Open.
    qrlS_AMT = addTotalRow(*this, columns, QStringLiteral("합                   계"), QStringLiteral("AMT"));
}

// A blank or whitespace-only number is rejected before any query. An unknown number is caught by
// an empty header, and then the lines are not read and the labels keep their earlier texts.
bool TfrmOAP010::Open(db::Database& db, const QString& purcNo)
{
    const QString number = purcNo.trimmed();
    if (number.isEmpty())
        return false;
    requestprint::openHeader(*cdsHeader, db, number);
    if (cdsHeader->RecordCount() == 0)
        return false;
    requestprint::openLines(*cdsQuery, db, number);
    // The total comes from its own query rather than from adding up the lines here.
    m_total = requestprint::totalAmount(db, number);
    // The number shown on the prepared report is taken from the stored header, not from the
    // caller's argument.
    m_purcNo = cdsHeader->AsString(QStringLiteral("PURC_NO"));

    const auto value = [this](const char* field) { return cdsHeader->AsString(QString::fromLatin1(field)); };
    qrlPURC_DATE->text = value("PURC_DATE");
    qrlPLAN_DATE->text = value("PLAN_DATE");
    qrlDEPT_NAME->text = value("DEPT_NAME");
    qrlSTRG_NAME->text = value("STRG_NAME");
    // A name and a telephone number print as "name / tel"; either one alone prints as itself.
    qrlCHAR_NAME->text = contact(value("CHAR_NAME"), value("CHAR_TEL"));
    qrlREMARK->text = value("REMARK");
    qrlS_AMT_HEAD->text = NumberFormat::format(m_total, kMoney);
    // The header total and the summary total show the same text.
    qrlS_AMT->text = qrlS_AMT_HEAD->text;
    return true;
}

std::shared_ptr<const TPreparedReport> TfrmOAP010::PrepareRequest(const QDateTime& printTime)
{
    // Passes the lines read by Open, "No. " plus the stored request number, and the print time to
    // Prepare.
    return Prepare(*cdsQuery, QStringLiteral("No. ") + m_purcNo, printTime);
}
