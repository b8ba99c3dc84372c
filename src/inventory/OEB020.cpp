/*
 * Configures the computing closing: a month closes from state 1 and is cancelled from state 3.
 */
#include "inventory/OEB020.h"

#include "inventory/sql/Closings.h"

namespace {

TMonthCloseRule rule()
{
    TMonthCloseRule r;
    r.caption = QStringLiteral("전산마감");
    r.closeFrom = 1;
    r.cancelFrom = 3;
    // The lambda drops the employee number, since closeComputing takes only the database and the
    // month.
    r.close = [](db::Database& db, const QString& yymm, const QString&) { return closings::closeComputing(db, yymm); };
    r.reopen = closings::reopenComputing;
    r.closed = QStringLiteral(" ] 전산마감 처리가 완료 되었습니다.");
    r.reopened = QStringLiteral(" ] 전산마감 취소 되었습니다.");
    return r;
}

} // namespace

TfrmOEB020::TfrmOEB020(QWidget* parent)
    : TMonthCloseScreen(QStringLiteral("frmOEB020"), rule(), parent)
{
}
