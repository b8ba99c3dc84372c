/*
 * Runs the month closings from a rule. The left grid lists months from closings::months, and the
 * right grid shows the items that closings::monthItems returns for the current row's CLOS_YYMM.
 * Close and Cancel first call requireState to check that the month is complete and that
 * CheckMonthClose reports the state the rule demands. They then call the rule's close or reopen
 * and refresh the grids with glSelect.
 */
#include "inventory/MonthCloseScreen.h"

#include "common/Messages.h"
#include "common/Session.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "framework/support/Errors.h"
#include "inventory/sql/Closings.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

namespace {

TCloseDecl declaration(const QString& caption)
{
    TCloseDecl d;
    d.caption = caption;
    d.monthCaption = QStringLiteral("마감년월");
    d.periodColumns = {
        TLineColumn(QStringLiteral("마감년월"), QStringLiteral("CLOS_YYMM"), 70),
        TLineColumn(QStringLiteral("구매마감"), QStringLiteral("ORDE_CLOSE"), 60),
        TLineColumn(QStringLiteral("전산마감"), QStringLiteral("COMP_CLOSE"), 60),
    };
    // ITEM_CODE is hidden, so the row count sits under the item name.
    d.itemColumns = {
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 180),
        TLineColumn(QStringLiteral("규  격"), QStringLiteral("ITEM_STANDARD1"), 120),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 44),
        TLineColumn(QStringLiteral("재고수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("재고단가"), QStringLiteral("COST"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("재고금액"), QStringLiteral("AMT"), 100).number(QStringLiteral("#,##0")),
    };
    return d;
}

} // namespace

TMonthCloseScreen::TMonthCloseScreen(const QString& formName, TMonthCloseRule rule, QWidget* parent)
    : TCloseScreen(formName, declaration(rule.caption), parent), m_rule(std::move(rule))
{
}

QList<QVariantHash> TMonthCloseScreen::Periods(const QString& yymm)
{
    return closings::months(Db(), yymm);
}

QList<QVariantHash> TMonthCloseScreen::Items(int row)
{
    return closings::monthItems(Db(), rgdEnd->Cells(QStringLiteral("CLOS_YYMM"), row));
}

void TMonthCloseScreen::requireState(int allowed, const QString& badMonth)
{
    // The month must have six digits (YYYYMM); anything else is refused with the caller's message.
    if (MonthDigits().size() != 6)
        Refuse(badMonth, medYYMM);
    QString message;
    // The state is checked for the first day of the month, built from the "YYYY-MM" text. Only an
    // exact match with allowed passes, so no state can be skipped.
    if (CheckMonthClose(Db(), MonthText() + QStringLiteral("-01"), message) != allowed)
        Refuse(message, medYYMM);
}

void TMonthCloseScreen::Close()
{
    requireState(m_rule.closeFrom, QStringLiteral("마감 년월을 정확히 입력하십시오"));
    const QString yymm = MonthDigits();
    {
        // A non-empty refusal from the rule's closing is shown and the work abandoned through
        // Abort, so only a run without a refusal reaches commit.
        db::TransactionGuard tx(Db());
        const QString refused = m_rule.close(Db(), yymm, gEmpNo);
        if (!refused.isEmpty()) {
            ShowInfoMsg(refused);
            Abort(); // the guard rolls back
        }
        tx.commit();
    }
    // The message is the month in brackets followed by the rule's completion text.
    ShowInfoMsg(QStringLiteral("[ ") + MonthText() + m_rule.closed);
    glSelect();
}

void TMonthCloseScreen::Cancel()
{
    requireState(m_rule.cancelFrom, QStringLiteral("마감 취소할 년월을 정확히 입력하십시오"));
    // The reopen is called directly, without a transaction guard of its own here.
    m_rule.reopen(Db(), MonthDigits());
    ShowInfoMsg(QStringLiteral("[ ") + MonthText() + m_rule.reopened);
    glSelect();
}
