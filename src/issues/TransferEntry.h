#pragma once

#include "issues/IssueEntry.h"

// The entry of transfers between warehouses (OD020MS/OD020DT): the lines
// leave the From warehouse within its current stock; saved means confirmed
// and posted to both warehouses at once. A transfer-and-issue also writes
// the issue of the To warehouse (OD010MS kind "2", the same lines), which
// its posting books; deleting the transfer deletes that issue too.
struct TTransferTexts {
    QString formName;
    QString caption;
    QString kind; // MOVE_GUBUN
    QString dateCaption, fromCaption, toCaption, numberCaption;
    QString stripCaption, quantityCaption;
    QString fromMessage, toMessage, noLinesMessage, stockMessage;
    QString editRefusal, deleteRefusal;
};

class TTransferEntryScreen : public TIssueEntryScreen {
    Q_OBJECT

public:
    TTransferEntryScreen(const TTransferTexts& texts, QWidget* parent = nullptr);

protected:
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnAfterWriteLines(const QVariantHash& header, bool inserting) override;
    void OnBeforeDelete() override;
    void OnAfterDeleteDocument(const QVariantHash& condition) override;

private:
    bool withIssue() const;

    QString m_kind;
    QString m_newMoveNo;
    QString m_newDeliNo;
    QString m_deletedDeliNo;
};
