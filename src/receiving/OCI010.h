#pragma once

#include "framework/screens/DocumentScreen.h"

// OCI010 검수입고 등록: one receiving document per delivery of a vendor
// (OC010MS) with its lines (OC010DT), taken from approved order lines (the
// order dialog OCI011) or entered by hand; numbered per day and vendor,
// "IN" receiving numbers. Saving adds the received quantities to the order
// lines; stock moves only when the receipt is confirmed (OCI020), after
// which it can no longer be changed here.
class TfrmOCI010 : public TDocumentScreen {
    Q_OBJECT

public:
    explicit TfrmOCI010(QWidget* parent = nullptr);

public slots:
    // "구매발주 내역 조회": lines from orders through the dialog.
    void bbtOrdeSerchClick();
    // The inspection statement of the current receipt, previewed.
    void bbtPreviewClick();

protected:
    void OnNewRecord() override;
    void OnValidateHeader() override;
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnBeforeDelete() override;
    void glEdit() override;
    void glOnExitEvent(QWidget* sender) override;
    bool glOnKeyDown(QWidget* sender, QKeyEvent* event) override;

private:
    void buildHeaderExtras();
    void buildLinePanel();
    void computePanel();
    void showLastCost();
    void linesChanged();
    double sum(const QString& column) const;
    void takeOrderLines();
    bool confirmed();

    QString m_newNumber; // INSP_NO of the receipt being inserted
};
