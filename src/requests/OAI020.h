#pragma once

#include "framework/screens/ConfirmScreen.h"

// OAI020 구매의뢰 승인: lists purchase requests (OA010MS) with the lines of
// the selected one, and switches every ticked request between approved and
// approval cancelled in one transaction, recording the confirming employee
// and date.
class TfrmOAI020 : public TConfirmScreen {
    Q_OBJECT

public:
    explicit TfrmOAI020(QWidget* parent = nullptr);

    TRealGrid* rgdOA010MS;
    TRealGrid* rgdOA010DT;

protected:
    QString NewStatus(int row) override;
    bool Apply(int row, const QString& status, const QString& empNo, const QString& date) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void leaveCode(QLineEdit* code, int length);

    bool m_leaving = false; // a code field is being left
};
