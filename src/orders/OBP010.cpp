/*
 * Lays out and fills the single-order purchase form. The constructor builds three bands in a fixed
 * order: order and company, the line table, then figures, terms and sign-off. buildSummary places
 * the supply, VAT and total cells under the amount column that buildLines records, so buildLines
 * must run first. Open reads the header and lines, writes each header field into its named label
 * and derives the three figures from an exact integer counter. PrepareOrder then lays out the
 * lines in cdsQuery under the order number that Open stored. Every filled element is found by its
 * object name through setText, so the names given when building must match the ones Open uses.
 */
#include "orders/OBP010.h"

#include "orders/sql/OrderForms.h"
#include "requests/PrintForms.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"

#include <cmath>

using namespace printforms;

namespace {

// The whole-won format, shared by the amount column and the three figures.
const QString kMoney = QStringLiteral("#,##0");
const QStringList kSignOff{QStringLiteral("담  당"), QStringLiteral("팀  장"), QStringLiteral("본 부 장")};

// Row height shared by the order fields, the figure rows and the info rows, so the rows of the
// summary band line up.
constexpr qreal kRow = 22;
constexpr qreal kFieldCaption = 64;
constexpr qreal kInfoCaption = 84;
constexpr qreal kSignBoxWidth = 62;
constexpr qreal kSignHeight = 84;

// s x num / den rounded half away from zero (num, den > 0, num small),
// without the product overflowing.
qint64 roundedRatio(qint64 s, quint64 num, quint64 den)
{
    // Works on the magnitude and puts the sign back afterwards, so halves round away from zero for
    // negative sums too. Subtracting in unsigned arithmetic also gives the magnitude of the most
    // negative qint64 without overflow.
    const bool negative = s < 0;
    const quint64 m = negative ? quint64(0) - quint64(s) : quint64(s);
    const quint64 b = m % den;
    // Splits m into (m / den) * den + b. Only b * num, with b < den, is multiplied unscaled, so m
    // * num is never formed. Example: m = 12345678, den = 10000, num = 1 gives b = 5678 and q =
    // 1234 + 0.
    quint64 q = (m / den) * num + (b * num) / den;
    // Rounds up when the dropped fraction is at least one half. In the example, 2 * 5678 = 11356
    // >= 10000, so q becomes 1235.
    if (2 * ((b * num) % den) >= den)
        ++q;
    return negative ? -qint64(q) : qint64(q);
}

// "name / tel", or whichever of the two is there.
QString contact(const QString& name, const QString& tel)
{
    // With one part empty, the concatenation below gives just the other part, or an empty string
    // when both are empty.
    if (!name.isEmpty() && !tel.isEmpty())
        return name + QStringLiteral(" / ") + tel;
    return name + tel;
}

QString money(qint64 won)
{
    return NumberFormat::format(double(won), kMoney);
}

} // namespace

// Scales a line amount to ten-thousandths and rounds it, so that summing the lines is exact
// integer addition. Example: 1234.5678 becomes 12345678.
qint64 TfrmOBP010::LineCounter(double amt)
{
    return std::llround(amt * 10000.0);
}

TfrmOBP010::Amounts TfrmOBP010::AmountsOf(qint64 counter)
{
    // Counter 12345678 gives supply 1235. VAT is 12345678 / 100000 = 123.45678, so 123. Total
    // works out to 1358: the first step gives 123 * 11 = 1353, then 45678 * 11 / 100000 = 5, and
    // the remainder 2458 rounds down.
    return {roundedRatio(counter, 1, 10000), roundedRatio(counter, 1, 100000), roundedRatio(counter, 11, 100000)};
}

