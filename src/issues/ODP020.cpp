/*
 * Builds the printable sheet of one transfer from its header and priced lines. prepare reads the
 * header by the trimmed move number and returns nullptr when no header row comes back. Otherwise
 * it opens the lines, picks the sheet layout from the header's MOVE_GUBUN and passes the layout,
 * the lines and the label texts to issuesheet::prepare. print prepares against dbsDB at the
 * current time, then shows the result as a preview or a print, and returns false when there is no
 * such transfer.
 */
#include "issues/ODP020.h"

#include "database/Database.h"
#include "issues/IssueSheet.h"
#include "issues/sql/Transfers.h"
#include "toolkit/ClientDataSet.h"

namespace odp020 {

namespace {

TIssueSheetDecl sheet(const QString& kind)
{
    using decl::PrintCol;
    TIssueSheetDecl d;
    d.formName = QStringLiteral("frmODP020");
    // TransferAndIssue gets the first title; any other MOVE_GUBUN, including an empty one, gets
    // the second.
    d.title = kind == transfers::TransferAndIssue ? QStringLiteral("이동불출의뢰서") : QStringLiteral("이동출고의뢰서");
    d.numberLabel = QStringLiteral("qrlMove_no");
    // Each label name here is a key that prepare fills through the hash it passes to
    // issuesheet::prepare.
    d.labels = {{QStringLiteral("출고일자:"), QStringLiteral("qrlMove_Date")},
                {QStringLiteral("이동창고:"), QStringLiteral("qrlStrg_Code")}};
    d.signOff = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("부 서 장")};
    // Only AMT is summed at the foot; QTY shows one decimal, while COST and AMT show whole numbers
    // with grouping.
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

std::shared_ptr<const TPreparedReport> prepare(db::Database& db, const QString& moveNo, const QDateTime& printTime)
{
    const QVariantHash header = transfers::sheetHeader(db, moveNo.trimmed());
    if (header.isEmpty())
        return nullptr;
    TClientDataSet rows;
    transfers::openSheetLines(rows, db, moveNo.trimmed());
    // Reads one header column as text; a column the header lacks gives an empty string.
    const auto text = [&header](const char* c) { return header.value(QString::fromLatin1(c)).toString(); };
    const TIssueSheetDecl d = sheet(text("MOVE_GUBUN"));
    // For example, FROM 110 "A" and TO 120 "B" give "[110] A 에서 [120] B".
    const QString route = QStringLiteral("[") + text("FROM_STRG_CODE") + QStringLiteral("] ") + text("FROM_STRG_NAME")
        + QStringLiteral(" 에서 [") + text("TO_STRG_CODE") + QStringLiteral("] ") + text("TO_STRG_NAME");
    return issuesheet::prepare(d, rows,
                               {{QStringLiteral("qrlMove_no"), text("MOVE_NO")},
                                {QStringLiteral("qrlMove_Date"), text("MOVE_DATE")},
                                {QStringLiteral("qrlStrg_Code"), route}},
                               printTime);
}

bool print(const QString& moveNo, bool preview)
{
    // printTime is left at its default, the current time.
    const auto prepared = prepare(db::dbsDB(), moveNo);
    if (!prepared)
        return false;
    return issuesheet::show(prepared, preview, QStringLiteral("ODP020"));
}

} // namespace odp020
