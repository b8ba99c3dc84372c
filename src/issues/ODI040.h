#pragma once

#include "issues/IssueEntry.h"

// ODI040 반품 등록: goods sent back to a vendor (OD030MS/OD030DT), returned
// for credit or exchanged, priced per line, never more than the warehouse
// holds (an edit may take again what the return took). No confirmation:
// saving posts the return, saving an edit reverses the earlier posting
// before anything changes and posts the return as it then stands, deleting
// reverses it; all refused on a closed day. "전체출력" opens the statement
// of every return of the search in a new window.
class TfrmODI040 : public TIssueEntryScreen {
    Q_OBJECT

public:
    explicit TfrmODI040(QWidget* parent = nullptr);

protected:
    void OnValidateHeader() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnAfterWriteLines(const QVariantHash& header, bool inserting) override;
    void OnBeforeDelete() override;
    void OnAfterDeleteDocument(const QVariantHash& condition) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void computeAmount();
    void lineWritten(int row);
    void printAll();

    QVariantHash m_deleted; // the key of the return being deleted
    int m_mergedRow = -1;   // the line a repeated item is merged into
    double m_mergedQty = 0; // its quantity before
};
