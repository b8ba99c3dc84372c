#pragma once

#include "framework/screens/ConfirmScreen.h"

class QProgressBar;
class QPushButton;

// OCI020 입고 확정: lists receipts (OC010MS) with the lines of the selected
// one; one press confirms every ticked unconfirmed receipt on the date
// given (stock posted, order lines finished when received in full, an
// outlet's food receipt issued out at once) and cancels every ticked
// confirmed one, in one transaction. A receipt changed since the search is
// reported and left alone; any refusal rolls the whole press back.
class TfrmOCI020 : public TConfirmScreen {
    Q_OBJECT

public:
    explicit TfrmOCI020(QWidget* parent = nullptr);

    TRealGrid* rgdOC010MS;
    TRealGrid* rgdOC010DT;
    QPushButton* bbtSelectAll;
    QPushButton* bbtSelectCancel;
    QProgressBar* pbIng; // the row a press is at

protected:
    void OnValidatePress(const QString& date) override;
    QString NewStatus(int row) override;
    bool Apply(int row, const QString& status, const QString& empNo, const QString& date) override;
    void glSelect() override;
    void glOnEnterEvent(QWidget* sender) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void tickAll(bool ticked);
    void leaveEmployee();
};
