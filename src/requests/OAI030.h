#pragma once

#include "framework/screens/ZOI010.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TDateEdit;
class TPopupBtn;
class TRealGrid;

// OAI030 견적서 관리: one chosen vendor and confirmed price per item
// (OA020MS), listed from the items that open request lines still need a
// price for, and applied to every open request line of the item. The list
// grid fills the screen; its ticked rows are saved, deleted or applied.
class TfrmOAI030 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOAI030(QWidget* parent = nullptr);

    QTabWidget* pgcSearch;
    TDateEdit* medESTI_DATE_S;
    TDateEdit* medESTI_DATE_E;
    QLineEdit* edtITEM_NAME;
    QLineEdit* edtITEM_CODE;
    TPopupBtn* pbtnITEM_CODE;
    TDateEdit* medESTI_DATE;
    QPushButton* btnItemSearch; // 품목조회
    QPushButton* btnApply;      // 단가적용
    QPushButton* btnAllCheck;   // 전체선택
    QPushButton* btnAllCancel;  // 선택취소
    TRealGrid* rgdOA020MS;
    TPopupBtn* pbtnC_CODE;

public slots:
    void btnItemSearchClick();
    void btnApplyClick();
    void bbtExcelClick();

protected:
    void glSelect() override;
    void glInsert() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;
    void glOnEnterEvent(QWidget* sender) override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void buildSearch();
    void buildGrid();
    void listItems();
    void applyPrices();
    void vendorNameEdited(int row);
    void tickAll(bool ticked);
    void editGrid(bool editing);
    QList<int> tickedRows() const;
    QVariantHash rowValues(int row) const;
    bool isSaved(int row);

    QLineEdit* m_vendorName = nullptr; // the text the vendor lookup searches by
    int m_vendorRow = -1;              // the row the vendor lookup fills
};
