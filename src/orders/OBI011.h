#pragma once

#include "framework/dialogs/ZOH010.h"

#include <QVariantHash>

class QLineEdit;
class TDateEdit;
class TPopupBtn;
class TRealGrid;

// OBI011 구매의뢰 내역 조회: the approved lines of one purchase request
// that are not on an order yet, to be ticked (quantity and unit price may
// be changed) and taken over by the order screen on OK.
class TfrmOBI011 : public TfrmZOH010 {
    Q_OBJECT

public:
    explicit TfrmOBI011(QWidget* parent = nullptr);

    TDateEdit* medYYMM;
    QLineEdit* edtS_PURC_NO;
    TPopupBtn* pbtnPURC_NO;
    TRealGrid* rgdPurc;
    QPushButton* bbtExcel;

    // Chooses a request and reads it (the order being edited presets its
    // own request).
    void SetRequest(const QString& purcNo);
    // The request read: PURC_DATE, PURC_NO, STRG_CODE, STRG_CODE_NM,
    // DEPT_CODE, DEPT_CODE_NM, CHAR_NAME, CHAR_TEL, PLAN_DATE, REMARK.
    const QVariantHash& Header() const { return m_header; }
    // The ticked rows, top to bottom, by line field (QTY, COST_AMT and AMT
    // as shown).
    QList<QVariantHash> TickedRows() const;

public slots:
    void bbtExcelClick();

protected:
    void DoSearch() override;
    void glOnEnterEvent(QWidget* sender) override;
    void glOnExitEvent(QWidget* sender) override;
    bool glOnKeyDown(QWidget* sender, QKeyEvent* event) override;

private:
    void buildGrid();
    void computeAmount(int row);

    QVariantHash m_header;
};
