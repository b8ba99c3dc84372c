#pragma once

#include "framework/screens/DocumentScreen.h"

class QMenu;
class TRealGrid;

// OAI010 구매의뢰 등록: a warehouse's purchase request (OA010MS) with its
// item lines (OA010DT), numbered per day and warehouse, "PU" document
// numbers, the quantity to buy from the need and the warehouse's stock, and
// the price of the item's last receipt as the expected price.
class TfrmOAI010 : public TDocumentScreen {
    Q_OBJECT

public:
    explicit TfrmOAI010(QWidget* parent = nullptr);

    TRealGrid* RecentPrices() const { return m_prices; }

protected:
    void OnNewRecord() override;
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnBeforeDelete() override;
    void OnLinesShown() override;
    void glEdit() override;
    void glOnExitEvent(QWidget* sender) override;
    bool glOnKeyDown(QWidget* sender, QKeyEvent* event) override;

private:
    void buildLinePanel();
    void buildPrintMenus();
    void itemPicked();
    void showRecentPrices();
    void computeQuantity();
    void refuseChange(bool deleting);

    TRealGrid* m_prices = nullptr;
    QString m_newNumber; // PURC_NO of the request being inserted
};
