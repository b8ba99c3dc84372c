#pragma once

#include "framework/screens/LineScreen.h"

// OEI010 재고 실사 조정: the counted quantity of each item of a warehouse on
// a day against its book stock of the month; the adjustments (counted -
// book) are written as OZ020MS rows of kind '2' and posted into the stock
// ledger with PR_O_DATE_STOCK_SIL_UPDATE, the item division chosen in the
// picker going with them. Warehouse and date are chosen before the lines
// and stay locked while they are edited; a closed day is neither saved nor
// deleted.
class TfrmOEI010 : public TLineScreen {
    Q_OBJECT

public:
    explicit TfrmOEI010(QWidget* parent = nullptr);

    // The division code the procedure gets: the first character of the
    // class filter's major entry, "" on "전체".
    QString DivisionCode() const;

protected:
    void OnValidate() override;
    void OnBeforeDelete() override;
    void OnItemPicked() override;
    void OnItemCleared() override;
    QList<QVariantHash> PickerItems(const lineitems::PickerFilter& filter) override;
    QString ReplaceLines(const QVariantHash& key, const QList<QVariantHash>& lines) override;
    QString EraseLines(const QVariantHash& key) override;
    void glInsert() override;

private:
    QString searchWarehouse();
    QString searchDate();
    void refuseClosedDay(const QString& date);
    void stripAdjustment();
    void lineAdjustment(int row);
};
