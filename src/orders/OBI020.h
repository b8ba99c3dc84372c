#pragma once

#include "framework/screens/ConfirmScreen.h"

// OBI020 구매발주 확정: lists purchase orders (OB010MS) with the lines of
// the selected one, and switches every ticked order between confirmed and
// confirmation cancelled in one transaction, recording the confirming
// employee and date. An order whose status changed since the search is
// reported and left alone; one something was received against keeps its
// confirmation.
class TfrmOBI020 : public TConfirmScreen {
    Q_OBJECT

public:
    explicit TfrmOBI020(QWidget* parent = nullptr);

    TRealGrid* rgdOB010MS;
    TRealGrid* rgdOB010DT;

protected:
    QString NewStatus(int row) override;
    bool Apply(int row, const QString& status, const QString& empNo, const QString& date) override;
    void OnStyleCell(int col, int row, TCellStyle& style) override;
    void glOnEnterEvent(QWidget* sender) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void leaveEmployee();
    QString received(int row) const;
};
