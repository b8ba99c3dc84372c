#pragma once

#include "framework/screens/ZOI010.h"
#include "framework/support/FieldSet.h"

class QLineEdit;
class QPushButton;
class TDateEdit;
class TRealGrid;

// OBI020 구매발주 확정: lists purchase orders (OB010MS) with the lines of
// the selected one, and switches every ticked order between confirmed and
// confirmation cancelled in one transaction, recording the confirming
// employee and date. An order whose status changed since the search is
// reported and left alone; one something was received against keeps its
// confirmation. A search-and-action screen: it never adds, edits or
// deletes orders, so those buttons and the input panel are hidden.
class TfrmOBI020 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOBI020(QWidget* parent = nullptr);

    TRealGrid* rgdOB010MS;
    TRealGrid* rgdOB010DT;
    QPushButton* bbtAppr;

    // The status the search is limited to: the code at the end of the
    // chosen entry of cobAPPR_GUBUN, "" for all (or none chosen).
    QString ChosenStatus() const;

public slots:
    void bbtApprClick();

protected:
    void glSelect() override;
    void glOnEnterEvent(QWidget* sender) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void buildSearch();
    void buildAction();
    void buildGrids();
    void showLines();
    void showCaption();
    void confirm();
    void leaveEmployee();
    QVariantHash orderKey(int row) const;

    TFieldSet m_search;
    TFieldSet m_action;
    QLineEdit* edtORDE_NO_S = nullptr;
    TDateEdit* medAPPR_DATE = nullptr;
    QLineEdit* edtAPPR_EMP_NO = nullptr;
    QLineEdit* edtAPPR_EMP_NO_NM = nullptr;
    bool m_loading = false; // the order grid is being filled
};