TfrmOBP010::TfrmOBP010(const QString& formName, const QString& title, QObject* parent)
    : TfrmZZP010(formName, parent)
{
    // The title comes from the caller, which lets the contract form reuse this layout under its
    // own title.
    qrlTitle->text = title;
    cdsHeader = new TClientDataSet(this);
    cdsHeader->setObjectName(QStringLiteral("cdsHeader"));
    // The order is fixed: buildSummary reads m_amountX and m_amountWidth, which only buildLines
    // sets.
    buildOrderBand();
    buildLines();
    buildSummary();
    // Shows 0 won in the figures until Open runs, so a form prepared without Open still has
    // figures.
    for (const char* figure : {"qrlSUPPLY_AMT", "qrlVAT_AMT", "qrlTOTAL_AMT"})
        setText(QString::fromLatin1(figure), money(0));
}

void TfrmOBP010::buildOrderBand()
{
    // The left column takes 46 % of the content width and the company block starts at 52 %, which
    // leaves a 6 % gap between them.
    const qreal w = qrpReport.ContentWidth();
    const qreal leftWidth = w * 0.46;
    const qreal blockX = w * 0.52;
    const qreal blockWidth = w - blockX;
    const qreal blockRow = 17;
    // Height 6 * 17 + 34 = 136. This holds the 110-high company frame and the unit label at 116,
    // which with its 18 of height ends at 134.
    TReportBand* band = qrpReport.AddBand(TReportBandKind::Title, 6 * blockRow + 34, QStringLiteral("qrbOrder"));

    // The order: date and vendor, each value over a rule.
    const struct {
        const char* caption;
        const char* name;
    } fields[] = {{"발주일자 :", "qrlORDE_DATE"}, {"업    체 :", "qrlC_NAME"}, {"전화번호 :", "qrlREP_PHONE"},
                  {"팩스번호 :", "qrlFAX_NO"}};
    for (int i = 0; i < 4; ++i) {
        // Field rows sit 26 apart (row height plus 4), at y = 6, 32, 58 and 84.
        const qreal y = 6 + i * (kRow + 4);
        band->AddLabel({0, y, kFieldCaption, kRow}, QString::fromUtf8(fields[i].caption), Qt::AlignLeft | Qt::AlignVCenter)
            .setFont(ReportFont(9.5, true));
        band->AddLabel({kFieldCaption, y, leftWidth - kFieldCaption, kRow}, QString(), Qt::AlignLeft | Qt::AlignVCenter)
            .setName(QString::fromLatin1(fields[i].name))
            .setFont(ReportFont(9.5))
            .setPadding(kPadding)
            .setFrame(frBottom);
    }
    // The vendor name is found again by its name after the loop to give it a larger, bold font
    // than the other three values.
    qrpReport.Element(QStringLiteral("qrlC_NAME"))->setFont(ReportFont(11, true));

    // The ordering company: the operator's own particulars, of which only
    // the name is kept here.
    band->AddLabel({blockX, 0, blockWidth, 6 * blockRow + 8}, QString()).setName(QStringLiteral("qrsCompany")).setFrame(frAll);
    const char* labels[] = {"상    호 :", "주    소 :", "대 표 자 :", "등록번호 :", "업    태 :", "종    목 :"};
    for (int i = 0; i < 6; ++i) {
        const qreal y = 4 + i * blockRow;
        band->AddLabel({blockX + 6, y, kFieldCaption, blockRow}, QString::fromUtf8(labels[i]),
                       Qt::AlignLeft | Qt::AlignVCenter)
            .setFont(ReportFont(9));
        // Only the first line (상호) gets a value, the company name from qrlCompanyName; the other
        // five stay empty. Each line is still named qrlCompany1 to qrlCompany6.
        band->AddLabel({blockX + 6 + kFieldCaption, y, blockWidth - kFieldCaption - 12, blockRow},
                       i == 0 ? qrlCompanyName->text : QString(), Qt::AlignLeft | Qt::AlignVCenter)
            .setName(QStringLiteral("qrlCompany%1").arg(i + 1))
            .setFont(ReportFont(9));
    }
    band->AddLabel({w - 160, 6 * blockRow + 14, 160, 18}, QStringLiteral("(단위:원)"), Qt::AlignRight | Qt::AlignVCenter)
        .setName(QStringLiteral("qrlUnit"))
        .setFont(ReportFont(8.5));
}

