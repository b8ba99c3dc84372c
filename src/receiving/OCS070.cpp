/*
 * Declares the monthly receiving price screen with a single year field, the item class filter and
 * twelve month columns filled by receiving::openMonthlyPrices. Because the base gets no date
 * components, CheckSearch is overridden with a four-digit year test. The base CheckPrint forwards
 * to that same override.
 */
#include "receiving/OCS070.h"

#include "receiving/sql/ReceivingReports.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace ocs070 {

decl::Report screen()
{
    decl::Report r;
    r.formName = QStringLiteral("frmOCS070");
    r.caption = QStringLiteral("기간별 입고 단가 조회");
    r.search = {decl::Text(QStringLiteral("edtYEAR"), QStringLiteral("조회년월"), QStringLiteral("YEAR"), 50).length(4)};
    r.classFilter = true;
    r.classCaption = QStringLiteral("품목유형 [대]");
    QList<TDBGridColumn> columns{
        TDBGridColumn(QStringLiteral("ITEM_CODE"), QStringLiteral("품목코드"), 80).footerCount(),
        TDBGridColumn(QStringLiteral("ITEM_NAME"), QStringLiteral("품목명"), 180),
        TDBGridColumn(QStringLiteral("C_CODE_NM"), QStringLiteral("거래처명"), 140)};
    // Month columns are named with two-digit padding, so m = 3 gives "AMT_03" with the caption
    // "3월".
    for (int m = 1; m <= 12; ++m)
        columns << TDBGridColumn(QStringLiteral("AMT_%1").arg(m, 2, 10, QLatin1Char('0')), QStringLiteral("%1월").arg(m), 70)
                       .format(QStringLiteral("#,##0"));
    r.list = {QStringLiteral("rgdOC010MS"), QStringLiteral("cdsOC010MS"), columns, receiving::openMonthlyPrices};
    r.exportTitle = QStringLiteral("품목별 입고단가표");
    return r;
}

} // namespace ocs070

TfrmOCS070::TfrmOCS070(QWidget* parent)
    : TfrmReceivingReport(ocs070::screen(), {}, parent)
{
    // The year starts as the server's.
    if (auto* year = qobject_cast<QLineEdit*>(SearchFields().control(QStringLiteral("edtYEAR"))))
        year->setText(GetSystemDate().left(4));
}

void TfrmOCS070::CheckSearch(const QVariantHash& values)
{
    // The pattern is static, so it is built once. The anchors reject "24" and "2024a", and
    // trimming first lets "2024 " pass.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    RequireThat(fourDigits.match(values.value(QStringLiteral("YEAR")).toString().trimmed()).hasMatch(),
                SearchFields().control(QStringLiteral("edtYEAR")), QStringLiteral("조회기간을 정확히 입력하세요"));
}
