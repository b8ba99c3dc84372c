#pragma once

#include "framework/screens/ZOI010.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TClientDataSet;
class TDataMapper;
class TRealDBGrid;

// 품목분류코드 등록: the three-level item class tree (major 1 character,
// middle 3, minor 5; a child's code begins with its parent's).
class TfrmOXI020 : public TfrmZOI010 {
    Q_OBJECT

public:
    explicit TfrmOXI020(QWidget* parent = nullptr);

    // Search
    QLineEdit* edtDivide_code;
    QLineEdit* edtDivide_name;

    // The tree and the list
    QTreeWidget* trvGubun;
    QPushButton* btnCollapseAll; // 전체닫기
    QPushButton* btnExpandAll;   // 전체열기
    QPushButton* btnRedraw;      // 다시그리기
    TClientDataSet* cdsOX030MS;
    TRealDBGrid* RealDBGrid;

    // Input
    QComboBox* cboGubun;
    QLineEdit* edtDIVIDE_CODE;
    QLineEdit* edtDIVIDE_NAME;
    QLineEdit* edtPARENT_CODE;
    QLineEdit* edtDIVIDE_NO;
    QLabel* lblLength;

    // Draws the tree from the class view, keeping the selected class.
    void DrawTree();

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
    void buildDisplay();
    void buildInput();
    void trvGubunChange();
    // The hint of the code length for the chosen level.
    void SetLengthHint();
    // Leaving the level combo while editing limits what the code and parent
    // fields take: 대분류 1 and no parent, 중분류 3 under a parent of 1,
    // 소분류 5 under one of 3. Longer text is cut to the limit. Outside
    // editing the fields take any class code again.
    void SetLengthRules();
    void ClearLengthRules();
    // Lists classes, from the first or (after a save) from the current one;
    // the statement is kept to list again.
    void ListClasses(const QString& sql, const QVariantHash& params, bool keepCurrent = false);

    TDataMapper* m_map;
    QString m_listSql;
    QVariantHash m_listParams;
    QString m_oldDivideCode;
};
