#pragma once

#include "inventory/MonthCloseScreen.h"

// OEB020 전산마감: a purchasing-closed month closed a second time for the
// computing department (PR_O_STOCK_END); cancelled on a fully closed month.
class TfrmOEB020 : public TMonthCloseScreen {
    Q_OBJECT

public:
    explicit TfrmOEB020(QWidget* parent = nullptr);
};
