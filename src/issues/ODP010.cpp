/*
 * Builds and shows the printed issue request sheet for one issue number. prepare reads the header
 * and the lines for the trimmed number, fills the three header labels, and hands the lines to
 * issuesheet::prepare together with the sheet declaration. print prepares against dbsDB() at the
 * current time and passes the result to issuesheet::show.
 */
#include "issues/ODP010.h"

#include "database/Database.h"
#include "issues/IssueSheet.h"
#include "issues/sql/Issues.h"
#include "toolkit/ClientDataSet.h"

namespace odp010 {

namespace {

TIssueSheetDecl sheet()
{
    using decl::PrintCol;
    TIssueSheetDecl d;
    d.formName = QStringLiteral("frmODP010");
    d.title = QStringLiteral("출고의뢰서");
    d.numberLabel = QStringLiteral("qrlDeli_no");
    d.labels = {{QStringLiteral("출고일자:"), QStringLiteral("qrlDeli_Date")},
                {QStringLiteral("출고창고:"), QStringLiteral("qrlStrg_Code")}};
    d.signOff = {QStringLiteral("담  당"), QStringLiteral("팀  장"), QStringLiteral("부 서 장")};
    // The first column numbers the rows, and only AMT carries a total.
    d.columns = {decl::RowNumberCol(QStringLiteral("No"), 30),
                 PrintCol(QStringLiteral("ITEM_NAME"), QStringLiteral("품        명"), 170),
                 PrintCol(QStringLiteral("ITEM_STANDARD1"), QStringLiteral("규        격"), 120),
                 PrintCol(QStringLiteral("UNIT_NAME"), QStringLiteral("단위"), 40).center(),
                 PrintCol(QStringLiteral("QTY"), QStringLiteral("수량"), 60, QStringLiteral("#,##0.0")),
                 PrintCol(QStringLiteral("COST"), QStringLiteral("단  가"), 80, QStringLiteral("#,##0")),
                 PrintCol(QStringLiteral("AMT"), QStringLiteral("금   액"), 90, QStringLiteral("#,##0")).sum()};
    return d;
}

} // namespace

std::shared_ptr<const TPreparedReport> prepare(db::Database& db, const QString& deliNo, const QDateTime& printTime)
{
    const QVariantHash header = issues::sheetHeader(db, deliNo.trimmed());
    // An empty header means no issue has this number. The caller gets nullptr, and print then
    // returns false.
    if (header.isEmpty())
        return nullptr;
    TClientDataSet rows;
    issues::openSheetLines(rows, db, deliNo.trimmed());
    // Reads a header column as a string, giving an empty string for a column the header lacks.
    const auto text = [&header](const char* c) { return header.value(QString::fromLatin1(c)).toString(); };
    const TIssueSheetDecl d = sheet();
    // The warehouse label joins code and name as "[code] name". For example, code A01 with name
    // Main gives "[A01] Main".
    return issuesheet::prepare(d, rows,
                               {{QStringLiteral("qrlDeli_no"), text("DELI_NO")},
                                {QStringLiteral("qrlDeli_Date"), text("DELI_DATE")},
                                {QStringLiteral("qrlStrg_Code"),
                                 QStringLiteral("[") + text("STRG_CODE") + QStringLiteral("] ") + text("STRG_NAME")}},
                               printTime);
}

bool print(const QString& deliNo, bool preview)
{
    // printTime is left to its default, the current date and time.
    const auto prepared = prepare(db::dbsDB(), deliNo);
    if (!prepared)
        return false;
    return issuesheet::show(prepared, preview, QStringLiteral("ODP010  출고의뢰서"));
}

} // namespace odp010
