/*
 * Configures the purchasing closing: a month closes from state 0 and is cancelled from state 1,
 * through the purchasing functions of closings.
 */
#include "inventory/OEB010.h"

#include "inventory/sql/Closings.h"

namespace {

TMonthCloseRule rule()
{
    TMonthCloseRule r;
    r.caption = QStringLiteral("구매마감");
    r.closeFrom = 0;
    r.cancelFrom = 1;
    // closePurchasing takes the employee number the screen passes on.
    r.close = closings::closePurchasing;
    r.reopen = closings::reopenPurchasing;
    r.closed = QStringLiteral(" ] 구매마감 처리가 완료 되었습니다.");
    r.reopened = QStringLiteral(" ] 구매마감 취소 되었습니다.");
    return r;
}

} // namespace

TfrmOEB010::TfrmOEB010(QWidget* parent)
    : TMonthCloseScreen(QStringLiteral("frmOEB010"), rule(), parent)
{
}
