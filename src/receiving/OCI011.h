#pragma once

#include "framework/dialogs/ZOH010.h"

#include <QVariantHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDateEdit;
class TRealGrid;

// OCI011 구매발주 내역 조회: the approved, open order lines of a vendor in a
// period (upper list); ticked lines are chosen into the lower list, where
// the quantity to receive and the tax class may be changed. On OK every
// lower row becomes a receiving line.
class TfrmOCI011 : public TfrmZOH010 {
    Q_OBJECT

public:
    explicit TfrmOCI011(QWidget* parent = nullptr);

    QLineEdit* edtC_CODE;
    QLineEdit* edtC_CODE_NM;
    TDateEdit* medORDE_DATE_S;
    TDateEdit* medORDE_DATE_E;
    QLineEdit* edtORDE_NO;
    TRealGrid* rgdOrde;
    TRealGrid* rgdInsp;
    QComboBox* cbTAX_GUBUN;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The vendor searched for (shown, not typed).
    void SetVendor(const QString& code, const QString& name);
    // The lower list, top to bottom, by receiving line field: ORDE_NO,
    // ORDE_SEQ, ITEM_CODE, ITEM_NAME, ITEM_STANDARD1, GUMAE_UNIT_NM,
    // ORDE_QTY (to receive), CHANGE_QTY, PUT_QTY (stock unit),
    // SOOBUL_UNIT_NM, COST_AMT, AMT, TAX_GUBUN, TAX_AMT, STRG_CODE,
    // STRG_CODE_NM, SOOBUL_YN.
    QList<QVariantHash> ChosenRows() const;

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void DoSearch() override;

private:
    void buildGrids();
    void computeRow(int row);
    int chosenRowOf(const QString& ordeNo, const QString& ordeSeq) const;
};
