/*
 * Two vendor-return statements share one column list. odp040::prepare prints a single return: it
 * reads the header by key and returns nullptr when there is none. It then opens the lines with the
 * key narrowed to the return's own date and fills the date, vendor, warehouse and planned-date
 * labels. TfrmODP045 opens a report viewer on RETU_REPORT.mrd with bracketed argument text.
 * registerReport supplies that file's definition, which turns the arguments back into a period,
 * vendor and warehouse, lists their lines with a vendor column and groups them by RETU_KEY.
 */
#include "issues/ODP040.h"

#include "database/Database.h"
#include "framework/reports/ZZP010.h"
#include "issues/IssueSheet.h"
#include "issues/sql/VendorReturns.h"
#include "toolkit/ClientDataSet.h"

namespace {

// Shared by both reports; ODP045 inserts a vendor column right after No. The sums are AMT, TAX_AMT
// and TOT_AMT.
QList<decl::PrintColumn> columns()
{
    using decl::PrintCol;
    const QString money = QStringLiteral("#,##0");
    return {decl::RowNumberCol(QStringLiteral("No"), 28),
            PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품        명"), 150),
            PrintCol(QStringLiteral("ITEM_STANDARD"), QStringLiteral("규        격"), 100),
            PrintCol(QStringLiteral("UNIT_NAME"), QStringLiteral("단위"), 36).center(),
            PrintCol(QStringLiteral("QTY"), QStringLiteral("수량"), 56, QStringLiteral("#,##0.00")),
            PrintCol(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 70, QStringLiteral("#,##0.##")),
            PrintCol(QStringLiteral("AMT"), QStringLiteral("금   액"), 80, money).sum(),
            PrintCol(QStringLiteral("RETU_GUBUN_NM"), QStringLiteral("구분"), 36).center(),
            PrintCol(QStringLiteral("TAX_AMT"), QStringLiteral("부가세"), 70, money).sum(),
            PrintCol(QStringLiteral("TOT_AMT"), QStringLiteral("합    계"), 84, money).sum()};
}

TIssueSheetDecl sheet()
{
    TIssueSheetDecl d;
    d.formName = QStringLiteral("frmODP040");
    d.title = QStringLiteral("반품명세서");
    d.labels = {{QStringLiteral("반품일자:"), QStringLiteral("qrlRetu_Date")},
                {QStringLiteral("거 래 처:"), QStringLiteral("qrlC_Code")},
                {QStringLiteral("반품창고:"), QStringLiteral("qrlStrg_Code")},
                {QStringLiteral("입고예정:"), QStringLiteral("qrlPlan_Date")}};
    d.signOff = {QStringLiteral("담  당"), QStringLiteral("팀   장"), QStringLiteral("부서장")};
    d.columns = columns();
    return d;
}

} // namespace

namespace odp040 {

std::shared_ptr<const TPreparedReport> prepare(db::Database& db, const QVariantHash& key, const QDateTime& printTime)
{
    const QVariantHash header = vendorreturns::sheetHeader(db, key);
    if (header.isEmpty())
        return nullptr;
    TClientDataSet rows;
    QVariantHash search = key;
    // openSheetLines takes a date range, so setting both ends to RETU_DATE limits it to the
    // return's day; the other key entries stay in search unchanged.
    search.insert(QStringLiteral("RETU_DATE_S"), key.value(QStringLiteral("RETU_DATE")));
    search.insert(QStringLiteral("RETU_DATE_E"), key.value(QStringLiteral("RETU_DATE")));
    vendorreturns::openSheetLines(rows, db, search);
    const auto text = [&header](const char* c) { return header.value(QString::fromLatin1(c)).toString(); };
    // The header's vendor name, not its code, fills qrlC_Code.
    return issuesheet::prepare(sheet(), rows,
                               {{QStringLiteral("qrlRetu_Date"), text("RETU_DATE")},
                                {QStringLiteral("qrlC_Code"), text("C_NAME")},
                                {QStringLiteral("qrlStrg_Code"),
                                 QStringLiteral("[") + text("STRG_CODE") + QStringLiteral("] ") + text("STRG_NAME")},
                                {QStringLiteral("qrlPlan_Date"), text("PLAN_DATE")}},
                               printTime);
}

bool print(const QVariantHash& key, bool preview)
{
    const auto prepared = prepare(db::dbsDB(), key);
    if (!prepared)
        return false;
    // Returns false without showing anything when the key finds no return.
    return issuesheet::show(prepared, preview, QStringLiteral("ODP040  반품명세서"));
}

} // namespace odp040

