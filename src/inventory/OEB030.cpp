/*
 * Runs the daily closing on the closing screen. The left grid lists the month's days with their
 * closed flag, and the right grid shows the stock of a double-clicked day. Close collects the
 * ticked open days for closeNext. closeNext closes one day per timer turn in its own transaction,
 * collects refusals and errors, advances the progress bar and calls finish once the queue is
 * empty. OnPeriodsShown marks in red the days that staleDays reports, and Cancel reopens every
 * ticked closed day.
 */
#include "inventory/OEB030.h"

#include "common/Messages.h"
#include "database/Database.h"
#include "framework/support/Errors.h"
#include "inventory/sql/Closings.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

const QString kDay = QStringLiteral("CLOS_DATE");
const QString kFlag = QStringLiteral("CLOS_CHK");
// Row background for days whose stock changed after they were closed.
const QColor kStale(255, 200, 200);

TCloseDecl declaration()
{
    TCloseDecl d;
    d.caption = QStringLiteral("구매자재 일마감");
    d.monthCaption = QStringLiteral("년    월");
    d.tickShown = true;
    d.periodColumns = {
        TLineColumn(QStringLiteral("마감일자"), kDay, 90),
        TLineColumn(QStringLiteral("마감"), kFlag, 40),
    };
    d.itemColumns = {
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 180),
        TLineColumn(QStringLiteral("규  격"), QStringLiteral("ITEM_STANDARD1"), 110),
        TLineColumn(QStringLiteral("재고수량"), QStringLiteral("STOCK_QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 44),
        TLineColumn(QStringLiteral("재고단가"), QStringLiteral("STOCK_COST"), 90).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("재고금액"), QStringLiteral("STOCK_AMT"), 100).number(QStringLiteral("#,##0")),
    };
    // Items follow a double click, so moving through the days while ticking does not load each
    // day's stock.
    d.itemsFollowRow = false;
    return d;
}

} // namespace

TfrmOEB030::TfrmOEB030(QWidget* parent)
    : TCloseScreen(QStringLiteral("frmOEB030"), declaration(), parent)
{
    // The progress sits at the right of the message panel.
    auto* panel = stbMessage->panel(1);
    auto* box = new QHBoxLayout(panel);
    box->setContentsMargins(0, 2, 2, 2);
    box->addStretch(1);
    prbDayEnd = new QProgressBar(panel);
    prbDayEnd->setObjectName(QStringLiteral("prbDayEnd"));
    prbDayEnd->setFixedWidth(220);
    // Shows the count done over the total, e.g. "3 / 7".
    prbDayEnd->setFormat(QStringLiteral("%v / %m"));
    prbDayEnd->hide();
    box->addWidget(prbDayEnd);
}

QList<QVariantHash> TfrmOEB030::Periods(const QString& yymm)
{
    return closings::days(Db(), yymm);
}

QList<QVariantHash> TfrmOEB030::Items(int row)
{
    return closings::dayItems(Db(), rgdEnd->Cells(kDay, row));
}

void TfrmOEB030::OnPeriodsShown()
{
    const QStringList stale = closings::staleDays(Db(), MonthDigits());
    for (int r = 0; r < rgdEnd->RowCount(); ++r) {
        // A row is marked when its CLOS_DATE text equals one of the dates staleDays returned.
        if (stale.contains(rgdEnd->Cells(kDay, r)))
            rgdEnd->setRowColor(r, kStale, Qt::red);
    }
    if (!stale.isEmpty())
        SetStatusMsg(QStringLiteral("마감 후 재고가 바뀐 일자: %1 (마감취소 후 다시 마감하십시오)").arg(stale.join(QStringLiteral(", "))));
}

QStringList TfrmOEB030::tickedDays(bool closed) const
{
    QStringList days;
    for (int r = 0; r < rgdEnd->RowCount(); ++r) {
        const QString day = rgdEnd->Cells(kDay, r);
        // A row counts only when ticked, when its date has ten characters, and when its flag
        // matches closed: "Y" for closed days, anything else for open ones.
        if (rgdEnd->Checked(0, r) && day.size() == 10 && (rgdEnd->Cells(kFlag, r) == QStringLiteral("Y")) == closed)
            days << day;
    }
    return days;
}

void TfrmOEB030::Close()
{
    // EndEdit ends any tick edit still in progress before tickedDays reads the ticks.
    rgdEnd->EndEdit();
    m_pending = tickedDays(false);
    m_failed.clear();
    m_total = int(m_pending.size());
    // The range is at least 1 even when nothing is ticked; with no days the bar stays hidden and
    // closeNext goes straight to finish.
    prbDayEnd->setRange(0, qMax(1, m_total));
    prbDayEnd->setValue(0);
    prbDayEnd->setVisible(m_total > 0);
    // The buttons and search stay disabled until finish enables them again.
    SetBusy(true);
    // The first day starts on a later event-loop turn, after this action has returned.
    QTimer::singleShot(0, this, &TfrmOEB030::closeNext);
}

// One day per turn of the event loop, so that the screen keeps answering.
void TfrmOEB030::closeNext()
{
    // Another screen's work holds the shared connection's transaction (a
    // question of its save is open): the day waits for it to end.
    if (Db().inTransaction()) {
        // Checks again after 100 ms until the transaction has ended.
        QTimer::singleShot(100, this, &TfrmOEB030::closeNext);
        return;
    }
    if (m_pending.isEmpty()) {
        finish();
        return;
    }
    const QString day = m_pending.takeFirst();
    m_running = true;
    try {
        db::TransactionGuard tx(Db());
        const QString refused = closings::closeDay(Db(), day);
        // A refused day is not committed; its refusal text is collected under its date.
        if (refused.isEmpty())
            tx.commit();
        else
            m_failed << day + QStringLiteral(" : ") + refused.trimmed();
    } catch (const std::exception&) {
        // The guard has rolled this day back; the others go on.
        m_failed << day + QStringLiteral(" : ") + FailureText(std::current_exception());
    }
    m_running = false;
    // Progress counts days taken from the queue, failed or not; e.g. 7 days with 4 pending gives
    // 3.
    prbDayEnd->setValue(m_total - int(m_pending.size()));
    SetStatusMsg(QStringLiteral("일마감 %1 (%2 / %3)").arg(day).arg(m_total - m_pending.size()).arg(m_total));
    QTimer::singleShot(0, this, &TfrmOEB030::closeNext);
}

void TfrmOEB030::finish()
{
    prbDayEnd->hide();
    SetBusy(false);
    SetStatusMsg(QString());
    // The grids are reloaded before the result message is shown, so the new flags are visible
    // behind it.
    RunAction([this] { glSelect(); });
    if (m_failed.isEmpty())
        ShowInfoMsg(QStringLiteral("일마감 [PR_O_DAY_END] 처리가 완료 되었습니다."));
    else
        ShowInfoMsg(QStringLiteral("일마감 [PR_O_DAY_END] 처리가 되지 않은 일자가 있습니다.\n") + m_failed.join(QLatin1Char('\n')));
}

void TfrmOEB030::Cancel()
{
    rgdEnd->EndEdit();
    // Ticked closed days are reopened one after another, without progress or a collected list of
    // failures.
    for (const QString& day : tickedDays(true))
        closings::reopenDay(Db(), day);
    ShowInfoMsg(QStringLiteral("구매자재 일마감이 취소 되었습니다."));
    glSelect();
}
