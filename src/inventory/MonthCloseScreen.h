#pragma once

// The month closings: the months of OZ030MS at the left, the month's
// average costs at the right. A closing runs its procedure in a
// transaction of its own; a cancel sets its one flag back to 'N'. Each
// acts only from the month state the rule allows, so that the way back is
// one step at a time.

#include "inventory/CloseScreen.h"

#include <functional>

struct TMonthCloseRule {
    QString caption;
    int closeFrom = 0;  // the month state a closing needs
    int cancelFrom = 1; // the month state a cancel needs
    std::function<QString(db::Database&, const QString& yymm, const QString& empNo)> close;
    std::function<void(db::Database&, const QString& yymm)> reopen;
    QString closed;   // " ] 구매마감 처리가 완료 되었습니다."
    QString reopened; // " ] 구매마감 취소 되었습니다."
};

class TMonthCloseScreen : public TCloseScreen {
    Q_OBJECT

public:
    TMonthCloseScreen(const QString& formName, TMonthCloseRule rule, QWidget* parent = nullptr);

protected:
    QList<QVariantHash> Periods(const QString& yymm) override;
    QList<QVariantHash> Items(int row) override;
    void Close() override;
    void Cancel() override;

private:
    void requireState(int allowed, const QString& badMonth);

    TMonthCloseRule m_rule;
};
