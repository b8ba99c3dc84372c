#pragma once

#include "issues/IssueConfirm.h"

// ODI011 출고확정: normal issues listed with their lines; ticked ones are
// confirmed (posted on the confirmation date) or their confirmation
// cancelled (the posting reversed), in one transaction.
class TfrmODI011 : public TIssueConfirmScreen {
    Q_OBJECT

public:
    explicit TfrmODI011(QWidget* parent = nullptr);
};
