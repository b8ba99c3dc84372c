#pragma once

#include "framework/screens/LineScreen.h"

// OXI080 기초재고 등록: the opening quantity, unit cost and amount of each
// item of a warehouse on an opening date (OZ020MS rows of kind '1'),
// posted into the stock ledger with the lines. A closed day is neither
// saved, deleted nor posted by the batch.
class TfrmOXI080 : public TLineScreen {
    Q_OBJECT

public:
    explicit TfrmOXI080(QWidget* parent = nullptr);

protected:
    void OnValidate() override;
    void OnBeforeDelete() override;

private:
    void refuseClosedDay(const QString& date);
    void runBatch();
    void lineAmount(int row);
};
