#pragma once

#include "issues/IssueEntry.h"

// ODI010 출고 의뢰 등록: what leaves a warehouse for consumption (OD010MS
// kind "1" with its OD010DT lines), each line within the warehouse's
// current stock; saved means confirmed and posted to stock at once. Lists
// every kind of issue, but changes only normal issues whose confirmation
// was cancelled. The stock-count adjustment of an outlet can be loaded as
// lines.
class TfrmODI010 : public TIssueEntryScreen {
    Q_OBJECT

public:
    explicit TfrmODI010(QWidget* parent = nullptr);

protected:
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnAfterWriteLines(const QVariantHash& header, bool inserting) override;
    void OnChangeRefusal(bool deleting) override;

private:
    void loadStockCount();

    QString m_newNumber; // DELI_NO of the issue being inserted
};
