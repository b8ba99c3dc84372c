#pragma once

#include "framework/screens/DocumentScreen.h"

class TRealGrid;

// OBI010 구매발주 등록: a purchase order to one vendor (OB010MS) with its
// lines (OB010DT), taken from the approved lines of a purchase request
// (the request dialog OBI011) or entered by hand; numbered per day and
// vendor, "OR" document numbers. A confirmed order, or one something was
// received against, stays as it is.
class TfrmOBI010 : public TDocumentScreen {
    Q_OBJECT

public:
    explicit TfrmOBI010(QWidget* parent = nullptr);

    TRealGrid* RecentPrices() const { return m_prices; }

public slots:
    // "구매의뢰 내역 조회": lines from a request through the dialog.
    void bbtPurcSerchClick();

protected:
    void OnNewRecord() override;
    void OnValidateHeader() override;
    void OnValidateDocument() override;
    void OnBeforeWriteDocument(QVariantHash& header, bool inserting) override;
    void OnBeforeDelete() override;
    void OnLinesShown() override;
    void glEdit() override;
    void glOnExitEvent(QWidget* sender) override;
    bool glOnKeyDown(QWidget* sender, QKeyEvent* event) override;

private:
    void buildHeaderExtras();
    void buildLinePanel();
    void itemPicked();
    void showRecentPrices();
    void computeAmount();
    void linesChanged();
    double total() const;
    void takeRequestLines();

    TRealGrid* m_prices = nullptr;
    QString m_newNumber; // ORDE_NO of the order being inserted
};
