#pragma once

#include "issues/IssueConfirm.h"

// ODI021 이동출고확정: warehouse transfers confirmed (posted to both
// warehouses on the confirmation date) or their confirmation cancelled.
class TfrmODI021 : public TIssueConfirmScreen {
    Q_OBJECT

public:
    explicit TfrmODI021(QWidget* parent = nullptr);
};

// ODI031 이동불출확정: the same for transfers-and-issues; the accompanying
// issue always takes the transfer's confirmation state.
class TfrmODI031 : public TIssueConfirmScreen {
    Q_OBJECT

public:
    explicit TfrmODI031(QWidget* parent = nullptr);
};
