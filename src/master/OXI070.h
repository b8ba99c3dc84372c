#pragma once

#include "framework/screens/EntryScreen.h"

// OXI070 승인권자 등록: the numbered approvers of each warehouse (OX070MS).
// A new approver takes the next number after the highest of its warehouse.
class TfrmOXI070 : public TEntryScreen {
    Q_OBJECT

public:
    explicit TfrmOXI070(QWidget* parent = nullptr);

protected:
    void OnValidate() override;
    void OnBeforeWrite(QVariantHash& row, bool inserting) override;
    QVariantHash DeleteCondition() const override;
};
