#pragma once

#include "inventory/MonthCloseScreen.h"

// OEB010 구매마감: a month's stock valued at its total-average cost
// (PR_O_STOCK_TOTAL_AVERAGE) and closed for purchasing; cancelled while
// the computing closing is not done.
class TfrmOEB010 : public TMonthCloseScreen {
    Q_OBJECT

public:
    explicit TfrmOEB010(QWidget* parent = nullptr);
};
