#pragma once

#include "framework/screens/LineScreen.h"

// OXI050 창고별 적정재고 등록: the quantity of each item a warehouse should
// keep (OX050MS), a warehouse's whole list at a time. The picker has a
// second page listing the items of the warehouse's ledger in a month.
class TfrmOXI050 : public TLineScreen {
    Q_OBJECT

public:
    explicit TfrmOXI050(QWidget* parent = nullptr);

protected:
    void OnItemPicked() override;
    void OnItemCleared() override;
};
