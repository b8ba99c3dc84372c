#pragma once

#include "inventory/CloseScreen.h"

#include <QStringList>

class QProgressBar;

// OEB030 구매자재 일마감: the days of a month with their closing flag; the
// ticked open days closed one by one, each in a transaction of its own
// (PR_O_OZ010MS_RESET for its month, then PR_O_DAY_END), the ticked closed
// days reopened. While the days close, the status bar shows the progress
// and the screen answers the user between two days; the closing's message
// names every day that did not close, with the reason. Closed days whose
// stored stock no longer agrees with the ledger are marked red.
class TfrmOEB030 : public TCloseScreen {
    Q_OBJECT

public:
    explicit TfrmOEB030(QWidget* parent = nullptr);

    // Whether days are being closed now.
    bool Closing() const { return !m_pending.isEmpty() || m_running; }
    QProgressBar* prbDayEnd = nullptr;

protected:
    QList<QVariantHash> Periods(const QString& yymm) override;
    QList<QVariantHash> Items(int row) override;
    void Close() override;
    void Cancel() override;
    void OnPeriodsShown() override;

private:
    QStringList tickedDays(bool closed) const;
    void closeNext();
    void finish();

    QStringList m_pending;
    QStringList m_failed; // "day : reason"
    int m_total = 0;
    bool m_running = false;
};
