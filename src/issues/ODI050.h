#pragma once

#include "issues/IssueEntry.h"

// ODI050 기타 출고 등록: disposals ("폐    기", OD010MS kind "4") and losses
// ("손 망 실", kind "5") of stock, each line within the current stock.
// No confirmation: saving posts, saving again reposts as the document now
// stands, deleting reverses; all refused on a closed day.
class TfrmODI050 : public TIssueEntryScreen {
    Q_OBJECT

public:
    explicit TfrmODI050(QWidget* parent = nullptr);

protected:
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnAfterWriteLines(const QVariantHash& header, bool inserting) override;
    void OnBeforeDelete() override;
    void OnAfterDeleteDocument(const QVariantHash& condition) override;

private:
    QString m_newNumber;
    QString m_deletedNumber;
};