TfrmODP045::TfrmODP045(QWidget* parent)
    : TfrmReportViewer(QStringLiteral("frmODP045"), QStringLiteral("반품명세서"), ReportFileName(), parent)
{
}

QString TfrmODP045::Arguments(const QString& from, const QString& to, const QString& cCode, const QString& strgCode)
{
    // Strips the dashes, so "2026-05-01" becomes "20260501"; an empty vendor or warehouse gives
    // "[]".
    const auto digits = [](QString date) { return date.remove(QLatin1Char('-')); };
    return QStringLiteral("/rp[") + digits(from) + QStringLiteral("][") + digits(to) + QStringLiteral("][") + cCode
        + QStringLiteral("][") + strgCode + QStringLiteral("]");
}

TfrmODP045* TfrmODP045::Open(const QString& from, const QString& to, const QString& cCode, const QString& strgCode)
{
    // Registering first means the report file has a definition before the viewer opens it.
    odp045::registerReport();
    // Created without a parent, so the window stands alone.
    auto* w = new TfrmODP045;
    w->SetArgumentText(Arguments(from, to, cCode, strgCode));
    w->show();
    return w;
}

namespace odp045 {

void registerReport()
{
    RegisterReportDefinition(TfrmODP045::ReportFileName(), [](const QStringList& args) {
        // day undoes the stripping in Arguments, turning "20260501" into "2026-05-01". Text of any
        // other length passes unchanged, including the empty string that args.value gives for a
        // missing argument.
        const auto day = [](const QString& digits) {
            return digits.size() == 8 ? digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6)
                                      : digits;
        };
        const QString from = day(args.value(0));
        const QString to = day(args.value(1));
        TClientDataSet rows;
        // Every argument goes into the search, including an empty vendor or warehouse; how empty
        // values filter is left to openSheetLines.
        vendorreturns::openSheetLines(rows, db::dbsDB(),
                                      {{QStringLiteral("RETU_DATE_S"), from},
                                       {QStringLiteral("RETU_DATE_E"), to},
                                       {QStringLiteral("C_CODE"), args.value(2)},
                                       {QStringLiteral("STRG_CODE"), args.value(3)}});
        decl::Layout layout;
        layout.formName = QStringLiteral("frmODP045");
        layout.title = QStringLiteral("반품명세서");
        QList<decl::PrintColumn> cols = columns();
        // Inserted at index 1, right after the row-number column, so the shared list itself is
        // unchanged.
        cols.insert(1, decl::PrintCol(QStringLiteral("C_NAME"), QStringLiteral("거 래 처"), 110));
        layout.columns = cols;
        // Rows are grouped by RETU_KEY, and summaryText labels the sum line.
        layout.groupField = QStringLiteral("RETU_KEY");
        layout.summaryText = QStringLiteral("[ 합    계 ]");
        // The layout object lives only for this call; the value returned is what Prepare builds.
        const std::unique_ptr<TfrmZZP010> rpt = MakeLayout(layout, rows);
        // The subtitle reads, for example, "◆반품기간 : 2026-05-01 ~ 2026-05-31".
        return rpt->Prepare(rows, QStringLiteral("◆반품기간 : ") + from + QStringLiteral(" ~ ") + to);
    });
}

} // namespace odp045
