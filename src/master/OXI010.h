#pragma once

#include "framework/screens/ZOI010.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TClientDataSet;
class TDataMapper;
class TPopupBtn;
class TRealDBGrid;
class TwNumEdit;

// 품목코드등록: the item master. An item lives in a minor class; its code is
// the class code followed by a three-digit running number, drawn at the
// first save from the highest number of the class.
class TfrmOXI010 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOXI010(QWidget* parent = nullptr);

    // Search
    QLineEdit* edtItem_code;
    QLineEdit* edtItem_name;
    QLineEdit* edtItem_index;
    QComboBox* ComboBox1; // 유형 [대]
    QComboBox* ComboBox2; // [중]
    QComboBox* ComboBox3; // [소]

    // Lists
    TClientDataSet* cdsOX010MS;
    TRealDBGrid* RealDBGrid;
    TClientDataSet* cdsHistory;
    TRealDBGrid* rdgHistory;

    // Input
    QLineEdit* edtITEM_CODE;
    QLineEdit* edtDIVIDE_CODE;
    TPopupBtn* pbtnDIVIDE_CODE;
    QLineEdit* edtDIVIDE_CODE_NM;
    QLineEdit* edtITEM_NAME;
    QLineEdit* edtITEM_SNAME;
    QLineEdit* edtITEM_INDEX;
    QLineEdit* edtITEM_STANDARD1;
    QLineEdit* edtITEM_STANDARD2;
    QLineEdit* edtGUMAE_UNIT;
    TPopupBtn* pbtnGUMAE_UNIT;
    QLineEdit* edtGUMAE_UNIT_NM;
    QLineEdit* edtSOOBUL_UNIT;
    TPopupBtn* pbtnSOOBUL_UNIT;
    QLineEdit* edtSOOBUL_UNIT_NM;
    TwNumEdit* edtCHANGE_QTY;
    TwNumEdit* edtLEAD_TIME;
    QLineEdit* edtORG_NATION;
    TPopupBtn* pbtnORG_NATION;
    QLineEdit* edtORG_NATION_NM;
    QLineEdit* edtITEM_TYPE;
    TPopupBtn* pbtnITEM_TYPE;
    QLineEdit* edtITEM_TYPE_NM;
    QRadioButton* rdoFIXED_PRU_GUBUN1; // 정기발주
    QRadioButton* rdoFIXED_PRU_GUBUN2; // 적정재고유지
    QCheckBox* chkSOOBUL_YN;           // 재고관리
    QCheckBox* chkPROD_ITEM;           // 자체생산품
    QCheckBox* chkUSE_YN;              // 사용중지 (ticked: USE_YN "N")
    // Kept on the screen but not shown.
    QRadioButton* rdoTAX_GUBUN1; // 과세
    QRadioButton* rdoTAX_GUBUN2; // 비과세
    QCheckBox* chkSOMO_JAEGO_YN; // 소모성비품
    QRadioButton* rdoABC_GUBUNA;
    QRadioButton* rdoABC_GUBUNB;
    QRadioButton* rdoABC_GUBUNC;

public slots:
    void bbtExcelClick();

protected:
    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void buildSearch();
    void buildLists();
    void buildInput();
    void ComboBox1Change();
    void ComboBox2Change();
    void cdsOX010MSAfterScroll();
    void LoadHistory();
    // Empty: the default, silently. Below the floor: the error box and the
    // floor. Answers whether the value was acceptable as it stood.
    bool FixNumber(TwNumEdit* edit, double floor, double whenEmpty);
    void SetClassEditable(bool editable);
    QString NextItemCode(const QString& divideCode);

    TDataMapper* m_map;
    QString m_oldItemCode;
};