void TfrmOBP010::buildLines()
{
    using decl::PrintCol;
    const QList<Placed> columns =
        addLineTable(*this, {decl::RowNumberCol(QStringLiteral("No"), 28),
                             PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품        명"), 170),
                             PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규        격"), 120),
                             PrintCol(QStringLiteral("QTY"), QStringLiteral("수량"), 52, QStringLiteral("#,##0.##")),
                             PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 38).center(),
                             PrintCol(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 70, QStringLiteral("#,##0.##")),
                             PrintCol(QStringLiteral("AMT"), QStringLiteral("금   액"), 84, kMoney)});
    // The amount column is the last column passed in, so its x and width place the figure cells of
    // the summary. Adding a column after AMT would shift the figures under that column.
    m_amountX = columns.last().x;
    m_amountWidth = columns.last().width;
}

void TfrmOBP010::buildSummary()
{
    const qreal w = qrpReport.ContentWidth();
    // The three figure rows take 3 * 22 = 66, so the info block starts at 76. Five info rows plus
    // the remark row (132) and a gap of 10 put the note at 218, and the band is 218 + 84 + 4 = 306
    // high.
    const qreal infoTop = 3 * kRow + 10;
    const qreal noteTop = infoTop + 6 * kRow + 10;
    TReportBand* band = qrpReport.AddBand(TReportBandKind::Summary, noteTop + kSignHeight + 4,
                                          QStringLiteral("qrbSummary"));

    // Supply amount, VAT and total under the amount column.
    const struct {
        const char* caption;
        const char* name;
    } figures[] = {{"공급가 ", "qrlSUPPLY_AMT"}, {"부가세", "qrlVAT_AMT"}, {"합 계", "qrlTOTAL_AMT"}};
    for (int i = 0; i < 3; ++i) {
        // The caption spans everything left of the amount column, so each value sits exactly under
        // the table's amounts.
        captionCell(band, {0, i * kRow, m_amountX, kRow}, QString::fromUtf8(figures[i].caption));
        valueCell(band, {m_amountX, i * kRow, m_amountWidth, kRow}, QString::fromLatin1(figures[i].name),
                  Qt::AlignRight | Qt::AlignVCenter);
    }
    // Bolded by name after creation, because valueCell is given no font.
    qrpReport.Element(QStringLiteral("qrlTOTAL_AMT"))->setBold();

    // The order's people and terms, two a row, the remark across.
    const qreal half = w / 2;
    const struct {
        const char* caption;
        const char* name;
    } info[] = {{"의 뢰 부 서", "qrlDEPT_NAME"}, {"입 고 창 고", "qrlSTRG_NAME"}, {"현 업 담 당", "qrlCHAR_NAME"},
                {"발 주 담 당", "qrlORDE_CHAR"}, {"검 수 담 당", "qrlINSP_CHAR"}, {"구 비 서 류", "qrlDOCUMENT"},
                {"납      기", "qrlGIVE_TERM"},  {"지 불 조 건", "qrlPAYM_TERM"}, {"인 도 조 건", "qrlDELI_TERM"},
                {"하 자 조 건", "qrlREPA_TERM"}};
    for (int i = 0; i < 10; ++i) {
        // Even entries go in the left half and odd entries in the right, with row i / 2. The ten
        // entries fill rows 0 to 4, and the remark takes row 5 across the full width.
        const qreal x = (i % 2) * half;
        const qreal y = infoTop + (i / 2) * kRow;
        captionCell(band, {x, y, kInfoCaption, kRow}, QString::fromUtf8(info[i].caption));
        valueCell(band, {x + kInfoCaption, y, half - kInfoCaption, kRow}, QString::fromLatin1(info[i].name));
    }
    captionCell(band, {0, infoTop + 5 * kRow, kInfoCaption, kRow}, QStringLiteral("비        고"));
    valueCell(band, {kInfoCaption, infoTop + 5 * kRow, w - kInfoCaption, kRow}, QStringLiteral("qrlREMARK"));

    // The note for the vendor beside the purchasing department's boxes.
    const qreal block = signOffBlockWidth(kSignBoxWidth, int(kSignOff.size()));
    band->AddLabel({0, noteTop + 4, w - block - 12, kRow}, QStringLiteral("※ 입고전 검수담당자에게 사전 연락 바랍니다."),
                   Qt::AlignLeft | Qt::AlignVCenter)
        .setName(QStringLiteral("qrlNote"))
        .setFont(ReportFont(9.5, true));
    addSignOffBlock(band, {w - block, noteTop}, kSignHeight, kSignBoxWidth, QStringLiteral("qrlSignPurchase"),
                    QStringLiteral("구      매"), kSignOff);
}

