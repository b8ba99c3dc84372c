#pragma once

#include "framework/screens/EntryScreen.h"

class TClassFilter;

// OXI010 품목코드등록: the item master (OX010MS). An item lives in a minor
// class; its code is the class code followed by a three-digit running
// number, drawn at the first save from the highest number of the class.
// Under the list, the last five receipts of the current item.
class TfrmOXI010 : public TEntryScreen {
    Q_OBJECT

public:
    explicit TfrmOXI010(QWidget* parent = nullptr);

protected:
    void OnNewRecord() override;
    void OnValidate() override;
    void OnBeforeWrite(QVariantHash& row, bool inserting) override;
    void OnAfterWrite(const QVariantHash& row, bool inserting) override;
    void OnAfterScroll() override;
    void OnSearchValues(QVariantHash& values) override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void buildHistory();
    void loadHistory();
    // Empty: the default, silently. Below the floor: the error box and the
    // floor. Answers whether the value was acceptable as it stood.
    bool fixNumber(const QString& component, double floor, double whenEmpty);

    TClassFilter* m_classes;
    TClientDataSet* m_history;
};
