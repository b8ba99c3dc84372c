#pragma once

#include "framework/screens/ZOI010.h"

class QLineEdit;
class TClientDataSet;
class TDataMapper;
class TPopupBtn;
class TRealDBGrid;

// OXI070 승인권자 등록: the numbered approvers of each warehouse (OX070MS).
// A new approver takes the next number after the highest of its warehouse.
class TfrmOXI070 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOXI070(QWidget* parent = nullptr);

    // Search fields.
    QLineEdit* edtStrg_code;
    QLineEdit* edtEmp_no;

    // The list.
    TClientDataSet* cdsOX070MS;
    TRealDBGrid* rdgOX070MS;

    // Input fields.
    QLineEdit* dbeSTRG_CODE;
    TPopupBtn* pbtnSTRG_CODE;
    QLineEdit* dbeSTRG_CODE_NM;
    QLineEdit* dbeEMP_NO;
    TPopupBtn* pbtnEMP_NO;
    QLineEdit* dbeEMP_NO_NM;

protected:
    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;

private:
    void openList();
    void setKeyFieldEditable(bool editable);

    TDataMapper* m_map;
    QString m_oldStrgCode;
    int m_oldApprNum = 0;
};