void TfrmOBP010::setText(const QString& element, const QString& text)
{
    // Expects an element with that name to exist; every name passed in is created by one of the
    // build methods.
    qrpReport.Element(element)->text = text;
}

bool TfrmOBP010::Open(db::Database& db, const QVariantHash& key)
{
    // Both data sets are opened before found is tested, so the lines are read whether or not the
    // header was found.
    orderforms::openFormHeader(*cdsHeader, db, key);
    orderforms::openOrderLines(*cdsQuery, db, key);
    const bool found = cdsHeader->RecordCount() > 0;
    // When no header row is found, every field reads as empty. All header labels are then
    // overwritten with empty text, so an earlier order's values never remain.
    const auto value = [this, found](const char* field) {
        return found ? cdsHeader->AsString(QString::fromLatin1(field)) : QString();
    };
    m_ordeNo = value("ORDE_NO");
    // Each header field goes to the label named qrl plus the field name; the three contact labels
    // are combined separately below.
    for (const char* field : {"ORDE_DATE", "C_NAME", "REP_PHONE", "FAX_NO", "DEPT_NAME", "STRG_NAME", "DOCUMENT",
                              "GIVE_TERM", "PAYM_TERM", "DELI_TERM", "REPA_TERM", "REMARK"})
        setText(QStringLiteral("qrl") + QString::fromLatin1(field), value(field));
    setText(QStringLiteral("qrlCHAR_NAME"), contact(value("CHAR_NAME"), value("CHAR_TEL")));
    setText(QStringLiteral("qrlORDE_CHAR"), contact(value("ORDE_CHAR"), value("ORDE_TEL")));
    setText(QStringLiteral("qrlINSP_CHAR"), contact(value("INSP_CHAR"), value("INSP_TEL")));

    // The line amounts are summed as integer counters rather than as doubles, and rounding happens
    // only once, in AmountsOf. With no lines the counter stays 0 and all three figures are 0.
    qint64 counter = 0;
    for (int row = 0; row < cdsQuery->RecordCount(); ++row)
        counter += LineCounter(cdsQuery->ValueAt(row, QStringLiteral("AMT")).toDouble());
    m_amounts = AmountsOf(counter);
    setText(QStringLiteral("qrlSUPPLY_AMT"), money(m_amounts.supply));
    setText(QStringLiteral("qrlVAT_AMT"), money(m_amounts.vat));
    setText(QStringLiteral("qrlTOTAL_AMT"), money(m_amounts.total));
    return found;
}

std::shared_ptr<const TPreparedReport> TfrmOBP010::PrepareOrder(const QDateTime& printTime)
{
    // The header text is "No. " plus the number stored by Open. It is empty when Open found no
    // header or was never called.
    return Prepare(*cdsQuery, QStringLiteral("No. ") + m_ordeNo, printTime);
}
