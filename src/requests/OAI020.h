#pragma once

#include "framework/screens/ZOI010.h"
#include "framework/support/FieldSet.h"

class QLineEdit;
class QPushButton;
class TDateEdit;
class TRealGrid;

// OAI020 구매의뢰 승인: lists purchase requests (OA010MS) with the lines of
// the selected one, and switches every ticked request between approved and
// approval cancelled in one transaction, recording the confirming employee
// and date. A search-and-action screen: it never adds, edits or deletes
// requests, so those buttons and the input panel are hidden.
class TfrmOAI020 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOAI020(QWidget* parent = nullptr);

    TRealGrid* rgdOA010MS;
    TRealGrid* rgdOA010DT;
    QPushButton* bbtAppr;

    // The status the search is limited to: the code at the end of the
    // chosen entry of cobAPPR_GUBUN, "" for all (or none chosen).
    QString ChosenStatus() const;

public slots:
    void bbtApprClick();

protected:
    void glSelect() override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void buildSearch();
    void buildAction();
    void buildGrids();
    void showLines();
    void showCaption();
    void approve();
    void leaveCode(QLineEdit* code, int length);
    QVariantHash requestKey(int row) const;

    TFieldSet m_search;
    TFieldSet m_action;
    QLineEdit* edtSTRG_CODE_S = nullptr;
    QLineEdit* edtPURC_NO_S = nullptr;
    TDateEdit* medAPPR_DATE = nullptr;
    QLineEdit* edtAPPR_EMP_NO = nullptr;
    QLineEdit* edtAPPR_EMP_NO_NM = nullptr;
    bool m_loading = false; // the request grid is being filled
    bool m_leaving = false; // a code field is being left
};
