#pragma once

#include "framework/screens/EntryScreen.h"

// OXI030 거래처별 품목 확정단가 등록: the confirmed price of an item from a
// vendor (OX020MS), registered once per item and day (the server's date)
// and applying from its own date.
class TfrmOXI030 : public TEntryScreen {
    Q_OBJECT

public:
    explicit TfrmOXI030(QWidget* parent = nullptr);

protected:
    void glEdit() override;
    void OnNewRecord() override;
    void OnValidate() override;
    void OnBeforeWrite(QVariantHash& row, bool inserting) override;
    void DoSave() override;

private:
    void openReport();
};
