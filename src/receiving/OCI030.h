#pragma once

#include "framework/screens/DocumentScreen.h"

// OCI030 불출 반입 등록: goods issued out of a warehouse and brought back,
// booked as an issue document of kind "3" whose quantities are stored
// negative, posted at every save and taken back at deletion. A posting the
// database refuses rolls the save or deletion back.
class TfrmOCI030 : public TDocumentScreen {
    Q_OBJECT

public:
    explicit TfrmOCI030(QWidget* parent = nullptr);

protected:
    void OnNewRecord() override;
    void OnValidateHeader() override;
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    QVariantHash DeleteCondition() const override;
    void glEdit() override;
    bool glOnKeyDown(QWidget* sender, QKeyEvent* event) override;

private:
    QString m_newNumber; // DELI_NO of the return being inserted
};
